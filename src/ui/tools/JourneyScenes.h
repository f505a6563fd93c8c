#pragma once

#include <QString>

class QQuickWindow;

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
    bool render(QQuickWindow *window, const QString &folder, int language, const QString &suffix);

private:
    struct Private;
    Private *d;
};
