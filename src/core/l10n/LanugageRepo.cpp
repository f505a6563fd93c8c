/*
 * Reads and writes the language code through the shared preference store, without waiting for
 * anything.
 */
#include "l10n/LanugageRepo.h"

#include "base/PreferenceStore.h"

QCoro::Task<std::optional<QString>> LanugageRepo::getSharedPrefLanguage() const
{
    co_return preferences().getString(QString::fromLatin1(kPreferenceKey));
}

QCoro::Task<void> LanugageRepo::setSharedPrefLanguage(QString code) const
{
    const QString key = QString::fromLatin1(kPreferenceKey);
    // Throwing here keeps LanguageProvider::setLanguage from going on to load the catalogue.
    if (!preferences().setString(key, code))
        throw PreferenceWriteError(key);
    co_return;
}

QCoro::Task<std::optional<QString>> LanugageRepo::getLanguageFromDevice() const
{
    // With no answer here, LanguageProvider::init keeps the locale it already has.
    co_return std::nullopt;
}
