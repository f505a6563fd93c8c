#pragma once

#include "FlSerial.h"

#include <QStringList>

#include <memory>
#include <stdexcept>

// libserialport's own error, raised when it cannot list the ports.
class SerialPortListError : public std::runtime_error
{
public:
    SerialPortListError(int code, const QString &message)
        : std::runtime_error(message.toStdString())
        , m_code(code)
    {
    }
    int code() const { return m_code; }

private:
    int m_code;
};

struct SerailExtRepo
{
    // Names of the serial ports libserialport finds, in its order.
    static QStringList getAllAvailablePorts();
    // A fresh wrapper, initialised, opened at 9600 baud and set to 8N1 without flow control.
    static std::unique_ptr<FlSerial> open(const QString &portName);
};
