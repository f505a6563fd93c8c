#pragma once

#include "orders/OrderPaymentCompleteProvider.h"
#include "orders/OrderPaymentProvider.h"
#include "orders/OrderProvider.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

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
// A payment left while its order is pending is followed on in the background (one order at
// a time) until it leaves pending, a new order replaces it or the follow-up limit passes; if
// it turns paid the console goes to the completion page from whatever customer screen
// shows, under the settings screen when that is open.
class PageStates : public QObject
{
    Q_OBJECT
    // The registered OrderProvider of the journey; null outside the starting-mode page's life.
    Q_PROPERTY(OrderProvider *orderProvider READ orderProvider NOTIFY orderProviderChanged)
    // An order followed after its payment page was left; nothing shows it.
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

    bool isFollowingInBackground() const { return m_followUp != nullptr; }
    OrderPaymentProvider *backgroundFollowUp() const { return m_followUp; }

signals:
    void orderProviderChanged();
    void backgroundFollowUpChanged();

private:
    void sync();
    void pageAppeared(quint64 key);
    void pageLeft(quint64 key);
    void onPaid(OrderPaymentProvider *provider, const OrderObject &order);
    void followInBackground(OrderPaymentProvider *provider);
    void stopBackgroundFollowUp();
    void watchOrders(OrderProvider *provider);

    // What a page's holder is handed, looked up in the registry as the page appears.
    JourneyServices servicesForHolder() const;

    Router &m_router;
    ServiceRegistry &m_registry;
    const JourneyTimings &m_timings;
    // Page holders by page key; parented to this, released with deleteLater so a holder
    // that triggered the change is never destroyed under its own feet.
    QHash<quint64, QPointer<QObject>> m_holders;
    quint64 m_orderPageKey = 0; // the page whose OrderProvider is registered
    OrderPaymentProvider *m_followUp = nullptr;
    QTimer m_followUpLimit;
};

// The page states of mainRouter(), created at first use and kept for the process.
PageStates &pageStates();
