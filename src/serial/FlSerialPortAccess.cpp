#include "FlSerialPortAccess.h"

#include "SerailExtRepo.h"

QStringList FlSerialPortAccess::getAllAvailablePorts() { return SerailExtRepo::getAllAvailablePorts(); }

int FlSerialPortAccess::writeToPort(const QString &portName, const QByteArray &bytes)
{
    const auto wrapper = SerailExtRepo::open(portName);
    int written = 0;
    try {
        written = wrapper->write(bytes);
    } catch (...) {
        wrapper->close();
        throw;
    }
    wrapper->close(); // drains the line before the descriptor goes
    return written;
}
