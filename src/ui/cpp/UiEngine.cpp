#include "UiEngine.h"

#include <QQmlEngine>

void prepareUiEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

QUrl viewUrl(const QString &relativePath)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillomat/qml/") + relativePath);
}

QUrl appMainWidgetUrl()
{
    return viewUrl(QStringLiteral("AppMainWidget.qml"));
}
