#include "screens/TestToolsState.h"

#include "base/Async.h"
#include "base/ShellCommand.h"
#include "l10n/S.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"

#include <QPointer>
#include <QScopeGuard>


TestSerialDataState::TestSerialDataState(SerialProvider &serials, QObject *parent)
    : QObject(parent), m_serials(serials)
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

TestProcessState::TestProcessState(Notifier &notifier, QObject *parent) : QObject(parent), m_notifier(notifier) {}

QCoro::Task<void> TestProcessState::launchProcess(QString command)
{
    QPointer<TestProcessState> self(this);
    // The output is shown also when the tools closed meanwhile: the operator asked for it.
    Notifier &notifier = m_notifier;
    const int timeoutMs = m_timeoutMs;
    if (m_running++ == 0)
        emit runningChanged();
    const auto done = qScopeGuard([self] {
        if (self && --self->m_running == 0)
            emit self->runningChanged();
    });

    // Built before the co_await: g++ 12 destroys temporaries of a co_await operand twice.
    const ShellCommand shell{std::move(command), timeoutMs, kKeptOutputBytes};
    const ShellRun run = co_await runShell(shell);
    const QString heading = S::current().processId(QString::number(run.pid));
    if (run.timedOut) {
        notifier.show(ToastType::error, heading, S::current().processTimedOut());
        co_return;
    }
    QString shown = QString::fromLocal8Bit(run.output);
    // The note goes first: a toast shows only the head of a long text.
    if (run.outputCut)
        shown.prepend(S::current().processOutputCut() + QLatin1Char('\n'));
    notifier.show(ToastType::info, heading, shown);
}

void TestProcessState::launch(const QString &command)
{
    startDetached(launchProcess(command), "TestProcessWidget._launchProcess");
}
