#include "screens/TestToolsState.h"

#include "app/Async.h"
#include "app/ServiceRegistry.h"
#include "l10n/S.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"

#include <QCoroProcess>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>

#include <csignal>
#include <stdexcept>
#include <unistd.h>

TestSerialDataState::TestSerialDataState(QObject *parent)
    : QObject(parent), m_serials(ServiceRegistry::instance().get<SerialProvider>())
{
}

void TestSerialDataState::setPort(const QString &port)
{
    if (port == m_port)
        return;
    m_port = port;
    emit portChanged();
}

void TestSerialDataState::setBaudText(const QString &text)
{
    bool isNumber = false;
    const int baud = text.toInt(&isNumber, 10);
    const int value = isNumber ? baud : kDefaultBaud;
    if (value == m_baud)
        return;
    m_baud = value;
    emit baudChanged();
}

void TestSerialDataState::send() { m_serials.testSerial(m_data, m_port); }

TestProcessState::TestProcessState(QObject *parent) : QObject(parent) {}

QCoro::Task<void> TestProcessState::launchProcess(QString command)
{
    QPointer<TestProcessState> self(this);
    const int timeoutMs = m_timeoutMs;
    if (m_running++ == 0)
        emit runningChanged();
    const auto done = qScopeGuard([self] {
        if (self && --self->m_running == 0)
            emit self->runningChanged();
    });

    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"), command});
    process.setStandardInputFile(QProcess::nullDevice());
    // Its own process group, so that a kill reaches whatever the shell started too.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    // Both pipes are drained as they fill, so a chatty command never blocks on them.
    QByteArray output;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
                     [&] { output += process.readAllStandardOutput(); });
    QObject::connect(&process, &QProcess::readyReadStandardError, &process,
                     [&] { process.readAllStandardError(); });

    if (!co_await qCoro(process).start(QIODevice::ReadOnly))
        throw std::runtime_error(("The process could not start: " + process.errorString()).toStdString());
    const QString heading = QStringLiteral("PID %1").arg(process.processId());

    if (!co_await qCoro(process).waitForFinished(std::chrono::milliseconds(timeoutMs))) {
        ::kill(-pid_t(process.processId()), SIGKILL);
        co_await qCoro(process).waitForFinished(-1);
        ToastTypeEx::show(ToastType::error, heading, S::current().processTimedOut());
        co_return;
    }
    output += process.readAllStandardOutput();
    ToastTypeEx::show(ToastType::info, heading, QString::fromLocal8Bit(output));
}

void TestProcessState::launch(const QString &command)
{
    startDetached(launchProcess(command), "TestProcessWidget._launchProcess");
}
