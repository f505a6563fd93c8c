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
#include <optional>
#include <vector>
#include <sstream>

#include <dirent.h>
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

bool writeAll(int fd, const std::string &content)
{
    for (size_t done = 0; done < content.size();) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

// `content` at `target`, whole or not at all, and on disk before this returns.
bool replaceFile(const std::string &target, const std::string &content, mode_t mode = 0755)
{
    const std::string fresh = target + ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, mode) == 0;
    ok = ok && writeAll(fd, content);
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(fresh.c_str(), target.c_str()) != 0) {
        ::unlink(fresh.c_str());
        return false;
    }
    return syncPath(parentOf(target));
}

// A line at the end of `target`, on disk before this returns.
bool appendLine(const std::string &target, const std::string &line)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, line + "\n");
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && syncPath(parentOf(target));
}

bool removeFile(const std::string &target)
{
    return (::unlink(target.c_str()) == 0 || errno == ENOENT) && syncPath(parentOf(target));
}

// a.b.c+d as numbers, for "the newest build"; anything else sorts first.
std::vector<long> versionKey(const std::string &version)
{
    std::vector<long> key;
    std::istringstream in(version);
    long number = 0;
    char separator = 0;
    while (in >> number) {
        key.push_back(number);
        if (!(in >> separator) || (separator != '.' && separator != '+'))
            break;
    }
    return key.size() == 4 && in.eof() ? key : std::vector<long>{};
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

// Durably, as the count must survive the very start it is made for.
void Launcher::setTries(const std::string &version, int count) const
{
    if (!replaceFile(triesFile(version), std::to_string(count) + "\n", 0644))
        say("cannot record start " + std::to_string(count) + " of build " + version + " in " + triesFile(version) + ": "
            + std::strerror(errno));
}

// Came up healthy once and kept running through its probation: a build still being tried has
// both its healthy marker and its count of tries.
bool Launcher::proven(const std::string &version) const
{
    return exists(path(layout::kHealthy) + "/" + version) && !exists(triesFile(version));
}

bool Launcher::runnable(const std::string &version) const
{
    return !version.empty()
           && ::access((path(layout::kVersions) + "/" + version + "/" + layout::kConsole).c_str(), X_OK) == 0;
}

// The version a link names, whatever way it is written (versions/V, versions/V/, an absolute
// path); empty when it is no link.
std::string Launcher::linkedVersion(const char *link) const
{
    std::string target = readLink(path(link));
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    return baseName(target);
}

milliseconds Launcher::retryPause(int failedStarts) const
{
    milliseconds pause = m_settings.firstRetryPause;
    for (int i = layout::kMaxUnhealthyStarts; i < failedStarts && pause < m_settings.longestRetryPause; ++i)
        pause *= 2;
    return std::min(pause, m_settings.longestRetryPause);
}

// The build `current` names when it can run; otherwise `previous`, then the newest proven build
// in versions/, with `current` moved to it. A build whose program is gone is rolled back like
// one that never came up.
std::string Launcher::versionToRun()
{
    const std::string current = linkedVersion(layout::kCurrent);
    if (runnable(current))
        return current;
    const bool folderThere = !current.empty() && exists(path(layout::kVersions) + "/" + current);
    say(current.empty() ? path(layout::kCurrent) + " is not a link to a version"
        : folderThere   ? "build " + current + " has no program " + layout::kConsole
                        : path(layout::kCurrent) + " names build " + current + ", which is not there");
    if (folderThere && rollBack(current))
        return linkedVersion(layout::kCurrent);
    std::string chosen;
    const std::string previous = linkedVersion(layout::kPrevious);
    if (previous != current && runnable(previous)) {
        chosen = previous;
    } else if (DIR *folder = ::opendir(path(layout::kVersions).c_str())) {
        for (const dirent *entry; (entry = ::readdir(folder));) {
            const std::string name = entry->d_name;
            if (name != current && !versionKey(name).empty() && proven(name) && runnable(name)
                && (chosen.empty() || versionKey(name) > versionKey(chosen)))
                chosen = name;
        }
        ::closedir(folder);
    }
    if (chosen.empty()) {
        say("no build to run: no previous build and no healthy one in " + path(layout::kVersions));
        return {};
    }
    if (!pointCurrentAt(chosen))
        say(std::string("cannot point current at build ") + chosen + ": " + std::strerror(errno));
    say("running build " + chosen + " instead");
    return chosen;
}

// One rename(2), on disk before this returns.
bool Launcher::pointCurrentAt(const std::string &version)
{
    const std::string fresh = path(layout::kCurrent) + ".rollback";
    ::unlink(fresh.c_str());
    return ::symlink(layout::versionLink(version).c_str(), fresh.c_str()) == 0
           && ::rename(fresh.c_str(), path(layout::kCurrent).c_str()) == 0 && syncPath(m_settings.root);
}

int Launcher::selfCheck() const
{
    struct stat root{};
    if (::stat(m_settings.root.c_str(), &root) != 0 || !S_ISDIR(root.st_mode)) {
        say("self-check: " + m_settings.root + " is not a folder");
        return 1;
    }
    const std::string current = linkedVersion(layout::kCurrent);
    say("self-check passed: current build " + (current.empty() ? std::string("none") : current) + ", "
        + std::to_string(readAll(path(layout::kBadVersions)).size()) + " bytes of rolled back builds");
    return 0;
}

int Launcher::run()
{
    ::mkdir(path(layout::kState).c_str(), 0755);
    ::mkdir(path(layout::kHealthy).c_str(), 0755);
    ::mkdir(path(layout::kTries).c_str(), 0755);
    while (!stopRequested()) {
        const std::string version = versionToRun();
        if (version.empty())
            return 1;
        const bool healthy = proven(version);
        const int failed = healthy ? 0 : tries(version);
        if (failed >= layout::kMaxUnhealthyStarts) {
            std::string whyNot;
            if (rollBack(version, &whyNot))
                continue;
            const milliseconds pause = retryPause(failed);
            say("build " + version + " has not come up in " + std::to_string(failed) + " starts and " + whyNot
                + "; starting it again in " + seconds(pause));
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
    const int attempt = healthy ? 0 : tries(version) + 1;
    if (!healthy)
        setTries(version, attempt);
    say("starting build " + version
        + (healthy ? "" : " (not yet known healthy, attempt " + std::to_string(attempt) + ")"));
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
    std::optional<Clock::time_point> cameUp;
    if (m_settings.adopted)
        removeFile(path(layout::kLauncherTries)); // it got as far as running a build: it works
    while (!stopRequested()) {
        int status = 0;
        if (::waitpid(m_child, &status, WNOHANG) == m_child) {
            m_child = -1;
            m_relay.consoleEnded();
            if (!counted && cameUp) {
                // Not proven after all: the next start counts on from here.
                removeFile(marker);
                sayUnhealthy(version, "ended during its probation");
            } else if (!counted) {
                sayUnhealthy(version, "ended before it reported a healthy start");
            }
            say("build " + version + " ended (" + describe(status) + ")");
            if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
                if (counted)
                    countCrash(version);
                m_relay.waitFor(std::chrono::seconds(1)); // a crashing build is not restarted in a tight loop
            }
            return;
        }
        const auto now = Clock::now();
        const auto elapsed = now - started;
        if (!counted && !cameUp && exists(marker)) {
            cameUp = now;
            say("build " + version + " came up; proven after " + seconds(m_settings.probation) + " more");
        } else if (!counted && cameUp && now - *cameUp >= m_settings.probation) {
            counted = true;
            removeFile(triesFile(version));
            say("build " + version + " is healthy");
            adoptLauncherOf(version);
        } else if (!counted && !cameUp && elapsed >= m_settings.healthTimeout) {
            counted = true;
            sayUnhealthy(version, "did not report a healthy start within " + seconds(m_settings.healthTimeout));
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

// The start was counted before it began; this says how it ended.
void Launcher::sayUnhealthy(const std::string &version, const std::string &why) const
{
    const int count = tries(version);
    const int limit = layout::kMaxUnhealthyStarts;
    say("build " + version + " " + why + " ("
        + (count <= limit ? std::to_string(count) + " of " + std::to_string(limit)
                          : "start " + std::to_string(count) + " without one")
        + ")");
}

// A proven build that crashes again and again is no better than one that never came up: with
// a build to go back to, it is rolled back. A crash now and then is only restarted.
void Launcher::countCrash(const std::string &version)
{
    const auto now = Clock::now();
    if (m_crashing != version)
        m_crashes.clear();
    m_crashing = version;
    m_crashes.push_back(now);
    while (!m_crashes.empty() && now - m_crashes.front() > std::chrono::seconds(layout::kCrashWindowSeconds))
        m_crashes.pop_front();
    if (int(m_crashes.size()) < layout::kMaxCrashes)
        return;
    say("build " + version + " crashed " + std::to_string(m_crashes.size()) + " times within "
        + std::to_string(layout::kCrashWindowSeconds / 60) + " minutes");
    std::string whyNot;
    if (rollBack(version, &whyNot))
        m_crashes.clear();
    else
        say("build " + version + " keeps crashing and " + whyNot + "; it is started again");
}

// Records `bad` and points `current` at the previous build with one rename(2). Without a record
// on disk there is no switch: the next update check would install the bad build again.
bool Launcher::rollBack(const std::string &bad, std::string *whyNot)
{
    const std::string previous = linkedVersion(layout::kPrevious);
    if (previous.empty() || previous == bad || !runnable(previous)) {
        if (whyNot)
            *whyNot = "there is no healthy build to go back to";
        return false;
    }
    if (!appendLine(path(layout::kBadVersions), bad)) {
        const std::string reason = std::string("cannot record it in ") + path(layout::kBadVersions) + " ("
                                   + std::strerror(errno) + "), so it is not rolled back";
        say("build " + bad + ": " + reason);
        m_relay.status("Cannot record build " + bad + " as bad: check the disk");
        if (whyNot)
            *whyNot = reason;
        return false;
    }
    if (!pointCurrentAt(previous)) {
        say(std::string("cannot switch back: ") + std::strerror(errno));
        if (whyNot)
            *whyNot = "the switch back failed";
        return false;
    }
    ::unlink(path(layout::kPrevious).c_str());
    ::unlink(triesFile(bad).c_str());
    ::sync();
    say("rolled back from build " + bad + " to " + previous + "; " + bad + " will not be installed again");
    return true;
}

// The unit runs ROOT/bin/quillomat-launch, which no update replaces; it hands over to the
// adopted launcher at each start (see main.cpp) and runs itself again when that one does not
// get as far as running a build. A build's launcher is adopted only once the build is proven
// and the launcher has read this kiosk's arguments and state without fault.
void Launcher::adoptLauncherOf(const std::string &version)
{
    const std::string installed = path(layout::kLauncher);
    const std::string adopted = path(layout::kAdoptedLauncher);
    const std::string theirs = path(layout::kVersions) + "/" + version + "/" + layout::kLauncher;
    if (!exists(theirs) || version == m_refusedLauncherOf)
        return;
    const std::string content = readAll(theirs);
    const bool haveAdopted = exists(adopted);
    if (content.empty() || content == readAll(haveAdopted ? adopted : installed))
        return;
    std::string why;
    if (!passesSelfCheck(theirs, &why)) {
        m_refusedLauncherOf = version;
        say("the launcher of build " + version + " failed its self-check (" + why + "); keeping the one in place");
        return;
    }
    ::mkdir(parentOf(adopted).c_str(), 0755);
    if (replaceFile(adopted, content) && removeFile(path(layout::kLauncherTries)))
        say("the launcher of build " + version + " is now " + adopted + " (from the next start of the unit)");
    else
        say("cannot install the launcher of build " + version + " as " + adopted + ": " + std::strerror(errno));
}

bool Launcher::passesSelfCheck(const std::string &launcher, std::string *why)
{
    std::vector<std::string> arguments{launcher, "--self-check"};
    arguments.insert(arguments.end(), m_settings.arguments.begin(), m_settings.arguments.end());
    arguments.insert(arguments.end(), {"--root", m_settings.root});
    const pid_t check = ::fork();
    if (check == 0) {
        std::vector<char *> argv;
        for (std::string &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::unsetenv("NOTIFY_SOCKET"); // a check has nothing to tell systemd
        ::execv(launcher.c_str(), argv.data());
        ::_exit(127);
    }
    if (check < 0) {
        *why = std::string("cannot start it: ") + std::strerror(errno);
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(check, &status, WNOHANG) != check) {
        if (Clock::now() >= deadline || stopRequested()) {
            ::kill(check, SIGKILL);
            ::waitpid(check, nullptr, 0);
            *why = "no answer within 10 s";
            return false;
        }
        m_relay.waitFor(milliseconds(20));
    }
    *why = describe(status);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
