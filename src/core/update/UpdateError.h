#pragma once

#include <QString>

#include <stdexcept>

// Why a published build was not taken: the text goes to the debug console as the reason
// the running build stays.
class UpdateError : public std::runtime_error
{
public:
    explicit UpdateError(const QString &reason) : std::runtime_error(reason.toStdString()) {}
};
