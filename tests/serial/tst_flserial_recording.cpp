// The wrapper's calls into the native library, seen by a stand-in that records them.
#include "FlSerial.h"
#include "FlSerialException.h"
#include "FlSerialPortAccess.h"
#include "FlserialBindings.h"
#include "SerailExtRepo.h"

#include <QSignalSpy>
#include <QTest>

#include <dlfcn.h>

namespace {
constexpr const char *kRecordingLibrary = "flserial-recording.framework/flserial";

// The stand-in's own controls, from the same loaded library the wrapper calls.
struct Recorder
{
    void (*reset)(int handle, int status) = nullptr;
    void (*log)(char *out, int size) = nullptr;
    void (*fire)(unsigned first, unsigned second) = nullptr;
    void (*setDrain)(int result) = nullptr;

    QStringList calls() const
    {
        QByteArray text(16384, '\0');
        log(text.data(), int(text.size()));
        return QString::fromLatin1(text.constData()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};
} // namespace

class TestFlserialRecording : public QObject
{
    Q_OBJECT
    Recorder recorder;

private slots:
    void initTestCase()
    {
        FlserialBindings::setLibraryPath(QString::fromLatin1(kRecordingLibrary));
        void *library = dlopen(QFile::encodeName(FlserialBindings::resolvedLibraryPath()).constData(), RTLD_NOW);
        QVERIFY2(library, dlerror());
        recorder.reset = reinterpret_cast<decltype(recorder.reset)>(dlsym(library, "rec_reset"));
        recorder.log = reinterpret_cast<decltype(recorder.log)>(dlsym(library, "rec_log"));
        recorder.fire = reinterpret_cast<decltype(recorder.fire)>(dlsym(library, "rec_fire"));
        recorder.setDrain = reinterpret_cast<decltype(recorder.setDrain)>(dlsym(library, "rec_set_drain"));
        QVERIFY(recorder.reset && recorder.log && recorder.fire && recorder.setDrain);
    }

    void init() { recorder.reset(7, FL_STATUS_OK); }

    void launchCallsInOrder_data()
    {
        QTest::addColumn<int>("drain");
        QTest::addColumn<int>("written");
        QTest::newRow("bytes left") << 0 << 1;
        QTest::newRow("bytes taken and never sent") << -1 << 0;
    }
    void launchCallsInOrder()
    {
        QFETCH(int, drain);
        QFETCH(int, written);
        recorder.setDrain(drain);
        FlSerialPortAccess access;
        QCOMPARE(access.writeToPort(QStringLiteral("/dev/cu.usbserial-1"), "3"), written);
        const QStringList expected{
            "fl_init 16",
            "fl_open -1 /dev/cu.usbserial-1 9600",
            "fl_ctrl 7 0 -1",
            "fl_set_callback 7",
            "fl_ctrl 7 0 -1",
            "fl_ctrl 7 1 -1",
            "fl_ctrl 7 10 0",
            "fl_ctrl 7 11 0",
            "fl_ctrl 7 16 0",
            "fl_ctrl 7 19 0",
            "fl_write 7 1 33",
            "fl_ctrl 7 20 0",
            "fl_close 7",
        };
        QCOMPARE(recorder.calls(), expected);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, FlserialBindings::setLibraryPath(QStringLiteral("other")));
    }

    void failedOpenClosesAndSaysWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("1") << 1 << "Port open error: /dev/ttyA port not exist";
        QTest::newRow("2") << 2 << "Port open error: /dev/ttyA port allready open";
        QTest::newRow("3") << 3 << "Port open error: /dev/ttyA port not exist";
        QTest::newRow("other") << 4 << "Port open error: /dev/ttyA";
    }
    void failedOpenClosesAndSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        recorder.reset(5, status);
        FlSerialPortAccess access;
        try {
            access.writeToPort(QStringLiteral("/dev/ttyA"), "3");
            QFAIL("the launch went through");
        } catch (const FlSerialException &error) {
            QCOMPARE(error.message(), message);
        }
        // No line settings, no write: only the open, its check and the close.
        const QStringList expected{"fl_init 16", "fl_open -1 /dev/ttyA 9600", "fl_ctrl 5 0 -1", "fl_close 5"};
        QCOMPARE(recorder.calls(), expected);
    }

    void handleOutsideTheTableReachesNoNativeCall_data()
    {
        QTest::addColumn<int>("handle");
        QTest::newRow("128") << 128;
        QTest::newRow("-1") << -1;
    }
    void handleOutsideTheTableReachesNoNativeCall()
    {
        QFETCH(int, handle);
        FlSerial serial;
        if (handle >= 0) {
            recorder.reset(handle, FL_STATUS_OK);
            serial.openPort(QStringLiteral("/dev/ttyA"));
            recorder.reset(handle, FL_STATUS_OK);
        }
        const QList<std::function<int()>> calls{
            [&] { return serial.write("1"); },        [&] { return serial.setByteSize8(); },
            [&] { return serial.setBitParityNone(); }, [&] { return serial.setStopBits1(); },
            [&] { return serial.setFlowControlNone(); },
        };
        for (const auto &call : calls) {
            try {
                call();
                QFAIL("the call went through");
            } catch (const FlSerialException &error) {
                QCOMPARE(error.message(), QString::number(handle));
            }
        }
        serial.close();
        QCOMPARE(recorder.calls(), QStringList());
    }

    void launchOnAnOutOfRangeHandleWritesNothing()
    {
        recorder.reset(128, FL_STATUS_OK);
        FlSerialPortAccess access;
        QVERIFY_THROWS_EXCEPTION(FlSerialException, access.writeToPort(QStringLiteral("/dev/ttyA"), "3"));
        // The open and its status reads pass the handle on; nothing after them does.
        const QStringList expected{"fl_init 16",         "fl_open -1 /dev/ttyA 9600", "fl_ctrl 128 0 -1",
                                   "fl_set_callback 128", "fl_ctrl 128 0 -1",          "fl_ctrl 128 1 -1"};
        QCOMPARE(recorder.calls(), expected);
    }

    void receiveNotificationsRunLaterOnTheMainLoop()
    {
        FlSerial serial;
        serial.openPort(QStringLiteral("/dev/ttyA"));
        QSignalSpy events(serial.events(), &FlSerialEvents::event);
        recorder.fire(7, 0); // no activity
        recorder.fire(7, 5);
        QCOMPARE(events.count(), 0); // queued, not run on the library's thread
        QTRY_COMPARE(events.count(), 1);
        recorder.fire(7, 2);
        QTRY_COMPARE(events.count(), 2);
    }

    void everyWrapperSharingAPortHearsIt()
    {
        FlSerial first;
        FlSerial second;
        first.openPort(QStringLiteral("/dev/ttyA"));
        second.openPort(QStringLiteral("/dev/ttyA")); // the library hands out the same handle
        QSignalSpy firstEvents(first.events(), &FlSerialEvents::event);
        QSignalSpy secondEvents(second.events(), &FlSerialEvents::event);
        recorder.fire(7, 1);
        QTRY_COMPARE(secondEvents.count(), 1);
        QCOMPARE(firstEvents.count(), 1);
        first.close();
        recorder.fire(7, 1);
        QTRY_COMPARE(secondEvents.count(), 2);
        QCOMPARE(firstEvents.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestFlserialRecording)
#include "tst_flserial_recording.moc"
