#include "UiEngine.h"

#include "AssetCatalog.h"
#include "ShadowImages.h"
#include "screens/PageStates.h"

#include <QJSEngine>
#include <QQmlEngine>

void prepareUiEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.addImageProvider(QLatin1String(ShadowImages::kProviderName), new ShadowImages);
    AssetCatalog::warnMissing();
    // The page holders follow the router from the start; the views follow the page states.
    PageStates &states = pageStates();
    // The journey's order holder belongs to the service registry. Handed to QML through a
    // method call, a holder without a parent would become the engine's to collect: it
    // deleted the holder under the registry (found at the journey's end as a double free).
    static const bool ownershipKept = [&states] {
        QObject::connect(&states, &PageStates::orderProviderChanged, &states, [&states] {
            if (OrderProvider *provider = states.orderProvider())
                QJSEngine::setObjectOwnership(provider, QJSEngine::CppOwnership);
        });
        return true;
    }();
    Q_UNUSED(ownershipKept);
}

QUrl viewUrl(const QString &relativePath)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillomat/qml/") + relativePath);
}

QUrl appMainWidgetUrl()
{
    return viewUrl(QStringLiteral("AppMainWidget.qml"));
}
