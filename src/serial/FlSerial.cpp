#include "FlSerial.h"

#include "FlSerialException.h"
#include "FlserialBindings.h"
#include "NativeText.h"

#include <cstdlib>

namespace {
FlserialBindings &native() { return FlserialBindings::instance(); }

QString openErrorMessage(const QString &portName, int status)
{
    QString message = QStringLiteral("Port open error: ") + portName;
    if (status == FL_STATUS_BUSY)
        message += QStringLiteral(" port allready open");
    else if (status == FL_STATUS_NO_SUCH_PORT || status == FL_STATUS_NOT_A_PORT)
        message += QStringLiteral(" port not exist");
    return message;
}
} // namespace

FlSerial::FlSerial()
    : m_events(std::make_unique<FlSerialEvents>())
{
}

FlSerial::~FlSerial() { receive_listeners::removeOwner(this); }

int FlSerial::init() { return native().fl_init(kInitRevision); }

FlOpenStatus FlSerial::openPort(const QString &portName)
{
    {
        const std::unique_ptr<char, decltype(&std::free)> name(stringToNativeInt8(portName), &std::free);
        m_handle = native().fl_open(int(m_handle), name.get(), kBaudRate);
    }
    const int status = native().fl_ctrl(int(m_handle), FL_CTRL_STATUS, -1);
    if (status > 0) {
        native().fl_close(int(m_handle));
        m_handle = -1;
        throw FlSerialException(openErrorMessage(portName, status));
    }
    m_events = std::make_unique<FlSerialEvents>();
    m_writeBuffer.reset(new char[kWriteBufferSize]());
    setCallback(m_handle, [this](unsigned int, unsigned int count) {
        if (count > 0)
            emit m_events->event(FlSerialEventArgs{});
    });
    return isOpen();
}

FlOpenStatus FlSerial::isOpen()
{
    if (m_handle < 0)
        return FlOpenStatus::closed;
    if (native().fl_ctrl(int(m_handle), FL_CTRL_STATUS, -1) > 0)
        return FlOpenStatus::error;
    if (native().fl_ctrl(int(m_handle), FL_CTRL_IS_OPEN, -1) != 0)
        return FlOpenStatus::open;
    return FlOpenStatus::closed;
}

int FlSerial::write(const QByteArray &bytes)
{
    checkHandle();
    if (bytes.size() >= kWriteBufferSize)
        throw FlSerialException(QStringLiteral("Serial write too long: %1 bytes").arg(bytes.size()));
    int8ListToPointerInt8(bytes, m_writeBuffer.get());
    return native().fl_write(int(m_handle), int(bytes.size()), m_writeBuffer.get());
}

int FlSerial::control(qint32 code, int value)
{
    checkHandle();
    return native().fl_ctrl(int(m_handle), code, value);
}

int FlSerial::setByteSize8() { return control(FL_CTRL_BYTE_SIZE); }

int FlSerial::setBitParityNone() { return control(FL_CTRL_PARITY); }

int FlSerial::setStopBits1() { return control(FL_CTRL_STOP_BITS); }

int FlSerial::setFlowControlNone() { return control(FL_CTRL_FLOW_CONTROL); }

int FlSerial::setWriteLimitMs(int milliseconds) { return control(FL_CTRL_WRITE_STALL_MS, milliseconds); }

int FlSerial::drain() { return control(FL_CTRL_DRAIN); }

void FlSerial::setCallback(qint64 handle, receive_listeners::Listener listener)
{
    receive_listeners::set(int(handle), this, std::move(listener));
    native().fl_set_callback(int(handle), receive_listeners::nativeCallback());
}

int FlSerial::close()
{
    receive_listeners::removeOwner(this);
    // A handle outside the table was never the library's to close.
    const int result = handleInRange() ? native().fl_close(int(m_handle)) : -1;
    m_handle = -1;
    return result;
}

bool FlSerial::handleInRange() const { return m_handle >= 0 && m_handle <= kMaxHandle; }

void FlSerial::checkHandle() const
{
    if (!handleInRange())
        throw FlSerialException(QString::number(m_handle));
}
