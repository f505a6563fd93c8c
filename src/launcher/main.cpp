// quillomat-launch: what the kiosk's unit starts (see Launcher.h for what it does).
//
//   quillomat-launch [--self-check] [--root DIR] [--health-timeout SECONDS] [--probation SECONDS]
//                    [--retry-pause SECONDS] [--longest-retry-pause SECONDS]
//
// It is installed at ROOT/bin/quillomat-launch, outside every build; ROOT defaults to the folder
// above its own. (Started from a build, as ROOT/versions/V/bin/quillomat-launch, it finds ROOT
// all the same.) No Qt here: the launcher must keep working whatever a new build brings.
//
// The installed launcher hands over, with the same arguments and process, to the launcher it
// adopted from a proven build (ROOT/bin/quillomat-launch.adopted), counting the hand-over on disk
// first; that one clears the count once it runs a build. A launcher that fails before it gets
// there (a crash on this kiosk's state, arguments it rejects) is handed the kiosk twice, then
// the installed launcher runs the kiosk itself.
#include "Launcher.h"
#include "StopSignal.h"
#include "update/InstallLayout.h"

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace layout = install_layout;

void onStopSignal(int) { g_stopRequested = 1; }

std::string parentOf(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string &path) { return path.substr(path.find_last_of('/') + 1); }

// ROOT/bin/quillomat-launch, or ROOT/versions/V/bin/quillomat-launch.
std::string ownRoot(const char *argv0)
{
    char resolved[PATH_MAX];
    // /proc/self/exe on Linux; elsewhere the path we were started by.
    if (!::realpath("/proc/self/exe", resolved) && !::realpath(argv0, resolved))
        return {};
    const std::string above = parentOf(parentOf(resolved));
    if (nameOf(parentOf(above)) == layout::kVersions)
        return parentOf(parentOf(above));
    return above;
}

// A positive number of seconds (fractions allowed) as milliseconds, or -1.
long long milliseconds(const char *text)
{
    char *end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0) || value > 1e7)
        return -1;
    return std::max(1LL, std::llround(value * 1000));
}

int usage()
{
    std::fprintf(stderr, "usage: quillomat-launch [--self-check] [--root DIR] [--health-timeout SECONDS]"
                         " [--probation SECONDS] [--retry-pause SECONDS] [--longest-retry-pause SECONDS]\n");
    return 2;
}

std::string ownPath()
{
    char resolved[PATH_MAX];
    return ::realpath("/proc/self/exe", resolved) ? std::string(resolved) : std::string();
}

// Run by the installed launcher: hands the process over to the adopted one unless that one has
// already been handed it kMaxLauncherStarts times without running a build. Returns when this
// launcher is to run the kiosk itself.
void handOverToAdopted(const std::string &root, char *argv[])
{
    const std::string adopted = layout::join(root, layout::kAdoptedLauncher);
    char resolvedRoot[PATH_MAX];
    if (!::realpath(root.c_str(), resolvedRoot)
        || ownPath() != layout::join(resolvedRoot, layout::kLauncher) || ::access(adopted.c_str(), X_OK) != 0)
        return;
    const std::string triesFile = layout::join(root, layout::kLauncherTries);
    int tries = 0;
    std::ifstream(triesFile) >> tries;
    if (tries >= layout::kMaxLauncherStarts) {
        std::fprintf(stderr, "quillomat-launch: %s was started %d times without running a build; running the installed"
                             " launcher instead\n", adopted.c_str(), tries);
        return;
    }
    // Counted, on disk, before the hand-over: a launcher that crashes leaves no word of its own.
    const std::string count = std::to_string(tries + 1) + "\n";
    const std::string fresh = triesFile + ".new";
    const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::write(fd, count.data(), count.size()) == ssize_t(count.size()) && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    const int folder = ::open(layout::join(root, layout::kState).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool recorded = written && ::rename(fresh.c_str(), triesFile.c_str()) == 0 && folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0)
        ::close(folder);
    if (!recorded) {
        std::fprintf(stderr, "quillomat-launch: cannot count the start of %s (%s); running the installed launcher\n",
                     adopted.c_str(), std::strerror(errno));
        return;
    }
    std::fprintf(stderr, "quillomat-launch: handing over to the adopted launcher %s (start %d)\n", adopted.c_str(),
                 tries + 1);
    argv[0] = const_cast<char *>(adopted.c_str());
    ::execv(adopted.c_str(), argv);
    std::fprintf(stderr, "quillomat-launch: cannot run %s: %s\n", adopted.c_str(), std::strerror(errno));
}

} // namespace

int main(int argc, char *argv[])
{
    using std::chrono::milliseconds;
    LauncherSettings settings{{},
                              std::chrono::seconds(layout::kDefaultHealthTimeoutSeconds),
                              std::chrono::seconds(layout::kDefaultProbationSeconds),
                              std::chrono::seconds(layout::kFirstRetryPauseSeconds),
                              std::chrono::seconds(layout::kLongestRetryPauseSeconds),
                              {},
                              false};
    bool selfCheck = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--self-check") {
            selfCheck = true;
            continue;
        }
        settings.arguments.push_back(arg);
        if (i + 1 >= argc)
            return usage();
        settings.arguments.push_back(argv[i + 1]);
        if (arg == "--root") {
            settings.root = argv[++i];
            continue;
        }
        milliseconds *duration = arg == "--health-timeout"        ? &settings.healthTimeout
                                 : arg == "--probation"           ? &settings.probation
                                 : arg == "--retry-pause"         ? &settings.firstRetryPause
                                 : arg == "--longest-retry-pause" ? &settings.longestRetryPause
                                                                  : nullptr;
        if (!duration)
            return usage();
        const long long value = ::milliseconds(argv[++i]);
        if (value < 0) {
            std::fprintf(stderr, "quillomat-launch: %s must be a positive number of seconds\n", arg.c_str());
            return 2;
        }
        *duration = milliseconds(value);
    }
    if (settings.root.empty())
        settings.root = ownRoot(argv[0]);
    if (selfCheck)
        return Launcher(std::move(settings)).selfCheck();
    handOverToAdopted(settings.root, argv);
    char resolvedRoot[PATH_MAX];
    settings.adopted = ::realpath(settings.root.c_str(), resolvedRoot)
                       && ownPath() == layout::join(resolvedRoot, layout::kAdoptedLauncher);
    struct sigaction action{};
    action.sa_handler = onStopSignal;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return Launcher(std::move(settings)).run();
}
