#pragma once

#include "store/Rows.h"

class Backend;

// The demo: one device waiting for its console, a price category, three machines with their
// starting modes named in English, Spanish, French and Arabic, and one known user number.
// Seeding again finds the same demo and changes nothing.
DeviceRow seedDemo(Backend &backend);
