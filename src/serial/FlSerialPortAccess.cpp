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
    } catch (...) {
        wrapper->close();
        throw;
    }
    wrapper->close(); // drains the line, within the write limit, before the descriptor goes
    return written;
}
