/*
 * Runs one shell command as a coroutine and collects the head of its standard output. The output
 * handlers run from the event loop while the coroutine waits, and share its local run record. At
 * the time limit the whole process group is killed, and the result then carries no exit status.
 */
#include "base/ShellCommand.h"

#include <QCoroProcess>

#include <csignal>
#include <stdexcept>
#include <unistd.h>

bool killProcessGroup(qint64 pid)
{
    if (pid <= 0)
        return false;
    return ::kill(-pid_t(pid), SIGKILL) == 0;
}

QCoro::Task<ShellRun> runShell(ShellCommand command)
{
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"), command.text});
    // A command that reads its input gets end-of-file rather than waiting for us.
    process.setStandardInputFile(QProcess::nullDevice());
    // Runs in the child before the shell starts: the shell leads a new group whose id is its own
    // pid, which is what killProcessGroup() negates.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });

    ShellRun run;
    const auto keep = [&run, limit = command.keepOutputBytes](const QByteArray &bytes) {
        // With a limit of 10 and 8 bytes held, a chunk of 5 adds 2 and sets outputCut.
        const qsizetype room = limit - run.output.size();
        if (bytes.size() > room)
            run.outputCut = true;
        if (room > 0)
            run.output += bytes.left(room);
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                     [&] { keep(process.readAllStandardOutput()); });
    QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                     [&] { process.readAllStandardError(); });

    if (!co_await qCoro(process).start(QIODevice::ReadOnly))
        throw std::runtime_error(("The shell could not start: " + process.errorString()).toStdString());
    // Read now: once the shell has exited and been reaped, processId() answers 0.
    run.pid = process.processId();

    if (!co_await qCoro(process).waitForFinished(command.timeoutMs > 0 ? command.timeoutMs : -1)) {
        run.timedOut = true;
        if (!killProcessGroup(run.pid))
            process.kill(); // the group is gone already: at least the shell itself
        // Waits for the killed shell to be reaped, so that the QProcess is not destroyed while it
        // still runs.
        co_await qCoro(process).waitForFinished(-1);
        co_return run;
    }
    keep(process.readAllStandardOutput());
    run.exitStatus = process.exitStatus();
    run.exitCode = process.exitCode();
    co_return run;
}
