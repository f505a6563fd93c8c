#pragma once

#include "machines/SerialLauncherConfig.h"
#include "records/DeviceSerial.h"

#include <QCoroTask>
#include <QString>

// Starting a machine by the method the console is set to: the top of the launch. It hands a
// script start to ScriptLauncherRepo, which runs the configuration's script; neither calls back
// up here.

// Starts the machine in the mode by the configured method; the integer is the write result or
// the script's exit status, non-zero meaning started. An in-app launch runs on a worker thread
// and is delivered back on the caller's event loop. Fails when the port name or a script argument
// holds a control character.
QCoro::Task<int> launchSerial(SerialLauncherConfig config, SerialStartingMode mode, DeviceSerial machine);

// Writes the ASCII value to the port at 9600 8N1 and returns the write result (0 when it failed).
// Blocks for as long as the line takes, up to its time limits.
int launchFromInApp(const QString &value, const QString &port);
