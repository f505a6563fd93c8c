#pragma once

#include <stdexcept>

// A lookup in a list that has no matching entry.
class NoSuchElementError : public std::runtime_error
{
public:
    NoSuchElementError() : std::runtime_error("No element") {}
};
