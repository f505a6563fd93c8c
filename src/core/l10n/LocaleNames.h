#pragma once

#include <QString>

#include <functional>
#include <optional>

// Locale names as the catalogue tables know them ("en", "en_US") and how a name finds its
// entry among those that exist.
namespace LocaleNames {
// "en-us" and "en_us" become "en_US": the separator after a two- or three-letter language
// becomes "_" and a region of up to three characters is upper-cased. Names shorter than
// five characters, or without such a separator, are returned as they are.
QString canonicalized(const QString &name);
// The language part alone, lower-cased: "en" for "en_US".
QString languagePart(const QString &name);
// "iw"/"he", "in"/"id", "tl"/"fil", "no"/"nb" each stand for the other; other names for themselves.
QString deprecatedTwin(const QString &name);

// The first existing name among: the name, its canonical form, its language part, the
// deprecated twin of each of those three, and "fallback". None when nothing exists.
std::optional<QString> match(const QString &name, const std::function<bool(const QString &)> &exists);

// The process-wide default locale name for formatting and message lookup, as last set
// ("es", "en_US"). Setting it also makes it QLocale's default, for number and date formats.
QString defaultLocale();
void setDefaultLocale(const QString &name);
} // namespace LocaleNames
