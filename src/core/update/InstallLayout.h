#pragma once

// The folder a kiosk runs from, shared by the console and its launcher (plain C++, no Qt, so
// the launcher stays small):
//
//   ROOT/bin/quillomat-launch      the launcher the unit runs: the last healthy build's copy
//   ROOT/current  -> versions/V    the build that runs; switched with one rename(2)
//   ROOT/previous -> versions/W    the build before it, kept for roll-back
//   ROOT/versions/V/               one unpacked build per version: bin/quillomat, bin/quillomat-launch, ...
//   ROOT/staging/                  the updater's own scratch space (downloads, unpacking)
//   ROOT/state/healthy/V           written by build V once its window is up and start-up is done
//   ROOT/state/tries/V             starts of V that did not become healthy in time (launcher)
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
// Unhealthy starts of a new build before the launcher goes back to the previous one.
inline constexpr int kMaxUnhealthyStarts = 3;
// Seconds a new build has to report a healthy start.
inline constexpr int kDefaultHealthTimeoutSeconds = 60;
// A build that cannot be rolled back is started again after this pause, doubled after each
// further unhealthy start up to the longest one.
inline constexpr int kFirstRetryPauseSeconds = 5;
inline constexpr int kLongestRetryPauseSeconds = 300;

inline std::string join(const std::string &root, const std::string &path) { return root + "/" + path; }
// The link text of `current` and `previous`: relative, so the whole root may move.
inline std::string versionLink(const std::string &version) { return std::string(kVersions) + "/" + version; }

} // namespace install_layout
