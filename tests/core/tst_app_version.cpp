#include "app/AppProvider.h"
#include "http/HttpManager.h"
#include "update/MyAppVersion.h"
#include "update/UpdateProvider.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Records what the update holder asks of the update component.
class RecordingUpdater : public SelfUpdater
{
public:
    RecordingUpdater(std::optional<QString> published, const HttpManager &http)
        : m_published(std::move(published)), m_http(http)
    {
    }
    QCoro::Task<void> checkPublishedVersion() override
    {
        calls << "check";
        baseUrlAtCheck = m_http.baseUrl();
        if (holdCheck)
            co_await release; // not qCoro(&release, &QTimer::timeout): UBSan rejects awaiting a private signal
        calls << "checked";
    }
    std::optional<QString> publishedVersion() const override { return m_published; }
    QCoro::Task<void> downloadUpdate() override
    {
        calls << "download";
        co_return;
    }
    void restartApplication() override { calls << "restart"; }
    QStringList calls;
    QUrl baseUrlAtCheck;
    // Keeps the check open until `release` fires, as a slow network would.
    bool holdCheck = false;
    QTimer release;

private:
    std::optional<QString> m_published;
    const HttpManager &m_http;
};

// A shop the test makes busy or quiet; counts how often it was asked.
class ScriptedShop : public QuietShop
{
public:
    bool isQuiet() const override
    {
        ++asked;
        return quiet;
    }
    bool quiet = false;
    mutable int asked = 0;
};
} // namespace

class TestAppVersion : public QObject
{
    Q_OBJECT

    // The test's own client.
    HttpManager http;

private slots:
    void parsesAndPrints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("no build number") << "3.1.4" << "3.1.4+0";
        QTest::newRow("build number") << "1.4.2+30" << "1.4.2+30";
        QTest::newRow("extra pieces ignored") << "1.2.3.9+4+7" << "1.2.3+4";
    }
    void parsesAndPrints()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(MyAppVersion::fromString(text).toString(), printed);
    }

    void rejectsMalformed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("two numbers") << "1.2";
        QTest::newRow("letters") << "1.x.3";
        QTest::newRow("bad build") << "1.2.3+b";
        QTest::newRow("empty") << "";
    }
    void rejectsMalformed()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, MyAppVersion::fromString(text));
    }

    void equalityAndHashIgnoreBuildNumber()
    {
        const auto a = MyAppVersion::fromString("1.4.2+5");
        const auto b = MyAppVersion::fromString("1.4.2+30");
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(QString::fromStdString(a.toMap().dump()),
                 QString(R"({"mainVersion":1,"bugNumber":2,"featuerNumber":4,"buildNumber":5})"));
    }

    void decidesUpdate_data()
    {
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("published");
        QTest::addColumn<QStringList>("calls");
        const QStringList update{"check", "checked", "download", "restart"};
        const QStringList none{"check", "checked"};
        QTest::newRow("major") << "1.9.9" << "2.0.0+1" << update;
        QTest::newRow("build number only") << "1.4.2+5" << "1.4.2+30" << none;
        QTest::newRow("build number over none") << "1.4.2" << "1.4.2+30" << none;
        QTest::newRow("numeric not textual") << "1.9.7" << "1.10.0" << update;
        QTest::newRow("never downgrades") << "1.4.2" << "1.4.1" << none;
        QTest::newRow("nothing published") << "1.4.2" << "" << none;
    }
    void decidesUpdate()
    {
        QFETCH(QString, running);
        QFETCH(QString, published);
        QFETCH(QStringList, calls);
        QCoreApplication::setApplicationVersion(running);
        auto updater = std::make_unique<RecordingUpdater>(published.isEmpty() ? std::nullopt
                                                                              : std::optional<QString>(published),
                                                          http);
        auto *recorder = updater.get();
        UpdateProvider provider(std::move(updater));
        QCoro::waitFor(provider.checkForUpdates());
        QCOMPARE(recorder->calls, calls);
        QCOMPARE(provider.localVersion(), std::optional(MyAppVersion::fromString(running)));
    }

    // The update is downloaded at once, but the switch and the restart wait for a quiet shop,
    // looking again at each change: a change that leaves it busy restarts nothing.
    void restartWaitsForAQuietShop()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        auto updater = std::make_unique<RecordingUpdater>(QStringLiteral("1.1.0"), http);
        auto *recorder = updater.get();
        UpdateProvider provider(std::move(updater));
        auto shop = std::make_unique<ScriptedShop>();
        ScriptedShop *busy = shop.get();
        provider.setQuietShop(std::move(shop));
        QCoro::Task<void> check = provider.checkForUpdates();
        QCOMPARE(recorder->calls, (QStringList{"check", "checked", "download"}));
        QCOMPARE(busy->asked, 1);

        emit busy->mayBeQuiet(); // a page changed, still in a journey
        QTRY_COMPARE(busy->asked, 2);
        QVERIFY(!check.isReady());
        QCOMPARE(recorder->calls.size(), 3);

        busy->quiet = true; // home
        emit busy->mayBeQuiet();
        QTRY_VERIFY(check.isReady());
        QCOMPARE(recorder->calls, (QStringList{"check", "checked", "download", "restart"}));
    }

    // The check starts with the backend address already in place and holds nothing up: init
    // hands control back while the check still waits for the network.
    void initSetsTheAddressThenChecksWithoutBlocking()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
        const QUrl backend(QStringLiteral("http://127.0.0.1:9/"));
        http.setBaseHostUrl(backend);
        http.setBaseUrl(QUrl());
        auto updater = std::make_unique<RecordingUpdater>(QStringLiteral("1.1.0"), http);
        auto *recorder = updater.get();
        recorder->holdCheck = true;
        recorder->release.setSingleShot(true);
        recorder->release.start(60 * 1000); // running, so the check waits on it; restarted below
        AppProvider app(http, std::make_unique<UpdateProvider>(std::move(updater)));
        QCoro::Task<void> init = app.init();
        QCOMPARE(recorder->baseUrlAtCheck, backend);
        QCOMPARE(recorder->calls, QStringList{"check"});
        QVERIFY(!init.isReady());
        recorder->release.start(0);
        QTRY_VERIFY(init.isReady());
        QCOMPARE(recorder->calls, (QStringList{"check", "checked", "download", "restart"}));
    }

    // The switch makes the running build the one to go back to, so the check waits until this
    // build is proven: now, or in an earlier run on the same kiosk. A marker that cannot be
    // written is no healthy start (the launcher would still count the build's starts), and a
    // build the launcher still has on probation (its count of tries there) is not proven yet.
    void checksOnlyOnceTheRunningBuildCameUpHealthy_data()
    {
        QTest::addColumn<bool>("earlierRun");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("onProbation");
        QTest::newRow("came up in an earlier run") << true << true << false;
        QTest::newRow("comes up now") << false << true << false;
        QTest::newRow("marker cannot be written") << false << false << false;
        QTest::newRow("comes up now, on probation") << false << true << true;
        QTest::newRow("came up in an earlier run cut short in its probation") << true << true << true;
    }
    void checksOnlyOnceTheRunningBuildCameUpHealthy()
    {
        QFETCH(bool, earlierRun);
        QFETCH(bool, writable);
        QFETCH(bool, onProbation);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0+0"));
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("state/healthy"));
        // A file where the folder should be: nothing can be written under it.
        QVERIFY(writable ? QDir().mkpath(folder)
                         : QDir().mkpath(root.filePath(QStringLiteral("state")))
                               && QFile(folder).open(QIODevice::WriteOnly));
        const QString marker = folder + QStringLiteral("/1.0.0+0");
        if (earlierRun)
            QVERIFY(QFile(marker).open(QIODevice::WriteOnly));
        const QString tries = root.filePath(QStringLiteral("state/tries/1.0.0+0"));
        if (onProbation)
            QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("state/tries"))) && QFile(tries).open(QIODevice::WriteOnly));
        auto updater = std::make_unique<RecordingUpdater>(QStringLiteral("1.1.0+0"), http);
        auto *recorder = updater.get();
        UpdateProvider provider(std::move(updater));
        provider.setHealthyStart(std::make_unique<HealthyStart>(marker, tries));

        QCoro::Task<void> check = provider.checkForUpdates();
        if (!earlierRun) {
            QCOMPARE(recorder->calls, QStringList());
            provider.healthyStart().report(); // the screens show
            QCOMPARE(QFileInfo::exists(marker), writable);
        }
        const QStringList all{"check", "checked", "download", "restart"};
        if (!writable) {
            QCoreApplication::processEvents(); // a resumption would be queued
            QCOMPARE(recorder->calls, QStringList());
            QVERIFY(!check.isReady());
            // Room on the disk again: the next report lets the check go.
            QVERIFY(QFile::remove(folder) && QDir().mkpath(folder));
            provider.healthyStart().report();
            QVERIFY(QFileInfo::exists(marker));
        }
        if (onProbation) {
            QCoreApplication::processEvents();
            QCOMPARE(recorder->calls, QStringList());
            QVERIFY(!check.isReady());
            QVERIFY(QFile::remove(tries)); // the launcher proved it
        }
        QTRY_COMPARE(recorder->calls, all);
        QVERIFY(check.isReady());
    }
};

QTEST_GUILESS_MAIN(TestAppVersion)
#include "tst_app_version.moc"
