#include "UiEngine.h"

#include "AssetCatalog.h"
#include "ShadowImages.h"
#include "screens/PageStates.h"

#include <QQmlEngine>

void prepareUiEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QLatin1String(ShadowImages::kProviderName), new ShadowImages);
    AssetCatalog::warnMissing();
    // The page holders follow the router from the start. QML hears each change of the stack
    // before any C++ receiver, so a page is built before its holder: pages read their holder
    // through PageStates.holders, which tells them when it comes.
    pageStates();
}

QUrl viewUrl(const QString &relativePath)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillomat/qml/") + relativePath);
}

QUrl appMainWidgetUrl()
{
    return viewUrl(QStringLiteral("AppMainWidget.qml"));
}
