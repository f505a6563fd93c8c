/*
 * Loads the bundled Arabic weights and sets their family as a substitute for the theme's family
 * and the default one. The family name kept for the process also marks the work as done, so a
 * later call returns at once, while a call that loaded nothing can be tried again.
 */
#include "Fonts.h"

#include "AssetCatalog.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {
// The theme's family (Theme.qml loads its files); named here so the fallback is in place before
// any view exists.
const QString kThemeFamily = QStringLiteral("Montserrat");

QString &loadedFamily()
{
    static QString family;
    return family;
}
} // namespace

void installArabicFallback()
{
    if (!loadedFamily().isEmpty())
        return;
    for (const char *weight : {"Regular", "Medium", "SemiBold", "Bold"}) {
        const QString path = QStringLiteral("fonts/NotoSansArabic-%1.ttf").arg(QLatin1String(weight));
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/") + path);
        // The first weight that loads names the family; the others still have to be registered.
        if (id >= 0 && loadedFamily().isEmpty())
            loadedFamily() = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    if (loadedFamily().isEmpty()) {
        AssetCatalog::warnMissing({QStringLiteral("fonts/NotoSansArabic-Regular.ttf")});
        return;
    }
    for (const QString &family : {kThemeFamily, QGuiApplication::font().family()})
        QFont::insertSubstitution(family, loadedFamily());
}
