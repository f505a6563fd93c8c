#pragma once

#include "l10n/Languages.h"

#include <QList>
#include <QString>

#include <utility>

class LanguageProvider;
class QQuickWindow;
class Router;

// The settings screen's pictures: locked, unlocked at each section, the machine editor and the
// mode dialog. Talks to a backend of its own on 127.0.0.1 and lists two ports it never opens.
// The window shows `router`. Once for each language of `passes`, its pictures' names ending in
// the suffix given with it.
bool shootSettings(QQuickWindow *window, Router &router, const QString &folder, LanguageProvider &languages,
                   const QList<std::pair<Languages, QString>> &passes);
