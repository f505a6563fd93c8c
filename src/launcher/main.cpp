// quillomat-launch: what the kiosk's unit starts (see Launcher.h for what it does).
//
//   quillomat-launch [--root DIR] [--health-timeout SECONDS] [--retry-pause SECONDS] [--longest-retry-pause SECONDS]
//
// It is installed at ROOT/bin/quillomat-launch, outside every build; ROOT defaults to the folder
// above its own. (Started from a build, as ROOT/versions/V/bin/quillomat-launch, it finds ROOT
// all the same.) No Qt here: the launcher must keep working whatever a new build brings.
#include "Launcher.h"
#include "StopSignal.h"
#include "update/InstallLayout.h"

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    std::fprintf(stderr, "usage: quillomat-launch [--root DIR] [--health-timeout SECONDS] [--retry-pause SECONDS]"
                         " [--longest-retry-pause SECONDS]\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    using std::chrono::milliseconds;
    LauncherSettings settings{{},
                              std::chrono::seconds(layout::kDefaultHealthTimeoutSeconds),
                              std::chrono::seconds(layout::kFirstRetryPauseSeconds),
                              std::chrono::seconds(layout::kLongestRetryPauseSeconds)};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        if (arg == "--root") {
            settings.root = argv[++i];
            continue;
        }
        milliseconds *duration = arg == "--health-timeout"        ? &settings.healthTimeout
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
    struct sigaction action{};
    action.sa_handler = onStopSignal;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return Launcher(std::move(settings)).run();
}
