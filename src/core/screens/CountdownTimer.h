#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// A countdown in whole seconds for the completion screen: "00:10" down to "00:00", one tick a
// second (the eleventh tick ends it), the share of time gone for the progress bar, and a
// signal per tick for the pulse. Digits are always Western, whatever the language.
class CountdownTimer : public QObject
{
    Q_OBJECT
    // Milliseconds to count down; setting it restarts the count.
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY remainingChanged)
    Q_PROPERTY(QString text READ text NOTIFY remainingChanged)
    // 0 at the start, 1 at the end; 1 when the duration has no whole second.
    Q_PROPERTY(double progress READ progress NOTIFY remainingChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    static constexpr int kTickMs = 1000;

    explicit CountdownTimer(QObject *parent = nullptr);

    int duration() const { return m_durationMs; }
    void setDuration(int milliseconds);
    int remainingSeconds() const { return m_remainingMs / 1000; }
    QString text() const { return formatDuration(m_remainingMs); }
    double progress() const;
    bool running() const { return m_timer.isActive(); }

    // Tests shorten the tick.
    void setTickInterval(int milliseconds) { m_timer.setInterval(milliseconds); }

    // "MM:SS" below an hour, "HH:MM:SS" from one hour on, each part two digits at least.
    static QString formatDuration(qint64 milliseconds);

signals:
    void durationChanged();
    void remainingChanged();
    void runningChanged();
    void ticked();

private:
    void tick();

    int m_durationMs = 0;
    qint64 m_remainingMs = 0;
    QTimer m_timer;
};
