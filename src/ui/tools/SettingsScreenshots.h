#pragma once

#include <QString>

class QQuickWindow;
class Router;

// The settings screen's pictures: locked, unlocked at each section, the machine editor and the
// mode dialog. Talks to a backend of its own on 127.0.0.1 and lists two ports it never opens.
// The window shows `router`.
bool shootSettings(QQuickWindow *window, Router &router, const QString &folder);
