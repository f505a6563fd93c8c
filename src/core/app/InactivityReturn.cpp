#include "app/InactivityReturn.h"

#include "navigation/Router.h"
#include "auth/MyAppAuthProvider.h"

#include <QCoreApplication>
#include <QEvent>

namespace {
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        return true;
    default:
        return false;
    }
}
} // namespace

int InactivityReturn::buildTimeoutMs() { return QUILLOMAT_INACTIVITY_RETURN_S * 1000; }
int InactivityReturn::buildSettingsLockMs() { return QUILLOMAT_SETTINGS_LOCK_S * 1000; }

InactivityReturn::InactivityReturn(Router &router, int timeoutMs, QObject *parent)
    : QObject(parent), m_router(router), m_timeoutMs(timeoutMs)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &InactivityReturn::returnHome);
    connect(&m_router, &Router::stackChanged, this, &InactivityReturn::restart);
    if (auto *application = QCoreApplication::instance())
        application->installEventFilter(this);
    restart();
}

InactivityReturn::~InactivityReturn()
{
    if (auto *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void InactivityReturn::setTimeout(int milliseconds)
{
    m_timeoutMs = milliseconds;
    restart();
}

void InactivityReturn::watchSettings(MyAppAuthProvider *auth, int lockAfterMs)
{
    if (m_auth)
        disconnect(m_auth, nullptr, this, nullptr);
    m_auth = auth;
    m_settingsLockMs = lockAfterMs;
    if (m_auth)
        connect(m_auth, &MyAppAuthProvider::isLockedChanged, this, &InactivityReturn::restart);
    restart();
}

bool InactivityReturn::eventFilter(QObject *watched, QEvent *event)
{
    // Seen for every event of the application: only a running count has anything to do.
    if (m_timer.isActive() && isInput(event->type()))
        m_timer.start();
    return QObject::eventFilter(watched, event);
}

bool InactivityReturn::onWatchedScreen() const
{
    // The top page of the whole stack: the settings screen on top hides the frame and stops the count.
    if (m_router.stack().isEmpty())
        return false;
    const std::optional<Routes> route = m_router.stack().last().route;
    return route && RoutesEx::returnsHomeWhenIdle(*route);
}

bool InactivityReturn::onSettings() const
{
    return m_auth && !m_router.stack().isEmpty() && m_router.stack().last().route == Routes::Settings;
}

void InactivityReturn::restart()
{
    const int timeoutMs = onWatchedScreen() ? m_timeoutMs : onSettings() ? m_settingsLockMs : 0;
    if (timeoutMs > 0)
        m_timer.start(timeoutMs);
    else
        m_timer.stop();
}

void InactivityReturn::returnHome()
{
    if (onSettings())
        m_auth->lockDevice(); // before the screen goes, whatever the screen does when it goes
    else if (!onWatchedScreen())
        return;
    m_router.home();
}
