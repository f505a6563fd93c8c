// The signed updater against a real HTTP server on loopback, with a kiosk folder of its own:
// what it refuses before it installs anything, and how it ends a transfer it does not want.
#include "AsyncTest.h"
#include "FakeHttpServer.h"
#include "MinisignSigning.h"
#include "update/BuildDescription.h"
#include "update/SignedUpdater.h"
#include "update/UpdateError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <climits>

namespace {

const QString kRunning = QStringLiteral("1.0.0+0");
const qint64 kPublished = 1765800000; // 2025-12-15
constexpr qint64 kDay = 24 * 3600;

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether files of the unpacked build were written to disk on the test's (the screens') thread:
// this executable's fsync stands in front of the C library's and notes the thread.
std::atomic<int> g_unpackedSyncs{0};
std::atomic<int> g_unpackedSyncsOnMainThread{0};
pthread_t g_mainThread = pthread_self();

} // namespace

extern "C" int fsync(int fd)
{
    char target[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    if (length > 0 && QByteArray(target, length).contains("/staging/unpacked")) {
        ++g_unpackedSyncs;
        if (pthread_equal(pthread_self(), g_mainThread))
            ++g_unpackedSyncsOnMainThread;
    }
    static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return next(fd);
}

class TestSignedUpdater : public QObject
{
    Q_OBJECT
    KeyPair m_key;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeHttpServer> m_server;
    QString m_root;

    QString rootPath(const QString &relative) const { return m_root + u'/' + relative; }

    SignedUpdaterSettings settings() const
    {
        SignedUpdaterSettings settings;
        settings.descriptionUrl = m_server->baseUrl().resolved(QUrl(QStringLiteral("/builds/quillomat.json")));
        settings.trustedKeys = {MinisignPublicKey::parse(m_key.publicLine())};
        settings.installRoot = m_root;
        settings.runningVersion = kRunning;
        settings.clock = [] { return QDateTime::fromSecsSinceEpoch(kPublished + kDay, Qt::UTC); };
        return settings;
    }

    // What a build that can update again names: an address and the key that signs for it.
    QByteArray goodUpdates() const
    {
        return "url http://127.0.0.1/builds/quillomat.json\nkey " + m_key.publicLine() + '\n';
    }

    // A package as `make package` lays one out, with `extra` files of the given sizes (zeros) and
    // `updates` as its UPDATES file (a null one: none).
    QByteArray package(const QString &version, const QList<int> &extra = {}, std::optional<QByteArray> updates = {})
    {
        const QString tree = m_dir->filePath(QStringLiteral("tree-") + version);
        const QString archive = tree + QStringLiteral(".tar.gz");
        const QByteArray updatesFile = updates.value_or(goodUpdates());
        bool ok = (updatesFile.isNull() || writeFile(tree + QStringLiteral("/UPDATES"), updatesFile))
                  && writeFile(tree + QStringLiteral("/bin/quillomat"), "#!/bin/sh\n")
                  && QFile::setPermissions(tree + QStringLiteral("/bin/quillomat"),
                                           QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
                  && writeFile(tree + QStringLiteral("/VERSION"), version.toUtf8() + '\n');
        for (int i = 0; i < extra.size(); ++i)
            ok = ok && writeFile(tree + QStringLiteral("/share/extra%1").arg(i), QByteArray(extra[i], '\0'));
        QProcess tar;
        tar.start(QStringLiteral("tar"), {"-czf", archive, "-C", tree, "."});
        ok = ok && tar.waitForFinished() && tar.exitCode() == 0;
        return ok ? readFile(archive) : QByteArray();
    }

    // The description, its signature and the package, as scripts/publish leaves them.
    // `serial` 0: a description from before serial numbers, without them and an expiry.
    QByteArray publish(const QByteArray &archive, const QString &version, qint64 published = kPublished,
                       qint64 serial = 0, qint64 expires = kPublished + 30 * kDay)
    {
        const QByteArray description = "{\"version\":\"" + version.toUtf8() + "\",\"url\":\"p.tar.gz\",\"size\":"
                                       + QByteArray::number(archive.size()) + ",\"sha256\":\""
                                       + QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()
                                       + "\",\"published\":" + QByteArray::number(published)
                                       + (serial > 0 ? ",\"serial\":" + QByteArray::number(serial) + ",\"expires\":"
                                                           + QByteArray::number(expires)
                                                     : QByteArray())
                                       + "}";
        m_server->script("GET", "/builds/quillomat.json", ScriptedAnswer::text(200, description, "application/json"));
        m_server->script("GET", "/builds/quillomat.json.minisig", ScriptedAnswer::text(200, minisig(m_key, description, "ED")));
        m_server->script("GET", "/builds/p.tar.gz", ScriptedAnswer::text(200, archive, "application/gzip"));
        return description;
    }

    bool packageRequested() const
    {
        for (const RecordedRequest &request : m_server->requests())
            if (request.path == "/builds/p.tar.gz")
                return true;
        return false;
    }

    // Nothing of a refused build stays behind, and the running one is where it was.
    void checkUntouched(const QString &version)
    {
        QCOMPARE(QFile::symLinkTarget(rootPath(QStringLiteral("current"))), rootPath(QStringLiteral("versions/") + kRunning));
        QVERIFY(!QFileInfo::exists(rootPath(QStringLiteral("versions/") + version)));
        QVERIFY(!QFileInfo::exists(rootPath(QStringLiteral("staging"))));
    }

private slots:
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<FakeHttpServer>();
        QVERIFY(m_server->isListening());
        m_root = m_dir->filePath(QStringLiteral("kiosk"));
        QVERIFY(writeFile(rootPath(QStringLiteral("versions/") + kRunning + QStringLiteral("/bin/quillomat")), "old"));
        QVERIFY(QFile::link(QStringLiteral("versions/") + kRunning, rootPath(QStringLiteral("current"))));
    }

    void cleanup()
    {
        m_server.reset();
        m_dir.reset();
    }

    void refusedBeforeItIsInstalled_data()
    {
        QTest::addColumn<QList<int>>("extraFiles");
        QTest::addColumn<qint64>("keepFreeBytes");
        QTest::addColumn<bool>("downloads");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QByteArray>("updates");
        const qint64 keepFree = SignedUpdaterSettings().keepFreeBytes;
        const QByteArray good = goodUpdates();
        QTest::newRow("no room on the disk")
            << QList<int>{} << (qint64(1) << 60) << false << "not enough free space for build 1.1.0+0" << good;
        // 17 MiB of zeros squeeze to a few KiB: past 16 times the package and the 16 MiB floor.
        QTest::newRow("unpacks far past its size")
            << QList<int>{17 * 1024 * 1024} << keepFree << true << "unpacks to more bytes than its size allows" << good;
        // A build that could never update again is not switched to.
        QTest::newRow("no UPDATES file") << QList<int>{} << keepFree << true << "has no UPDATES file" << QByteArray();
        QTest::newRow("no update address") << QList<int>{} << keepFree << true << "names no update address"
                                           << "key " + m_key.publicLine() + '\n';
        QTest::newRow("trusts another key only")
            << QList<int>{} << keepFree << true << "does not trust the key that signed it"
            << "url http://127.0.0.1/builds/quillomat.json\nkey " + KeyPair().publicLine() + '\n';
    }
    void refusedBeforeItIsInstalled()
    {
        QFETCH(QList<int>, extraFiles);
        QFETCH(qint64, keepFreeBytes);
        QFETCH(bool, downloads);
        QFETCH(QString, reason);
        QFETCH(QByteArray, updates);
        const QString version = QStringLiteral("1.1.0+0");
        publish(package(version, extraFiles, updates), version);
        SignedUpdaterSettings options = settings();
        options.keepFreeBytes = keepFreeBytes;
        SignedUpdater updater(options);
        waitForTask(updater.checkPublishedVersion());
        QCOMPARE(updater.publishedVersion(), version);
        const auto error = waitForError<UpdateError>(updater.downloadUpdate());
        QVERIFY(error);
        QVERIFY2(QString::fromUtf8(error->what()).contains(reason), error->what());
        QCOMPARE(packageRequested(), downloads);
        checkUntouched(version);
    }

    // The download leaves the running build current: the switch comes with the restart, which
    // waits for a quiet moment. The unpacking runs off the screens' thread.
    void switchesOnlyWhenRestarting()
    {
        const QString version = QStringLiteral("1.1.0+0");
        publish(package(version), version);
        SignedUpdater updater(settings());
        waitForTask(updater.checkPublishedVersion());
        g_unpackedSyncs = g_unpackedSyncsOnMainThread = 0;
        waitForTask(updater.downloadUpdate());
        QCOMPARE(QFile::symLinkTarget(rootPath(QStringLiteral("current"))), rootPath(QStringLiteral("versions/") + kRunning));
        QVERIFY(QFileInfo(rootPath(QStringLiteral("versions/") + version + QStringLiteral("/bin/quillomat"))).isExecutable());
        QVERIFY(!QFileInfo::exists(rootPath(QStringLiteral("staging"))));
        QVERIFY(g_unpackedSyncs > 0);
        QCOMPARE(g_unpackedSyncsOnMainThread.load(), 0);

        updater.switchToDownloaded();
        QCOMPARE(QFile::symLinkTarget(rootPath(QStringLiteral("current"))), rootPath(QStringLiteral("versions/") + version));
        QCOMPARE(QFile::symLinkTarget(rootPath(QStringLiteral("previous"))), rootPath(QStringLiteral("versions/") + kRunning));
    }

    // A signed description older than one the kiosk took is a replay (it could bring back a
    // build a newer description replaced, or hide newer ones): refused, by every later start.
    // The same description read again at the next start is fine.
    void refusesAnOlderDescription_data()
    {
        QTest::addColumn<qint64>("secondPublished");
        QTest::addColumn<bool>("taken");
        QTest::newRow("older") << kPublished - 1 << false;
        QTest::newRow("the same") << kPublished << true;
        QTest::newRow("newer") << kPublished + 1 << true;
    }
    void refusesAnOlderDescription()
    {
        QFETCH(qint64, secondPublished);
        QFETCH(bool, taken);
        publish(package(QStringLiteral("1.2.0+0")), QStringLiteral("1.2.0+0"), kPublished);
        waitForTask(SignedUpdater(settings()).checkPublishedVersion());

        publish(package(QStringLiteral("1.1.0+0")), QStringLiteral("1.1.0+0"), secondPublished);
        SignedUpdater restarted(settings());
        const auto error = waitForError<UpdateError>(restarted.checkPublishedVersion());
        QCOMPARE(!error, taken);
        QCOMPARE(restarted.publishedVersion(), taken ? std::optional(QStringLiteral("1.1.0+0")) : std::nullopt);
        if (error)
            QVERIFY2(QString::fromUtf8(error->what()).contains(QStringLiteral("refused as a replay")), error->what());
    }

    // The serial number guards against replays, not the signing computer's clock: a description
    // signed with a clock a year fast holds back no later one. A lower serial, or none once the
    // kiosk took one, is refused, and so is a description past its expiry.
    void serialNumberAndExpiry_data()
    {
        QTest::addColumn<qint64>("firstPublished");
        QTest::addColumn<qint64>("firstSerial");
        QTest::addColumn<qint64>("secondSerial");
        QTest::addColumn<qint64>("secondExpires");
        QTest::addColumn<QString>("refusal");
        const qint64 month = kPublished + 30 * kDay;
        QTest::newRow("signed a year fast, then on time") << kPublished + 365 * kDay << qint64(1) << qint64(2) << month << "";
        QTest::newRow("the same serial again") << kPublished << qint64(4) << qint64(4) << month << "";
        QTest::newRow("a lower serial") << kPublished << qint64(5) << qint64(4) << month << "lower than the 5";
        QTest::newRow("no serial after one") << kPublished << qint64(3) << qint64(0) << month << "has no serial number";
        QTest::newRow("expired") << kPublished << qint64(1) << qint64(2) << kPublished + kDay << "expired on 2025-12-16T";
        QTest::newRow("from before serial numbers, then one") << kPublished << qint64(0) << qint64(1) << month << "";
    }
    void serialNumberAndExpiry()
    {
        QFETCH(qint64, firstPublished);
        QFETCH(qint64, firstSerial);
        QFETCH(qint64, secondSerial);
        QFETCH(qint64, secondExpires);
        QFETCH(QString, refusal);
        publish(package(QStringLiteral("1.2.0+0")), QStringLiteral("1.2.0+0"), firstPublished, firstSerial,
                firstPublished + 30 * kDay);
        waitForTask(SignedUpdater(settings()).checkPublishedVersion());

        publish(package(QStringLiteral("1.3.0+0")), QStringLiteral("1.3.0+0"), kPublished, secondSerial, secondExpires);
        SignedUpdater restarted(settings());
        const auto error = waitForError<UpdateError>(restarted.checkPublishedVersion());
        QCOMPARE(!error, refusal.isEmpty());
        if (error)
            QVERIFY2(QString::fromUtf8(error->what()).contains(refusal), error->what());
        else
            QCOMPARE(restarted.publishedVersion(), QStringLiteral("1.3.0+0"));
    }

    // A list of rolled back builds grown by damage past its size is read for its newest lines,
    // which come last: the console neither takes its memory nor installs a rolled back build again.
    void grownRollbackListIsReadForItsNewestLines()
    {
        const QString version = QStringLiteral("1.1.0+0");
        publish(package(version), version);
        QVERIFY(writeFile(rootPath(QStringLiteral("state/bad-versions")),
                          QByteArray(256 * 1024, 'x') + '\n' + version.toUtf8() + '\n'));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The list of rolled back builds .* only its last")));
        SignedUpdater updater(settings());
        waitForTask(updater.checkPublishedVersion());
        QCOMPARE(updater.publishedVersion(), std::nullopt);
    }

    // A description is parsed with the nesting limit of every outside text, signed or not.
    void deeplyNestedDescriptionIsRefusedAsNoJson()
    {
        const QByteArray deep = "{\"version\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
        try {
            BuildDescription::parse(deep, QUrl(QStringLiteral("http://127.0.0.1/builds/quillomat.json")));
            QFAIL("a description nested 100000 deep was taken");
        } catch (const UpdateError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("not a JSON object")), error.what());
        }
    }

    // Withholding every newer description is not detectable one by one: a description a month
    // old is still taken, and the kiosk says it may not be shown newer builds.
    void saysWhenTheDescriptionIsOld_data()
    {
        QTest::addColumn<qint64>("ageDays");
        QTest::newRow("29 days") << qint64(29);
        QTest::newRow("31 days") << qint64(31);
    }
    void saysWhenTheDescriptionIsOld()
    {
        QFETCH(qint64, ageDays);
        publish(package(QStringLiteral("1.1.0+0")), QStringLiteral("1.1.0+0"));
        SignedUpdaterSettings options = settings();
        options.clock = [ageDays] { return QDateTime::fromSecsSinceEpoch(kPublished + ageDays * kDay + 60, Qt::UTC); };
        const QRegularExpression warning(QStringLiteral("was published \\d+ days ago"));
        if (ageDays > 30)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("was published 31 days ago \\(2025-12-15T")));
        else
            QTest::failOnWarning(warning);
        SignedUpdater updater(options);
        waitForTask(updater.checkPublishedVersion());
        QCOMPARE(updater.publishedVersion(), QStringLiteral("1.1.0+0"));
    }

    // An error page may be long or never end: the answer is refused at its status line, and
    // its body is not waited for (the transfer time-out here is far beyond the test's wait).
    void endsAnErrorAnswerAtOnce()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, this, [&server] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/html\r\n"
                              "Content-Length: 100000000\r\n\r\n"
                              + QByteArray(64 * 1024, 'x'));
            });
        });
        SignedUpdaterSettings options = settings();
        options.descriptionUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/builds/quillomat.json").arg(server.serverPort()));
        options.transferTimeoutMs = 600000;
        SignedUpdater updater(options);
        const auto error = waitForError<UpdateError>(updater.checkPublishedVersion());
        QVERIFY(error);
        QVERIFY2(QString::fromUtf8(error->what()).contains(QStringLiteral("could not be read: HTTP 503")), error->what());
    }

    // One updater at a time on a kiosk's folder: while one has found a build to install, a
    // second (a console started by hand) skips its check without asking the server, and once the
    // first has switched the next check goes ahead.
    void secondUpdaterSkipsItsCheck()
    {
        const QString version = QStringLiteral("1.1.0+0");
        publish(package(version), version);
        SignedUpdater first(settings());
        waitForTask(first.checkPublishedVersion());
        QCOMPARE(first.publishedVersion(), version);
        const qsizetype asked = m_server->requests().size();

        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Another console is updating .*: this one skips its check$")));
        SignedUpdater second(settings());
        waitForTask(second.checkPublishedVersion());
        QCOMPARE(second.publishedVersion(), std::nullopt);
        QCOMPARE(m_server->requests().size(), asked);

        waitForTask(first.downloadUpdate());
        first.switchToDownloaded();
        SignedUpdaterSettings afterwards = settings();
        afterwards.runningVersion = version;
        SignedUpdater third(afterwards);
        waitForTask(third.checkPublishedVersion());
        QVERIFY(m_server->requests().size() > asked);
    }

    // The idle time-out alone lets a server that sends a byte now and then hold a check for
    // weeks: the description and the package each have a deadline for the whole transfer.
    void trickleIsCutAtTheWholeTransferDeadline_data()
    {
        QTest::addColumn<bool>("package");
        QTest::newRow("description") << false;
        QTest::newRow("package") << true;
    }
    void trickleIsCutAtTheWholeTransferDeadline()
    {
        QFETCH(bool, package);
        const QByteArray archive = this->package(QStringLiteral("1.1.0+0"));
        QTcpServer trickle;
        QVERIFY(trickle.listen(QHostAddress::LocalHost));
        QTimer drip;
        QList<QPointer<QTcpSocket>> sockets;
        connect(&trickle, &QTcpServer::newConnection, this, [&] {
            QTcpSocket *socket = trickle.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, &sockets, &archive] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                              + QByteArray::number(archive.size()) + "\r\n\r\n");
                sockets << socket;
            });
        });
        qsizetype sent = 0;
        connect(&drip, &QTimer::timeout, this, [&] {
            for (const QPointer<QTcpSocket> &socket : sockets)
                if (socket && sent < archive.size())
                    socket->write(archive.mid(sent, 1));
            ++sent;
        });
        drip.start(20);
        const QUrl slow(QStringLiteral("http://127.0.0.1:%1/builds/p.tar.gz").arg(trickle.serverPort()));
        SignedUpdaterSettings options = settings();
        options.transferTimeoutMs = 600000;
        options.wholeTransferBaseMs = 300;
        options.slowestBytesPerSecond = qint64(1) << 40;
        if (package) {
            const QByteArray description = "{\"version\":\"1.1.0+0\",\"url\":\"" + slow.toEncoded() + "\",\"size\":"
                                           + QByteArray::number(archive.size()) + ",\"sha256\":\""
                                           + QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()
                                           + "\",\"published\":" + QByteArray::number(kPublished) + "}";
            m_server->script("GET", "/builds/quillomat.json", ScriptedAnswer::text(200, description, "application/json"));
            m_server->script("GET", "/builds/quillomat.json.minisig",
                             ScriptedAnswer::text(200, minisig(m_key, description, "ED")));
        } else {
            options.descriptionUrl = slow;
        }
        SignedUpdater updater(options);
        std::optional<UpdateError> error = waitForError<UpdateError>(updater.checkPublishedVersion());
        if (package) {
            QVERIFY(!error);
            error = waitForError<UpdateError>(updater.downloadUpdate());
        }
        QVERIFY(error);
        QVERIFY2(QString::fromUtf8(error->what()).contains(QStringLiteral("did not arrive within 0.3 s")), error->what());
        QVERIFY(sent < archive.size());
        checkUntouched(QStringLiteral("1.1.0+0"));
    }
};

QTEST_GUILESS_MAIN(TestSignedUpdater)
#include "tst_signed_updater.moc"
