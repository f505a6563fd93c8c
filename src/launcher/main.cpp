// quillomat-launch: what the kiosk starts. Runs the console of the build that ROOT/current
// points to and starts it again whenever it ends (an update ends the console on purpose).
// A build that has never reported a healthy start gets a time limit; after three starts
// without one it is recorded as bad and `current` goes back to the previous build.
//
//   quillomat-launch [--root DIR] [--health-timeout SECONDS]
//
// ROOT defaults to the folder this executable sits in as ROOT/versions/V/bin/quillomat-launch.
// No Qt here: the launcher must keep working whatever a new build brings.
#include "update/InstallLayout.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace layout = install_layout;

volatile sig_atomic_t g_stop = 0;
void onStopSignal(int) { g_stop = 1; }

void say(const std::string &line) { std::fprintf(stderr, "quillomat-launch: %s\n", line.c_str()); }

bool exists(const std::string &path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string readLink(const std::string &path)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, size_t(length)) : std::string();
}

std::string baseName(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string parentOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

void sleepMs(long ms)
{
    timespec wait{ms / 1000, (ms % 1000) * 1000000L};
    ::nanosleep(&wait, nullptr);
}

class Launcher
{
public:
    Launcher(std::string root, int healthTimeoutSeconds) : m_root(std::move(root)), m_timeout(healthTimeoutSeconds) {}

    int run()
    {
        ::mkdir(path(layout::kState).c_str(), 0755);
        ::mkdir(path(layout::kHealthy).c_str(), 0755);
        ::mkdir(path(layout::kTries).c_str(), 0755);
        while (!g_stop) {
            const std::string version = baseName(readLink(path(layout::kCurrent)));
            if (version.empty()) {
                say("no build to run: " + path(layout::kCurrent) + " is not a link to a version");
                return 1;
            }
            const bool healthy = exists(path(layout::kHealthy) + "/" + version);
            if (!healthy && tries(version) >= layout::kMaxUnhealthyStarts) {
                if (!rollBack(version))
                    sleepMs(5000); // nothing to go back to: keep trying this build, slowly
                continue;
            }
            runOnce(version, healthy);
        }
        stopChild();
        return 0;
    }

private:
    std::string path(const char *relative) const { return layout::join(m_root, relative); }
    std::string triesFile(const std::string &version) const { return path(layout::kTries) + "/" + version; }

    int tries(const std::string &version) const
    {
        std::ifstream in(triesFile(version));
        int count = 0;
        in >> count;
        return count;
    }
    void setTries(const std::string &version, int count) const
    {
        std::ofstream(triesFile(version), std::ios::trunc) << count << '\n';
    }

    void runOnce(const std::string &version, bool healthy)
    {
        const std::string console = path(layout::kVersions) + "/" + version + "/" + layout::kConsole;
        const std::string marker = path(layout::kHealthy) + "/" + version;
        say("starting build " + version + (healthy ? "" : " (not yet known healthy, attempt "
                                                               + std::to_string(tries(version) + 1) + ")"));
        const time_t started = std::time(nullptr);
        m_child = ::fork();
        if (m_child == 0) {
            ::execl(console.c_str(), console.c_str(), static_cast<char *>(nullptr));
            std::fprintf(stderr, "quillomat-launch: cannot run %s: %s\n", console.c_str(), std::strerror(errno));
            ::_exit(127);
        }
        if (m_child < 0) {
            say(std::string("cannot start a process: ") + std::strerror(errno));
            sleepMs(1000);
            return;
        }
        bool counted = healthy;
        while (!g_stop) {
            int status = 0;
            if (::waitpid(m_child, &status, WNOHANG) == m_child) {
                m_child = -1;
                if (!counted)
                    countUnhealthy(version, "ended before it reported a healthy start");
                say("build " + version + " ended (" + describe(status) + ")");
                if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                    sleepMs(1000); // a crashing build is not restarted in a tight loop
                return;
            }
            if (!counted && exists(marker)) {
                counted = true;
                ::unlink(triesFile(version).c_str());
                say("build " + version + " is healthy");
            } else if (!counted && std::time(nullptr) - started >= m_timeout) {
                counted = true;
                countUnhealthy(version, "did not report a healthy start within " + std::to_string(m_timeout) + " s");
                stopChild();
                return;
            }
            sleepMs(100);
        }
    }

    void countUnhealthy(const std::string &version, const std::string &why)
    {
        const int count = tries(version) + 1;
        setTries(version, count);
        say("build " + version + " " + why + " (" + std::to_string(count) + " of "
            + std::to_string(layout::kMaxUnhealthyStarts) + ")");
    }

    // Records `bad` and points `current` at the previous build with one rename(2).
    bool rollBack(const std::string &bad)
    {
        const std::string previous = readLink(path(layout::kPrevious));
        if (previous.empty() || baseName(previous) == bad || !exists(m_root + "/" + previous)) {
            say("build " + bad + " never became healthy and there is no previous build to go back to");
            return false;
        }
        std::ofstream(path(layout::kBadVersions), std::ios::app) << bad << '\n';
        const std::string fresh = path(layout::kCurrent) + ".rollback";
        ::unlink(fresh.c_str());
        if (::symlink(previous.c_str(), fresh.c_str()) != 0
            || ::rename(fresh.c_str(), path(layout::kCurrent).c_str()) != 0) {
            say(std::string("cannot switch back: ") + std::strerror(errno));
            return false;
        }
        ::unlink(path(layout::kPrevious).c_str());
        ::unlink(triesFile(bad).c_str());
        ::sync();
        say("rolled back from build " + bad + " to " + baseName(previous) + "; " + bad + " will not be installed again");
        return true;
    }

    void stopChild()
    {
        if (m_child <= 0)
            return;
        ::kill(m_child, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(m_child, nullptr, WNOHANG) == m_child) {
                m_child = -1;
                return;
            }
            sleepMs(100);
        }
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

    static std::string describe(int status)
    {
        if (WIFEXITED(status))
            return "exit status " + std::to_string(WEXITSTATUS(status));
        if (WIFSIGNALED(status))
            return "signal " + std::to_string(WTERMSIG(status));
        return "status " + std::to_string(status);
    }

    std::string m_root;
    int m_timeout;
    pid_t m_child = -1;
};

std::string ownRoot(const char *argv0)
{
    char resolved[PATH_MAX];
    // /proc/self/exe on Linux; elsewhere the path we were started by.
    if (!::realpath("/proc/self/exe", resolved) && !::realpath(argv0, resolved))
        return {};
    return parentOf(parentOf(parentOf(parentOf(resolved)))); // ROOT/versions/V/bin/quillomat-launch
}

} // namespace

int main(int argc, char *argv[])
{
    std::string root;
    int timeout = layout::kDefaultHealthTimeoutSeconds;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--health-timeout" && i + 1 < argc) {
            timeout = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: quillomat-launch [--root DIR] [--health-timeout SECONDS]\n");
            return 2;
        }
    }
    if (root.empty())
        root = ownRoot(argv[0]);
    if (timeout <= 0) {
        std::fprintf(stderr, "quillomat-launch: --health-timeout must be a positive number of seconds\n");
        return 2;
    }
    struct sigaction action{};
    action.sa_handler = onStopSignal;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return Launcher(root, timeout).run();
}
