#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class MyAppAuthProvider;
class Router;

// Takes the console back to the home screen when nobody has touched it for a while on one
// of the early customer screens (the machine list, the starting modes, the contact details,
// the door check): a customer who walked away must not leave the next one half-way through
// their order. Never on the payment, completion or settings screens, where a customer may be
// paying on the phone or an operator may be at work. Any press, touch, wheel or key anywhere
// in the application starts the count again.
//
// An open settings screen that nobody touches is locked and left for home as well, once it is
// watched (watchSettings): an operator who walked away must not leave the process test, a shell,
// to the next customer. So is one still asking for its code: a form left standing with a code
// half typed (or a check still on its way) is not for the next person at the screen.
class InactivityReturn : public QObject
{
    Q_OBJECT
public:
    // The build's setting (QUILLOMAT_INACTIVITY_RETURN_S, 120 s unless set); 0 turns the return off.
    static int buildTimeoutMs();
    // The build's setting (QUILLOMAT_SETTINGS_LOCK_S, 120 s unless set); 0 leaves the settings open.
    static int buildSettingsLockMs();

    // Watches the input of the running application from now on.
    explicit InactivityReturn(Router &router, int timeoutMs = buildTimeoutMs(), QObject *parent = nullptr);
    ~InactivityReturn() override;

    int timeout() const { return m_timeoutMs; }
    void setTimeout(int milliseconds);
    // The count is running: a watched screen is on top and the return is on.
    bool isCounting() const { return m_timer.isActive(); }
    // Counts on the settings screen too, locked or not; when the time is up, the lock is taken (a
    // rename still waiting goes out first) and the console goes home.
    void watchSettings(MyAppAuthProvider *auth, int lockAfterMs = buildSettingsLockMs());

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onWatchedScreen() const;
    bool onSettings() const;
    void restart();
    void returnHome();

    Router &m_router;
    int m_timeoutMs;
    QTimer m_timer;
    QPointer<MyAppAuthProvider> m_auth;
    int m_settingsLockMs = 0;
};
