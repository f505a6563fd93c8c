// The quillomat-devbackend executable: serve, the operator subcommands, a restart of the
// process, and the machine simulator on pseudo-terminals.
#include "BackendFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Read on each call; an unset variable gives an empty string, which initTestCase turns into a
// failure before any test starts a process.
QString executable() { return qEnvironmentVariable("QUILLOMAT_DEVBACKEND"); }

// Runs until the text matching `pattern` has appeared on the channel; the first capture.
QString waitForLine(QProcess &process, QProcess::ProcessChannel channel, const QString &pattern, QString &seen)
{
    // The pattern is tried on everything collected so far, not on single lines, so text split
    // between two reads is still found.
    const QRegularExpression expression(pattern);
    // At most 200 waits of 100 ms, about 20 seconds for a process that stays silent.
    for (int i = 0; i < 200; ++i) {
        process.setReadChannel(channel);
        // Appending to the caller's string lets a second wait reuse text that arrived during the
        // first, and gives failure messages the full output.
        seen += QString::fromUtf8(process.readAll());
        const auto match = expression.match(seen);
        if (match.hasMatch())
            return match.captured(1);
        process.waitForReadyRead(100);
    }
    // The null string reads as "not found": toUInt() makes it port 0, and the other callers test
    // for emptiness or a prefix.
    return {};
}

// What one finished subcommand left behind, with the two channels kept apart so that refusals can
// be looked for on standard error alone.
struct Result
{
    int exitCode;
    QByteArray out, err;
};

} // namespace

// Each test gets its own server process and database directory; the subcommands and HTTP clients
// both reach that server through `port`.
class TestDevBackendCli : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Declared after `dir`, so it is destroyed first and the process is gone before its database
    // directory is removed.
    std::unique_ptr<QProcess> server;
    quint16 port = 0;
    QString accessCode, demoId;

    void startServer()
    {
        server = std::make_unique<QProcess>();
        // Port 0 leaves the choice to the system, so the real port has to be read from the output.
        // The database path depends only on `dir`, so a second start within a test opens the same
        // file.
        server->start(executable(), {"serve", "--port", "0", "--db", dir->filePath("cli.sqlite"), "--seed-demo"});
        QString seen;
        port = quint16(waitForLine(*server, QProcess::StandardOutput, "listening on http://127\\.0\\.0\\.1:(\\d+)", seen).toUInt());
        QVERIFY2(port, qPrintable(seen));
        // This searches the text already collected and does not wait again, so the demo line must
        // be printed no later than the listening line.
        const auto demo = QRegularExpression("Demo device (\\S+), access code (\\S+)").match(seen);
        QVERIFY(demo.hasMatch());
        demoId = demo.captured(1);
        accessCode = demo.captured(2);
    }
    void stopServer()
    {
        server->terminate();
        QVERIFY(server->waitForFinished());
    }
    Result run(const QStringList &arguments)
    {
        QProcess command;
        // The port is read at call time, so commands issued after a restart reach the new process.
        command.start(executable(), QStringList{"--port", QString::number(port)} + arguments);
        command.waitForFinished();
        return {command.exitCode(), command.readAllStandardOutput(), command.readAllStandardError()};
    }

private slots:
    // A failure here makes Qt Test skip all the test functions, so a missing executable is
    // reported once.
    void initTestCase() { QVERIFY2(QFile::exists(executable()), "QUILLOMAT_DEVBACKEND names no executable"); }
    void init()
    {
        // Replacing the pointer deletes the previous test's directory; cleanup() has stopped that
        // test's server by then.
        dir = std::make_unique<QTemporaryDir>();
        startServer();
    }
    void cleanup() { stopServer(); }

    void subcommandsOperateTheRunningBackend()
    {
        DevClient client(port);
        const Json device = client.send("POST", "/devices/register?mac=cli-console").json();
        // Registering this mac yields the seeded demo device and not a new one, so `demoId` and
        // the returned id are interchangeable below.
        QCOMPARE(QString::fromStdString(device["id"]), demoId);
        const Json machine = client.send("GET", "/devices/" + seg(device["id"]) + "/serials").json()[0];
        const Json order = client.send("POST", "/devices/" + seg(device["id"]) + "/orders",
                                       Json{{"startingModeValue", "1"}, {"serialId", machine["id"]}}).json();
        const QString number = QString::fromStdString(order["orderNumber"]);

        // The command takes the order number, while the HTTP routes below take the order's id.
        const Result paid = run({"pay", number});
        QCOMPARE(paid.exitCode, 0);
        COMPARE_JSON(Json::parse(paid.out.toStdString())["paymentStatus"], "paid");
        const Result again = run({"pay", number});
        // Exit code 1 is a command the backend refused, with the reason on standard error; code 2,
        // at the end of this test, is a command line that is unknown or incomplete.
        QCOMPARE(again.exitCode, 1);
        QVERIFY(again.err.contains("cannot become paid"));

        QCOMPARE(run({"access-code", "cli-console", "13579"}).exitCode, 0);
        QCOMPARE(client.send("GET", "/devices/" + seg(device["id"]) + "/auth?code=13579").status, 200);
        // Running "test" before "live" means the true read afterwards comes from the second
        // command, whatever the starting state was.
        QCOMPARE(run({"test", demoId}).exitCode, 0);
        QCOMPARE(run({"live", demoId}).exitCode, 0);
        COMPARE_JSON(client.send("GET", "/devices/" + seg(device["id"]) + "/is-live-payment").json()["livePayment"], true);

        QCOMPARE(run({"machine-status", QString::fromStdString(machine["id"]), "running"}).exitCode, 0);
        COMPARE_JSON(client.send("GET", "/devices/" + seg(device["id"]) + "/serials").json()[0]["status"], "running");

        // User 555 must exist before the setuser request; the full name in its answer shows that
        // the command's data was stored.
        QCOMPARE(run({"user", "555", "--name", "Omar Bell", "--phone", "+2127", "--email", "o@b.example"}).exitCode, 0);
        const Json attached = client.send("PUT", "/devices/" + seg(device["id"]) + "/orders/" + seg(order["id"]) + "/setuser/555").json();
        COMPARE_JSON(attached["userFullName"], "Omar Bell");

        // The fault is registered under the route pattern with its placeholder, yet it applies to
        // the request for this concrete order.
        QCOMPARE(run({"fault", "GET /orders/:orderId/payment-status", "--status", "503", "--json", "{\"message\":\"later\"}"}).exitCode, 0);
        const auto faulted = client.send("GET", "/orders/" + seg(order["id"]) + "/payment-status");
        QCOMPARE(faulted.status, 503);
        COMPARE_JSON(faulted.json()["message"], "later");
        // Nothing requests the route before clear-faults, so this fault still has all 3 uses left
        // and the empty list proves that it was removed.
        QCOMPARE(run({"fault", "GET /orders/:orderId/payment-status", "--delay", "10", "--count", "3"}).exitCode, 0);
        QCOMPARE(run({"clear-faults"}).exitCode, 0);
        COMPARE_JSON(client.send("GET", "/_dev/faults").json(), Json::array());

        QCOMPARE(run({"explode"}).exitCode, 2);
        QCOMPARE(run({"pay"}).exitCode, 2);
    }

    void restartedProcessKeepsItsData()
    {
        DevClient client(port);
        const Json device = client.send("POST", "/devices/register?mac=cli-console").json();
        const Json machine = client.send("GET", "/devices/" + seg(device["id"]) + "/serials").json()[0];
        // With one order stored, the comparison of the "orders" output does not rest on an empty
        // list.
        client.send("POST", "/devices/" + seg(device["id"]) + "/orders",
                    Json{{"startingModeValue", "2"}, {"serialId", machine["id"]}});
        const QByteArray before = run({"orders"}).out;
        // startServer() overwrites both members, so the old values are copied first.
        const QString codeBefore = accessCode;
        const QString idBefore = demoId;

        stopServer();
        startServer();

        // The second start also passes --seed-demo; equal id and code show that seeding again
        // keeps the existing demo device.
        QCOMPARE(demoId, idBefore);
        QCOMPARE(accessCode, codeBefore);
        QCOMPARE(run({"orders"}).out, before);
        // A new client is needed because the restarted server may listen on another port.
        COMPARE_JSON(DevClient(port).send("POST", "/devices/register?mac=cli-console").json()["id"], device["id"]);
    }

    void simulatorPrintsEachStartWithItsMode()
    {
        QProcess simulator;
        simulator.start(executable(), {"simulate", "--port", QString::number(port)});
        QString seen;
        const QString washer2 = waitForLine(simulator, QProcess::StandardError, "Washer 2: serial line (\\S+)", seen);
        QVERIFY2(washer2.startsWith("/dev/"), qPrintable(seen));
        // `seen` is carried over, so this line is found even if it came in the same read as the
        // one for Washer 2.
        QVERIFY(!waitForLine(simulator, QProcess::StandardError, "Dryer 3: serial line (\\S+)", seen).isEmpty());
        const Json machines = DevClient(port).send("GET", "/_dev/machines").json();
        COMPARE_JSON(machines[1]["serialPort"], toStd(washer2));

        // What the console writes to start a mode: the starting value in ASCII digits, nothing else.
        const int fd = ::open(washer2.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "3", 1), 1);
        // The outer parentheses make the whole line the first capture, which is what waitForLine
        // returns; the escaped ones match the printed text.
        QVERIFY(!waitForLine(simulator, QProcess::StandardError, "(Washer 2: started in mode 3 \\(Quick 30°\\))", seen).isEmpty());
        // Sent only after the first start was reported, so the bytes cannot run together as "342".
        // Both digits must be taken as one mode, 42, not as 4 and then 2.
        QCOMPARE(::write(fd, "42", 2), 2);
        QVERIFY(!waitForLine(simulator, QProcess::StandardError, "(Washer 2: started in mode 42 \\(unnamed mode\\))", seen).isEmpty());
        ::close(fd);
        simulator.terminate();
        QVERIFY(simulator.waitForFinished());
    }

    void simulatorNamesItsLinesForTheConsolesPortListing()
    {
        const QString linesFile = dir->filePath("lines");
        QProcess simulator;
        simulator.start(executable(), {"simulate", "--port", QString::number(port), "--lines-file", linesFile});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(linesFile), 10000);
        QFile file(linesFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds the paths joined by colons, so three machines give three entries; a
        // trailing newline would spoil the last one and fail the comparison.
        const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(':');
        QStringList ports;
        for (const Json &machine : DevClient(port).send("GET", "/_dev/machines").json())
            ports << fromStd(machine["serialPort"].get<std::string>());
        // List equality also checks the order, which must be that of the backend's machine list.
        QCOMPARE(lines, ports);
        for (const QString &line : lines)
            QVERIFY2(QFile::exists(line), qPrintable(line));
        // Stopped only after the existence checks, since a pseudo-terminal's path lasts no longer
        // than the process that holds it open.
        simulator.terminate();
        QVERIFY(simulator.waitForFinished());
    }
};

// The class is declared in this source file, so the generated moc code has to be included after
// it.
QTEST_GUILESS_MAIN(TestDevBackendCli)
#include "tst_devbackend_cli.moc"
