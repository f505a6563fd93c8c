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
    // The page holders exist from the start: a page shown first (a restored stack) finds its
    // holder too.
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
