// logError over the answers a backend gives: which toasts it queues, with which texts.
#include "AsyncTest.h"
#include "FakeHttpServer.h"
#include "http/HttpManager.h"
#include "notify/Notifier.h"

#include <QTcpServer>
#include <QTest>

namespace {

// Keeps the sounds in the order they were played, so the list can be compared with the toasts of
// the same test. The notifier gets a plain pointer to it in initTestCase, and init empties the
// list before each row.
class RecordingSound : public SoundPlayer
{
public:
    void play(ToastSound sound) override { played.append(sound); }
    QList<ToastSound> played;
};

// How a request goes wrong: the server replies with an error status, nothing listens on the port,
// or the server takes the request and stays silent. Only the first leaves a response in the
// HttpError.
enum class Failure { answer, refused, timeout };

} // namespace

// Needed for the enum to be a test data column. The macro has to stand at global scope, after the
// enum is complete.
Q_DECLARE_METATYPE(Failure)

class TestLogError : public QObject
{
    Q_OBJECT

    // The test's own toasts and client; the client goes first, cancelling what it still sends.
    Notifier notifier;
    HttpManager http;

    // Made anew for each row, so an answer scripted for one row cannot reach the next.
    std::unique_ptr<FakeHttpServer> server;
    // Declared after the notifier and so destroyed before it, which is why cleanupTestCase takes
    // the pointer back.
    RecordingSound sound;

    // Keeps the order of the toasts, so comparing the result checks their number and sequence as
    // well as their texts.
    static QStringList titles(const QList<Toast> &toasts)
    {
        QStringList result;
        for (const Toast &toast : toasts)
            result << toast.title;
        return result;
    }

    // Every toast of logError is an error toast with a title only, closing after 3 s, with the error sound.
    void verifyErrorToasts(const QList<Toast> &toasts)
    {
        // A failing QCOMPARE returns from this helper only. The row is still marked as failed, but
        // the calling test goes on.
        for (const Toast &toast : toasts) {
            QCOMPARE(toast.type, ToastType::error);
            QCOMPARE(toast.description, QString());
            QCOMPARE(toast.closeAfterMs, 3000);
        }
        // One sound for each toast: a body that yields two toasts must have played the error sound
        // twice, and an extra sound fails too.
        QCOMPARE(sound.played, QList<ToastSound>(toasts.size(), ToastSound::error));
    }

private slots:
    void initTestCase() { notifier.setSoundPlayer(&sound); }
    void cleanupTestCase() { notifier.setSoundPlayer(nullptr); }

    void init()
    {
        server = std::make_unique<FakeHttpServer>();
        QVERIFY(server->isListening());
        // A new server may listen on another port. This also undoes the dead address that the
        // refused row leaves in the shared client.
        http.setBaseUrl(server->baseUrl());
        http.setTransferTimeout(QUILLOMAT_HTTP_TIMEOUT_MS);
        // Toasts left over from earlier would be counted as this row's, so the queue is emptied
        // first, and the sounds with it.
        notifier.takePending();
        sound.played.clear();
    }
    void cleanup()
    {
        server.reset();
        // The time-out row lowers this to 200 ms. cleanup also runs after a row that failed
        // halfway, so the short limit never outlives its row.
        http.setTransferTimeout(QUILLOMAT_HTTP_TIMEOUT_MS);
        notifier.takePending();
    }

    void failedRequests_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // "{client}" stands for the client's own message of the failure.
        QTest::addColumn<QStringList>("expected");

        const QByteArray json = "application/json";
        const QByteArray text = "text/plain; charset=utf-8";
        // Fills the first column, so the rows below begin with the status. The reference return
        // type is needed: the following << must go on filling the same row.
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name) << Failure::answer; };

        row("json message and error") << 400 << json << qq("{'message':'Code is wrong','error':'Bad Request'}")
                                      << QStringList{"Code is wrong"};
        row("json error only") << 400 << json << qq("{'error':'Bad Request','statusCode':400}")
                               << QStringList{"Bad Request"};
        row("json neither") << 400 << json << qq("{'statusCode':400,'path':'/x'}")
                            << QStringList{qq("{'statusCode':400,'path':'/x'}")};
        // A null member counts as absent: message gives way to error here, and with both null the
        // whole body is shown.
        row("json message null") << 404 << json << qq("{'message':null,'error':'Not Found'}")
                                 << QStringList{"Not Found"};
        row("json both null") << 404 << json << qq("{'message':null,'error':null}")
                              << QStringList{qq("{'message':null,'error':null}")};
        // With a JSON content type, a message that is no text is shown as its JSON and still wins
        // over error: 42 becomes "42", not "E".
        row("json message not a text: number") << 400 << json << qq("{'message':42,'error':'E'}") << QStringList{"42"};
        row("json message not a text: list") << 400 << json << qq("{'message':['name must be a string','x'],'error':'E'}")
                                             << QStringList{qq("['name must be a string','x']")};
        row("json error not a text: object") << 500 << json << qq("{'error':{'code':7}}") << QStringList{qq("{'code':7}")};
        row("json non-Latin message") << 409 << json << qq("{'message':'Устройство занято 忙'}")
                                      << QStringList{QStringLiteral("Устройство занято 忙")};
        row("json array body") << 400 << json << qq("['a',1]") << QStringList{qq("['a',1]")};
        // JSON sent as plain text gives two toasts: first the member found by parsing, then the
        // body as it came.
        row("json text as text/plain: message") << 400 << text << qq("{'message':'Oops','error':'E'}")
                                                << QStringList{"Oops", qq("{'message':'Oops','error':'E'}")};
        row("json text as text/plain: error") << 400 << text << qq("{'error':'E'}")
                                              << QStringList{"E", qq("{'error':'E'}")};
        // The first toast is the parsed object written out again without spaces, the second keeps
        // the spaces of the body. As the two differ, the row shows which is which.
        row("json text as text/plain: neither") << 400 << text << qq("{ 'a' : 1 }")
                                                << QStringList{qq("{'a':1}"), qq("{ 'a' : 1 }")};
        // Unlike under a JSON content type, a number as message is not picked out here, and error
        // does not step in: the body is the only toast.
        row("json text as text/plain: message not a text") << 400 << text << qq("{'message':5,'error':'E'}")
                                                           << QStringList{qq("{'message':5,'error':'E'}")};
        row("json list as text/plain") << 400 << text << qq("['a']") << QStringList{qq("['a']")};
        row("json number as text/plain") << 400 << text << QByteArray("17") << QStringList{"17"};
        row("plain text") << 503 << text << QByteArray("Service unavailable") << QStringList{"Service unavailable"};
        row("html") << 502 << QByteArray("text/html") << QByteArray("<h1>Bad gateway</h1>")
                    << QStringList{"<h1>Bad gateway</h1>"};
        row("broken json declared as json") << 500 << json << QByteArray("{oops") << QStringList{"{oops"};
        // Bounded: a deep or huge body is refused with the client's reason, a long text is cut.
        const QByteArray deep = QByteArray(65, '[') + QByteArray(65, ']');
        // The 65 nested lists sit inside an object, so the nesting is 66 deep. The readable
        // message beside them is not shown either.
        row("json nested too deep") << 400 << json << "{\"message\":\"Oops\",\"x\":" + deep + "}"
                                    << QStringList{"{client}"};
        // As plain text the body is still shown, but nothing is picked out of it, hence a single
        // toast. It has 22 + 130 + 1 = 153 characters, so it is not cut.
        row("json text as text/plain nested too deep") << 400 << text << "{\"message\":\"Oops\",\"x\":" + deep + "}"
                                                       << QStringList{"{\"message\":\"Oops\",\"x\":" + deep + "}"};
        // 2 MiB are refused outright: the toast carries the client's message, not the first 299
        // letters as in the next row.
        row("body over the size limit") << 503 << text << QByteArray(2 * 1024 * 1024, 'a') << QStringList{"{client}"};
        row("long text") << 503 << text << QByteArray(1000, 'a')
                         << QStringList{QString(299, QLatin1Char('a')) + QChar(0x2026)};
        row("empty body") << 500 << QByteArray() << QByteArray() << QStringList{"{client}"};
        row("empty json body") << 500 << json << QByteArray() << QStringList{"{client}"};
        // No answer arrives in the last two rows, so status, content type and body are fillers
        // that failedRequests does not read.
        QTest::newRow("refused connection") << Failure::refused << 0 << QByteArray() << QByteArray()
                                            << QStringList{"{client}"};
        QTest::newRow("time-out") << Failure::timeout << 0 << QByteArray() << QByteArray() << QStringList{"{client}"};
    }
    void failedRequests()
    {
        QFETCH(Failure, failure);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, expected);

        if (failure == Failure::refused) {
            // Port 0 lets the system pick a free port. Closing the probe leaves that port without
            // a listener, so connecting is refused. The number has to be read before the close.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            const quint16 port = probe.serverPort();
            probe.close();
            http.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        } else if (failure == Failure::timeout) {
            http.setTransferTimeout(200);
            server->script("GET", "/devices/d/serials", ScriptedAnswer::noAnswer());
        } else {
            server->script("GET", "/devices/d/serials", ScriptedAnswer::text(status, body, contentType));
        }

        const std::exception_ptr error = waitForAnyError(http.get("/devices/d/serials"));
        // Must come before the rethrow: rethrowing a null exception_ptr is undefined behaviour.
        QVERIFY(error);
        QString clientMessage;
        try {
            std::rethrow_exception(error);
        } catch (const HttpError &http) {
            // Inside this handler http is the caught error and hides the client member of the same
            // name.
            clientMessage = http.message();
            QCOMPARE(bool(http.response()), failure == Failure::answer);
        }
        // The client's message is known only after the request has failed, so the placeholder is
        // filled in here. Rows without it stay as they are.
        expected.replaceInStrings("{client}", clientMessage);
        if (failure == Failure::refused)
            QVERIFY2(clientMessage.contains("refused", Qt::CaseInsensitive), qPrintable(clientMessage));
        if (failure == Failure::timeout)
            QCOMPARE(clientMessage, QStringLiteral("The backend did not answer within 200 ms."));

        notifier.logError(error);
        const QList<Toast> toasts = notifier.takePending();
        QCOMPARE(titles(toasts), expected);
        verifyErrorToasts(toasts);
    }

    void otherErrors()
    {
        notifier.logError(QStringLiteral("The machine did not start"));
        notifier.logError(std::make_exception_ptr(std::runtime_error("boom")));
        notifier.logError(std::make_exception_ptr(DecodeError("member \"active\" is not a boolean")));
        // An int is no std::exception and has no text to show, so the title falls back to "ERROR".
        notifier.logError(std::make_exception_ptr(42));
        const QList<Toast> toasts = notifier.takePending();
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(titles(toasts), (QStringList{"The machine did not start", "boom",
                                              "member \"active\" is not a boolean", "ERROR"}));
        verifyErrorToasts(toasts);
    }

    // Title and description share 300 characters; a cut text ends in an ellipsis.
    void toastsShowAtMost300Characters_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("shownDescription");
        const QString a300(300, QLatin1Char('a'));
        const QString ellipsis(QChar(0x2026));
        QTest::newRow("short") << "PID 7" << "hello" << "PID 7" << "hello";
        // "PID 7" takes 5 characters, and 5 + 295 is exactly 300: nothing is cut.
        QTest::newRow("exactly 300") << "PID 7" << QString(295, 'x') << "PID 7" << QString(295, 'x');
        // The title leaves 295 characters, the ellipsis takes one of them, so 294 remain for the
        // text.
        QTest::newRow("description cut") << "PID 7" << QString(1000, 'x') << "PID 7" << QString(294, 'x') + ellipsis;
        // The 301 characters of the title become 299 and the ellipsis. That uses up all 300, so
        // the description is dropped.
        QTest::newRow("title cut, no room left") << a300 + "b" << "more" << a300.left(299) + ellipsis << QString();
        // U+1F600 is two UTF-16 units: cut between them it would show a broken character.
        const QString smiles = QString(298, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + "tail";
        // The 299th unit is the first half of the smiley. Keeping it would split the pair, so the
        // cut moves back to 298 and the title ends up with 299 units.
        QTest::newRow("surrogate pair stays whole") << smiles << "" << QString(298, 'a') + ellipsis << QString();
    }
    void toastsShowAtMost300Characters()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, shownTitle);
        QFETCH(QString, shownDescription);
        notifier.show(ToastType::info, title, description);
        const QList<Toast> toasts = notifier.takePending();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].title, shownTitle);
        QCOMPARE(toasts[0].description, shownDescription);
        QVERIFY(toasts[0].title.size() + toasts[0].description.size() <= 300);
    }

    // With neither a response nor a message of the client there is nothing to quote, so the same
    // fallback as for an unknown exception applies.
    void httpErrorWithoutAnythingShowsError()
    {
        notifier.logError(HttpError(std::nullopt, QString()));
        QCOMPARE(titles(notifier.takePending()), QStringList{"ERROR"});
    }
};

// Runs the tests on a QCoreApplication: requests and timers get their event loop without any
// display.
QTEST_GUILESS_MAIN(TestLogError)
#include "tst_log_error.moc"
