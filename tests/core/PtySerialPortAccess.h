#pragma once

#include "machines/SerialPortAccess.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

// A pseudo-terminal pair: the console writes to the terminal end, the test reads the other.
class PtyPair
{
public:
    PtyPair()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_terminal, name, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        m_path = QString::fromLocal8Bit(name);
        termios raw{};
        tcgetattr(m_terminal, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_terminal, TCSANOW, &raw);
    }
    ~PtyPair()
    {
        ::close(m_master);
        ::close(m_terminal); // held open so the pair outlives each write's own descriptor
    }
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    QString terminalPath() const { return m_path; }

    // Everything that arrives until the line has been quiet for `quietMs`.
    QByteArray readAvailable(int quietMs = 200) const
    {
        QByteArray received;
        pollfd pending{m_master, POLLIN, 0};
        while (::poll(&pending, 1, quietMs) > 0 && (pending.revents & POLLIN)) {
            char buffer[256];
            const ssize_t count = ::read(m_master, buffer, sizeof buffer);
            if (count <= 0)
                break;
            received.append(buffer, count);
        }
        return received;
    }

private:
    int m_master = -1;
    int m_terminal = -1;
    QString m_path;
};

// Port access for core tests: opens the named terminal at 9600 8N1, writes, drains and closes,
// as the native layer does, and remembers what it was asked to do. Launches call it from a
// worker thread: read what it remembers only once the launch is over.
class PtySerialPortAccess : public SerialPortAccess
{
public:
    QStringList ports;
    QStringList writtenTo;

    QStringList getAllAvailablePorts() override { return ports; }

    int writeToPort(const QString &portName, const QByteArray &bytes) override
    {
        writtenTo.append(portName);
        const int fd = ::open(portName.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (fd < 0)
            throw std::runtime_error(("Port open error: " + portName + " port not exist").toStdString());
        termios line{};
        tcgetattr(fd, &line);
        cfmakeraw(&line);
        cfsetspeed(&line, B9600);
        line.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
        line.c_cflag |= CS8 | CLOCAL | CREAD;
        tcsetattr(fd, TCSANOW, &line);
        const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
        tcdrain(fd);
        ::close(fd);
        return written == bytes.size() ? int(written) : 0; // every failure is 0, as in the native layer
    }
};
