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
    static const QList<Languages> all{Languages::english, Languages::spanish, Languages::french, Languages::arabic};
    return all;
}

const std::map<Languages, QString> &languageMap()
{
    static const std::map<Languages, QString> codes{
        {Languages::english, QStringLiteral("en")},
        {Languages::spanish, QStringLiteral("es")},
        {Languages::french, QStringLiteral("fr")},
        {Languages::arabic, QStringLiteral("ar")},
    };
    return codes;
}

const std::map<Languages, QString> &namesInLocal()
{
    static const std::map<Languages, QString> names{
        {Languages::english, QStringLiteral("English")},
        {Languages::spanish, QStringLiteral("Español")},
        {Languages::french, QStringLiteral("Français")},
        {Languages::arabic, QStringLiteral("العربية")},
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
    const QMetaEnum meta = QMetaEnum::fromType<Languages>();
    return QStringLiteral("Languages.") + QString::fromLatin1(meta.valueToKey(int(language)));
}

Languages fromLocale(const Locale &locale)
{
    const QString wanted = locale.languageCode();
    for (const auto &[language, languageCode] : languageMap()) {
        if (languageCode == wanted)
            return language;
    }
    return Languages::english;
}
} // namespace LanguagesEx
