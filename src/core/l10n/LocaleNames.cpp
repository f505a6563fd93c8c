/*
 * Normalises locale names and searches for the closest one that exists, trying the exact name
 * first and looser forms after it. What exists is decided by the caller's predicate, so the same
 * search serves loaders and loaded catalogues. The default locale name is the one piece of state
 * kept here.
 */
#include "l10n/LocaleNames.h"

#include <QLocale>

namespace {
// Gives 2 for "en_US", 3 for "fil_PH" and -1 when neither position holds a separator.
qsizetype separatorIndex(const QString &name)
{
    for (const qsizetype i : {2, 3}) {
        if (name.size() > i && (name[i] == u'-' || name[i] == u'_'))
            return i;
    }
    return -1;
}

std::optional<QString> &defaultSlot()
{
    static std::optional<QString> name;
    return name;
}
} // namespace

namespace LocaleNames {
QString canonicalized(const QString &name)
{
    if (name.size() < 5)
        return name;
    const qsizetype separator = separatorIndex(name);
    if (separator < 0)
        return name;
    // Everything after the first separator counts as the region: "en-us" becomes "en_US", while
    // "zh-Hant-TW" keeps its seven-character rest and becomes "zh_Hant-TW".
    QString region = name.mid(separator + 1);
    // Longer parts are scripts or variants ("zh_Hant"): their case carries meaning.
    if (region.size() <= 3)
        region = region.toUpper();
    return name.left(separator) + u'_' + region;
}

QString languagePart(const QString &name)
{
    const qsizetype separator = separatorIndex(name);
    return (separator < 0 ? name : name.left(separator)).toLower();
}

// The whole name is compared, so "iw_IL" has no twin; match() reaches "he" through the language
// part instead.
QString deprecatedTwin(const QString &name)
{
    static const std::pair<QLatin1StringView, QLatin1StringView> twins[] = {
        {QLatin1StringView("iw"), QLatin1StringView("he")},
        {QLatin1StringView("in"), QLatin1StringView("id")},
        {QLatin1StringView("tl"), QLatin1StringView("fil")},
        {QLatin1StringView("no"), QLatin1StringView("nb")}};
    for (const auto &[a, b] : twins) {
        if (name == a)
            return b;
        if (name == b)
            return a;
    }
    return name;
}

std::optional<QString> match(const QString &name, const std::function<bool(const QString &)> &exists)
{
    const QString canonical = canonicalized(name);
    const QString language = languagePart(name);
    // The order is the preference. With only "he" available, "iw_IL" fails as name, canonical form
    // and language "iw", then succeeds as the twin of "iw". Repeated candidates only cost another
    // check.
    const QString candidates[] = {name,
                                  canonical,
                                  language,
                                  deprecatedTwin(name),
                                  deprecatedTwin(canonical),
                                  deprecatedTwin(language),
                                  QStringLiteral("fallback")};
    for (const QString &candidate : candidates) {
        if (exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

QString defaultLocale()
{
    const auto &name = defaultSlot();
    return name ? *name : QLocale().name();
}

void setDefaultLocale(const QString &name)
{
    // The name is kept as given because QLocale fills in a country: QLocale("es").name() is
    // "es_ES", not "es".
    defaultSlot() = name;
    QLocale::setDefault(QLocale(name));
}
} // namespace LocaleNames
