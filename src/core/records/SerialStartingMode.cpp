/*
 * Replaces a mode's name in one language by removing its entries and appending the new one.
 */
#include "records/SerialStartingMode.h"

void SerialStartingMode::updateName(const QString &languageCode, const QString &text)
{
    name.removeIf([&](const LanguageObject &entry) { return entry.language == languageCode; });
    name.append(LanguageObject{text, languageCode});
}

QVariantList SerialStartingMode::nameList() const { return toVariantList(name); }
