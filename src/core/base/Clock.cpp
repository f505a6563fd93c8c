#include "base/Clock.h"

#include <QDateTime>
#include <QFile>

#include <ctime>

namespace {
class SystemClock final : public Clock
{
public:
    qint64 wallMs() const override { return QDateTime::currentMSecsSinceEpoch(); }

    qint64 steadyMs() const override
    {
        timespec now{};
#ifdef CLOCK_BOOTTIME
        clock_gettime(CLOCK_BOOTTIME, &now);
#else
        clock_gettime(CLOCK_MONOTONIC, &now);
#endif
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }

    QByteArray bootId() const override
    {
        // Read once: it cannot change while the process runs.
        static const QByteArray id = [] {
            QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
            return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
        }();
        return id;
    }
};
} // namespace

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}
