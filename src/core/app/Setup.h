#pragma once

#include "machines/SerialProvider.h"
#include "orders/IdleReports.h"

#include <QCoroTask>
#include <QStringList>

// While the backend has not yet answered both the registration and the first machine load,
// start-up tries them again after this long.
inline constexpr int kStartupRetryMs = 30 * 1000;

// The waits of the start-up sequence; tests shorten them.
struct SetupIntervals
{
    int retryMs = kStartupRetryMs;
    // The periodic reload of the machine list, started after the first load that worked.
    int machineReloadMs = SerialProvider::kStatusWatchMs;
    // The next try of an idle report the backend did not take.
    int idleReportRetryMs = IdleReports::kRetryMs;
};

// Builds and registers the process-wide holders, starts the background work and
// restores the language. Completes once the message catalogue is loaded, so the first
// screen can be built.
QCoro::Task<void> setupApp(SetupIntervals intervals = {});

// The port names the system lists now, for the start-up log line.
QStringList startupPortNames();
