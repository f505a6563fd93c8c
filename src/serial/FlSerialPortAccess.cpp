#include "FlSerialPortAccess.h"

#include "SerailExtRepo.h"

#include <QFileInfo>

QStringList FlSerialPortAccess::extraPortsFromEnvironment()
{
    return qEnvironmentVariable(kExtraPortsVariable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

FlSerialPortAccess::FlSerialPortAccess()
    : FlSerialPortAccess(&SerailExtRepo::getAllAvailablePorts, extraPortsFromEnvironment())
{
}

FlSerialPortAccess::FlSerialPortAccess(PortLister lister, QStringList extraPorts)
    : m_lister(std::move(lister))
    , m_extraPorts(std::move(extraPorts))
{
}

QStringList FlSerialPortAccess::getAllAvailablePorts()
{
    QStringList names = m_lister();
    // Checked at every listing: a simulated line comes and goes with its simulator.
    for (const QString &path : m_extraPorts) {
        if (!names.contains(path) && QFileInfo::exists(path))
            names.append(path);
    }
    return names;
}

int FlSerialPortAccess::writeToPort(const QString &portName, const QByteArray &bytes)
{
    const auto wrapper = SerailExtRepo::open(portName);
    int written = 0;
    try {
        if (m_writeLimitMs)
            wrapper->setWriteLimitMs(*m_writeLimitMs);
        written = wrapper->write(bytes);
        // Taken is not sent: a hung adapter takes the value and never sends it. Only a value that
        // left within the limit starts a machine; one that did not is discarded by the drain.
        if (written != 0 && wrapper->drain() != 0)
            written = 0;
    } catch (...) {
        wrapper->close();
        throw;
    }
    wrapper->close();
    return written;
}
