#pragma once

#include "flserial.h"

#include <functional>

// Receive listeners by native handle. The native library reports from its own thread; the report
// is queued to the main event loop and the listener runs there. Wrappers may set and remove their
// listeners from any thread.
namespace receive_listeners {
using Listener = std::function<void(unsigned int, unsigned int)>;

// The owner's listener for this handle, replacing any listener the owner had.
void set(int handle, const void *owner, Listener listener);
// Forgets every listener the owner set.
void removeOwner(const void *owner);
// The function handed to fl_set_callback.
fl_callback nativeCallback();
} // namespace receive_listeners
