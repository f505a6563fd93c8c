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
// start.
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

public:
    // `router`: where a start goes home from. The services' paid orders are required: they keep
    // the order and guard its one start.
    OrderPaymentCompleteProvider(OrderObject order, Router &router, JourneyServices services, QObject *parent = nullptr);

    const OrderObject &order() const { return m_order; }
    bool machineStarted() const { return m_machineStarted; }
    bool startFailed() const { return m_startFailed; }
    bool isStarting() const { return m_isStarting; }
    bool canGoHome() const { return m_machineStarted || m_startFailed || m_resumedAfterRestart; }
    bool isAutoStartPending() const { return m_autoStartTimer.isActive(); }
    bool isPageLeft() const { return m_pageLeft; }
    bool resumedAfterRestart() const { return m_resumedAfterRestart; }

    // Resolves true when the machine runs. `navigate`: go home after a successful start.
    QCoro::Task<bool> startMachine(bool navigate = true);
    // Arms the automatic start: after the delay it starts the machine, going home only if the
    // completion screen is still the current one. The wait dies with this holder.
    void startMachineAfterDuration();

    // The start button.
    Q_INVOKABLE void startNow();
    // "Go to Home Page".
    Q_INVOKABLE void goHome();
    // The completion page is gone from the stack: from now on a start moves no screen and
    // its failure goes to the debug console, not to the next customer's screen.
    void pageLeft();

signals:
    void machineStartedChanged();
    void startFailedChanged();
    void isStartingChanged();
    void canGoHomeChanged();
    // The automatic start has run, whatever its outcome.
    void automaticStartDone();

private:
    void setStarting(bool starting);
    void setStartFailed();
    void startAutomatically();
    QCoro::Task<void> _startAutomatically();
    void leaveForHome();

    OrderObject m_order;
    Router &m_router;
    bool m_machineStarted = false;
    bool m_startFailed = false;
    bool m_isStarting = false;
    bool m_pageLeft = false;
    bool m_resumedAfterRestart = false;
    JourneyServices m_services;
    PaidOrders &m_paidOrders;
    QTimer m_failureNoticeTimer;
    QTimer m_autoStartTimer;
};

