#include "machines/SerialLaunch.h"

#include "machines/LaunchActivity.h"
#include "machines/ScriptLauncherRepo.h"
#include "machines/SerialPortAccess.h"

#include <QCoroFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <stdexcept>

namespace {
// What an in-app launch hands back from its worker thread: the write result or the error raised.
struct LaunchOutcome
{
    int result = 0;
    std::exception_ptr error;
};

// In-app launches wait on their serial lines here. A pool of their own: a few stalled lines
// must neither hold up other background work nor be held up by it.
QThreadPool &launchThreads()
{
    static QThreadPool pool;
    return pool;
}
} // namespace

QCoro::Task<int> launchSerial(SerialLauncherConfig config, SerialStartingMode mode, DeviceSerial machine)
{
    const LaunchActivity::Guard launching;
    if (config.mode != SerialConnectionMode::inApp)
        co_return co_await ScriptLauncherRepo().startScript(std::move(config), std::move(machine), std::move(mode));
    refuseLaunchControlCharacters(QStringLiteral("the port name"), machine.serialPort);
    // A stalled line holds the write and the close for up to their time limits: off the UI thread,
    // so the screens stay live meanwhile. The worker gets copies: the caller's record may go.
    // The line speed is always 9600: the machine's baud text is for scripts only.
    // Everything is built before the co_await: g++ 12 destroys temporaries of a co_await
    // operand twice.
    auto outcome = std::make_shared<LaunchOutcome>();
    auto launch = [outcome, value = QString::number(mode.startingValue), port = machine.serialPort] {
        try {
            outcome->result = launchFromInApp(value, port);
        } catch (...) {
            outcome->error = std::current_exception();
        }
    };
    QFuture<void> done = QtConcurrent::run(&launchThreads(), std::move(launch));
    co_await done;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return outcome->result;
}

int launchFromInApp(const QString &value, const QString &port)
{
    SerialPortAccess *access = serialPortAccess();
    if (!access)
        throw std::runtime_error("No serial port access is installed");
    // One byte per UTF-16 unit, low 8 bits: plain ASCII for the digits and the minus sign.
    QByteArray bytes;
    bytes.reserve(value.size());
    for (QChar unit : value)
        bytes.append(static_cast<char>(unit.unicode() & 0xFF));
    return access->writeToPort(port, bytes);
}
