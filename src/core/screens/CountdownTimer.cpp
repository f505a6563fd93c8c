/*
 * Runs a repeating timer that takes a whole second off the remaining time per tick, and derives
 * progress and clock text from what is left. Zero stays for one more interval before the timer
 * stops; that last tick emits runningChanged but not ticked.
 */
#include "screens/CountdownTimer.h"

CountdownTimer::CountdownTimer(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &CountdownTimer::tick);
}

void CountdownTimer::setDuration(int milliseconds)
{
    // Read before start(), which also restarts an active timer: runningChanged is emitted only on
    // a real change.
    const bool wasRunning = m_timer.isActive();
    m_durationMs = milliseconds;
    m_remainingMs = milliseconds;
    m_timer.start();
    emit durationChanged();
    emit remainingChanged();
    if (!wasRunning)
        emit runningChanged();
}

double CountdownTimer::progress() const
{
    const qint64 total = m_durationMs / 1000;
    if (total <= 0)
        return 1.0;
    // For 10500 ms the start gives 1 - 10/10 = 0 and the first tick 1 - 9/10 = 0.1.
    return 1.0 - double(m_remainingMs / 1000) / double(total);
}

void CountdownTimer::tick()
{
    if (m_remainingMs < 1000) {
        m_timer.stop();
        emit runningChanged();
        return;
    }
    // Whole seconds minus one: a fraction of a second is dropped at the first tick.
    m_remainingMs = (m_remainingMs / 1000 - 1) * 1000;
    emit remainingChanged();
    emit ticked();
}

QString CountdownTimer::formatDuration(qint64 milliseconds)
{
    // QString::arg without "L" ignores the default locale: Western digits in every language.
    const qint64 totalSeconds = milliseconds / 1000;
    const qint64 hours = totalSeconds / 3600;
    // 3725000 ms is 3725 s: 1 hour, 62 - 60 = 2 minutes and 3725 - 3720 = 5 seconds, shown as
    // "01:02:05".
    const qint64 minutes = totalSeconds / 60 - hours * 60;
    const qint64 seconds = totalSeconds - (totalSeconds / 60) * 60;
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (hours < 1)
        return two(minutes) + QLatin1Char(':') + two(seconds);
    return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(seconds);
}
