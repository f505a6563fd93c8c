#pragma once

#include "machines/SerialPortAccess.h"

#include <functional>
#include <optional>

// The serial ports through libserialport (listing) and the native library (writing).
class FlSerialPortAccess : public SerialPortAccess
{
public:
    using PortLister = std::function<QStringList()>;

    // Colon-separated paths listed after libserialport's own, for lines it does not list, such
    // as the development backend's simulated machines on pseudo-terminals. Unset in production.
    static constexpr const char *kExtraPortsVariable = "QUILLOMAT_EXTRA_PORTS";
    static QStringList extraPortsFromEnvironment();

    // libserialport's list and the extra ports the environment names.
    FlSerialPortAccess();
    FlSerialPortAccess(PortLister lister, QStringList extraPorts);

    // The lister's names, then each extra port that exists now and is not listed already.
    QStringList getAllAvailablePorts() override;
    // Closes the port after every write, so a console that runs for months holds no descriptors.
    // Safe to call from several threads at once.
    int writeToPort(const QString &portName, const QByteArray &bytes) override;

    // How long a write waits for a full line, and then for the line to drain; the library's own
    // limit when never set.
    void setWriteLimitMs(int milliseconds) { m_writeLimitMs = milliseconds; }

private:
    PortLister m_lister;
    QStringList m_extraPorts;
    std::optional<int> m_writeLimitMs;
};
