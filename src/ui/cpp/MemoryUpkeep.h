#pragma once

#include <QObject>
#include <QTimer>

class QQmlEngine;
class Router;

// A kiosk runs for months without a restart. What the last customer's pages left behind is given
// back once the console has been home for a while with nobody at it: the script objects nothing
// refers to (the script engine collects them only as its heap fills, and lets the heap grow
// meanwhile: the window's memory crept up by about 1 MiB every 100 journeys), the components no
// page uses any more, and the heap pages all that freed. The renderer's caches stay: rebuilding
// them would make the next customer's first page wait, and they do not grow from one journey to
// the next. Leaving home before the quiet time is over cancels the round; a round runs once per
// return home.
class MemoryUpkeep : public QObject
{
    Q_OBJECT
public:
    // Long enough that the round never runs under a customer's first taps.
    static constexpr int kQuietMs = 20000;

    MemoryUpkeep(QQmlEngine &engine, Router &router, int quietMs = kQuietMs, QObject *parent = nullptr);

signals:
    // A round ran, with the console home.
    void keptUp();

private:
    void routeChanged();
    void keepUp();

    QQmlEngine &m_engine;
    Router &m_router;
    QTimer m_quiet;
};
