#include "UiEngine.h"

#include "AssetCatalog.h"
#include "Fonts.h"
#include "OwnUrlsOnly.h"
#include "ShadowImages.h"
#include "screens/PageStates.h"

#include <QQmlEngine>

namespace {
// Qt Quick packs small pictures into one texture sized from the screen: 2048 x 1024 (8 MiB, all
// of it allocated) for the kiosk's 1280 x 800. The console's icons and shadow corners fill a
// small part of 1024 x 512; a picture that does not fit gets a texture of its own. An operator's
// own QSG_ATLAS_* setting wins.
void limitTextureAtlas()
{
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH"))
        qputenv("QSG_ATLAS_WIDTH", "1024");
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT"))
        qputenv("QSG_ATLAS_HEIGHT", "512");
}
} // namespace

void prepareUiEngine(QQmlEngine &engine)
{
    // Before any window exists: the scene graph reads the atlas size once, at its start.
    limitTextureAtlas();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    keepToOwnUrls(engine);
    engine.addImageProvider(QLatin1String(ShadowImages::kProviderName), new ShadowImages);
    AssetCatalog::warnMissing();
    installArabicFallback();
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
