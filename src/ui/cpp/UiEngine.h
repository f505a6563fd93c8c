#pragma once

#include <QUrl>

class QQmlEngine;

// What the executable and the window tests both do before loading a view.
void prepareUiEngine(QQmlEngine &engine);
// The application object, AppMainWidget.
QUrl appMainWidgetUrl();
// Any view of the module by its file path below qml/ ("home/HomePage.qml").
QUrl viewUrl(const QString &relativePath);
