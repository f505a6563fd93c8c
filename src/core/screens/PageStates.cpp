#include "screens/PageStates.h"

#include "base/Async.h"
#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "device/DeviceProvider.h"
#include "l10n/LanguageProvider.h"
#include "orders/JourneyTimings.h"
#include "orders/OrderPaymentCompleteProvider.h"
#include "orders/OrderPaymentProvider.h"
#include "orders/OrderProvider.h"
#include "orders/PaidOrders.h"

#include <QCoroTask>
#include <QDebug>
#include <QSet>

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
    m_followUpLimit.setSingleShot(true);
    connect(&m_followUpLimit, &QTimer::timeout, this, [this] {
        qDebug().noquote() << "Stopped following a left payment: the follow-up time is over";
        stopBackgroundFollowUp();
    });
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

JourneyServices PageStates::servicesForHolder() const
{
    JourneyServices services;
    services.timings = &m_timings;
    services.language = m_registry.find<LanguageProvider>();
    services.devices = m_registry.find<DeviceProvider>();
    return services;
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
        watchOrders(&provider);
        emit orderProviderChanged();
        break;
    }
    case PageHolder::payment: {
        OrderProvider *source = orderProvider();
        // Only one order is followed at a time: the payment on screen now is the one.
        stopBackgroundFollowUp();
        auto *payment = new OrderPaymentProvider(source ? source->orderPtr() : nullptr, source, &m_timings, this);
        m_holders.insert(key, payment);
        connect(payment, &OrderPaymentProvider::paid, this,
                [this, payment](const OrderObject &order) { onPaid(payment, order); });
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
        services.paidOrders = &PaidOrders::in(m_registry); // registered with the first paid order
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
    if (auto *payment = qobject_cast<OrderPaymentProvider *>(holder.data()); payment && payment->isFollowing()) {
        followInBackground(payment);
        return;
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

void PageStates::onPaid(OrderPaymentProvider *provider, const OrderObject &order)
{
    if (provider == m_followUp) {
        // Its screen is gone: the completion page replaces whatever customer screen shows.
        m_router.toOrderCompleteBelowSettings(order);
        stopBackgroundFollowUp();
        return;
    }
    m_router.toOrderComplete(order);
}

void PageStates::followInBackground(OrderPaymentProvider *provider)
{
    stopBackgroundFollowUp();
    m_followUp = provider;
    // Its screen is gone: its errors must not reach the next customer's screen.
    provider->setQuiet(true);
    m_followUpLimit.start(m_timings.followUpLimitMs);
    // It stops by itself once the status leaves pending; forget it then.
    connect(provider, &OrderPaymentProvider::paymentStatusChanged, this, [this, provider] {
        if (provider == m_followUp && !provider->isFollowing() && provider->paymentStatus() != PaymentStatus::paid)
            stopBackgroundFollowUp();
    });
    qDebug().noquote() << "Following the payment of order" << provider->orderOrEmpty().id << "in the background";
    emit backgroundFollowUpChanged();
}

void PageStates::stopBackgroundFollowUp()
{
    if (!m_followUp)
        return;
    OrderPaymentProvider *followed = m_followUp;
    m_followUp = nullptr;
    m_followUpLimit.stop();
    followed->dispose();
    followed->deleteLater();
    emit backgroundFollowUpChanged();
}

void PageStates::watchOrders(OrderProvider *provider)
{
    // A new order of this console replaces the one followed in the background.
    connect(provider, &OrderProvider::orderChanged, this, [this, provider] {
        if (m_followUp && provider->orderPtr() && provider->orderPtr() != m_followUp->orderPtr()
            && provider->orderPtr()->id != m_followUp->orderOrEmpty().id)
            stopBackgroundFollowUp();
    });
}

PageStates &pageStates()
{
    static PageStates *states = new PageStates(mainRouter(), ServiceRegistry::instance(), JourneyTimings::current());
    return *states;
}
