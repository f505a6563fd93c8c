#include "PtyPair.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <pty.h>
#include <stdexcept>
#include <unistd.h>

namespace {
// Long enough for a loaded sanitizer build; only reached when bytes are missing.
constexpr int kArrivalTimeoutMs = 10000;
} // namespace

PtyPair::PtyPair()
{
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slavePath = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair()
{
    ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

void PtyPair::hangUp()
{
    ::close(m_master);
    m_master = -1;
}

qsizetype PtyPair::fillLine()
{
    // Raw first, as the console sets it: a cooked line would still have room for a few raw bytes.
    termios raw = slaveSettings();
    cfmakeraw(&raw);
    setSlaveSettings(raw);
    // Through a descriptor of our own, so the blocking mode of the test's slave stays as it is.
    const int fd = ::open(m_slavePath.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("pty slave open failed");
    const QByteArray block(4096, 'f');
    qsizetype taken = 0;
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
        if (n > 0) {
            taken += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The kernel moves bytes on towards our end a little later and makes room again: the
        // line is full only once it stays full for a while.
        pollfd room{fd, POLLOUT, 0};
        if (!(n < 0 && errno == EAGAIN) || ::poll(&room, 1, 100) <= 0)
            break;
    }
    ::close(fd);
    return taken;
}

QByteArray PtyPair::readMaster(qsizetype count, int quietMs)
{
    QByteArray received;
    for (;;) {
        pollfd pfd{m_master, POLLIN, 0};
        const int wait = received.size() < count ? kArrivalTimeoutMs : quietMs;
        if (poll(&pfd, 1, wait) <= 0)
            return received;
        char chunk[4096];
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n > 0)
            received.append(chunk, n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return received;
    }
}

void PtyPair::writeMaster(const QByteArray &bytes)
{
    if (::write(m_master, bytes.constData(), size_t(bytes.size())) != bytes.size())
        throw std::runtime_error("pty master write failed");
}

termios PtyPair::slaveSettings() const
{
    termios settings{};
    tcgetattr(m_slave, &settings);
    return settings;
}

QString PtyPair::lineSummary() const
{
    const termios line = slaveSettings();
    const speed_t speed = cfgetospeed(&line);
    const QString baud = speed == B9600 ? QStringLiteral("9600") : speed == B1200 ? QStringLiteral("1200") : QStringLiteral("other");
    const tcflag_t size = line.c_cflag & CSIZE;
    const int bits = size == CS8 ? 8 : size == CS7 ? 7 : size == CS6 ? 6 : 5;
    const QChar parity = !(line.c_cflag & PARENB) ? QLatin1Char('N') : (line.c_cflag & PARODD) ? QLatin1Char('O') : QLatin1Char('E');
    QString summary = QStringLiteral("%1 %2%3%4").arg(baud).arg(bits).arg(parity).arg(line.c_cflag & CSTOPB ? 2 : 1);
    if (line.c_cflag & CRTSCTS)
        summary += QStringLiteral(" rtscts");
    if (line.c_iflag & (IXON | IXOFF | IXANY))
        summary += QStringLiteral(" xonxoff");
    if (!(line.c_cflag & CRTSCTS) && !(line.c_iflag & (IXON | IXOFF | IXANY)))
        summary += QStringLiteral(" no-flow");
    return summary;
}

bool PtyPair::isExclusive() const
{
    int exclusive = 0;
    ioctl(m_slave, TIOCGEXCL, &exclusive);
    return exclusive != 0;
}

void PtyPair::setSlaveSettings(const termios &settings) { tcsetattr(m_slave, TCSANOW, &settings); }

void PtyPair::setUnusualLine()
{
    termios line = slaveSettings();
    cfsetispeed(&line, B1200);
    cfsetospeed(&line, B1200);
    line.c_cflag = (line.c_cflag & ~tcflag_t(CSIZE)) | CS7 | PARENB | CSTOPB | CRTSCTS | HUPCL;
    line.c_iflag |= IXON | IXOFF | INPCK;
    setSlaveSettings(line);
}

int openDescriptorCount() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size()); }

bool lockableElsewhere(const QString &path)
{
    const int fd = ::open(path.toUtf8().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const bool locked = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0)
        ::close(fd);
    return locked;
}

PortLockHolder::PortLockHolder(const QString &path)
{
    m_process.start(QStringLiteral("flock"),
                    {QStringLiteral("-x"), path, QStringLiteral("-c"), QStringLiteral("echo locked; exec cat >/dev/null")});
    m_holding = m_process.waitForReadyRead(kArrivalTimeoutMs) && m_process.readAllStandardOutput() == "locked\n";
}

PortLockHolder::~PortLockHolder()
{
    // The end of its input ends the holder and, with it, the lock.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kArrivalTimeoutMs))
        m_process.kill();
    m_process.waitForFinished();
}
