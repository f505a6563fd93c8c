// Device identity, registration, the debounced rename and the live-payment query, against a
// real server on 127.0.0.1 and a preference file on disk.
#include "AsyncTest.h"
#include "FakeHttpServer.h"
#include "RefusingStore.h"
#include "base/Async.h"
#include "base/PreferenceStore.h"
#include "device/DeviceInfo.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "notify/Notifier.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Drives a DeviceProvider through scripted HTTP answers and judges it by what it sent, what it
// holds, which signals it gave and which toasts it left. The preferences and the platform's device
// data are process-wide, so init() and cleanup() set them around each test and the stub classes
// stand in where a test needs other behaviour. Most tests script an answer first, then start the
// call and wait for its task or its effect. Registration comes first wherever a rename or a
// live-payment query is to reach the server, because the path of both holds the id from the
// registration answer.
class NoGuid : public PlatformDeviceInfo
{
public:
    std::optional<QString> systemGuid() const override { return std::nullopt; }
};

// Gives a GUID in upper case, so a test that compares the sent text also notices a change of
// letter case.
class FixedGuid : public PlatformDeviceInfo
{
public:
    std::optional<QString> systemGuid() const override { return QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"); }
};

// Counts every use of the preferences.
class CountingStore : public PreferenceStore
{
public:
    // Finds nothing, whatever the key, so code that asked here for an identifier would have reason
    // to write one next, and both counters would show it.
    std::optional<QString> getString(const QString &) const override
    {
        ++reads;
        return std::nullopt;
    }
    bool setString(const QString &, const QString &) override
    {
        ++writes;
        return true;
    }
    bool remove(const QString &) override
    {
        ++writes;
        return true;
    }
    // Mutable because getString() is const and still has to count.
    mutable int reads = 0;
    int writes = 0;
};

// The record the server answers with by default. Its mac differs from the identifier any test
// sends, so a later rename body shows which of the two the provider kept.
Device registered()
{
    Device device;
    device.name = "Laundry 1";
    device.mac = "will be replaced";
    device.localName = "Rue Haute";
    device.localId = "l-3";
    device.active = true;
    device.accessKey = "ak-77";
    device.createdDate = "2024-01-01T08:00:00.000Z";
    // Part of the scripted paths: the rename goes to /devices/d-42/update and the query to
    // /devices/d-42/is-live-payment.
    device.id = "d-42";
    device.updatedDate = "2024-01-02T08:00:00.000Z";
    return device;
}

// Lists the titles and adds an extra entry after any toast that is not an error. One comparison
// thus checks both: a toast "Name taken" of another type gives two entries and fails against a
// list of one.
QStringList titles(const QList<Toast> &toasts)
{
    QStringList result;
    for (const Toast &toast : toasts) {
        result << toast.title;
        if (toast.type != ToastType::error)
            result << "(not an error toast)";
    }
    return result;
}

} // namespace

class TestDeviceProvider : public QObject
{
    Q_OBJECT

    // The test's own toasts and client; the client goes first, cancelling what it still sends.
    Notifier notifier;
    HttpManager http;

    // Made anew for each test, so request counts start at zero and no scripted answer is left over
    // from the test before.
    std::unique_ptr<FakeHttpServer> server;
    QTemporaryDir dir;
    // The folder lives as long as the test object, so every test gets the same path; init()
    // removes the file to separate them.
    QString iniPath() const { return dir.filePath("quillomat.ini"); }

    // Keeps the order of the server's own list, which lets a test pick the second rename as
    // element 1.
    QList<RecordedRequest> requestsTo(const QByteArray &method) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &request : server->requests()) {
            if (request.method == method)
                found << request;
        }
        return found;
    }

    // Registers `provider` with the standard answer and checks it took the record.
    void registerWith(DeviceProvider &provider, const Device &answer = registered())
    {
        // Scripted for one request only, so each call brings its own answer and a test can script
        // a different one for the next registration.
        server->scriptOnce("POST", "/devices/register", ScriptedAnswer::json(200, answer.toMap()));
        waitForTask(provider.registerDevice());
        // On failure QVERIFY returns from this helper, so the line below never reads an empty
        // optional.
        QVERIFY(provider.hasDevice());
        QCOMPARE(*provider.device(), answer);
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        // The result is not checked, as there is no file to remove before the first test.
        QFile::remove(iniPath());
        server = std::make_unique<FakeHttpServer>();
        QVERIFY(server->isListening());
        http.setBaseUrl(server->baseUrl());
        http.updateAuthHeader();
        // Installed after the file is removed, so a test finds no device_id until it, or a
        // provider, stores one.
        setPreferences(std::make_unique<SettingsPreferenceStore>(iniPath()));
        // Without a system GUID the identifier has to come from the preferences, which is the case
        // most tests need.
        setPlatformDeviceInfo(std::make_unique<NoGuid>());
        notifier.takePending();
    }
    void cleanup()
    {
        server.reset();
        setPlatformDeviceInfo(nullptr);
        // Replaces whatever store the test installed, which ends the life of a RefusingStore or
        // CountingStore; the raw pointers tests keep to them are good only until here.
        setPreferences(std::make_unique<SettingsPreferenceStore>(iniPath()));
        notifier.takePending();
    }

    void startsEmpty()
    {
        DeviceProvider provider(http, notifier);
        QVERIFY(!provider.isLivePayment());
        QVERIFY(!provider.hasDevice());
        QVERIFY(!provider.device());
        QVERIFY(!provider.isLoading());
        QVERIFY(!provider.isNameUpdatePending());
        // The property gives an empty Device where device() gives an empty optional, so a reader
        // of properties needs hasDevice to tell "none" from "empty".
        QCOMPARE(provider.property("device").value<Device>(), Device{});
        QCOMPARE(provider.property("hasDevice").toBool(), false);
    }

    void storesOneUuidAndReusesItAfterARestart()
    {
        {
            DeviceProvider provider(http, notifier);
            registerWith(provider);
            registerWith(provider); // the settings screen registers again on each opening
        }
        // A restart: a new store on the same file, a new provider.
        setPreferences(std::make_unique<SettingsPreferenceStore>(iniPath()));
        DeviceProvider restarted(http, notifier);
        registerWith(restarted);

        const QList<RecordedRequest> sent = requestsTo("POST");
        // Two registrations from the first provider and one from the restarted one.
        QCOMPARE(sent.size(), 3);
        const QString mac = sent[0].queryValue("mac");
        const QUuid uuid(mac);
        QVERIFY2(!uuid.isNull(), qPrintable(mac));
        QCOMPARE(uuid.version(), QUuid::Random);
        QCOMPARE(uuid.variant(), QUuid::DCE);
        // QUuid also parses text with braces, so the comparison with the rewritten text is what
        // pins the exact form: lower case, hyphens, no braces.
        QCOMPARE(mac, uuid.toString(QUuid::WithoutBraces));
        for (const RecordedRequest &request : sent) {
            QCOMPARE(request.path, QByteArray("/devices/register"));
            QCOMPARE(request.queryValue("mac"), mac);
            // The identifier travels in the query alone.
            QVERIFY(request.body.isEmpty());
        }
        // Looks the key up with plain QSettings, so the name device_id and the INI format are
        // pinned, not just what the store says of itself.
        QSettings file(iniPath(), QSettings::IniFormat);
        QCOMPARE(file.value("device_id").toString(), mac);
    }

    // The stored text is deliberately no UUID: it must be sent and kept as it stands, neither
    // checked for its form nor replaced.
    void keepsAnIdentifierAlreadyStored()
    {
        preferences().setString("device_id", "kept-from-before");
        DeviceProvider provider(http, notifier);
        registerWith(provider);
        QCOMPARE(server->lastRequest().queryValue("mac"), QStringLiteral("kept-from-before"));
        QCOMPARE(preferences().getString("device_id"), std::optional<QString>("kept-from-before"));
    }

    // One run, one device: an identifier the store refuses is kept in memory, so the settings
    // screen's registrations send the one start-up sent; once the store takes writes again it
    // stores that same identifier.
    void anIdentifierTheStoreRefusesIsKeptForTheRun()
    {
        auto refusing = std::make_unique<RefusingStore>();
        // Taken before the move, since the preferences own the store afterwards.
        RefusingStore *store = refusing.get();
        setPreferences(std::move(refusing));
        const QRegularExpression logged(QStringLiteral("^Could not store the device identifier "));
        // One message for each attempt to store while the store refuses: two direct getDeviceID()
        // calls and one registration. An announced message that never comes fails the test, so
        // this also proves that each call tries again.
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtDebugMsg, logged);

        const QString first = waitForTask(getDeviceID());
        QCOMPARE(QUuid(first).version(), QUuid::Random);
        QCOMPARE(waitForTask(getDeviceID()), first);
        DeviceProvider provider(http, notifier);
        registerWith(provider);
        QCOMPARE(server->lastRequest().queryValue("mac"), first);
        QVERIFY(store->values.isEmpty());

        store->refuse = false;
        // The fourth call succeeds in storing and so logs nothing, which the three announced
        // messages above already account for.
        QCOMPARE(waitForTask(getDeviceID()), first);
        QCOMPARE(store->values.value("device_id"), first);
    }

    void sendsTheSystemGuidAndLeavesThePreferencesAlone()
    {
        setPlatformDeviceInfo(std::make_unique<FixedGuid>());
        auto counting = std::make_unique<CountingStore>();
        CountingStore *store = counting.get();
        setPreferences(std::move(counting));

        DeviceProvider provider(http, notifier);
        registerWith(provider);
        QCOMPARE(server->lastRequest().queryValue("mac"), QStringLiteral("0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9"));
        // Reads are counted too: with a system GUID the preferences must not even be asked.
        QCOMPARE(store->reads, 0);
        QCOMPARE(store->writes, 0);
    }

    void keepsTheRecordAsReceived()
    {
        DeviceProvider provider(http, notifier);
        QSignalSpy deviceChanged(&provider, &DeviceProvider::deviceChanged);
        // Sets only the two members the answer holds, so the comparison below requires all the
        // others to stay at their defaults.
        Device partial;
        partial.id = "d-1";
        partial.name = "No active flag";
        server->script("POST", "/devices/register",
                       ScriptedAnswer::json(200, Json{{"id", "d-1"}, {"name", "No active flag"}}));
        waitForTask(provider.registerDevice());
        QCOMPARE(*provider.device(), partial);
        QVERIFY(!provider.device()->active);
        QCOMPARE(deviceChanged.count(), 1);
        QCOMPARE(provider.property("device").value<Device>(), partial);
        QVERIFY(provider.property("hasDevice").toBool());
        QVERIFY(notifier.pending().isEmpty());
    }

    void isLoadingWhileTheRegistrationIsInFlight()
    {
        DeviceProvider provider(http, notifier);
        QSignalSpy loadingChanged(&provider, &DeviceProvider::isLoadingChanged);
        // The delay holds the answer back, so the checks right after the call see the request
        // still under way.
        server->script("POST", "/devices/register", ScriptedAnswer::json(200, registered().toMap()).after(150));
        auto task = provider.registerDevice();
        // Checked before the event loop runs again: the flag must already be up when
        // registerDevice() returns.
        QVERIFY(provider.isLoading());
        QVERIFY(provider.property("isLoading").toBool());
        waitForTask(std::move(task));
        QVERIFY(!provider.isLoading());
        // Once up and once down.
        QCOMPARE(loadingChanged.count(), 2);
    }

    void failedRegistrationKeepsTheDeviceAndShowsTheError_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("toast"); // empty: the refused connection's message
        // The record is sound but for one member, so the row shows that a single wrong type
        // rejects the whole answer and that the decoder's message reaches the toast.
        QTest::newRow("active as a text") << QByteArray("application/json") << 200
                                          << qq("{'id':'d-2','name':'Other','active':'true'}")
                                          << QStringLiteral("member \"active\" is not a boolean");
        QTest::newRow("not a device") << QByteArray("application/json") << 200 << qq("['d-2']")
                                      << QStringLiteral("device is not a JSON object");
        QTest::newRow("error answer") << QByteArray("application/json") << 500 << qq("{'message':'Database down'}")
                                      << QStringLiteral("Database down");
        // Status 0 is no HTTP status; the test takes it as the sign to aim the client at a closed
        // port. The toast stays empty because that message comes from the network layer, and only
        // the word "refused" is looked for.
        QTest::newRow("refused connection") << QByteArray() << 0 << QByteArray() << QString();
    }
    void failedRegistrationKeepsTheDeviceAndShowsTheError()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, toast);

        // Each row runs twice, since "keeps the device" means two things: none stays none, and a
        // held record stays unchanged.
        for (const bool heldBefore : {false, true}) {
            DeviceProvider provider(http, notifier);
            if (heldBefore)
                registerWith(provider);
            const std::optional<Device> before = provider.device();
            // The spies start after the first registration, so they count only what the failing
            // one does.
            QSignalSpy deviceChanged(&provider, &DeviceProvider::deviceChanged);
            QSignalSpy loadingChanged(&provider, &DeviceProvider::isLoadingChanged);
            notifier.takePending();

            if (status == 0) {
                // Lets the system pick a free port and closes it again, so that nothing listens
                // there and the connection is refused.
                QTcpServer probe;
                QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
                http.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort())));
                probe.close();
            } else {
                server->scriptOnce("POST", "/devices/register", ScriptedAnswer::text(status, body, contentType));
            }
            waitForTask(provider.registerDevice()); // completes normally
            // Set back at once, because the second pass registers against the real test server
            // again.
            http.setBaseUrl(server->baseUrl());

            QCOMPARE(provider.device(), before);
            QCOMPARE(deviceChanged.count(), 0);
            QVERIFY(!provider.isLoading());
            QCOMPARE(loadingChanged.count(), 2);
            const QList<Toast> toasts = notifier.takePending();
            QCOMPARE(toasts.size(), 1);
            QCOMPARE(toasts[0].type, ToastType::error);
            if (toast.isEmpty())
                QVERIFY2(toasts[0].title.contains("refused", Qt::CaseInsensitive), qPrintable(toasts[0].title));
            else
                QCOMPARE(toasts[0].title, toast);
        }
    }

    // Changes in one go send one rename, with the last name, once the delay after the last has
    // passed, and nothing more.
    void quickChangesSendOneRenameWithTheLastName()
    {
        DeviceProvider provider(http, notifier);
        // Long enough for the three changes and the check that nothing was sent to finish well
        // before the rename is due.
        constexpr int delay = 400;
        provider.setNameUpdateDelay(delay);
        registerWith(provider);
        QSignalSpy deviceChanged(&provider, &DeviceProvider::deviceChanged);

        Device answer = registered();
        answer.name = "Laundry 2";
        answer.updatedDate = "2024-01-03T08:00:00.000Z";
        server->script("PUT", "/devices/d-42/update", ScriptedAnswer::json(200, answer.toMap()));

        provider.updateDeviceName("L");
        provider.updateDeviceName("Laundry");
        provider.updateDeviceName("Laundry 2");
        QElapsedTimer sinceLast;
        sinceLast.start();
        QVERIFY(provider.isNameUpdatePending());
        QCOMPARE(requestsTo("PUT").size(), 0); // nothing leaves before the delay

        QTRY_COMPARE(requestsTo("PUT").size(), 1);
        // The tenth allowed, 400 * 9 / 10 = 360 ms, covers a timer that fires slightly early and
        // the moment between the last change and the start of the clock. A delay counted from the
        // first change would differ too little here to be noticed.
        QVERIFY2(sinceLast.elapsed() >= delay * 9 / 10, qPrintable(QString::number(sinceLast.elapsed())));
        // The request is recorded before its answer is handled, hence a second wait. The count of
        // one also shows that the three edits gave no signal themselves.
        QTRY_COMPARE(deviceChanged.count(), 1);
        QVERIFY(!provider.isNameUpdatePending());
        QVERIFY(tasksEnded());
        // Counted again once all tasks are over, so a second rename sent late would show.
        QCOMPARE(requestsTo("PUT").size(), 1);

        const RecordedRequest put = requestsTo("PUT").first();
        QCOMPARE(put.path, QByteArray("/devices/d-42/update"));
        QCOMPARE(put.header("Content-Type"), QByteArray("application/json"));
        // The body is the whole held record with only the name changed: the mac is the one from
        // the registration answer, and updatedDate is still the old one.
        QCOMPARE(put.body, qq("{'name':'Laundry 2','mac':'will be replaced','localName':'Rue Haute','localId':'l-3',"
                              "'active':true,'accessKey':'ak-77','createdDate':'2024-01-01T08:00:00.000Z',"
                              "'id':'d-42','updatedDate':'2024-01-02T08:00:00.000Z'}"));
        // The answer replaces the record, which is how the newer updatedDate gets in.
        QCOMPARE(*provider.device(), answer);
        QVERIFY(notifier.pending().isEmpty());
    }

    void failedRenameKeepsTheNameForTheNextOne()
    {
        DeviceProvider provider(http, notifier);
        provider.setNameUpdateDelay(20);
        registerWith(provider);
        QSignalSpy deviceChanged(&provider, &DeviceProvider::deviceChanged);

        server->scriptOnce("PUT", "/devices/d-42/update", ScriptedAnswer::json(409, Json{{"message", "Name taken"}}));
        provider.updateDeviceName("Taken");
        QTRY_COMPARE(requestsTo("PUT").size(), 1);
        QTRY_COMPARE(notifier.pending().size(), 1);
        QCOMPARE(titles(notifier.takePending()), QStringList{"Name taken"});
        // The held record has the new name although the server refused it, and no signal tells of
        // it.
        QCOMPARE(provider.device()->name, QStringLiteral("Taken"));
        QCOMPARE(deviceChanged.count(), 0);
        QVERIFY(!provider.isNameUpdatePending());
        QVERIFY(tasksEnded());
        QCOMPARE(requestsTo("PUT").size(), 1); // nothing is retried

        Device answer = registered();
        answer.name = "Free";
        server->scriptOnce("PUT", "/devices/d-42/update", ScriptedAnswer::json(200, answer.toMap()));
        provider.updateDeviceName("Free");
        QTRY_COMPARE(requestsTo("PUT").size(), 2);
        Device expected = registered();
        expected.name = "Free";
        // Compares the text, so key order counts as well. Apart from the name, everything must
        // still be as registered after the failed attempt.
        QCOMPARE(requestsTo("PUT")[1].body, QByteArray::fromStdString(expected.toMap().dump()));
        QTRY_COMPARE(*provider.device(), answer);
        QVERIFY(notifier.pending().isEmpty());
    }

    void renameWithoutADeviceSendsNothing()
    {
        DeviceProvider provider(http, notifier);
        provider.setNameUpdateDelay(10);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no device is registered to rename"));
        provider.updateDeviceName("Nobody");
        // The pending flag falls when the delay is over, so only from here on does a count of zero
        // requests mean anything.
        QTRY_VERIFY(!provider.isNameUpdatePending());
        QVERIFY(tasksEnded());
        QCOMPARE(server->requestCount(), 0);
        QVERIFY(!provider.hasDevice());
    }

    void liveFlagFollowsTheQuery()
    {
        DeviceProvider provider(http, notifier);
        // Without a device there is no id to put in the path; the error comes through the task,
        // and no request is made.
        QVERIFY(waitForError<std::logic_error>(provider.checkIfSetOnProduction()));
        QCOMPARE(server->requestCount(), 0);

        registerWith(provider);
        QSignalSpy liveChanged(&provider, &DeviceProvider::isLivePaymentChanged);
        server->scriptOnce("GET", "/devices/d-42/is-live-payment", ScriptedAnswer::json(200, Json{{"livePayment", true}}));
        QCOMPARE(waitForTask(provider.checkIfSetOnProduction()), true);
        QVERIFY(provider.isLivePayment());
        QVERIFY(provider.property("isLivePayment").toBool());
        QCOMPARE(liveChanged.count(), 1);

        // Failures pass to the caller, leave the flag and show nothing.
        server->scriptOnce("GET", "/devices/d-42/is-live-payment", ScriptedAnswer::json(500, Json{{"message", "x"}}));
        QVERIFY(waitForError<HttpError>(provider.checkIfSetOnProduction()));
        // A text in place of the boolean: the status is 200, so this failure comes from decoding,
        // unlike the one before.
        server->scriptOnce("GET", "/devices/d-42/is-live-payment", ScriptedAnswer::json(200, Json{{"livePayment", "no"}}));
        QVERIFY(waitForError<DecodeError>(provider.checkIfSetOnProduction()));
        // The flag was set to true before the failures on purpose; from false, a failure that
        // reset it would go unnoticed.
        QVERIFY(provider.isLivePayment());
        QCOMPARE(liveChanged.count(), 1);
        QVERIFY(notifier.pending().isEmpty());

        server->scriptOnce("GET", "/devices/d-42/is-live-payment", ScriptedAnswer::json(200, Json{{"livePayment", false}}));
        QCOMPARE(waitForTask(provider.checkIfSetOnProduction()), false);
        QVERIFY(!provider.isLivePayment());
        QCOMPARE(liveChanged.count(), 2);
    }

    void overlappingRegistrationsKeepTheLastAnswer()
    {
        DeviceProvider provider(http, notifier);
        Device slow = registered();
        slow.name = "slow";
        Device fast = registered();
        fast.name = "fast";
        // Whichever request arrives first gets the slow answer.
        server->scriptOnce("POST", "/devices/register", ScriptedAnswer::json(200, slow.toMap()).after(800));
        // Answered about 780 ms before the other, which leaves room to see the state between the
        // two answers.
        server->scriptOnce("POST", "/devices/register", ScriptedAnswer::json(200, fast.toMap()).after(20));
        auto first = provider.registerDevice();
        auto second = provider.registerDevice();
        QVERIFY(provider.isLoading());
        QTRY_VERIFY(provider.device() == fast);
        QVERIFY(!provider.isLoading()); // falls with the first to finish
        // The slow answer belongs to one of two equal requests, yet it replaces the fast one: the
        // order of the answers decides, not the order of the calls.
        QTRY_VERIFY(provider.device() == slow);
        waitForTask(std::move(first));
        waitForTask(std::move(second));
        QVERIFY(!provider.isLoading());
    }

    void providerMayGoWhileARequestIsInFlight()
    {
        auto provider = std::make_unique<DeviceProvider>(http, notifier);
        provider->setNameUpdateDelay(10);
        registerWith(*provider);
        server->script("POST", "/devices/register", ScriptedAnswer::json(200, registered().toMap()).after(100));
        server->script("PUT", "/devices/d-42/update", ScriptedAnswer::json(200, registered().toMap()).after(100));
        startDetached(provider->registerDevice());
        provider->updateDeviceName("gone");
        // The first registration, the second one and the rename. Waiting for all three makes sure
        // both later requests are out, and their 100 ms delay keeps the answers away until the
        // provider is gone.
        QTRY_COMPARE(server->requestCount(), 3);
        provider.reset();
        QVERIFY(tasksEnded()); // both answers came to nothing
        QCOMPARE(server->requestCount(), 3);
        QVERIFY(notifier.pending().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDeviceProvider)
#include "tst_device_provider.moc"
