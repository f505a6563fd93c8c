#pragma once

#include "orders/JourneyTimings.h"

class DeviceProvider;
class HttpManager;
class Notifier;
class LanguageProvider;
class PaidOrders;
class SerialProvider;

// What the journey's page holders use, handed in by whoever makes them (PageStates from the
// registry, a test from what it built). A provider left null is one the console has not
// registered: the holder does without it as it would at start-up.
struct JourneyServices
{
    // The backend's client and the toasts of the screen; both outlive every holder.
    HttpManager &http;
    Notifier &notifier;
    // The waits of the journey; null: the kiosk's own. Read when each wait starts, so a
    // changed value applies to the next wait.
    const JourneyTimings *timings = nullptr;
    // The customer's language, for the names of the modes; null: English.
    LanguageProvider *language = nullptr;
    // The registered console, whose id the price request carries.
    DeviceProvider *devices = nullptr;
    // The paid orders and their one start each; a completion page needs it.
    PaidOrders *paidOrders = nullptr;
    // The machines, for the names of a machine's modes.
    SerialProvider *serials = nullptr;

    const JourneyTimings &waits() const { return JourneyTimings::orDefaults(timings); }
};
