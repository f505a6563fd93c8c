#pragma once

#include "ServiceManagerRelay.h"

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include <sys/types.h>

struct LauncherSettings
{
    std::string root;
    // How long a build that has not yet come up healthy gets for each start.
    std::chrono::milliseconds healthTimeout;
    // How long it must then keep running to be proven.
    std::chrono::milliseconds probation;
    // The first pause before a build that cannot be rolled back is started again, and the
    // longest one: each further unhealthy start doubles it.
    std::chrono::milliseconds firstRetryPause;
    std::chrono::milliseconds longestRetryPause;
    // The command-line arguments it was started with: a launcher about to be adopted is checked
    // with the same ones.
    std::vector<std::string> arguments;
    // Started as ROOT/bin/quillomat-launch.adopted by the installed launcher.
    bool adopted = false;
};

// Runs the console of the build that ROOT/current points to and starts it again whenever it
// ends (an update ends the console on purpose). Each start of a build not yet proven is counted
// on disk before it begins, so a power cut or a frozen computer counts too. Such a build gets a
// time limit to report a healthy start and must then keep running through a probation; after
// three starts that did not get there it is recorded as bad and `current` goes back to the
// previous build, as it does for a proven build that keeps crashing. With nothing to go back to
// it is started again and again, after a pause that grows with each try: a kiosk never stays
// dark for good because its only build came up too slowly a few times (a late display, a slow
// first disk).
class Launcher
{
public:
    explicit Launcher(LauncherSettings settings) : m_settings(std::move(settings)) {}

    // Until a stop signal; 1 when there is no build to run.
    int run();
    // Reads the state as run() would and says whether it could: what an older launcher asks of
    // this one before handing the kiosk over to it.
    int selfCheck() const;

private:
    std::string path(const char *relative) const;
    std::string triesFile(const std::string &version) const;
    int tries(const std::string &version) const;
    void setTries(const std::string &version, int count) const;
    std::chrono::milliseconds retryPause(int failedStarts) const;

    bool proven(const std::string &version) const;
    bool runnable(const std::string &version) const;
    std::string linkedVersion(const char *link) const;
    std::string versionToRun();
    bool pointCurrentAt(const std::string &version);

    void runOnce(const std::string &version, bool healthy);
    void sayUnhealthy(const std::string &version, const std::string &why) const;
    void countCrash(const std::string &version);
    bool rollBack(const std::string &bad, std::string *whyNot = nullptr);
    void adoptLauncherOf(const std::string &version);
    bool passesSelfCheck(const std::string &launcher, std::string *why);
    void stopChild();

    LauncherSettings m_settings;
    ServiceManagerRelay m_relay;
    pid_t m_child = -1;
    // Ends of proven builds other than on purpose, for the crash-loop limit.
    std::deque<std::chrono::steady_clock::time_point> m_crashes;
    std::string m_crashing;
    // A build whose launcher failed its self-check: not checked again at each start.
    std::string m_refusedLauncherOf;
};
