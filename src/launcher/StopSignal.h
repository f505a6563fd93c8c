#pragma once

#include <csignal>

// Set by SIGTERM or SIGINT: the launcher stops its console and ends. Every wait of the launcher
// returns early once it is set.
inline volatile sig_atomic_t g_stopRequested = 0;
inline bool stopRequested() { return g_stopRequested != 0; }
