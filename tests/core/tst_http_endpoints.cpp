// Every request of the backend catalogue on the wire: method, path and query as the server
// receives them, with values that hold URL delimiters, "%", spaces and non-Latin letters.
// Each value must arrive as exactly one path segment or one query value.
#include "AsyncTest.h"
#include "FakeHttpServer.h"
#include "auth/AuthRepo.h"
#include "device/DeviceInfo.h"
#include "device/DeviceManagmentRepo.h"
#include "http/HttpManager.h"
#include "machines/SerialRepo.h"
#include "orders/OrderRepo.h"
#include "orders/OrderMachineRepo.h"
#include "orders/OrderPaymentRepo.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

// registerDevice() takes no argument and reads its identifier from the platform. This replacement
// lets a test choose that identifier, so the "mac" value can go through the same rows as the other
// values.
class FixedDeviceInfo : public PlatformDeviceInfo
{
public:
    explicit FixedDeviceInfo(QString guid) : m_guid(std::move(guid)) {}
    // An empty identifier is still returned as a present value, so the "empty" row sends "mac"
    // with nothing after it.
    std::optional<QString> systemGuid() const override { return m_guid; }

private:
    QString m_guid;
};

// One request of the catalogue: how to send it with a given test value, and what the server should
// then decode. Both sides are functions of the value, so one entry serves all rows.
struct Endpoint
{
    // A plain C string, because QVERIFY2 takes its message in that form; it names the request that
    // failed inside the loops.
    const char *name;
    QByteArray method;
    // The segments the server must decode, with the test value where it belongs.
    std::function<QStringList(const QString &value)> segments;
    // The one query item, if any: its name.
    QString queryName;
    // Nothing is sent while the catalogue is built. The request starts when a test calls this with
    // its value.
    std::function<QCoro::Task<void>(const QString &value)> send;
};

// Brings operations with different results to one type, Task<void>, by awaiting and dropping the
// result. Exceptions still pass through, which the refusal test depends on.
template<class T>
QCoro::Task<void> discard(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// What a recorded request looks like, written so that a failed comparison reads well.
QString describe(const QByteArray &method, const QStringList &segments, const QList<QPair<QString, QString>> &query)
{
    QString text = QString::fromLatin1(method) + ' ';
    // Brackets mark where each segment ends: one segment "a/b" reads [a/b], two segments read
    // [a][b]. A full line looks like "GET [devices][d][auth] ?code=[x]".
    for (const QString &segment : segments)
        text += '[' + segment + ']';
    for (const auto &[name, value] : query)
        text += " ?" + name + "=[" + value + ']';
    return text;
}

// Brings what the server received into the same form as the expectation, so that the two can be
// compared as text.
QString describe(const RecordedRequest &request)
{
    QList<QPair<QString, QString>> query;
    for (const QByteArray &item : request.queryItems()) {
        // Splits at the first "=" and decodes afterwards. In the other order an encoded "=" inside
        // the value could be taken for the separator.
        const qsizetype eq = item.indexOf('=');
        query.append({QUrl::fromPercentEncoding(item.left(eq)), QUrl::fromPercentEncoding(item.mid(eq + 1))});
    }
    return describe(request.method, request.segments(), query);
}

} // namespace

// Sends each catalogue entry with each test value and compares the decoded request with the
// entry's expectation, then looks at the raw bytes for anything left unencoded. Values that cannot
// be encoded safely as a segment, "." and "..", have to fail before sending instead. A new backend
// request needs an entry in catalogue() and a higher count in catalogueHasTwelveRequests().
class TestHttpEndpoints : public QObject
{
    Q_OBJECT

    // The test's own client.
    HttpManager http;

    std::unique_ptr<FakeHttpServer> server;

    // The entries capture this and reach the shared client through it, so they must not outlive
    // the test object. Where a request carries several identifiers, most get a prefix such as "D "
    // or "O ", so that swapped arguments show up.
    std::vector<Endpoint> catalogue()
    {
        using L = QStringList;
        return {
            {"DeviceManagmentRepo.registerDevice", "POST", [](const QString &) { return L{"devices", "register"}; },
             "mac",
             [this](const QString &value) {
                 // Installed when the request is sent, not when the catalogue is built, so each
                 // value gets its own device info. cleanup() takes it back.
                 setPlatformDeviceInfo(std::make_unique<FixedDeviceInfo>(value));
                 return discard(DeviceManagmentRepo(http).registerDevice());
             }},
            {"DeviceManagmentRepo.updateDevice", "PUT", [](const QString &v) { return L{"devices", v, "update"}; }, {},
             [this](const QString &value) {
                 Device device;
                 device.id = value;
                 return discard(DeviceManagmentRepo(http).updateDevice(device));
             }},
            {"DeviceManagmentRepo.getIfDeviceSetOnProduction", "GET",
             [](const QString &v) { return L{"devices", v, "is-live-payment"}; }, {},
             [this](const QString &value) { return discard(DeviceManagmentRepo(http).getIfDeviceSetOnProduction(value)); }},
            {"AuthRepo.authApp (device id)", "GET", [](const QString &v) { return L{"devices", v, "auth"}; }, "code",
             [this](const QString &value) { return discard(AuthRepo(http).authApp(value, value)); }},
            {"SerialRepo.loadFromDBConnectedDevices", "GET", [](const QString &v) { return L{"devices", v, "serials"}; },
             {}, [this](const QString &value) { return discard(SerialRepo(http).loadFromDBConnectedDevices(value)); }},
            {"SerialRepo.saveSerial", "PUT", [](const QString &v) { return L{"devices", v, "serials"}; }, {},
             [this](const QString &value) {
                 // The generated serial fills the body; of its fields, the test checks just the
                 // device id, which goes into the path.
                 DeviceSerial serial = DeviceSerial::generateFromSerialPort(QStringLiteral("/dev/ttyUSB0"));
                 serial.deviceId = value;
                 return discard(SerialRepo(http).saveSerial(serial));
             }},
            {"OrderRepo.getPriceCategory", "GET",
             [](const QString &v) { return L{"devices", "D " + v, "get-price", v}; }, {},
             [this](const QString &value) { return discard(OrderRepo(http).getPriceCategory(value, "D " + value)); }},
            {"OrderRepo.createOrder", "POST", [](const QString &v) { return L{"devices", v, "orders"}; }, {},
             [this](const QString &value) {
                 DeviceSerial serial;
                 serial.deviceId = value;
                 serial.id = QStringLiteral("s-1");
                 return discard(OrderRepo(http).createOrder(serial, SerialStartingMode{}));
             }},
            {"OrderRepo.updateContactInfo", "PUT",
             [](const QString &v) { return L{"devices", "D " + v, "orders", v}; }, {},
             [this](const QString &value) {
                 OrderObject order;
                 order.deviceId = "D " + value;
                 order.id = value;
                 return OrderRepo(http).updateContactInfo(order);
             }},
            {"OrderRepo.setUserContactByUserNumber", "PUT",
             [](const QString &v) { return L{"devices", "D " + v, "orders", "O " + v, "setuser", v}; }, {},
             [this](const QString &value) {
                 // Three different identifiers in one path: for the value "a b" the server must
                 // see [devices][D a b][orders][O a b][setuser][a b].
                 return discard(OrderRepo(http).setUserContactByUserNumber("D " + value, "O " + value, value));
             }},
            {"OrderPaymentRepo.getPaymentStatus", "GET", [](const QString &v) { return L{"orders", v, "payment-status"}; },
             {}, [this](const QString &value) { return discard(OrderPaymentRepo(http).getPaymentStatus(value)); }},
            {"OrderMachineRepo.setDeviceSerialStatus", "PATCH",
             [](const QString &v) { return L{"orders", v, "machine-status"}; }, {},
             [this](const QString &value) {
                 return OrderMachineRepo(http).setDeviceSerialStatus(value, SerialMachineStatus::running);
             }},
        };
    }

private slots:
    void init()
    {
        server = std::make_unique<FakeHttpServer>();
        QVERIFY(server->isListening());
        // Every answer is one that each operation accepts, so all of them succeed.
        server->setFallback([](const RecordedRequest &request) {
            // Segments are decoded after splitting, so index 2 is right even when the device id
            // holds a slash. value() returns an empty string for shorter paths such as
            // /devices/register, where at() would be out of range.
            if (request.segments().value(2) == "auth")
                return ScriptedAnswer::text(200, "token");
            // The method matters: loading the serials expects a list, while saving one uses the
            // same path with PUT and gets the object below.
            if (request.method == "GET" && request.segments().value(2) == "serials")
                return ScriptedAnswer::json(200, Json::array());
            // One object with the fields of several answers, so the remaining operations can share
            // it.
            return ScriptedAnswer::json(
                200, Json{{"id", "d1"}, {"livePayment", true}, {"status", "paid"}, {"modes", Json::array()}});
        });
        http.setBaseUrl(server->baseUrl());
        http.updateAuthHeader();
    }
    void cleanup()
    {
        server.reset();
        // The device info is set through a free function and not on an object of this test, so it
        // would otherwise outlast the test that installed it.
        setPlatformDeviceInfo(nullptr);
    }

    // The other tests loop over the catalogue and would pass just as well with an entry missing;
    // this count makes such a loss visible.
    void catalogueHasTwelveRequests() { QCOMPARE(catalogue().size(), size_t(12)); }

    void valuesArriveAsOneSegmentOrOneQueryValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("abc-123");
        QTest::newRow("slash") << QStringLiteral("a/b");
        QTest::newRow("question mark") << QStringLiteral("a?b=c");
        // Left bare, "#" would start a fragment, and fragments are not sent: the server would see
        // "a" alone.
        QTest::newRow("hash") << QStringLiteral("a#b");
        // Unencoded in the query, this would end the value at "a" and add a second item "code=b".
        QTest::newRow("ampersand") << QStringLiteral("a&code=b");
        // Text that looks encoded already must be encoded again: "%25" has to travel as "%2525" to
        // arrive unchanged. "%zz" and the lone "%" are not valid escapes and must survive too.
        QTest::newRow("percent") << QStringLiteral("100%25 %zz %");
        QTest::newRow("space") << QStringLiteral("a b");
        // Some servers read a bare "+" in a query as a space, so it has to be sent as "%2B".
        QTest::newRow("plus") << QStringLiteral("a+b");
        QTest::newRow("non-Latin") << QStringLiteral("Ωмега中文ü");
        QTest::newRow("placeholder name") << QStringLiteral(":deviceId");
        QTest::newRow("dots inside") << QStringLiteral("a..b");
        // In a path this leaves an empty segment, as in /devices//serials, which must not be
        // collapsed.
        QTest::newRow("empty") << QString();
        // Begins with "../", yet is not a dot segment: its slashes are encoded, so the whole text
        // remains one segment.
        QTest::newRow("everything") << QStringLiteral("../x/y?z=1#w&v%u t Жж;,=@:");
    }
    void valuesArriveAsOneSegmentOrOneQueryValue()
    {
        QFETCH(QString, value);
        // The unreserved characters of a URL and "%" for escapes. The "*" admits empty segments,
        // which the "empty" row produces.
        static const QRegularExpression encodedSegment(QStringLiteral("^[A-Za-z0-9._~%-]*$"));

        for (const Endpoint &endpoint : catalogue()) {
            const int before = server->requestCount();
            const std::exception_ptr error = waitForAnyError(endpoint.send(value));
            QVERIFY2(!error, endpoint.name);
            // Exactly one request for each operation, so lastRequest() below is surely the one
            // just sent.
            QVERIFY2(server->requestCount() == before + 1, endpoint.name);
            const RecordedRequest &request = server->lastRequest();

            QList<QPair<QString, QString>> query;
            if (!endpoint.queryName.isEmpty())
                query.append({endpoint.queryName, value});
            // Compares decoded values, which shows that the server gets back what was put in. It
            // cannot show whether a character was left bare, so the raw checks follow.
            QCOMPARE(describe(request), describe(endpoint.method, endpoint.segments(value), query));

            // Nothing of the value is left unencoded in the path or the query.
            const QList<QByteArray> raw = request.path.mid(1).split('/');
            // These segments are still encoded. A bare ";" or "," would decode to itself and pass
            // the comparison above, but it does not match the pattern.
            for (const QByteArray &segment : raw)
                QVERIFY2(encodedSegment.match(QString::fromLatin1(segment)).hasMatch(), request.target.constData());
            if (!endpoint.queryName.isEmpty()) {
                QCOMPARE(request.queryItems().size(), qsizetype(1));
                const QByteArray item = request.queryItems().first();
                QVERIFY(item.startsWith(endpoint.queryName.toLatin1() + '='));
                QVERIFY2(encodedSegment.match(QString::fromLatin1(item.mid(item.indexOf('=') + 1))).hasMatch(),
                         request.target.constData());
            } else {
                // A "?" from the value that was left bare would have started a query here.
                QVERIFY2(!request.hasQuery, request.target.constData());
            }
        }
    }

    // "." and ".." are steps in a URL path however they are encoded: sent, they would reach
    // another route (a user number ".." would turn the user lookup into the contact update).
    void dotSegmentsAreRefusedBeforeSending_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
    }
    void dotSegmentsAreRefusedBeforeSending()
    {
        QFETCH(QString, value);
        for (const Endpoint &endpoint : catalogue()) {
            // True for the registration alone: the authApp entry has a query item too, but sends
            // the same value as device id in the path and so must be refused.
            if (!endpoint.queryName.isEmpty() && endpoint.segments(value).count(value) == 0) {
                // The identifier of the registration goes in the query, where dots are plain text.
                QVERIFY2(!waitForAnyError(endpoint.send(value)), endpoint.name);
                QCOMPARE(server->lastRequest().queryValue(endpoint.queryName), value);
                continue;
            }
            const int before = server->requestCount();
            // The type sets this apart from a failed exchange: the value itself is rejected, and
            // no HttpError is involved.
            QVERIFY2(waitForError<std::invalid_argument>(endpoint.send(value)), endpoint.name);
            // A request sent after it arrives alone.
            QVERIFY(!waitForAnyError(http.get("/probe")));
            // Together these show that the probe was the next request to arrive, so the refused
            // one did not reach the server.
            QVERIFY2(server->requestCount() == before + 1 && server->lastRequest().path == "/probe", endpoint.name);
        }
    }

    void accessCodeGoesInTheQueryAndTheDeviceIdInThePath()
    {
        // Different values for the two arguments, since the catalogue passes the same one twice
        // and would not notice a swap. The "&" and "#" in the code would split or cut off the
        // query if sent bare.
        waitForTask(AuthRepo(http).authApp(QStringLiteral("dev/1"), QStringLiteral("12 & #34")));
        const RecordedRequest &request = server->lastRequest();
        QCOMPARE(request.segments(), (QStringList{"devices", "dev/1", "auth"}));
        QCOMPARE(request.queryValue("code"), QStringLiteral("12 & #34"));
        QCOMPARE(request.queryItems().size(), qsizetype(1));
    }

    void emptyQueryValuesStillSendTheirName()
    {
        waitForTask(AuthRepo(http).authApp(QStringLiteral("d"), QString()));
        // The raw target is compared, so the name and its "=" must both be there even though the
        // code is a null QString.
        QCOMPARE(server->lastRequest().target, QByteArray("/devices/d/auth?code="));
        setPlatformDeviceInfo(std::make_unique<FixedDeviceInfo>(QStringLiteral("GUID-1")));
        waitForTask(DeviceManagmentRepo(http).registerDevice());
        QCOMPARE(server->lastRequest().target, QByteArray("/devices/register?mac=GUID-1"));
    }
};

// No window is involved, so a QCoreApplication with its event loop is enough for the requests and
// the server.
QTEST_GUILESS_MAIN(TestHttpEndpoints)
#include "tst_http_endpoints.moc"
