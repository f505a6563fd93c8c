#include "update/HealthyStart.h"

#include <QCoroSignal>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

HealthyStart::HealthyStart(QString marker, QObject *parent) : QObject(parent), m_marker(std::move(marker)) {}

bool HealthyStart::isHealthy() const { return m_reported || m_marker.isEmpty() || QFileInfo::exists(m_marker); }

void HealthyStart::report()
{
    if (!m_marker.isEmpty()) {
        QFile file(m_marker);
        // Unwritten, the launcher still counts this build's starts: it must not install updates.
        if (!QDir().mkpath(QFileInfo(m_marker).path()) || !file.open(QIODevice::WriteOnly)) {
            qWarning().noquote() << "Cannot report a healthy start at" << m_marker;
            return;
        }
    }
    if (m_reported)
        return;
    m_reported = true;
    emit healthy();
}

QCoro::Task<void> HealthyStart::untilHealthy()
{
    if (!isHealthy())
        co_await qCoro(this, &HealthyStart::healthy);
}
