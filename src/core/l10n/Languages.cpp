/*
 * Ties each selectable language to its code, its display name and its text form, and finds the
 * language that belongs to a locale. The tables are built on first use and then shared by
 * reference. A new language needs an entry in the list and in both maps, because a lookup that
 * misses falls back without any error.
 */
#include "l10n/Languages.h"

#include <QMetaEnum>

namespace {
QString valueOr(const std::map<Languages, QString> &table, Languages language, const char *missing)
{
    const auto it = table.find(language);
    return it == table.end() ? QString::fromLatin1(missing) : it->second;
}
} // namespace

namespace LanguagesEx {
const QList<Languages> &values()
{
    static const QList<Languages> all{Languages::English, Languages::Spanish, Languages::French, Languages::Arabic};
    return all;
}

const std::map<Languages, QString> &languageMap()
{
    static const std::map<Languages, QString> codes{
        {Languages::English, QStringLiteral("en")},
        {Languages::Spanish, QStringLiteral("es")},
        {Languages::French, QStringLiteral("fr")},
        {Languages::Arabic, QStringLiteral("ar")},
    };
    return codes;
}

const std::map<Languages, QString> &namesInLocal()
{
    static const std::map<Languages, QString> names{
        {Languages::English, QStringLiteral("English")},
        {Languages::Spanish, QStringLiteral("Español")},
        {Languages::French, QStringLiteral("Français")},
        {Languages::Arabic, QStringLiteral("العربية")},
    };
    return names;
}

QString code(Languages language)
{
    return valueOr(languageMap(), language, "en");
}

QString name(Languages language)
{
    return valueOr(namesInLocal(), language, "Unknown");
}

QString toString(Languages language)
{
    // valueToKey gives null for a number outside the enum; the name is then empty, its first
    // letter must not be touched, and the result is just "Languages.".
    const QMetaEnum meta = QMetaEnum::fromType<Languages>();
    QString name = QString::fromLatin1(meta.valueToKey(int(language)));
    if (!name.isEmpty())
        name[0] = name[0].toLower();
    return QStringLiteral("Languages.") + name;
}

// The country plays no part: "fr_CA" gives French. The code is compared after deprecated-code
// replacement, so the map has to hold preferred codes.
Languages fromLocale(const Locale &locale)
{
    const QString wanted = locale.languageCode();
    for (const auto &[language, languageCode] : languageMap()) {
        if (languageCode == wanted)
            return language;
    }
    return Languages::English;
}
} // namespace LanguagesEx
