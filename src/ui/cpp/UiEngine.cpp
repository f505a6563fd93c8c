#include "UiEngine.h"

#include "AssetCatalog.h"
#include "ShadowImages.h"

#include <QQmlEngine>

void prepareUiEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QLatin1String(ShadowImages::kProviderName), new ShadowImages);
    AssetCatalog::warnMissing();
}

QUrl viewUrl(const QString &relativePath)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillomat/qml/") + relativePath);
}

QUrl appMainWidgetUrl()
{
    return viewUrl(QStringLiteral("AppMainWidget.qml"));
}
