#include "machines/ScriptLauncherRepo.h"

QStringList ScriptLauncherRepo::getListOfFlags()
{
    return {QStringLiteral("--port="), QStringLiteral("--baud="), QStringLiteral("--mode=")};
}

QStringList ScriptLauncherRepo::serialPortsAndStartModeWithFlags(const DeviceSerial &machine,
                                                                 const SerialStartingMode &mode)
{
    const QStringList prefixes = getListOfFlags();
    return {prefixes[0] + machine.serialPort, prefixes[1] + machine.bude,
            prefixes[2] + QString::number(mode.startingValue)};
}

QCoro::Task<int> ScriptLauncherRepo::startScript(SerialLauncherConfig config, DeviceSerial machine,
                                                 SerialStartingMode mode) const
{
    co_return co_await config.launchScript(serialPortsAndStartModeWithFlags(machine, mode));
}
