#include "orders/StartingModeTitle.h"

#include "l10n/S.h"
#include "machines/NoSuchElementError.h"
#include "machines/SerialExt.h"

QString startingModeTitle(const SerialStartingMode &mode, const QString &languageCode)
{
    try {
        return ConsoleSerialExt::getBasedOnTheSelectedLanguage(mode, languageCode).name;
    } catch (const NoSuchElementError &) {
        // A mode saved before anyone named it still gets a tile a customer can read.
        // QString::number ignores the default locale: the digits stay Western in Arabic too.
        return S::current().startingValueLine(QString::number(mode.startingValue));
    }
}
