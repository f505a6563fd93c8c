#include "machines/SerialConnectionModeEx.h"

#include "l10n/S.h"
#include "machines/ScriptLauncherRepo.h"

namespace SerialConnectionModeEX {

QString title(SerialConnectionMode mode)
{
    return mode == SerialConnectionMode::script ? S::current().scriptExecution() : S::current().inAppExcution();
}

QString description(SerialConnectionMode mode)
{
    return mode == SerialConnectionMode::script ? S::current().scriptExecutionDescription()
                                                : S::current().inAppExcutionDescription();
}

QString usage(SerialConnectionMode mode, const SerialLauncherConfig &config)
{
    if (mode == SerialConnectionMode::inApp)
        return S::current().inAppExcutionUsage();
    return S::current().scriptExecutionUsage(config.getLaunchCommand(ScriptLauncherRepo::getListOfFlags()));
}

} // namespace SerialConnectionModeEX
