#include "update/HealthyStart.h"

#include <QCoroTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

HealthyStart::HealthyStart(QString marker, QString tries, QObject *parent)
    : QObject(parent), m_marker(std::move(marker)), m_tries(std::move(tries))
{
}

bool HealthyStart::isHealthy() const
{
    return m_marker.isEmpty() || (QFileInfo::exists(m_marker) && (m_tries.isEmpty() || !QFileInfo::exists(m_tries)));
}

void HealthyStart::report()
{
    if (m_marker.isEmpty())
        return;
    QFile file(m_marker);
    // Unwritten, the launcher still counts this build's starts: it must not install updates.
    if (!QDir().mkpath(QFileInfo(m_marker).path()) || !file.open(QIODevice::WriteOnly))
        qWarning().noquote() << "Cannot report a healthy start at" << m_marker;
}

QCoro::Task<void> HealthyStart::untilHealthy(std::chrono::milliseconds poll)
{
    // The launcher says nothing when the probation ends: its count of tries goes.
    QPointer<HealthyStart> guard(this);
    while (guard && !guard->isHealthy())
        co_await QCoro::sleepFor(poll);
}
