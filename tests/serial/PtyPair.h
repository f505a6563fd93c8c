#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <termios.h>

// A pseudo-terminal pair: the code under test opens the slave by its path, the test reads
// and writes the master. The test keeps its own slave descriptor so the line is never hung up.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    const QString &slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }

    // Reads until count bytes have arrived, then waits quietMs for any byte more.
    QByteArray readMaster(qsizetype count, int quietMs = 100);
    void writeMaster(const QByteArray &bytes);
    // Closes the test's end: the line is gone, as when a machine's cable is pulled. Writes on
    // descriptors already open then fail, and the path disappears.
    void hangUp();
    // Fills the line towards the test's end until it takes no more bytes: a machine that stopped
    // reading. Returns how many bytes it took.
    qsizetype fillLine();

    termios slaveSettings() const;
    // The line as read back, for example "9600 8N1 no-flow" or "1200 7E2 rtscts xonxoff".
    QString lineSummary() const;
    void setSlaveSettings(const termios &settings);
    // Whether the terminal refuses further opens by processes without privileges (TIOCEXCL).
    bool isExclusive() const;
    // 1200 baud, 7 data bits, even parity checked on input, 2 stop bits, both flow controls,
    // hang-up on close: nothing like what the console sets (a pseudo-terminal keeps only what
    // it can of that).
    void setUnusualLine();

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

// Descriptors this process holds now.
int openDescriptorCount();

// Whether another open file description could take the port's advisory lock now.
bool lockableElsewhere(const QString &path);

// Another process that holds the port's advisory lock for as long as this object lives.
class PortLockHolder
{
public:
    explicit PortLockHolder(const QString &path);
    ~PortLockHolder();
    // True once the other process has the lock.
    bool isHolding() const { return m_holding; }

private:
    QProcess m_process;
    bool m_holding = false;
};
