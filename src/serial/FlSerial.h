#pragma once

#include "ReceiveListeners.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

enum class FlOpenStatus { closed, error, open };

// Carries nothing: it only says that the native library reported received bytes.
struct FlSerialEventArgs
{
    bool operator==(const FlSerialEventArgs &) const = default;
};

// The stream of receive events of one opened port.
class FlSerialEvents : public QObject
{
    Q_OBJECT
signals:
    void event(FlSerialEventArgs args);
};

// One serial port opened through the native library at 9600 baud.
class FlSerial
{
public:
    static constexpr int kBaudRate = 9600;
    static constexpr int kWriteBufferSize = 8192;
    static constexpr qint64 kMaxHandle = FL_MAX_PORTS - 1;
    static constexpr int kInitRevision = 16;

    FlSerial();
    ~FlSerial();
    FlSerial(const FlSerial &) = delete;
    FlSerial &operator=(const FlSerial &) = delete;

    qint64 handle() const { return m_handle; }
    const char *writeBuffer() const { return m_writeBuffer.get(); }
    // Replaced by every successful openPort: connect after opening.
    FlSerialEvents *events() const { return m_events.get(); }

    int init();
    // Throws FlSerialException when the library reports the port missing, taken or failed.
    FlOpenStatus openPort(const QString &portName);
    FlOpenStatus isOpen();
    // At most kWriteBufferSize - 1 bytes; returns the library's write result.
    int write(const QByteArray &bytes);
    int setByteSize8();
    int setBitParityNone();
    int setStopBits1();
    int setFlowControlNone();
    // How long one write may take in all, and a close may wait for the line to drain.
    int setWriteLimitMs(int milliseconds);
    // Waits, at most the write limit, until the written bytes have left the line: 0 when they did,
    // -1 when some had not, which the library then discards.
    int drain();
    void setCallback(qint64 handle, receive_listeners::Listener listener);
    // Gives the port back: the library drains the line and closes it once no other wrapper shares it.
    int close();

private:
    void checkHandle() const;
    bool handleInRange() const;
    int control(qint32 code, int value = 0);

    qint64 m_handle = -1;
    std::unique_ptr<char[]> m_writeBuffer;
    std::unique_ptr<FlSerialEvents> m_events;
};
