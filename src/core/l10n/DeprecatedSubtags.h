#pragma once

#include <QString>

// Replacement of deprecated language and region subtags by their preferred values, after the
// IANA Language Subtag Registry ("iw" reads as "he", region "ZR" as "CD"). Subtags are matched
// exactly, case included, as they appear in locale codes; anything else comes back unchanged.
namespace DeprecatedSubtags {
QString preferredLanguage(const QString &subtag);
QString preferredRegion(const QString &subtag);
} // namespace DeprecatedSubtags
