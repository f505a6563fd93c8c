#pragma once

#include "base/Clock.h"

// A clock the test moves: the wall clock may jump either way, the steady clock only forward,
// and a reboot gives a new boot id and restarts the steady clock.
class ManualClock final : public Clock
{
public:
    qint64 wall = 1'800'000'000'000;
    qint64 steady = 1'000'000;
    QByteArray boot = "boot-1";

    qint64 wallMs() const override { return wall; }
    qint64 steadyMs() const override { return steady; }
    QByteArray bootId() const override { return boot; }

    // Time passes: both clocks move.
    void advance(qint64 ms)
    {
        wall += ms;
        steady += ms;
    }
    // The date is set: only the wall clock moves.
    void setWall(qint64 ms) { wall = ms; }
    void reboot(const QByteArray &id)
    {
        boot = id;
        steady = 1'000;
    }
};
