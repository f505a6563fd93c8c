#include "screens/RecentOrdersState.h"

#include "base/Async.h"
#include "l10n/LanguageProvider.h"
#include "l10n/S.h"
#include "machines/SerialExt.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "orders/OrderExt.h"
#include "orders/PaidOrders.h"
#include "orders/StartingModeTitle.h"

#include <QDateTime>
#include <QPointer>

namespace {
// A launch cut short by a stop of the console, or a script stopped at its time limit: whether
// its machine started is unknown, and the operator is warned it may be running.
const char *outcomeKey(const PaidOrderEntry &entry, bool launchingNow)
{
    switch (entry.outcome) {
    case PaidOrderOutcome::unknown:
        return "orderOutcomeMayBeRunning";
    case PaidOrderOutcome::started:
        return "orderOutcomeStarted";
    case PaidOrderOutcome::startFailed:
        return "orderOutcomeStartFailed";
    case PaidOrderOutcome::notStarted:
        return "orderOutcomeNotStarted";
    case PaidOrderOutcome::launching:
        return launchingNow ? "orderOutcomeStarting" : "orderOutcomeMayBeRunning";
    }
    return "orderOutcomeMayBeRunning";
}
} // namespace

RecentOrdersState::RecentOrdersState(PaidOrders &paidOrders, SerialProvider *serials, LanguageProvider *language,
                                     Notifier &notifier, QObject *parent)
    : QObject(parent), m_paidOrders(paidOrders), m_serials(serials), m_language(language), m_notifier(notifier)
{
    connect(&m_paidOrders, &PaidOrders::entriesChanged, this, &RecentOrdersState::refresh);
    if (m_serials) // mode names follow the machine list
        connect(m_serials, &SerialProvider::serialsChanged, this, &RecentOrdersState::refresh);
    if (m_language) // and the language of the screens
        connect(m_language, &LanguageProvider::changed, this, &RecentOrdersState::refresh);
    refresh();
}

void RecentOrdersState::refresh()
{
    QVariantList rows;
    for (const PaidOrderEntry &entry : m_paidOrders.recent())
        rows.append(row(entry));
    m_orders = rows;
    emit ordersChanged();
}

QVariantMap RecentOrdersState::row(const PaidOrderEntry &entry) const
{
    const OrderObject &order = entry.order;
    const bool launchingNow = m_paidOrders.isLaunching(order.id);
    return QVariantMap{
        {QStringLiteral("orderId"), order.id},
        {QStringLiteral("time"),
         QDateTime::fromMSecsSinceEpoch(entry.paidAtMs).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
        {QStringLiteral("orderNumber"), order.orderNumber},
        {QStringLiteral("machine"), order.serialName.isEmpty() ? order.serialId : order.serialName},
        {QStringLiteral("mode"), modeName(order.serialId, order.startingModeValue)},
        {QStringLiteral("outcomeKey"), QString::fromLatin1(outcomeKey(entry, launchingNow))},
        {QStringLiteral("canStart"), entry.outcome != PaidOrderOutcome::started && !launchingNow},
    };
}

QString RecentOrdersState::modeName(const QString &serialId, qint64 startingValue) const
{
    // Named as the customer screens name it: in the screens' language, another name when the
    // mode has none there, its starting value when it has no name at all or has left the
    // machine since.
    const QString languageCode = m_language ? m_language->languageCode() : QStringLiteral("en");
    SerialStartingMode mode{{}, startingValue};
    try {
        if (m_serials)
            mode = DeviceSerialExt::getSerialByStartingMode(m_serials->getSerialById(serialId), startingValue);
    } catch (const std::exception &) {
    }
    return startingModeTitle(mode, languageCode);
}

QCoro::Task<bool> RecentOrdersState::startOrder(QString orderId)
{
    std::optional<OrderObject> order;
    for (const PaidOrderEntry &entry : m_paidOrders.recent()) {
        if (entry.order.id == orderId)
            order = entry.order;
    }
    if (!order)
        co_return false;
    // The operator hears of a failed start also when the list closed meanwhile.
    Notifier &notifier = m_notifier;
    const PaidOrders::Launch launch = co_await m_paidOrders.launch(*order);
    if (launch == PaidOrders::Launch::failed)
        notifier.show(ToastType::error, S::current().machineDidNotStart(), OrderExt::orderNumberLine(orderId));
    co_return launch == PaidOrders::Launch::started || launch == PaidOrders::Launch::alreadyStarted;
}

void RecentOrdersState::start(const QString &orderId)
{
    startDetached(startOrder(orderId), "RecentOrdersState.start");
}
