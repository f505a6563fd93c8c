#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QProcess>
#include <QString>

// One run of "/bin/sh -c <text>": the operator's launch script and the process test of the
// settings screen. The shell gets closed input, the console's directory and environment, and
// a process group of its own, so that a run past its time limit is stopped together with
// everything it started.
struct ShellCommand
{
    QString text;
    int timeoutMs = 0;              // 0: wait as long as it takes
    qsizetype keepOutputBytes = 0;  // the head of standard output that is kept; the rest is read and dropped
};

struct ShellRun
{
    qint64 pid = 0;
    bool timedOut = false; // stopped at the time limit; no status then
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    int exitCode = 0;
    QByteArray output;     // at most keepOutputBytes of standard output
    bool outputCut = false;
};

// Fails when the shell cannot start. Both pipes are drained as they fill, so a chatty command
// never blocks on them and never grows the console's memory past the kept head.
QCoro::Task<ShellRun> runShell(ShellCommand command);

// SIGKILL to the process group led by `pid`. A pid of 0 or less names no group of ours
// (kill(0) is the console's own group, kill(-1) every process it may signal): refused, false.
bool killProcessGroup(qint64 pid);
