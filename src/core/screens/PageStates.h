#pragma once

#include "orders/OrderPaymentCompleteProvider.h"
#include "orders/OrderPaymentProvider.h"
#include "orders/OrderProvider.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <memory>

class Router;

// The state of the journey's screens, living exactly as long as their pages on the router's
// stack. It follows Router::stackChanged: a page that appears gets its holder, a page that
// leaves releases it.
//   starting-mode page -> an OrderProvider for the machine of its "deviceSerial", registered
//                         in the service registry while the page lives
//   payment page       -> an OrderPaymentProvider for the registered order, polling at once
//   completion page    -> an OrderPaymentCompleteProvider for its "order", starting the
//                         machine after the automatic-start delay
// A payment left while its order is pending is followed on in the background (one order at
// a time) until it leaves pending, a new order replaces it or the follow-up limit passes; if
// it turns paid the console goes to the completion page from whatever customer screen
// shows, under the settings screen when that is open.
class PageStates : public QObject
{
    Q_OBJECT
    // The registered OrderProvider of the journey; null outside the starting-mode page's life.
    Q_PROPERTY(OrderProvider *orderProvider READ orderProvider NOTIFY orderProviderChanged)
    // Every page's holder by the page's key as text ({"7": holder}). Pages read their holder here:
    // the view builds a page before the holder exists (QML hears the router's change before
    // any C++ receiver does), and this property tells the page when its holder comes and goes.
    Q_PROPERTY(QVariantMap holders READ holders NOTIFY holdersChanged)
    // An order followed after its payment page was left; nothing shows it.
    Q_PROPERTY(bool isFollowingInBackground READ isFollowingInBackground NOTIFY backgroundFollowUpChanged)

public:
    explicit PageStates(Router &router, QObject *parent = nullptr);
    ~PageStates() override;

    OrderProvider *orderProvider() const;
    // The holder of the page with that key (Router::Page::key, the views' "key"); null when
    // the page is not on the stack or is another kind of page.
    Q_INVOKABLE OrderPaymentProvider *paymentFor(quint64 pageKey) const;
    Q_INVOKABLE OrderPaymentCompleteProvider *completionFor(quint64 pageKey) const;
    Q_INVOKABLE OrderProvider *orderProviderFor(quint64 pageKey) const;
    QVariantMap holders() const;

    bool isFollowingInBackground() const { return m_followUp != nullptr; }
    OrderPaymentProvider *backgroundFollowUp() const { return m_followUp; }

signals:
    void orderProviderChanged();
    void holdersChanged();
    void backgroundFollowUpChanged();

private:
    void sync();
    void pageAppeared(quint64 key);
    void pageLeft(quint64 key);
    void onPaid(OrderPaymentProvider *provider, const OrderObject &order);
    void followInBackground(OrderPaymentProvider *provider);
    void stopBackgroundFollowUp();
    void watchOrders(OrderProvider *provider);

    Router &m_router;
    // Page holders by page key; parented to this, released with deleteLater so a holder
    // that triggered the change is never destroyed under its own feet.
    QHash<quint64, QPointer<QObject>> m_holders;
    quint64 m_orderPageKey = 0; // the page whose OrderProvider is registered
    OrderPaymentProvider *m_followUp = nullptr;
    QTimer m_followUpLimit;
};

// The page states of mainRouter(), created at first use and kept for the process.
PageStates &pageStates();
