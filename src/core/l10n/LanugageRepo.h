#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// Where the customer's language choice is kept: its code under "language" in the preferences.
class LanugageRepo
{
public:
    static constexpr auto kPreferenceKey = "language";

    QCoro::Task<std::optional<QString>> getSharedPrefLanguage() const;
    // Completes once the store has written the code; fails with PreferenceWriteError when it
    // could not.
    QCoro::Task<void> setSharedPrefLanguage(QString code) const;
    // The console follows the customer's choice only, never the operating system's language.
    QCoro::Task<std::optional<QString>> getLanguageFromDevice() const;
};
