/*
 * Asks the language lookup for a mode's name and takes its NoSuchElementError as "no name",
 * building a label from the number; other exceptions reach the caller.
 */
#include "ModeNames.h"

#include "l10n/S.h"
#include "machines/NoSuchElementError.h"
#include "machines/SerialExt.h"

QString ModeNames::displayName(const SerialStartingMode &mode)
{
    try {
        return ConsoleSerialExt::getBasedOnTheSelectedLanguage(mode).name;
    } catch (const NoSuchElementError &) {
        // Western digits whatever the language: QString::number ignores the locale.
        return S::current().message(QStringLiteral("startingValue")) + QStringLiteral(": ")
               + QString::number(mode.startingValue);
    }
}
