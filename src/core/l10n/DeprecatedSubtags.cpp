/*
 * Finds a subtag by binary search in a table ordered by its deprecated column and gives back the
 * preferred form, or the subtag itself when there is no entry. Languages and regions have separate
 * tables but share one search.
 */
#include "l10n/DeprecatedSubtags.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {
struct SubtagReplacement
{
    std::string_view deprecated;
    std::string_view preferred;
};

// Ordering ignores the preferred value, so a probe with that half left empty can be searched for.
constexpr bool operator<(const SubtagReplacement &a, const SubtagReplacement &b)
{
    return a.deprecated < b.deprecated;
}

#include "l10n/DeprecatedSubtagTable.inc"

// The binary search would silently miss entries in an unsorted table; this stops the build
// instead.
static_assert(std::is_sorted(kDeprecatedLanguages.begin(), kDeprecatedLanguages.end()));
static_assert(std::is_sorted(kDeprecatedRegions.begin(), kDeprecatedRegions.end()));

template<std::size_t N>
QString replace(const std::array<SubtagReplacement, N> &table, const QString &subtag)
{
    // Subtags are ASCII; anything else cannot be in the table.
    const QByteArray key = subtag.toLatin1();
    // The view borrows the bytes of key, which must therefore outlive the probe.
    const SubtagReplacement probe{std::string_view(key.constData(), size_t(key.size())), {}};
    const auto it = std::lower_bound(table.begin(), table.end(), probe);
    // lower_bound stops at the first entry not less than the probe, which may be another subtag.
    if (it == table.end() || it->deprecated != probe.deprecated)
        return subtag;
    return QString::fromLatin1(it->preferred.data(), qsizetype(it->preferred.size()));
}
} // namespace

namespace DeprecatedSubtags {
QString preferredLanguage(const QString &subtag)
{
    return replace(kDeprecatedLanguages, subtag);
}

QString preferredRegion(const QString &subtag)
{
    return replace(kDeprecatedRegions, subtag);
}
} // namespace DeprecatedSubtags
