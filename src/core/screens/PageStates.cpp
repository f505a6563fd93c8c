#include "screens/PageStates.h"

#include "base/Async.h"
#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "l10n/LanguageProvider.h"
#include "orders/JourneyTimings.h"
#include "orders/OrderPaymentCompleteProvider.h"
#include "orders/OrderPaymentProvider.h"
#include "orders/OrderProvider.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "orders/PaidOrders.h"
#include "orders/PendingOrders.h"

#include <QCoroTask>
#include <QDebug>
#include <QPointer>
#include <QSet>

#include <algorithm>

#include <exception>

namespace {
const Router::Page *pageWithKey(const Router &router, quint64 key)
{
    for (const Router::Page &page : router.stack()) {
        if (page.key == key)
            return &page;
    }
    return nullptr;
}
} // namespace

PageStates::PageStates(Router &router, ServiceRegistry &registry, const JourneyTimings &timings, QObject *parent)
    : QObject(parent)
    , m_router(router)
    , m_registry(registry)
    , m_timings(timings)
{
    pendingOrders(); // follows its signals from the start
    connect(&router, &Router::stackAboutToChange, this, &PageStates::sync);
    sync();
}

PageStates::~PageStates()
{
    // The registered OrderProvider belongs to the registry; only take back our own.
    if (m_orderPageKey && m_holders.value(m_orderPageKey))
        m_registry.unregister<OrderProvider>();
}

OrderProvider *PageStates::orderProvider() const { return m_registry.find<OrderProvider>(); }

bool PageStates::isFollowingInBackground() const { return pendingOrders().isFollowing(); }

PendingOrders &PageStates::pendingOrders() const
{
    PendingOrders &pending = PendingOrders::in(m_registry, m_timings);
    if (m_watchedPending != &pending) {
        m_watchedPending = &pending;
        connect(&pending, &PendingOrders::followingChanged, this, &PageStates::backgroundFollowUpChanged);
        connect(&pending, &PendingOrders::paidAfterItsScreen, this, &PageStates::onPaidAfterItsScreen);
    }
    return pending;
}

PaidOrders &PageStates::paidOrders() const { return PaidOrders::in(m_registry, m_timings); }

JourneyServices PageStates::servicesForHolder() const
{
    return JourneyServices{
        .http = m_registry.get<HttpManager>(),
        .notifier = m_registry.get<Notifier>(),
        .timings = &m_timings,
        .language = m_registry.find<LanguageProvider>(),
        .devices = m_registry.find<DeviceProvider>(),
        .paidOrders = nullptr,
        .serials = m_registry.find<SerialProvider>(),
    };
}

OrderPaymentProvider *PageStates::paymentFor(quint64 pageKey) const
{
    return qobject_cast<OrderPaymentProvider *>(m_holders.value(pageKey).data());
}

OrderPaymentCompleteProvider *PageStates::completionFor(quint64 pageKey) const
{
    return qobject_cast<OrderPaymentCompleteProvider *>(m_holders.value(pageKey).data());
}

OrderProvider *PageStates::orderProviderFor(quint64 pageKey) const
{
    return qobject_cast<OrderProvider *>(m_holders.value(pageKey).data());
}

void PageStates::sync()
{
    QSet<quint64> onStack;
    for (const Router::Page &page : m_router.stack())
        onStack.insert(page.key);
    const QList<quint64> known = m_holders.keys();
    for (quint64 key : known) {
        if (!onStack.contains(key))
            pageLeft(key);
    }
    // Bottom first, so a page's holder exists before the pages above it look for it.
    for (const Router::Page &page : m_router.stack()) {
        if (!m_holders.contains(page.key))
            pageAppeared(page.key);
    }
}

void PageStates::pageAppeared(quint64 key)
{
    const Router::Page *page = pageWithKey(m_router, key);
    if (!page || !page->route)
        return;
    switch (RoutesEx::holderOf(*page->route)) {
    case PageHolder::order: {
        DeviceSerial machine;
        try {
            machine = DeviceSerial::fromJson(page->query.value(QLatin1String(kDeviceSerialParameter)));
        } catch (const std::exception &error) {
            qInfo().noquote() << "Starting-mode page without a readable machine:" << error.what();
            return;
        }
        if (auto previous = m_registry.take<OrderProvider>())
            previous.release()->deleteLater();
        auto &provider = m_registry.registerSingleton(std::make_unique<OrderProvider>(machine, m_router, servicesForHolder()));
        // The registry owns it; the parent only tells QML so. An object without a parent that
        // a QML call returns (orderProviderFor) becomes the script engine's to collect, which
        // would delete it under the registry. Deleting a child directly is safe: it leaves
        // its parent's list.
        provider.setParent(this);
        m_holders.insert(key, &provider);
        m_orderPageKey = key;
        emit orderProviderChanged();
        break;
    }
    case PageHolder::payment: {
        OrderProvider *source = orderProvider();
        auto *payment = new OrderPaymentProvider(source ? source->orderPtr() : nullptr, source, servicesForHolder(), this);
        m_holders.insert(key, payment);
        // Kept from the moment its code shows, whatever happens to this page or the console.
        const auto keepShown = [this, payment] {
            if (payment->hasOrder())
                pendingOrders().shown(payment->orderOrEmpty());
        };
        keepShown();
        connect(payment, &OrderPaymentProvider::hasOrderChanged, this, keepShown);
        connect(payment, &OrderPaymentProvider::paymentStatusChanged, this, [this, payment] {
            const PaymentStatus status = payment->paymentStatus();
            if (status == PaymentStatus::failed || status == PaymentStatus::refunded)
                pendingOrders().settled(payment->orderOrEmpty().id);
        });
        connect(payment, &OrderPaymentProvider::paid, this, &PageStates::onPaid);
        if (source)
            source->loadPrice();
        payment->start();
        break;
    }
    case PageHolder::completion: {
        OrderObject order;
        try {
            order = OrderObject::fromJson(page->query.value(QLatin1String(kOrderParameter)));
        } catch (const std::exception &error) {
            qInfo().noquote() << "Completion page without a readable order:" << error.what();
            return;
        }
        JourneyServices services = servicesForHolder();
        services.paidOrders = &paidOrders();
        auto *completion = new OrderPaymentCompleteProvider(order, m_router, services, this);
        m_holders.insert(key, completion);
        completion->startMachineAfterDuration();
        break;
    }
    case PageHolder::none:
        break;
    }
}

void PageStates::pageLeft(quint64 key)
{
    const QPointer<QObject> holder = m_holders.take(key);
    if (!holder)
        return;
    if (key == m_orderPageKey) {
        m_orderPageKey = 0;
        auto owned = m_registry.take<OrderProvider>();
        if (owned.get() == holder.data())
            owned.release()->deleteLater();
        else if (owned) // registered by someone else meanwhile: leave it where it was
            m_registry.registerSingleton(std::move(owned));
        emit orderProviderChanged();
        return;
    }
    if (auto *payment = qobject_cast<OrderPaymentProvider *>(holder.data())) {
        // The customer may still pay on the phone: the order is followed on without its page.
        if (payment->isFollowing())
            pendingOrders().left(payment->orderOrEmpty().id);
        // A request still in flight must not reach the next customer's screen.
        payment->setQuiet(true);
        payment->dispose();
    }
    if (auto *completion = qobject_cast<OrderPaymentCompleteProvider *>(holder.data());
        completion && completion->isAutoStartPending() && !completion->machineStarted()) {
        // The customer left a paid order whose machine has not started (after a failed start):
        // the automatic start still has its one try, and the holder goes once it has run.
        completion->pageLeft();
        connect(completion, &OrderPaymentCompleteProvider::automaticStartDone, completion, &QObject::deleteLater);
        qDebug().noquote() << "The automatic start of order" << completion->order().id << "runs on after its page was left";
        return;
    }
    holder->deleteLater();
}

void PageStates::onPaid(const OrderObject &order)
{
    // Journalled paid before it leaves the orders awaiting payment: a kill between the two
    // writes keeps it in both, never in neither.
    paidOrders().recordPaid(order);
    pendingOrders().settled(order.id);
    m_router.toOrderComplete(order);
}

void PageStates::onPaidAfterItsScreen(const OrderObject &order, qint64 shownAtMs)
{
    // Its own customer stepped back from the payment screen and is still on the order's
    // screens: they get its completion page, with the door check and its start, as if they
    // had stayed.
    if (const OrderProvider *journey = orderProvider(); journey && journey->orderPtr() && journey->orderPtr()->id == order.id) {
        m_router.toOrderComplete(order);
        return;
    }
    startDetached(startLatePayment(order, shownAtMs), "PageStates.startLatePayment");
}

bool PageStates::mayStartOnItsOwn(const OrderObject &order, qint64 shownAtMs) const
{
    // Another customer at the screen is choosing, or paying for, that machine: starting it now
    // would sell it twice.
    if (const OrderProvider *journey = orderProvider(); journey && journey->serial() && journey->serial()->id == order.serialId)
        return false;
    for (const auto &holder : m_holders) {
        if (auto *completion = qobject_cast<OrderPaymentCompleteProvider *>(holder.data());
            completion && completion->order().serialId == order.serialId && completion->order().id != order.id)
            return false;
    }
    // A newer order for the machine was paid meanwhile: its customer has the machine.
    if (paidOrders().hasPaidOrderFor(order.serialId, shownAtMs, order.id))
        return false;
    const SerialProvider *serials = m_registry.find<SerialProvider>();
    if (!serials)
        return false;
    const QList<DeviceSerial> free = serials->getAvailableSerialDevices();
    return std::any_of(free.cbegin(), free.cend(), [&](const DeviceSerial &machine) { return machine.id == order.serialId; });
}

QCoro::Task<void> PageStates::startLatePayment(OrderObject order, qint64 shownAtMs)
{
    QPointer<PageStates> self(this);
    // After a restart the machine list may not have answered yet: one load before deciding.
    if (auto *serials = m_registry.find<SerialProvider>(); serials && serials->serials().isEmpty()) {
        try {
            co_await serials->loadSerialsFromDB();
        } catch (...) {
            logQuietly(QStringLiteral("Loading the machines for order ") + order.id + QStringLiteral(" failed"),
                       std::current_exception());
        }
        if (!self)
            co_return;
    }
    if (!mayStartOnItsOwn(order, shownAtMs)) {
        qInfo().noquote() << "Order" << order.id << "was paid after its screen was left; its machine is not free for it,"
                          << "so it waits for an operator in the recent orders";
        co_return;
    }
    // Through the one guard of every paid start; its outcome is journalled there and shown in
    // the recent orders, never on the screen of whoever is at the kiosk now.
    const PaidOrders::Launch launch = co_await paidOrders().launch(order);
    if (launch == PaidOrders::Launch::started)
        qInfo().noquote() << "Order" << order.id << "was paid after its screen was left; its machine started";
}

PageStates &pageStates()
{
    static PageStates *states = new PageStates(mainRouter(), ServiceRegistry::instance(), JourneyTimings::current());
    return *states;
}
