#include "Launcher.h"

#include "StopSignal.h"
#include "update/InstallLayout.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace layout = install_layout;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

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

std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool syncPath(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return ok;
}

// `content` as an executable at `target`, whole or not at all, and on disk before this returns.
bool replaceFile(const std::string &target, const std::string &content)
{
    const std::string fresh = target + ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0755) == 0;
    for (size_t done = 0; ok && done < content.size();) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        ok = written > 0;
        done += ok ? size_t(written) : 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(fresh.c_str(), target.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return false;
    }
    return syncPath(parentOf(target));
}

std::string describe(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

std::string seconds(milliseconds duration)
{
    std::ostringstream text;
    text << double(duration.count()) / 1000.0 << " s";
    return text.str();
}

} // namespace

std::string Launcher::path(const char *relative) const { return layout::join(m_settings.root, relative); }

std::string Launcher::triesFile(const std::string &version) const { return path(layout::kTries) + "/" + version; }

int Launcher::tries(const std::string &version) const
{
    std::ifstream in(triesFile(version));
    int count = 0;
    in >> count;
    return count;
}

void Launcher::setTries(const std::string &version, int count) const
{
    std::ofstream(triesFile(version), std::ios::trunc) << count << '\n';
}

milliseconds Launcher::retryPause(int failedStarts) const
{
    milliseconds pause = m_settings.firstRetryPause;
    for (int i = layout::kMaxUnhealthyStarts; i < failedStarts && pause < m_settings.longestRetryPause; ++i)
        pause *= 2;
    return std::min(pause, m_settings.longestRetryPause);
}

int Launcher::run()
{
    ::mkdir(path(layout::kState).c_str(), 0755);
    ::mkdir(path(layout::kHealthy).c_str(), 0755);
    ::mkdir(path(layout::kTries).c_str(), 0755);
    while (!stopRequested()) {
        const std::string version = baseName(readLink(path(layout::kCurrent)));
        if (version.empty()) {
            say("no build to run: " + path(layout::kCurrent) + " is not a link to a version");
            return 1;
        }
        const bool healthy = exists(path(layout::kHealthy) + "/" + version);
        const int failed = healthy ? 0 : tries(version);
        if (failed >= layout::kMaxUnhealthyStarts) {
            if (rollBack(version))
                continue;
            const milliseconds pause = retryPause(failed);
            say("build " + version + " has not come up in " + std::to_string(failed)
                + " starts and there is no healthy build to go back to; starting it again in " + seconds(pause));
            m_relay.status("Build " + version + " has not come up yet; next try in " + seconds(pause));
            m_relay.waitFor(pause);
            if (stopRequested())
                break;
        }
        if (healthy)
            adoptLauncherOf(version);
        runOnce(version, healthy);
    }
    stopChild();
    return 0;
}

void Launcher::runOnce(const std::string &version, bool healthy)
{
    const std::string console = path(layout::kVersions) + "/" + version + "/" + layout::kConsole;
    const std::string marker = path(layout::kHealthy) + "/" + version;
    say("starting build " + version
        + (healthy ? "" : " (not yet known healthy, attempt " + std::to_string(tries(version) + 1) + ")"));
    const auto started = Clock::now();
    m_child = ::fork();
    if (m_child == 0) {
        if (m_relay.active())
            ::setenv("NOTIFY_SOCKET", m_relay.consoleAddress().c_str(), 1);
        ::execl(console.c_str(), console.c_str(), static_cast<char *>(nullptr));
        std::fprintf(stderr, "quillomat-launch: cannot run %s: %s\n", console.c_str(), std::strerror(errno));
        ::_exit(127);
    }
    if (m_child < 0) {
        say(std::string("cannot start a process: ") + std::strerror(errno));
        m_relay.waitFor(std::chrono::seconds(1));
        return;
    }
    m_relay.consoleStarted(m_child);
    bool counted = healthy;
    while (!stopRequested()) {
        int status = 0;
        if (::waitpid(m_child, &status, WNOHANG) == m_child) {
            m_child = -1;
            m_relay.consoleEnded();
            if (!counted)
                countUnhealthy(version, "ended before it reported a healthy start");
            say("build " + version + " ended (" + describe(status) + ")");
            if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0))
                m_relay.waitFor(std::chrono::seconds(1)); // a crashing build is not restarted in a tight loop
            return;
        }
        const auto elapsed = Clock::now() - started;
        if (!counted && exists(marker)) {
            counted = true;
            ::unlink(triesFile(version).c_str());
            say("build " + version + " is healthy");
            adoptLauncherOf(version);
        } else if (!counted && elapsed >= m_settings.healthTimeout) {
            counted = true;
            countUnhealthy(version, "did not report a healthy start within " + seconds(m_settings.healthTimeout));
            stopChild();
            return;
        } else if (healthy && !m_relay.consoleHasSpoken() && m_relay.watchdogInterval().count() > 0
                   && elapsed >= 2 * m_relay.watchdogInterval()) {
            // What systemd's watchdog would do to a known build that hangs while it starts,
            // now that the launcher feeds the watchdog during a start.
            say("build " + version + " did not notify the service manager within the watchdog time; starting it again");
            stopChild();
            return;
        }
        m_relay.waitFor(milliseconds(100));
    }
}

void Launcher::countUnhealthy(const std::string &version, const std::string &why)
{
    const int count = tries(version) + 1;
    setTries(version, count);
    const int limit = layout::kMaxUnhealthyStarts;
    say("build " + version + " " + why + " ("
        + (count <= limit ? std::to_string(count) + " of " + std::to_string(limit)
                          : "start " + std::to_string(count) + " without one")
        + ")");
}

// Records `bad` and points `current` at the previous build with one rename(2).
bool Launcher::rollBack(const std::string &bad)
{
    const std::string previous = readLink(path(layout::kPrevious));
    if (previous.empty() || baseName(previous) == bad || !exists(m_settings.root + "/" + previous)) {
        say("build " + bad + " never became healthy and there is no previous build to go back to");
        return false;
    }
    std::ofstream(path(layout::kBadVersions), std::ios::app) << bad << '\n';
    const std::string fresh = path(layout::kCurrent) + ".rollback";
    ::unlink(fresh.c_str());
    if (::symlink(previous.c_str(), fresh.c_str()) != 0 || ::rename(fresh.c_str(), path(layout::kCurrent).c_str()) != 0) {
        say(std::string("cannot switch back: ") + std::strerror(errno));
        return false;
    }
    ::unlink(path(layout::kPrevious).c_str());
    ::unlink(triesFile(bad).c_str());
    ::sync();
    say("rolled back from build " + bad + " to " + baseName(previous) + "; " + bad + " will not be installed again");
    return true;
}

// The unit runs the launcher from ROOT/bin, outside every build: a new build's launcher takes
// its place only once that build came up healthy, so a broken one can never stop a roll-back.
void Launcher::adoptLauncherOf(const std::string &version)
{
    const std::string own = path(layout::kLauncher);
    const std::string theirs = path(layout::kVersions) + "/" + version + "/" + layout::kLauncher;
    if (!exists(theirs))
        return;
    const std::string content = readAll(theirs);
    if (content.empty() || content == readAll(own))
        return;
    ::mkdir(parentOf(own).c_str(), 0755);
    if (replaceFile(own, content))
        say("the launcher of build " + version + " is now " + own + " (from the next start of the unit)");
    else
        say("cannot install the launcher of build " + version + " as " + own + ": " + std::strerror(errno));
}

void Launcher::stopChild()
{
    if (m_child <= 0)
        return;
    ::kill(m_child, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        if (::waitpid(m_child, nullptr, WNOHANG) == m_child) {
            m_child = -1;
            m_relay.consoleEnded();
            return;
        }
        if (stopRequested()) {
            timespec wait{0, 100 * 1000000L}; // the unit is stopping: nothing to feed any more
            ::nanosleep(&wait, nullptr);
        } else {
            m_relay.waitFor(milliseconds(100));
        }
    }
    ::kill(m_child, SIGKILL);
    ::waitpid(m_child, nullptr, 0);
    m_child = -1;
    m_relay.consoleEnded();
}
