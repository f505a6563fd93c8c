#include "machines/LaunchActivity.h"
#include "base/ShellCommand.h"
#include "machines/ScriptLauncherRepo.h"
#include "machines/SerialLauncherConfig.h"
#include "machines/SerialPortAccess.h"

#include <QCoroFuture>
#include <QDebug>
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

int g_scriptTimeLimitMs = QUILLOMAT_SCRIPT_TIMEOUT_S * 1000;

// A control character in a text that becomes part of a launch: a NUL cuts the shell's text or
// the port's path short, a line break or an escape makes it another command or device.
void refuseControlCharacters(const QString &what, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).category() == QChar::Other_Control)
            throw std::invalid_argument(QStringLiteral("The launch was refused: %1 holds the control character "
                                                       "U+%2 at position %3")
                                            .arg(what)
                                            .arg(text.at(i).unicode(), 4, 16, QLatin1Char('0'))
                                            .arg(i)
                                            .toStdString());
    }
}
} // namespace

QCoro::Task<int> SerialLauncherConfig::launchSerial(SerialStartingMode mode, DeviceSerial machine) const
{
    const LaunchActivity::Guard launching;
    if (this->mode != SerialConnectionMode::inApp)
        co_return co_await ScriptLauncherRepo().startScript(*this, std::move(machine), std::move(mode));
    refuseControlCharacters(QStringLiteral("the port name"), machine.serialPort);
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

int SerialLauncherConfig::buildScriptTimeLimitMs() { return QUILLOMAT_SCRIPT_TIMEOUT_S * 1000; }
int SerialLauncherConfig::scriptTimeLimitMs() { return g_scriptTimeLimitMs; }
void SerialLauncherConfig::setScriptTimeLimitMs(int milliseconds) { g_scriptTimeLimitMs = milliseconds; }

QCoro::Task<int> SerialLauncherConfig::launchScript(QStringList flags) const
{
    for (const QString &flag : flags)
        refuseControlCharacters(QStringLiteral("the script argument ") + flag.section(QLatin1Char('='), 0, 0), flag);
    // Everything from `this` is read before the first suspension: the caller's record may go.
    // The output is drained as it comes and dropped.
    const ShellCommand command{scriptCommandLine(flags), g_scriptTimeLimitMs, 0};
    const ShellRun run = co_await runShell(command);
    // A hung script would keep the customer waiting for ever: it is stopped, with all it
    // started, and the start counts as failed.
    if (run.timedOut)
        throw std::runtime_error(QStringLiteral("The launch script did not finish within %1 ms and was stopped")
                                     .arg(command.timeoutMs)
                                     .toStdString());
    // A shell that was killed reports no status of its own; any non-zero value counts as started.
    if (run.exitStatus != QProcess::NormalExit)
        co_return -1;
    // The script never ran (a wrong path or launcher, a file without execute permission): that
    // started nothing, whatever the rule for the statuses of scripts that did run.
    if (run.exitCode == kShellCannotExecute || run.exitCode == kShellNotFound) {
        qDebug().noquote() << "The launch script did not run, shell status" << run.exitCode;
        co_return 0;
    }
    co_return run.exitCode;
}
