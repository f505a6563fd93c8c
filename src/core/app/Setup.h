#pragma once

#include <QCoroTask>

// Builds and registers the process-wide holders, starts the background work and
// restores the language. Completes once the message catalogue is loaded, so the first
// screen can be built.
QCoro::Task<void> setupApp();

// The port names the system lists now, for the start-up log line.
QStringList startupPortNames();
