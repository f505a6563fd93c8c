#pragma once

#include "records/DeviceSerial.h"

namespace DeviceSerialExt {
// The first of the machine's modes with that starting value; fails with
// "Starting mode not avaliable for this device" when none has it.
SerialStartingMode getSerialByStartingMode(const DeviceSerial &machine, qint64 startingValue);
} // namespace DeviceSerialExt

namespace ConsoleSerialExt {
// The mode's name in that language, or an unnamed entry for it; never fails.
LanguageObject getForLanguage(const SerialStartingMode &mode, const QString &languageCode);
// The name in the language the customer chose (its code), else the first name that is not empty.
// Throws NoSuchElementError when the mode has no name at all.
LanguageObject getBasedOnTheSelectedLanguage(const SerialStartingMode &mode, const QString &languageCode);
} // namespace ConsoleSerialExt
