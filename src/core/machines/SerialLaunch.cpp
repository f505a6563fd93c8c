#include "machines/LaunchActivity.h"
#include "machines/ScriptLauncherRepo.h"
#include "machines/SerialLauncherConfig.h"
#include "machines/SerialPortAccess.h"

#include <QCoroFuture>
#include <QCoroProcess>
#include <QDebug>
#include <QProcess>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <stdexcept>

namespace {
// The shell's own statuses for a command it could not run: found but not executable, not found.
constexpr int kShellCannotExecute = 126;
constexpr int kShellNotFound = 127;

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

QCoro::Task<int> SerialLauncherConfig::launchSerial(SerialStartingMode mode, DeviceSerial machine) const
{
    const LaunchActivity::Guard launching;
    if (this->mode != SerialConnectionMode::inApp)
        co_return co_await ScriptLauncherRepo().startScript(*this, std::move(machine), std::move(mode));
    // A stalled line holds the write and the close for up to their time limits: off the UI thread,
    // so the screens stay live meanwhile. The worker gets copies: the caller's record may go.
    // The line speed is always 9600: the machine's baud text is for scripts only.
    // Everything is built before the co_await: g++ 12 destroys temporaries of a co_await
    // operand twice.
    auto outcome = std::make_shared<LaunchOutcome>();
    auto launch = [outcome, config = *this, value = QString::number(mode.startingValue), port = machine.serialPort] {
        try {
            outcome->result = config.launchFromInApp(value, port);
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

int SerialLauncherConfig::launchFromInApp(const QString &value, const QString &port) const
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

QCoro::Task<int> SerialLauncherConfig::launchScript(QStringList flags) const
{
    // Everything from `this` is read before the first suspension: the caller's record may go.
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"), scriptCommandLine(flags)});
    // A script that reads its input gets end-of-file rather than waiting for us.
    process.setStandardInputFile(QProcess::nullDevice());
    // Output is drained as it comes and dropped, so a chatty script never fills the pipe.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                     [&process] { process.readAllStandardOutput(); });

    const bool started = co_await qCoro(process).start(QIODevice::ReadOnly);
    if (!started)
        throw std::runtime_error(("The script could not start: " + process.errorString()).toStdString());
    // No time limit: a launch lasts as long as the operator's script.
    co_await qCoro(process).waitForFinished(-1);
    // A shell that was killed reports no status of its own; any non-zero value counts as started.
    if (process.exitStatus() != QProcess::NormalExit)
        co_return -1;
    // The script never ran (a wrong path or launcher, a file without execute permission): that
    // started nothing, whatever the rule for the statuses of scripts that did run.
    const int status = process.exitCode();
    if (status == kShellCannotExecute || status == kShellNotFound) {
        qDebug().noquote() << "The launch script did not run, shell status" << status;
        co_return 0;
    }
    co_return status;
}
