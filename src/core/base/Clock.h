#pragma once

#include <QByteArray>
#include <QtGlobal>

// The clocks the console reads. The wall clock dates what is stored and shown; the operator or
// the network may set it, days either way. The steady clock only moves forward and no setting
// of the date moves it, so waits and due times within a boot are measured on it; its origin is
// the boot, which `bootId` names, so a due time kept on disk is only read on the steady clock
// by the same boot.
class Clock
{
public:
    virtual ~Clock() = default;
    // UTC, milliseconds since the epoch.
    virtual qint64 wallMs() const = 0;
    // Milliseconds since the boot, suspends included.
    virtual qint64 steadyMs() const = 0;
    // Changes at every boot; empty where the system does not say.
    virtual QByteArray bootId() const = 0;

    // The system's clocks.
    static Clock &system();
};
