#pragma once

// The folder a kiosk runs from, shared by the console and its launcher (plain C++, no Qt, so
// the launcher stays small):
//
//   ROOT/bin/quillomat-launch      the launcher the unit runs, as installed by hand; no update replaces it
//   ROOT/bin/quillomat-launch.adopted  the launcher of the last proven build that passed its
//                                  self-check: the one above hands over to it at every start
//   ROOT/current  -> versions/V    the build that runs; switched with one rename(2)
//   ROOT/previous -> versions/W    the build before it, kept for roll-back
//   ROOT/versions/V/               one unpacked build per version: bin/quillomat, bin/quillomat-launch, ...
//   ROOT/staging/                  the updater's own scratch space (downloads, unpacking)
//   ROOT/state/healthy/V           written by build V once its window is up and start-up is done
//   ROOT/state/tries/V             starts of V not yet proven, counted before each start (launcher);
//                                  V is proven once healthy/V exists and this file is gone
//   ROOT/state/launcher-tries      starts of the unit handed to the adopted launcher before it ran a build
//   ROOT/state/bad-versions        versions rolled back, one a line: never installed again
#include <string>

namespace install_layout {

inline constexpr const char *kCurrent = "current";
inline constexpr const char *kPrevious = "previous";
inline constexpr const char *kVersions = "versions";
inline constexpr const char *kStaging = "staging";
inline constexpr const char *kState = "state";
inline constexpr const char *kHealthy = "state/healthy";
inline constexpr const char *kTries = "state/tries";
inline constexpr const char *kBadVersions = "state/bad-versions";
// The console inside a version's folder; the launcher starts it.
inline constexpr const char *kConsole = "bin/quillomat";
// The launcher, inside a version's folder and, as the unit runs it, inside ROOT.
inline constexpr const char *kLauncher = "bin/quillomat-launch";
inline constexpr const char *kAdoptedLauncher = "bin/quillomat-launch.adopted";
inline constexpr const char *kLauncherTries = "state/launcher-tries";
// Starts of the unit the adopted launcher gets to run a build before the installed one runs instead.
inline constexpr int kMaxLauncherStarts = 2;
// Unhealthy starts of a new build before the launcher goes back to the previous one.
inline constexpr int kMaxUnhealthyStarts = 3;
// Seconds a new build has to report a healthy start.
inline constexpr int kDefaultHealthTimeoutSeconds = 60;
// Seconds a new build must keep running after its healthy start before it is proven: a build
// that draws once and then falls over is counted like one that never came up.
inline constexpr int kDefaultProbationSeconds = 120;
// A proven build that crashes this often within the window is rolled back all the same.
inline constexpr int kMaxCrashes = 5;
inline constexpr int kCrashWindowSeconds = 600;
// A build that cannot be rolled back is started again after this pause, doubled after each
// further unhealthy start up to the longest one.
inline constexpr int kFirstRetryPauseSeconds = 5;
inline constexpr int kLongestRetryPauseSeconds = 300;

inline std::string join(const std::string &root, const std::string &path) { return root + "/" + path; }
// The link text of `current` and `previous`: relative, so the whole root may move.
inline std::string versionLink(const std::string &version) { return std::string(kVersions) + "/" + version; }

} // namespace install_layout
