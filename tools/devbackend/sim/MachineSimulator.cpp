/*
 * Opens one pseudo-terminal for each machine the backend lists, sends the backend each terminal's
 * path, and prints the values that arrive. After start() the Qt event loop drives the work: a
 * notifier calls read(), which gathers bytes and restarts a quiet timer, and its timeout calls
 * report(), which parses them and looks up the mode. writeLinesFile() lists the lines start() has
 * made, so it belongs after it.
 */
#include "sim/MachineSimulator.h"

#include "Messages.h"
#include "api/Shapes.h"

#include <QSaveFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The line the console expects: 9600 baud, 8 data bits, no parity, 1 stop bit, nothing added.
void makeRaw(int fd)
{
    termios settings{};
    tcgetattr(fd, &settings);
    // Without raw mode the terminal would turn a newline written by the console into a carriage
    // return and a newline before the simulator read it.
    cfmakeraw(&settings);
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    tcsetattr(fd, TCSANOW, &settings);
}

} // namespace

MachineSimulator::MachineSimulator(quint16 backendPort, QObject *parent) : QObject(parent), m_client(backendPort) {}

MachineSimulator::~MachineSimulator()
{
    for (const auto &line : m_lines) {
        // The notifier goes first, because it must not watch a descriptor that is already closed.
        line->notifier.reset();
        ::close(line->controller);
        ::close(line->terminal);
    }
}

bool MachineSimulator::start()
{
    const DevClient::Reply machines = m_client.send("GET", QStringLiteral("/_dev/machines"));
    if (!machines.ok()) {
        qCritical().noquote() << msg::cannotReach(m_client.baseUrl().toString(), machines.error);
        return false;
    }
    const Json list = machines.json();
    if (!list.is_array() || list.empty()) {
        qCritical().noquote() << msg::noMachines();
        return false;
    }
    for (const Json &machine : list) {
        auto line = std::make_shared<Line>();
        line->machineId = fromStd(machine.value("id", std::string()));
        line->machineName = fromStd(machine.value("serialName", std::string()));
        if (openpty(&line->controller, &line->terminal, nullptr, nullptr, nullptr) != 0)
            return false;
        makeRaw(line->terminal);
        // Non-blocking, so the loop in read() ends once the bytes run out instead of stalling the
        // event loop.
        fcntl(line->controller, F_SETFL, fcntl(line->controller, F_GETFL) | O_NONBLOCK);
        const QString path = QString::fromLocal8Bit(ttyname(line->terminal));
        m_client.send("PUT", QStringLiteral("/_dev/machines/") + DevClient::segment(line->machineId),
                      Json{{"serialPort", toStd(path)}});
        qInfo().noquote() << msg::machineLine(line->machineName, path);

        line->quiet = std::make_unique<QTimer>();
        line->quiet->setSingleShot(true);
        line->quiet->setInterval(kQuietMs);
        // A plain pointer is enough for the lambdas: m_lines keeps the Line alive, and the Line
        // owns the timer and notifier that call them.
        Line *raw = line.get();
        connect(line->quiet.get(), &QTimer::timeout, this, [this, raw] { report(*raw); });
        line->notifier = std::make_unique<QSocketNotifier>(line->controller, QSocketNotifier::Read);
        connect(line->notifier.get(), &QSocketNotifier::activated, this, [this, raw] { read(*raw); });
        m_lines << line;
    }
    return true;
}

bool MachineSimulator::writeLinesFile(const QString &path) const
{
    QStringList paths;
    for (const auto &line : m_lines)
        paths << QString::fromLocal8Bit(ttyname(line->terminal));
    QSaveFile file(path);
    // The data sits in a temporary file until commit(), so after a failed open or write a file
    // already at this path is unchanged.
    return file.open(QIODevice::WriteOnly) && file.write(paths.join(QLatin1Char(':')).toLocal8Bit()) >= 0 && file.commit();
}

void MachineSimulator::read(Line &line)
{
    char buffer[256];
    ssize_t count;
    while ((count = ::read(line.controller, buffer, sizeof buffer)) > 0)
        line.pending.append(buffer, count);
    // Restarting a running timer counts afresh: "1" at 0 ms and "2" at 100 ms are reported as 12
    // at about 250 ms.
    line.quiet->start();
}

void MachineSimulator::report(Line &line)
{
    const QByteArray received = std::exchange(line.pending, {});
    bool isNumber = false;
    const qint64 value = received.toLongLong(&isNumber);
    if (!isNumber) {
        // Percent-encoding makes control bytes visible, so a carriage return prints as %0D, while
        // spaces stay as they are.
        qInfo().noquote() << msg::machineGotNoMode(line.machineName, QString::fromLatin1(received.toPercentEncoding(" ")));
        return;
    }
    // Names are read afresh: the operator may have renamed the modes since the start.
    QString modeName = msg::unknownMode();
    const Json machines = m_client.send("GET", QStringLiteral("/_dev/machines")).json();
    for (const Json &machine : machines.is_array() ? machines : Json::array())
        if (fromStd(machine.value("id", std::string())) == line.machineId)
            modeName = shape::modeName(machine.value("modes", Json::array()), value).value_or(modeName);
    qInfo().noquote() << msg::machineStarted(line.machineName, value, modeName);
}
