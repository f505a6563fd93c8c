#pragma once

#include <QObject>

// The machine launches under way in this process, in-app writes and scripts alike, whichever
// screen started them and whether or not it is still there: a restart in the middle of one
// could leave a paid machine unstarted. One for the process, like the launches' thread pool.
class LaunchActivity : public QObject
{
    Q_OBJECT
public:
    static LaunchActivity &instance();
    int inFlight() const { return m_inFlight; }

    // Counts one launch for as long as it lives (on the thread of the process's event loop).
    class Guard
    {
    public:
        Guard();
        ~Guard();
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
    };

signals:
    void inFlightChanged();

private:
    int m_inFlight = 0;
};
