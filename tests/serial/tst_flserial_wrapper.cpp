// FlSerial on the real native library and pseudo-terminals.
#include "FlSerial.h"
#include "FlSerialException.h"
#include "NativeText.h"
#include "PtyPair.h"
#include "SerailExtRepo.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <cstdlib>

class TestFlSerialWrapper : public QObject
{
    Q_OBJECT
private slots:
    void writesExactlyTheBytesGiven_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("12") << QByteArray("12");
        QTest::newRow("0") << QByteArray("0");
        QTest::newRow("255") << QByteArray("255");
        QTest::newRow("-12") << QByteArray("-12");
        QTest::newRow("longest") << QByteArray(FlSerial::kWriteBufferSize - 1, '7');
    }
    void writesExactlyTheBytesGiven()
    {
        QFETCH(QByteArray, bytes);
        PtyPair pty;
        const auto serial = SerailExtRepo::open(pty.slavePath());
        QCOMPARE(serial->write(bytes), int(bytes.size()));
        // A second write right behind shows that nothing (terminator, CR, LF) trailed the first.
        QCOMPARE(serial->write("|"), 1);
        QCOMPARE(pty.readMaster(bytes.size() + 1), bytes + '|');
        serial->close();
    }

    void refusesAWriteLongerThanItsBuffer()
    {
        PtyPair pty;
        const auto serial = SerailExtRepo::open(pty.slavePath());
        QVERIFY_THROWS_EXCEPTION(FlSerialException, serial->write(QByteArray(FlSerial::kWriteBufferSize, '1')));
        QCOMPARE(pty.readMaster(0), QByteArray());
        serial->close();
    }

    void openFailureNamesTheReason_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("missing") << "/dev/ttyQuillomatMissing" << " port not exist";
        QTest::newRow("not a terminal") << "/dev/null" << " port not exist";
    }
    void openFailureNamesTheReason()
    {
        QFETCH(QString, path);
        QFETCH(QString, suffix);
        expectOpenError(path, "Port open error: " + path + suffix);
    }

    void openOfAPortHeldByAnotherProcessSaysAlreadyOpen()
    {
        PtyPair pty;
        PortLockHolder holder(pty.slavePath());
        QVERIFY(holder.isHolding());
        expectOpenError(pty.slavePath(), "Port open error: " + pty.slavePath() + " port allready open");
    }

    void freshWrapperIsClosedAndRefusesEveryCall()
    {
        FlSerial serial;
        QCOMPARE(serial.handle(), -1);
        QCOMPARE(serial.writeBuffer(), nullptr);
        QCOMPARE(serial.isOpen(), FlOpenStatus::closed);
        for (const auto &call : lineCalls(serial))
            QVERIFY_THROWS_EXCEPTION(FlSerialException, call());
        try {
            serial.write("1");
            QFAIL("a write without a port went through");
        } catch (const FlSerialException &error) {
            QCOMPARE(error.message(), QStringLiteral("-1"));
        }
    }

    void aFreshWrapperReopensAPortNeverClosed()
    {
        PtyPair pty;
        FlSerial earlier; // dropped with its port open, as a launch without a close would
        earlier.init();
        QCOMPARE(earlier.openPort(pty.slavePath()), FlOpenStatus::open);
        const auto later = SerailExtRepo::open(pty.slavePath());
        QCOMPARE(later->handle(), earlier.handle());
        QCOMPARE(later->isOpen(), FlOpenStatus::open);
        QCOMPARE(later->write("3"), 1);
        QCOMPARE(earlier.write("4"), 1);
        QCOMPARE(pty.readMaster(2), QByteArray("34"));
        later->close();
        QCOMPARE(earlier.isOpen(), FlOpenStatus::open);
        earlier.close();
        QCOMPARE(earlier.isOpen(), FlOpenStatus::closed);
    }

    void receivedBytesBecomeEventsOnTheMainLoop()
    {
        PtyPair pty;
        FlSerial serial;
        QPointer<FlSerialEvents> before = serial.events();
        serial.openPort(pty.slavePath());
        QVERIFY(before.isNull()); // each open starts a fresh stream
        QList<QThread *> threads;
        connect(serial.events(), &FlSerialEvents::event, this,
                [&threads](FlSerialEventArgs) { threads.append(QThread::currentThread()); });
        pty.writeMaster("xyz");
        QTRY_VERIFY_WITH_TIMEOUT(!threads.isEmpty(), 10000);
        for (QThread *thread : threads)
            QCOMPARE(thread, QCoreApplication::instance()->thread());
        serial.close();
    }

    void nativeTextIsUtf8WithATerminator()
    {
        const std::unique_ptr<char, decltype(&std::free)> text(stringToNativeInt8(QStringLiteral("/dev/tty\u00e9")), &std::free);
        QCOMPARE(QByteArray(text.get()), QByteArray("/dev/tty\xc3\xa9"));
        char buffer[4] = {'x', 'x', 'x', 'x'};
        QCOMPARE(int8ListToPointerInt8("12", buffer), buffer);
        QCOMPARE(QByteArray(buffer, 4), QByteArray("12\0x", 4));
    }

private:
    static QList<std::function<int()>> lineCalls(FlSerial &serial)
    {
        return {[&] { return serial.setByteSize8(); }, [&] { return serial.setBitParityNone(); },
                [&] { return serial.setStopBits1(); }, [&] { return serial.setFlowControlNone(); }};
    }

    static void expectOpenError(const QString &path, const QString &message)
    {
        FlSerial serial;
        serial.init();
        try {
            serial.openPort(path);
            QFAIL("the open succeeded");
        } catch (const FlSerialException &error) {
            QCOMPARE(error.message(), message);
            QCOMPARE(QString::fromStdString(error.what()), message);
        }
        QCOMPARE(serial.handle(), -1);
        QCOMPARE(serial.isOpen(), FlOpenStatus::closed);
    }
};

QTEST_GUILESS_MAIN(TestFlSerialWrapper)
#include "tst_flserial_wrapper.moc"
