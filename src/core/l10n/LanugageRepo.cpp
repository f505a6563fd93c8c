#include "l10n/LanugageRepo.h"

#include "app/PreferenceStore.h"

QCoro::Task<std::optional<QString>> LanugageRepo::getSharedPrefLanguage() const
{
    co_return preferences().getString(QString::fromLatin1(kPreferenceKey));
}

QCoro::Task<void> LanugageRepo::setSharedPrefLanguage(QString code) const
{
    preferences().setString(QString::fromLatin1(kPreferenceKey), code);
    co_return;
}

QCoro::Task<std::optional<QString>> LanugageRepo::getLanguageFromDevice() const
{
    co_return std::nullopt;
}
