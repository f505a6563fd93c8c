#pragma once

#include <stdexcept>

// A launch that ended without saying whether the machine started: a script stopped at its
// time limit may have started it before it hung. Never "not started": a customer must not be
// offered the start again while the machine may run.
class LaunchOutcomeUnknown : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
