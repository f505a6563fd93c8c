#pragma once

#include "ServiceManagerRelay.h"

#include <chrono>
#include <string>

#include <sys/types.h>

struct LauncherSettings
{
    std::string root;
    // How long a build that has not yet come up healthy gets for each start.
    std::chrono::milliseconds healthTimeout;
    // The first pause before a build that cannot be rolled back is started again, and the
    // longest one: each further unhealthy start doubles it.
    std::chrono::milliseconds firstRetryPause;
    std::chrono::milliseconds longestRetryPause;
};

// Runs the console of the build that ROOT/current points to and starts it again whenever it
// ends (an update ends the console on purpose). A build that has never reported a healthy start
// gets a time limit; after three starts without one it is recorded as bad and `current` goes
// back to the previous build. With nothing to go back to it is started again and again, after a
// pause that grows with each try: a kiosk never stays dark for good because its only build came
// up too slowly a few times (a late display, a slow first disk).
class Launcher
{
public:
    explicit Launcher(LauncherSettings settings) : m_settings(std::move(settings)) {}

    // Until a stop signal; 1 when there is no build to run.
    int run();

private:
    std::string path(const char *relative) const;
    std::string triesFile(const std::string &version) const;
    int tries(const std::string &version) const;
    void setTries(const std::string &version, int count) const;
    std::chrono::milliseconds retryPause(int failedStarts) const;

    void runOnce(const std::string &version, bool healthy);
    void countUnhealthy(const std::string &version, const std::string &why);
    bool rollBack(const std::string &bad);
    void adoptLauncherOf(const std::string &version);
    void stopChild();

    LauncherSettings m_settings;
    ServiceManagerRelay m_relay;
    pid_t m_child = -1;
};
