#pragma once

#include "machines/SerialLauncherConfig.h"

// The texts the settings screen shows for a launch method, from the message catalogue.
namespace SerialConnectionModeEX {
QString title(SerialConnectionMode mode);
QString description(SerialConnectionMode mode);
// For a script, an example command line built from the given configuration.
QString usage(SerialConnectionMode mode, const SerialLauncherConfig &config);
} // namespace SerialConnectionModeEX
