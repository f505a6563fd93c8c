#include "machines/SerialExt.h"

#include "machines/NoSuchElementError.h"

#include <algorithm>
#include <stdexcept>

namespace DeviceSerialExt {
SerialStartingMode getSerialByStartingMode(const DeviceSerial &machine, qint64 startingValue)
{
    const auto found = std::find_if(machine.modes.begin(), machine.modes.end(),
                                    [&](const SerialStartingMode &mode) { return mode.startingValue == startingValue; });
    if (found == machine.modes.end())
        throw std::runtime_error("Starting mode not avaliable for this device");
    return *found;
}
} // namespace DeviceSerialExt

namespace ConsoleSerialExt {
LanguageObject getForLanguage(const SerialStartingMode &mode, const QString &languageCode)
{
    const auto found = std::find_if(mode.name.begin(), mode.name.end(),
                                    [&](const LanguageObject &entry) { return entry.language == languageCode; });
    return found == mode.name.end() ? LanguageObject{QString(), languageCode} : *found;
}

LanguageObject getBasedOnTheSelectedLanguage(const SerialStartingMode &mode, const QString &languageCode)
{
    const LanguageObject chosen = getForLanguage(mode, languageCode);
    if (!chosen.name.isEmpty())
        return chosen;
    const auto named = std::find_if(mode.name.begin(), mode.name.end(),
                                    [](const LanguageObject &entry) { return !entry.name.isEmpty(); });
    if (named == mode.name.end())
        throw NoSuchElementError();
    return *named;
}
} // namespace ConsoleSerialExt
