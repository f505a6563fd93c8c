#pragma once

#include "machines/SerialLauncherConfig.h"

#include <QCoroTask>
#include <QStringList>

// Starting a machine through the operator's script.
class ScriptLauncherRepo
{
public:
    // The flag prefixes, in the order the script receives them.
    static QStringList getListOfFlags();
    // "--port=<serialPort>", "--baud=<bude as stored>", "--mode=<startingValue>".
    static QStringList serialPortsAndStartModeWithFlags(const DeviceSerial &machine, const SerialStartingMode &mode);

    // The script's exit status.
    QCoro::Task<int> startScript(SerialLauncherConfig config, DeviceSerial machine, SerialStartingMode mode) const;
};
