#pragma once

// The journey's waits: the kiosk's own for the first walk, short ones for the walks that only
// check how the console copes with failures (waiting there adds nothing).
namespace JourneyTimings {
inline constexpr int kContactSaveMs = 2000;
inline constexpr int kPollMs = 3000;
inline constexpr int kAutoStartMs = 10000;
// Shortened for the test: a slow answer counts as failed after this long.
inline constexpr int kHttpTimeoutMs = 1500;

void useKioskTimings();
void useShortTimings();
int shortContactSaveMs();
} // namespace JourneyTimings
