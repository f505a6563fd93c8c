#pragma once

#include "base/ServiceRegistry.h"
#include "http/HttpManager.h"
#include "notify/Notifier.h"

// For tests that run the console as its start-up and its screens wire it, in the process's own
// registry: the toasts and the client registered there, made on first use after each clear. The
// notifier is registered before the client, as at start-up, so that it outlives the requests
// the client cancels when the registry is cleared.
inline Notifier &consoleNotifier() { return ServiceRegistry::instance().findOrMake<Notifier>(); }
inline HttpManager &consoleHttp()
{
    consoleNotifier();
    return ServiceRegistry::instance().findOrMake<HttpManager>();
}
