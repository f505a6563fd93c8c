#pragma once

#include "records/SerialStartingMode.h"

#include <QString>

// A mode's name on its tile: the name in the chosen language, else the first name it has,
// else "Starting Value: N" (the catalogue's label and the value in Western digits).
QString startingModeTitle(const SerialStartingMode &mode, const QString &languageCode);
