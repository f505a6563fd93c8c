#pragma once

#include "machines/SerialPortAccess.h"

// The serial ports through libserialport (listing) and the native library (writing).
class FlSerialPortAccess : public SerialPortAccess
{
public:
    QStringList getAllAvailablePorts() override;
    // Closes the port after every write, so a console that runs for months holds no descriptors.
    int writeToPort(const QString &portName, const QByteArray &bytes) override;
};
