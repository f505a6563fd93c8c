#pragma once

#include <QString>

// The state of a machine as the backend keeps it: running while a paid programme is on.
enum class SerialMachineStatus { running, idle };

inline QString serialMachineStatusName(SerialMachineStatus status)
{
    return status == SerialMachineStatus::running ? QStringLiteral("running") : QStringLiteral("idle");
}
