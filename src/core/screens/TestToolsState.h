#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

class Notifier;
class SerialProvider;

// The test send dialog of one port: a data text sent by the current launch method.
class TestSerialDataState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString port READ port WRITE setPort NOTIFY portChanged)
    Q_PROPERTY(QString data MEMBER m_data NOTIFY dataChanged)
    // The Baud Rate field: a decimal integer, 9600 for any other text. Kept while the dialog
    // shows; the test machine itself runs at the 9600 that every test send uses.
    Q_PROPERTY(int baud READ baud NOTIFY baudChanged)

public:
    static constexpr int kDefaultBaud = 9600;

    explicit TestSerialDataState(SerialProvider &serials, QObject *parent = nullptr);

    QString port() const { return m_port; }
    void setPort(const QString &port);
    int baud() const { return m_baud; }
    Q_INVOKABLE void setBaudText(const QString &text);
    // Started without waiting; the outcome arrives as a toast.
    Q_INVOKABLE void send();

signals:
    void portChanged();
    void dataChanged();
    void baudChanged();

private:
    SerialProvider &m_serials;
    QString m_port;
    QString m_data;
    int m_baud = kDefaultBaud;
};

// The process test: runs the operator's command line through /bin/sh -c, off the event loop's
// back (the screen stays live), and shows its process id and the head of its standard output
// (a note says when more was cut). A command that outlives the time limit is killed, with all
// it started, and an error toast says so.
class TestProcessState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    static constexpr int kProcessTimeoutMs = 30000;
    static constexpr qsizetype kKeptOutputBytes = 64 * 1024;

    // Shows each run's output through that notifier, which outlives this holder.
    explicit TestProcessState(Notifier &notifier, QObject *parent = nullptr);

    bool running() const { return m_running > 0; }
    // Fails when the shell cannot start.
    QCoro::Task<void> launchProcess(QString command);
    Q_INVOKABLE void launch(const QString &command);

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

signals:
    void runningChanged();

private:
    Notifier &m_notifier;
    int m_timeoutMs = kProcessTimeoutMs;
    int m_running = 0;
};
