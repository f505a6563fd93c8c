#pragma once

#include <QString>

#include <optional>

// A language code with an optional country code. Both read through the deprecated-subtag
// replacement, so Locale("iw") reads as "he" and equals Locale("he"). A present but empty
// country differs from an absent one when comparing, and is left out of the text form.
class Locale
{
public:
    explicit Locale(QString languageCode, std::optional<QString> countryCode = std::nullopt);

    QString languageCode() const;
    std::optional<QString> countryCode() const;
    // "en", or "en_US" when a non-empty country is present.
    QString toString() const;

    bool operator==(const Locale &other) const;

private:
    QString m_language;
    std::optional<QString> m_country;
};
