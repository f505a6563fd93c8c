#include "machines/ScriptLauncherRepo.h"
#include "machines/SerialLauncherConfig.h"
#include "machines/SerialPortAccess.h"

#include <QCoroProcess>
#include <QProcess>

#include <stdexcept>

QCoro::Task<int> SerialLauncherConfig::launchSerial(SerialStartingMode mode, DeviceSerial machine) const
{
    if (this->mode != SerialConnectionMode::inApp)
        co_return co_await ScriptLauncherRepo().startScript(*this, std::move(machine), std::move(mode));
    // The line speed is always 9600: the machine's baud text is for scripts only.
    co_return launchFromInApp(QString::number(mode.startingValue), machine.serialPort);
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
    co_return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
