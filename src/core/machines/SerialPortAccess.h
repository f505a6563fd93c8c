#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The serial ports as the machine-control logic needs them. The native serial layer
// implements this; core stays free of libserialport and of the native library.
class SerialPortAccess
{
public:
    virtual ~SerialPortAccess() = default;

    // Names of the ports present now. Throws std::exception when the listing fails.
    virtual QStringList getAllAvailablePorts() = 0;

    // Opens the port at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control,
    // writes every byte, drains and closes it, each within a time limit. Returns the number of
    // bytes written when all went out, and 0 when the write failed or the line stalled.
    // Throws std::exception when the port cannot be opened. Called from worker threads.
    virtual int writeToPort(const QString &portName, const QByteArray &bytes) = 0;
};

// The access in use by the process; set once at start-up, replaced by tests.
SerialPortAccess *serialPortAccess();
void setSerialPortAccess(std::unique_ptr<SerialPortAccess> access);
