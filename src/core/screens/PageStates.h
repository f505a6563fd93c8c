#pragma once

#include "orders/OrderPaymentCompleteProvider.h"
#include "orders/OrderPaymentProvider.h"
#include "orders/OrderProvider.h"
#include "orders/PendingOrders.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

class PaidOrders;
class Router;
class ServiceRegistry;
struct JourneyTimings;

// The state of the journey's screens, living exactly as long as their pages on the router's
// stack. It follows Router::stackAboutToChange, ahead of every view: a page that appears gets
// the holder its route names in the route table (Routes.h), a page that leaves releases it.
//   PageHolder::order      -> an OrderProvider for the machine of its "deviceSerial", registered
//                             in the given service registry while the page lives
//   PageHolder::payment    -> an OrderPaymentProvider for the registered order, polling at once
//   PageHolder::completion -> an OrderPaymentCompleteProvider for its "order", starting the
//                             machine after the automatic-start delay
// The holders that move screens get this router.
// Every order a payment page showed is kept and followed by PendingOrders until it settles,
// whatever comes after it. One found paid after its page was left goes to its completion page
// when its customer is still on its screens; otherwise it starts its machine by itself when that
// machine is free and no newer order for it is on the screens or paid, moving no screen of
// whoever is at the kiosk, or waits in the operator's recent orders.
class PageStates : public QObject
{
    Q_OBJECT
    // The registered OrderProvider of the journey; null outside the starting-mode page's life.
    Q_PROPERTY(OrderProvider *orderProvider READ orderProvider NOTIFY orderProviderChanged)
    // Orders followed after their payment pages were left; nothing shows them.
    Q_PROPERTY(bool isFollowingInBackground READ isFollowingInBackground NOTIFY backgroundFollowUpChanged)

public:
    // Each holder gets the services it uses from the registry as its page appears, and the
    // journey's waits from the timings, which outlive this object.
    PageStates(Router &router, ServiceRegistry &registry, const JourneyTimings &timings, QObject *parent = nullptr);
    ~PageStates() override;

    OrderProvider *orderProvider() const;
    // The holder of the page with that key (Router::Page::key, the views' "key"); null when
    // the page is not on the stack or is another kind of page.
    Q_INVOKABLE OrderPaymentProvider *paymentFor(quint64 pageKey) const;
    Q_INVOKABLE OrderPaymentCompleteProvider *completionFor(quint64 pageKey) const;
    Q_INVOKABLE OrderProvider *orderProviderFor(quint64 pageKey) const;

    bool isFollowingInBackground() const;
    // The orders awaiting payment and the paid orders of the registry, looked up at each use:
    // a registry cleared (as tests do) must not leave this holding a gone one.
    PendingOrders &pendingOrders() const;
    PaidOrders &paidOrders() const;

signals:
    void orderProviderChanged();
    void backgroundFollowUpChanged();

private:
    void sync();
    void pageAppeared(quint64 key);
    void pageLeft(quint64 key);
    void onPaid(const OrderObject &order);
    void onPaidAfterItsScreen(const OrderObject &order, qint64 shownAtMs);
    bool mayStartOnItsOwn(const OrderObject &order, qint64 shownAtMs) const;
    QCoro::Task<void> startLatePayment(OrderObject order, qint64 shownAtMs);

    // What a page's holder is handed, looked up in the registry as the page appears.
    JourneyServices servicesForHolder() const;

    Router &m_router;
    ServiceRegistry &m_registry;
    const JourneyTimings &m_timings;
    // Page holders by page key; parented to this, released with deleteLater so a holder
    // that triggered the change is never destroyed under its own feet.
    QHash<quint64, QPointer<QObject>> m_holders;
    quint64 m_orderPageKey = 0; // the page whose OrderProvider is registered
    // The awaiting orders whose signals this follows.
    mutable QPointer<PendingOrders> m_watchedPending;
};

// The page states of mainRouter(), created at first use and kept for the process.
PageStates &pageStates();
