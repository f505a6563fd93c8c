#pragma once

#include "orders/JourneyServices.h"
#include "records/OrderObject.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

class Router;

// Starts the machine of a paid order, once: 10 s after the completion screen opens, or
// earlier from its button. A start reports the machine running (on the console and at the
// backend), reloads the machine list, reports it idle after the order's expected minutes and
// goes home (under the settings screen when that is open, so closing it shows home). A failed
// start, an error inside the launch included, is an error toast at once and the apology 4 s
// later; the button then retries. A start requested while a launch of this order is in
// flight is ignored. When its page is left before the automatic start, that start still
// runs once at its time, moving no screen and telling only the debug console. The paid order
// is journalled (PaidOrders); one paid before a restart is shown again without an automatic
// start, saying whose it is (number, machine, mode) and leading to the other paid orders of
// before the restart. A start whose outcome cannot be known (a script stopped at its time
// limit) is never offered again here: the machine may be running, and only an operator
// decides.
class OrderPaymentCompleteProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(OrderObject order READ order CONSTANT)
    Q_PROPERTY(bool machineStarted READ machineStarted NOTIFY machineStartedChanged)
    Q_PROPERTY(bool startFailed READ startFailed NOTIFY startFailedChanged)
    // A launch is in flight: the start button shows busy and further presses are ignored.
    Q_PROPERTY(bool isStarting READ isStarting NOTIFY isStartingChanged)
    // "Go to Home Page" is offered: the machine started, the start failed, or the order was paid
    // before a restart.
    Q_PROPERTY(bool canGoHome READ canGoHome NOTIFY canGoHomeChanged)
    // The order was paid before the console restarted: no automatic start, and a way home.
    Q_PROPERTY(bool resumedAfterRestart READ resumedAfterRestart CONSTANT)
    // The launch ended without an outcome: no start is offered, the machine may be running.
    Q_PROPERTY(bool outcomeUnknown READ outcomeUnknown NOTIFY outcomeUnknownChanged)
    // The order's machine and mode as the customer chose them (the mode in the customer's language).
    Q_PROPERTY(QString machineName READ machineName CONSTANT)
    Q_PROPERTY(QString modeName READ modeName CONSTANT)
    // After a restart: the other paid orders still to start, newest first:
    // [{orderNumber, machineName, modeName}].
    Q_PROPERTY(QVariantList otherOrders READ otherOrders CONSTANT)

public:
    // `router`: where a start goes home from. The services' paid orders are required: they keep
    // the order and guard its one start.
    OrderPaymentCompleteProvider(OrderObject order, Router &router, JourneyServices services, QObject *parent = nullptr);

    const OrderObject &order() const { return m_order; }
    bool machineStarted() const { return m_machineStarted; }
    bool startFailed() const { return m_startFailed; }
    bool isStarting() const { return m_isStarting; }
    bool canGoHome() const { return m_machineStarted || m_startFailed || m_resumedAfterRestart || m_outcomeUnknown; }
    bool isAutoStartPending() const { return m_autoStartTimer.isActive(); }
    bool isPageLeft() const { return m_pageLeft; }
    bool resumedAfterRestart() const { return m_resumedAfterRestart; }
    bool outcomeUnknown() const { return m_outcomeUnknown; }
    QString machineName() const;
    QString modeName() const;
    QVariantList otherOrders() const;

    // Resolves true when the machine runs. `navigate`: go home after a successful start.
    QCoro::Task<bool> startMachine(bool navigate = true);
    // Arms the automatic start: after the delay it starts the machine, going home only if the
    // completion screen is still the current one. The wait dies with this holder.
    void startMachineAfterDuration();

    // The start button.
    Q_INVOKABLE void startNow();
    // "Go to Home Page".
    Q_INVOKABLE void goHome();
    // One of otherOrders, shown in place of this one.
    Q_INVOKABLE void showOtherOrder(int index);
    // The completion page is gone from the stack: from now on a start moves no screen and
    // its failure goes to the debug console, not to the next customer's screen.
    void pageLeft();

signals:
    void machineStartedChanged();
    void startFailedChanged();
    void isStartingChanged();
    void canGoHomeChanged();
    void outcomeUnknownChanged();
    // The automatic start has run, whatever its outcome.
    void automaticStartDone();

private:
    void setStarting(bool starting);
    void setStartFailed();
    void setOutcomeUnknown();
    void startAutomatically();
    QCoro::Task<void> _startAutomatically();
    void leaveForHome();
    QString modeNameOf(const OrderObject &order) const;
    QList<OrderObject> others() const;

    OrderObject m_order;
    Router &m_router;
    bool m_machineStarted = false;
    bool m_startFailed = false;
    bool m_isStarting = false;
    bool m_pageLeft = false;
    bool m_resumedAfterRestart = false;
    bool m_outcomeUnknown = false;
    JourneyServices m_services;
    PaidOrders &m_paidOrders;
    QTimer m_failureNoticeTimer;
    QTimer m_autoStartTimer;
};

