/*
 * Keeps both codes as they were given and replaces deprecated ones at each read. Text form and
 * comparison go through those readers, so Locale("iw", "ZR") prints as "he_CD" and equals
 * Locale("he", "CD").
 */
#include "l10n/Locale.h"

#include "l10n/DeprecatedSubtags.h"

Locale::Locale(QString languageCode, std::optional<QString> countryCode)
    : m_language(std::move(languageCode)), m_country(std::move(countryCode))
{
}

QString Locale::languageCode() const
{
    return DeprecatedSubtags::preferredLanguage(m_language);
}

std::optional<QString> Locale::countryCode() const
{
    if (!m_country)
        return std::nullopt;
    return DeprecatedSubtags::preferredRegion(*m_country);
}

QString Locale::toString() const
{
    const auto country = countryCode();
    // An empty country would otherwise leave a trailing underscore, as in "en_".
    if (!country || country->isEmpty())
        return languageCode();
    return languageCode() + u'_' + *country;
}

bool Locale::operator==(const Locale &other) const
{
    return languageCode() == other.languageCode() && countryCode() == other.countryCode();
}
