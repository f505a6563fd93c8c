// The native library itself, called through the same bindings the wrapper uses.
#include "FlserialBindings.h"
#include "PtyPair.h"
#include "hung_adapter.h"

#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <atomic>
#include <memory>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
FlserialBindings &native() { return FlserialBindings::instance(); }

int openAt9600(const QString &path) { return native().fl_open(-1, path.toUtf8().constData(), 9600); }

std::atomic<unsigned> receivedHandle{0};
std::atomic<unsigned> receivedCount{0};
void recordReceive(unsigned handle, unsigned count)
{
    receivedHandle = handle;
    receivedCount += count;
}
} // namespace

class TestFlserialLibrary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QCOMPARE(native().fl_init(16), 0); }

    void opensAPortAsRawLineAtTheBaudRate()
    {
        PtyPair pty;
        pty.setUnusualLine();
        const int handle = openAt9600(pty.slavePath());
        QVERIFY(handle >= 0 && handle < FL_MAX_PORTS);
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_STATUS, -1), FL_STATUS_OK);
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_IS_OPEN, -1), 1);
        const termios line = pty.slaveSettings();
        QCOMPARE(cfgetospeed(&line), speed_t(B9600));
        QCOMPARE(line.c_oflag & OPOST, tcflag_t(0)); // no LF to CRLF on the way out
        QCOMPARE(line.c_lflag & (ICANON | ECHO), tcflag_t(0));
        QCOMPARE(line.c_cflag & HUPCL, tcflag_t(0)); // our close leaves DTR and RTS up
        QVERIFY(pty.isExclusive());
        QCOMPARE(native().fl_close(handle), 0);
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_IS_OPEN, -1), 0);
        QVERIFY(!pty.isExclusive()); // the terminal outlives our descriptor: hand it back open to all
        QCOMPARE(pty.slaveSettings().c_cflag & HUPCL, tcflag_t(0));
    }

    void reportsPortsThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("missing device") << "/dev/ttyQuillomatMissing" << int(FL_STATUS_NO_SUCH_PORT);
        QTest::newRow("below a file") << "/dev/null/ttyS0" << int(FL_STATUS_NO_SUCH_PORT);
        QTest::newRow("not a terminal") << "/dev/null" << int(FL_STATUS_NOT_A_PORT);
        QTest::newRow("empty name") << "" << int(FL_STATUS_NO_SUCH_PORT);
    }
    void reportsPortsThatCannotBeOpened()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        const int handle = openAt9600(path);
        QVERIFY(handle >= 0 && handle < FL_MAX_PORTS);
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_STATUS, -1), status);
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_IS_OPEN, -1), 0);
        QCOMPARE(native().fl_write(handle, 1, "1"), 0); // every failed write is 0: never "started"
        QCOMPARE(native().fl_close(handle), 0);
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_STATUS, -1), int(FL_STATUS_BAD_HANDLE)); // the slot is free again
    }

    void reportsAPortLockedByAnotherProcessAsBusy()
    {
        PtyPair pty;
        {
            PortLockHolder holder(pty.slavePath());
            QVERIFY(holder.isHolding());
            const int handle = openAt9600(pty.slavePath());
            QCOMPARE(native().fl_ctrl(handle, FL_CTRL_STATUS, -1), int(FL_STATUS_BUSY));
            native().fl_close(handle);
        }
        const int freed = openAt9600(pty.slavePath());
        QCOMPARE(native().fl_ctrl(freed, FL_CTRL_STATUS, -1), FL_STATUS_OK);
        QVERIFY(!lockableElsewhere(pty.slavePath())); // we hold it now
        native().fl_close(freed);
        QVERIFY(lockableElsewhere(pty.slavePath()));
    }

    void sharesTheHandleOfAPortAlreadyOpen()
    {
        PtyPair pty;
        const int first = openAt9600(pty.slavePath());
        const int second = native().fl_open(-1, pty.slavePath().toUtf8().constData(), 9600);
        QCOMPARE(second, first);
        QCOMPARE(native().fl_ctrl(second, FL_CTRL_STATUS, -1), FL_STATUS_OK);

        QCOMPARE(native().fl_close(first), 0);
        QCOMPARE(native().fl_ctrl(second, FL_CTRL_IS_OPEN, -1), 1); // the other share still holds it
        QCOMPARE(native().fl_write(second, 2, "42"), 2);
        QCOMPARE(pty.readMaster(2), QByteArray("42"));

        QCOMPARE(native().fl_close(second), 0);
        QCOMPARE(native().fl_ctrl(second, FL_CTRL_IS_OPEN, -1), 0);
        QVERIFY(lockableElsewhere(pty.slavePath()));
        QCOMPARE(native().fl_close(second), -1);
    }

    void handsOutAtMost128Handles()
    {
        std::vector<std::unique_ptr<PtyPair>> ptys;
        QSet<int> handles;
        for (int i = 0; i < FL_MAX_PORTS; ++i) {
            ptys.push_back(std::make_unique<PtyPair>());
            const int handle = openAt9600(ptys.back()->slavePath());
            QVERIFY(handle >= 0 && handle < FL_MAX_PORTS);
            QCOMPARE(native().fl_ctrl(handle, FL_CTRL_STATUS, -1), FL_STATUS_OK);
            handles.insert(handle);
        }
        QCOMPARE(handles.size(), FL_MAX_PORTS);

        PtyPair oneTooMany;
        const int refused = openAt9600(oneTooMany.slavePath());
        QCOMPARE(refused, -1);
        QCOMPARE(native().fl_ctrl(refused, FL_CTRL_STATUS, -1), int(FL_STATUS_BAD_HANDLE));

        for (int handle : handles)
            QCOMPARE(native().fl_close(handle), 0);
        const int again = openAt9600(oneTooMany.slavePath());
        QVERIFY(again >= 0 && again < FL_MAX_PORTS);
        native().fl_close(again);
    }

    void setsEachLineParameterAlone_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<tcflag_t>("cflag");
        QTest::addColumn<tcflag_t>("iflag");
        // From 7E2 with both flow controls, each code changes only its own part of the line. A
        // pseudo-terminal always reads back 8 bits without parity; input parity checking is the
        // part of parity it keeps.
        const tcflag_t cflag = CSTOPB | CRTSCTS;
        const tcflag_t iflag = IXON | IXOFF | INPCK;
        QTest::newRow("8 data bits") << int(FL_CTRL_BYTE_SIZE) << cflag << iflag;
        QTest::newRow("no parity") << int(FL_CTRL_PARITY) << cflag << tcflag_t(IXON | IXOFF);
        QTest::newRow("1 stop bit") << int(FL_CTRL_STOP_BITS) << tcflag_t(CRTSCTS) << iflag;
        QTest::newRow("no flow control") << int(FL_CTRL_FLOW_CONTROL) << tcflag_t(CSTOPB) << tcflag_t(INPCK);
    }
    void setsEachLineParameterAlone()
    {
        QFETCH(int, code);
        QFETCH(tcflag_t, cflag);
        QFETCH(tcflag_t, iflag);
        PtyPair pty;
        const int handle = openAt9600(pty.slavePath());
        pty.setUnusualLine();
        QCOMPARE(native().fl_ctrl(handle, code, 0), 0);
        const termios line = pty.slaveSettings();
        QCOMPARE(line.c_cflag & (CSTOPB | CRTSCTS), cflag);
        QCOMPARE(line.c_iflag & (IXON | IXOFF | INPCK), iflag);
        QCOMPARE(line.c_cflag & (CSIZE | PARENB), tcflag_t(CS8));
        QCOMPARE(native().fl_ctrl(handle, code, 1), -1); // the console only ever asks for value 0
        native().fl_close(handle);
    }

    void refusesCallsOnHandlesItDidNotGive_data()
    {
        QTest::addColumn<int>("handle");
        QTest::newRow("negative") << -1;
        QTest::newRow("past the table") << FL_MAX_PORTS;
        QTest::newRow("free slot") << FL_MAX_PORTS - 1;
    }
    void refusesCallsOnHandlesItDidNotGive()
    {
        QFETCH(int, handle);
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_STATUS, -1), int(FL_STATUS_BAD_HANDLE));
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_IS_OPEN, -1), 0);
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_BYTE_SIZE, 0), -1);
        QCOMPARE(native().fl_write(handle, 1, "1"), 0);
        QCOMPARE(native().fl_set_callback(handle, &recordReceive), -1);
        QCOMPARE(native().fl_close(handle), -1);
    }

    void writesEveryByteThroughASlowReader()
    {
        PtyPair pty;
        const int handle = openAt9600(pty.slavePath());
        // Far more than the terminal buffers, so the writer meets full buffers and partial writes.
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (qsizetype i = 0; i < block.size(); ++i)
            block[i] = char('a' + i % 23);
        QByteArray received;
        std::thread reader([&] {
            while (received.size() < block.size()) {
                pollfd pfd{pty.masterFd(), POLLIN, 0};
                if (poll(&pfd, 1, 10000) <= 0)
                    return;
                char chunk[64];
                const ssize_t n = ::read(pty.masterFd(), chunk, sizeof chunk);
                if (n > 0)
                    received.append(chunk, n);
            }
        });
        const int written = native().fl_write(handle, int(block.size()), block.constData());
        reader.join();
        QCOMPARE(written, int(block.size()));
        QCOMPARE(received.size(), block.size());
        QVERIFY(received == block);
        native().fl_close(handle);
    }

    void givesUpOnALineThatTakesNoMoreBytes()
    {
        PtyPair pty;
        const int handle = openAt9600(pty.slavePath());
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_WRITE_STALL_MS, 20), 0);
        const QByteArray block(1 << 20, 'x'); // nobody reads the other end
        QCOMPARE(native().fl_write(handle, int(block.size()), block.constData()), 0);
        QCOMPARE(native().fl_close(handle), 0);
    }

    void drainSaysWhetherTheBytesLeft_data()
    {
        QTest::addColumn<bool>("hung");
        QTest::newRow("line sends") << false;
        QTest::newRow("adapter takes the bytes and never sends them") << true;
    }
    void drainSaysWhetherTheBytesLeft()
    {
        QFETCH(bool, hung);
        PtyPair pty;
        const int handle = openAt9600(pty.slavePath());
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_WRITE_STALL_MS, 50), 0);
        std::optional<HungAdapter> adapter;
        if (hung)
            adapter.emplace(pty.slavePath());
        QCOMPARE(native().fl_write(handle, 1, "3"), 1); // taken either way
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_DRAIN, 0), hung ? -1 : 0);
        if (adapter) {
            QVERIFY(adapter->queueChecks() > 0);
            // Given up is gone, before the close: it must not start the machine after the answer.
            QCOMPARE(adapter->held(), QByteArray());
        }
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_IS_OPEN, -1), 1); // the drain keeps the caller's share
        QCOMPARE(native().fl_close(handle), 0);
        QCOMPARE(pty.readMaster(hung ? 0 : 1, 50), hung ? QByteArray() : QByteArray("3"));
    }

    void aDrainWaitingOnAHungAdapterHoldsUpNoOtherPort()
    {
        PtyPair hungPty;
        PtyPair otherPty;
        const int hungHandle = openAt9600(hungPty.slavePath());
        // Far longer than the test: the wait ends when the adapter comes back.
        QCOMPARE(native().fl_ctrl(hungHandle, FL_CTRL_WRITE_STALL_MS, 30000), 0);
        HungAdapter adapter(hungPty.slavePath());
        QCOMPARE(native().fl_write(hungHandle, 1, "3"), 1);
        std::atomic<bool> drainDone{false};
        std::atomic<int> drained{-2};
        std::thread drain([&] {
            drained = native().fl_ctrl(hungHandle, FL_CTRL_DRAIN, 0);
            drainDone = true;
        });
        auto finish = qScopeGuard([&] {
            adapter.recover();
            drain.join();
            native().fl_close(hungHandle);
        });
        QTRY_VERIFY_WITH_TIMEOUT(adapter.queueChecks() > 0, 10000); // the drain is waiting on the adapter

        const int other = openAt9600(otherPty.slavePath());
        QCOMPARE(native().fl_write(other, 1, "5"), 1);
        QCOMPARE(native().fl_ctrl(other, FL_CTRL_DRAIN, 0), 0);
        QCOMPARE(native().fl_close(other), 0);
        QVERIFY(!drainDone); // the other port went ahead while the hung one still waited
        QCOMPARE(otherPty.readMaster(1), QByteArray("5"));

        adapter.recover(); // the adapter comes back and empties its queue: the waiting drain sees it through
        drain.join();
        QCOMPARE(drained.load(), 0);
        native().fl_close(hungHandle);
        finish.dismiss();
    }

    void failsAWriteOnALineWhoseOtherEndIsGone()
    {
        PtyPair pty;
        const int handle = openAt9600(pty.slavePath());
        QCOMPARE(native().fl_write(handle, 1, "3"), 1);
        pty.hangUp();
        QCOMPARE(native().fl_write(handle, 1, "3"), 0);
        QCOMPARE(native().fl_close(handle), 0);
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_STATUS, -1), int(FL_STATUS_BAD_HANDLE));
    }

    void reportsReceivedBytesFromItsReader()
    {
        PtyPair pty;
        const int handle = openAt9600(pty.slavePath());
        receivedCount = 0;
        QCOMPARE(native().fl_set_callback(handle, &recordReceive), 0);
        pty.writeMaster("abc");
        QTRY_COMPARE_WITH_TIMEOUT(receivedCount.load(), 3u, 10000);
        QCOMPARE(receivedHandle.load(), unsigned(handle));
        QCOMPARE(native().fl_close(handle), 0); // stops and joins the reader
        QCOMPARE(native().fl_ctrl(handle, FL_CTRL_IS_OPEN, -1), 0);
    }
};

QTEST_GUILESS_MAIN(TestFlserialLibrary)
#include "tst_flserial_library.moc"
