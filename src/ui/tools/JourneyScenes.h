#pragma once

#include <QString>

class PageStates;
class QQuickWindow;
class Router;

// The customer journey's screens for the README, filled by the development backend's demo
// (run in this process) through the real holders.
class JourneyScenes
{
public:
    // Before the window opens: the backend, the device registered, its machines loaded.
    JourneyScenes();
    ~JourneyScenes();

    // Walks one journey in the language ("es", "ar", ...) and saves each screen as
    // <name><suffix>.png: machines, modes, contact, user number dialog, door, payment, QR
    // dialog, completion, apology. Ends on the home screen.
    // The window shows `router`, whose page holders are `pages`.
    bool render(QQuickWindow *window, Router &router, PageStates &pages, const QString &folder, int language,
                const QString &suffix);

private:
    struct Private;
    Private *d;
};
