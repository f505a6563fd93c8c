// The self-update end to end, as a kiosk meets it: the launcher runs the build that ROOT/current
// points to, the build checks the development backend's published builds (signed by
// scripts/publish with minisign), installs a newer one side by side and restarts into it.
//
// The packages are small trees (a stand-in console, the launcher and a VERSION file) rather
// than two `make package` runs of the whole console, which would take minutes on CI; the
// update logic they run is the console's own.
#include "Backend.h"
#include "Kiosk.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <csignal>

namespace {

const QString kRunning = QStringLiteral("1.0.0+0");
const QString kNewer = QStringLiteral("1.1.0+0");
constexpr int kWaitMs = 30000;

QString sourceDir() { return qEnvironmentVariable("QUILLOMAT_SOURCE_DIR"); }

// Runs a command to its end; returns its output, or fails the test with it.
bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
                    && process.exitCode() == 0;
    const QString text = QString::fromUtf8(process.readAll());
    if (output)
        *output = text;
    if (!ok)
        qWarning().noquote() << program << arguments.join(u' ') << "failed:" << text;
    return ok;
}

using kiosk::readFile;
using kiosk::writeFile;

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

// What is done to a published build before the kiosk looks at it.
enum class Publish {
    TamperedArchive,
    TamperedDescription,
    WrongKey,
    MissingSignature,
    BrokenSignature,
    TamperedTrustedComment,
    OversizedDescription,
    TruncatedDownload,
    LongerDownload,
    EntryWithDotDot,
    EntryWithAbsolutePath,
    LinkPointingOut,
    OlderVersion,
    SameVersionHigherBuild,
};

} // namespace

Q_DECLARE_METATYPE(Publish)

class TestSelfUpdate : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_keys;
    QString m_secretKey;
    QString m_otherSecretKey;
    QByteArray m_publicKey; // the base64 line
    QByteArray m_otherPublicKey;

    // Per test: a kiosk folder, a published-builds folder and the backend serving it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
    QString m_builds;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<QProcess> m_launcher;
    QString m_log;

    QString rootPath(const QString &relative) const { return m_root + u'/' + relative; }
    QString outsidePath() const { return m_dir->filePath(QStringLiteral("escaped")); }
    QString descriptionUrl() const { return m_backend->baseUrl() + QStringLiteral("/builds/quillomat.json"); }
    QString currentLink() const { return QFile::symLinkTarget(rootPath(QStringLiteral("current"))); }
    QString versionFolder(const QString &version) const { return rootPath(QStringLiteral("versions/") + version); }

    // What a build that can update from the backend names: its address and the trusted key.
    QByteArray updatesFile() const { return "url " + descriptionUrl().toUtf8() + "\nkey " + m_publicKey + '\n'; }

    // A build's tree: the stand-in console as bin/quillomat, the launcher, VERSION, UPDATES.
    bool makeTree(const QString &tree, const QString &version, bool neverHealthy = false)
    {
        const QString bin = tree + QStringLiteral("/bin");
        if (!QDir().mkpath(bin)
            || !QFile::copy(qEnvironmentVariable("QUILLOMAT_UPDATE_PROBE"), bin + QStringLiteral("/quillomat"))
            || !QFile::copy(qEnvironmentVariable("QUILLOMAT_LAUNCHER"), bin + QStringLiteral("/quillomat-launch"))
            || !writeFile(tree + QStringLiteral("/VERSION"), version.toUtf8() + '\n')
            || !writeFile(tree + QStringLiteral("/UPDATES"), updatesFile()))
            return false;
        return !neverHealthy || writeFile(tree + QStringLiteral("/NEVER_HEALTHY"), {});
    }

    // A package of `version` in the way `make package` lays one out; `filler` adds a file of
    // that many random bytes, so that its download and unpacking take a while.
    QString makePackage(const QString &version, bool neverHealthy = false, qsizetype filler = 0)
    {
        const QString tree = m_dir->filePath(QStringLiteral("tree-") + version);
        const QString archive = m_dir->filePath(QStringLiteral("quillomat-%1.tar.gz").arg(version));
        if (!makeTree(tree, version, neverHealthy)
            || (filler > 0 && !writeFile(tree + QStringLiteral("/filler"), randomBytes(filler)))
            || !run(QStringLiteral("tar"), {"-czf", archive, "-C", tree, "."}))
            return {};
        return archive;
    }

    bool publish(const QString &archive, const QString &key)
    {
        return run(sourceDir() + QStringLiteral("/scripts/publish"), {archive, key, m_builds});
    }

    bool sign(const QString &file, const QString &key)
    {
        QFile::remove(file + QStringLiteral(".minisig"));
        return run(QStringLiteral("minisign"), {"-S", "-s", key, "-m", file});
    }

    // The published package file named in the description.
    QString publishedPackage(const QString &version) const
    {
        return m_builds + QStringLiteral("/quillomat-%1.tar.gz").arg(version);
    }

    void startLauncher(int healthTimeoutSeconds = 60,
                       const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_launcher = std::make_unique<QProcess>();
        m_launcher->setProcessEnvironment(environment);
        m_launcher->setProcessChannelMode(QProcess::MergedChannels);
        connect(m_launcher.get(), &QProcess::readyRead, this,
                [this] { m_log += QString::fromUtf8(m_launcher->readAll()); });
        // A probation short enough for a test: the new build checks for updates once proven.
        m_launcher->start(rootPath(QStringLiteral("bin/quillomat-launch")),
                          {QStringLiteral("--health-timeout"), QString::number(healthTimeoutSeconds),
                           QStringLiteral("--probation"), QStringLiteral("0.5")});
    }

    // Spins the event loop (the backend lives in this process) until the log says `line`.
    bool logSays(const QString &line, int timeoutMs = kWaitMs)
    {
        // The answer is the log's, read below: the wait ends on the line or on the launcher's end.
        (void)QTest::qWaitFor(
            [&] { return m_log.contains(line) || !m_launcher || m_launcher->state() == QProcess::NotRunning; }, timeoutMs);
        m_log += QString::fromUtf8(m_launcher ? m_launcher->readAll() : QByteArray());
        return m_log.contains(line);
    }

    void stopLauncher()
    {
        if (!m_launcher)
            return;
        m_launcher->terminate();
        if (!m_launcher->waitForFinished(10000))
            m_launcher->kill();
        m_log += QString::fromUtf8(m_launcher->readAll());
        m_launcher.reset();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("minisign")).isEmpty(),
                 "minisign is missing (scripts/install-deps)");
        // Key pairs made here, without a password; nothing secret is kept in the repository.
        m_secretKey = m_keys.filePath(QStringLiteral("trusted.key"));
        m_otherSecretKey = m_keys.filePath(QStringLiteral("other.key"));
        QVERIFY(run(QStringLiteral("minisign"), {"-G", "-W", "-p", m_keys.filePath("trusted.pub"), "-s", m_secretKey}));
        QVERIFY(run(QStringLiteral("minisign"), {"-G", "-W", "-p", m_keys.filePath("other.pub"), "-s", m_otherSecretKey}));
        m_publicKey = readFile(m_keys.filePath(QStringLiteral("trusted.pub"))).trimmed().split('\n').last();
        m_otherPublicKey = readFile(m_keys.filePath(QStringLiteral("other.pub"))).trimmed().split('\n').last();
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_root = m_dir->filePath(QStringLiteral("kiosk"));
        m_builds = m_dir->filePath(QStringLiteral("builds"));
        QVERIFY(QDir().mkpath(m_builds));
        m_log.clear();
        BackendOptions options;
        options.databasePath = m_dir->filePath(QStringLiteral("backend.sqlite"));
        options.buildsDir = m_builds;
        m_backend = std::make_unique<Backend>(options);
        QVERIFY(m_backend->listen(0));
        // The kiosk as first installed: build 1.0.0+0, already known healthy.
        QVERIFY(makeTree(versionFolder(kRunning), kRunning));
        QVERIFY(QFile::link(QStringLiteral("versions/") + kRunning, rootPath(QStringLiteral("current"))));
        // The launcher where the unit runs it, outside every build.
        QVERIFY(QDir().mkpath(rootPath(QStringLiteral("bin"))));
        QVERIFY(QFile::copy(kiosk::launcherBinary(), rootPath(QStringLiteral("bin/quillomat-launch"))));
    }

    void cleanup()
    {
        stopLauncher();
        if (QTest::currentTestFailed())
            qWarning().noquote() << "launcher and console log:\n" << m_log;
        m_backend.reset();
        m_dir.reset();
    }

    void goodUpdateSwitchesAndRestartsIntoTheNewBuild()
    {
        QVERIFY(publish(makePackage(kNewer), m_secretKey));
        // A build from before the running one: neither current nor previous after the switch.
        QVERIFY(makeTree(versionFolder(QStringLiteral("0.9.0+0")), QStringLiteral("0.9.0+0")));
        startLauncher();
        QVERIFY(logSays(QStringLiteral("Probe build 1.1.0+0 started")));
        QVERIFY(logSays(QStringLiteral("Published build 1.1.0+0 is not newer than the running 1.1.0+0")));
        QVERIFY(m_log.contains(QStringLiteral("Update available. Updating app...")));
        QVERIFY(m_log.contains(QStringLiteral("Switched to build 1.1.0+0; the previous build 1.0.0+0 is kept")));
        QVERIFY(logSays(QStringLiteral("build 1.1.0+0 is healthy")));
        QCOMPARE(currentLink(), versionFolder(kNewer));
        QCOMPARE(QFile::symLinkTarget(rootPath(QStringLiteral("previous"))), versionFolder(kRunning));
        QCOMPARE(readFile(versionFolder(kNewer) + QStringLiteral("/VERSION")), QByteArray("1.1.0+0\n"));
        QVERIFY(QFileInfo(versionFolder(kRunning) + QStringLiteral("/bin/quillomat")).isExecutable());
        QVERIFY(!QFileInfo::exists(versionFolder(QStringLiteral("0.9.0+0"))));
        QVERIFY(!QFileInfo::exists(rootPath(QStringLiteral("staging"))));
    }

    // scripts/publish numbers each description one above the live one, and refuses a number the
    // kiosks that took the live one would refuse.
    void publishNeverGoesBack_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("published");
        QTest::addColumn<int>("live");
        QTest::newRow("counted up") << "" << true << 2;
        QTest::newRow("asked for a higher one") << "7" << true << 7;
        QTest::newRow("asked for the live one") << "1" << false << 1;
        QTest::newRow("asked for zero") << "0" << false << 1;
    }
    void publishNeverGoesBack()
    {
        QFETCH(QString, asked);
        QFETCH(bool, published);
        QFETCH(int, live);
        const QString archive = makePackage(kNewer);
        QVERIFY(publish(archive, m_secretKey));
        const QString description = m_builds + QStringLiteral("/quillomat.json");
        QVERIFY(readFile(description).contains("\"serial\":1,"));
        QProcess again;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!asked.isEmpty())
            environment.insert(QStringLiteral("SERIAL"), asked);
        again.setProcessEnvironment(environment);
        again.setProcessChannelMode(QProcess::MergedChannels);
        again.start(sourceDir() + QStringLiteral("/scripts/publish"), {archive, m_secretKey, m_builds});
        QVERIFY(again.waitForFinished(60000));
        const QString output = QString::fromUtf8(again.readAll());
        QVERIFY2((again.exitCode() == 0) == published, qPrintable(output));
        QVERIFY2(readFile(description).contains("\"serial\":" + QByteArray::number(live) + ','), qPrintable(output));
        QVERIFY(published ? output.contains(QStringLiteral("publish again before then"))
                          : output.contains(QStringLiteral("is not above 1")));
    }

    // scripts/publish refuses a package whose build could never update again.
    void publishRefusesABuildThatCannotUpdate_data()
    {
        QTest::addColumn<QByteArray>("updates");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no UPDATES file") << QByteArray() << "names no update address";
        QTest::newRow("no address") << QByteArray("key ") + "@KEY@\n" << "names no update address";
        QTest::newRow("another key only") << QByteArray("url http://127.0.0.1:1/builds/quillomat.json\nkey ") + "@OTHER@\n"
                                          << "does not trust the key";
    }
    void publishRefusesABuildThatCannotUpdate()
    {
        QFETCH(QByteArray, updates);
        QFETCH(QString, reason);
        const QString archive = makePackage(kNewer);
        const QString tree = m_dir->filePath(QStringLiteral("tree-") + kNewer);
        updates.replace("@KEY@", m_publicKey).replace("@OTHER@", m_otherPublicKey);
        QVERIFY(updates.isEmpty() ? QFile::remove(tree + QStringLiteral("/UPDATES"))
                                  : writeFile(tree + QStringLiteral("/UPDATES"), updates));
        QVERIFY(run(QStringLiteral("tar"), {"-czf", archive, "-C", tree, "."}));
        QString output;
        QVERIFY(!run(sourceDir() + QStringLiteral("/scripts/publish"), {archive, m_secretKey, m_builds}, &output));
        QVERIFY2(output.contains(reason), qPrintable(output));
        QVERIFY(!QFileInfo::exists(m_builds + QStringLiteral("/quillomat.json")));
    }

    void refusedBuildLeavesTheRunningOneUntouched_data()
    {
        QTest::addColumn<Publish>("publishing");
        QTest::addColumn<QString>("reason");
        QTest::newRow("tampered archive") << Publish::TamperedArchive << "does not match the signed SHA-256";
        QTest::newRow("tampered description")
            << Publish::TamperedDescription << "bad signature: the description does not match its signature";
        QTest::newRow("wrong key") << Publish::WrongKey << "which this build does not trust";
        QTest::newRow("missing signature") << Publish::MissingSignature << "quillomat.json.minisig) could not be read: HTTP 404";
        QTest::newRow("broken signature") << Publish::BrokenSignature << "broken signature: the signature is not valid base64";
        QTest::newRow("tampered trusted comment")
            << Publish::TamperedTrustedComment << "bad signature: the trusted comment does not match its signature";
        QTest::newRow("oversized description") << Publish::OversizedDescription << "more than the 65536 allowed";
        QTest::newRow("truncated download") << Publish::TruncatedDownload << "is truncated";
        QTest::newRow("download longer than signed") << Publish::LongerDownload << ".tar.gz) announces";
        QTest::newRow("entry with ..") << Publish::EntryWithDotDot << "steps out with \"..\"";
        QTest::newRow("entry with an absolute path") << Publish::EntryWithAbsolutePath << "has an absolute path";
        QTest::newRow("link pointing out") << Publish::LinkPointingOut << "is a link (a package holds no links)";
        QTest::newRow("older version") << Publish::OlderVersion << "Published build 0.9.0+0 is not newer than the running 1.0.0+0";
        QTest::newRow("same version, higher build number")
            << Publish::SameVersionHigherBuild << "No update: published 1.0.0+5 is not newer than the running 1.0.0+0";
    }
    void refusedBuildLeavesTheRunningOneUntouched()
    {
        QFETCH(Publish, publishing);
        QFETCH(QString, reason);
        QString version = kNewer;
        if (publishing == Publish::OlderVersion)
            version = QStringLiteral("0.9.0+0");
        else if (publishing == Publish::SameVersionHigherBuild)
            version = QStringLiteral("1.0.0+5");

        QString archive = makePackage(version);
        QVERIFY(!archive.isEmpty());
        const QMap<Publish, QString> hostile{{Publish::EntryWithDotDot, QStringLiteral("dotdot")},
                                             {Publish::EntryWithAbsolutePath, QStringLiteral("absolute")},
                                             {Publish::LinkPointingOut, QStringLiteral("link-out")}};
        if (hostile.contains(publishing)) {
            const QString tree = m_dir->filePath(QStringLiteral("tree-") + version);
            QVERIFY(run(QStringLiteral("python3"), {sourceDir() + QStringLiteral("/tests/update/make_hostile_archive.py"),
                                                    tree, archive, hostile[publishing], outsidePath()}));
        }
        if (publishing == Publish::WrongKey) {
            // A build that trusts the other key too (publish checks that much); the kiosk does not.
            const QString tree = m_dir->filePath(QStringLiteral("tree-") + version);
                QVERIFY(writeFile(tree + QStringLiteral("/UPDATES"), updatesFile() + "key " + m_otherPublicKey + '\n'));
            QVERIFY(run(QStringLiteral("tar"), {"-czf", archive, "-C", tree, "."}));
        }
        QVERIFY(publish(archive, publishing == Publish::WrongKey ? m_otherSecretKey : m_secretKey));

        const QString description = m_builds + QStringLiteral("/quillomat.json");
        const QString signature = description + QStringLiteral(".minisig");
        const QString package = publishedPackage(version);
        QByteArray bytes;
        switch (publishing) {
        case Publish::TamperedArchive:
            bytes = readFile(package);
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
            QVERIFY(writeFile(package, bytes));
            break;
        case Publish::TamperedDescription:
            QVERIFY(writeFile(description, readFile(description).replace("1.1.0+0\"", "1.2.0+0\"")));
            break;
        case Publish::MissingSignature:
            QVERIFY(QFile::remove(signature));
            break;
        case Publish::BrokenSignature: {
            QList<QByteArray> lines = readFile(signature).split('\n');
            lines[1] = lines[1].left(lines[1].size() - 8) + "!!!!!!!!";
            QVERIFY(writeFile(signature, lines.join('\n')));
            break;
        }
        case Publish::TamperedTrustedComment:
            QVERIFY(writeFile(signature, readFile(signature).replace("trusted comment: quillomat", "trusted comment: QUILLOMAT")));
            break;
        case Publish::OversizedDescription:
            QVERIFY(writeFile(description, readFile(description) + QByteArray(70000, ' ')));
            QVERIFY(sign(description, m_secretKey));
            break;
        case Publish::TruncatedDownload:
            QVERIFY(writeFile(package, readFile(package).chopped(100)));
            break;
        case Publish::LongerDownload:
            QVERIFY(writeFile(package, readFile(package) + QByteArray(100, 'x')));
            break;
        default:
            break;
        }

        startLauncher();
        QVERIFY(logSays(reason));
        // The check is over: it stopped quietly or its error was reported; nothing restarted.
        QVERIFY(logSays(QStringLiteral("Checking for updates...")));
        stopLauncher();
        QCOMPARE(m_log.count(QStringLiteral("Probe build 1.0.0+0 started")), 1);
        QVERIFY(!m_log.contains(QStringLiteral("Switched to build")));
        QCOMPARE(currentLink(), versionFolder(kRunning));
        QVERIFY(!QFileInfo::exists(versionFolder(version)));
        QVERIFY(!QFileInfo::exists(rootPath(QStringLiteral("previous"))));
        QVERIFY(!QFileInfo::exists(rootPath(QStringLiteral("staging"))));
        QVERIFY(!QFileInfo::exists(outsidePath()));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("kiosk/staging/escaped"))));
    }

    void buildThatNeverComesUpIsRolledBackAndNotOfferedAgain()
    {
        QVERIFY(publish(makePackage(kNewer, /*neverHealthy=*/true), m_secretKey));
        startLauncher(/*healthTimeoutSeconds=*/1);
        QVERIFY(logSays(QStringLiteral("rolled back from build 1.1.0+0 to 1.0.0+0")));
        QVERIFY(logSays(QStringLiteral("Published build 1.1.0+0 was rolled back on this kiosk; not installing it again")));
        QCOMPARE(m_log.count(QStringLiteral("Probe build 1.1.0+0 started")), 3);
        QVERIFY(m_log.contains(QStringLiteral("did not report a healthy start within 1 s (3 of 3)")));
        QCOMPARE(currentLink(), versionFolder(kRunning));
        QCOMPARE(readFile(rootPath(QStringLiteral("state/bad-versions"))), QByteArray("1.1.0+0\n"));
        // The roll-back leaves the good build running: it starts once more, refuses the bad build
        // and stays, until the unit stops.
        stopLauncher();
        QCOMPARE(m_log.count(QStringLiteral("Probe build 1.1.0+0 started")), 3);
        QCOMPARE(m_log.count(QStringLiteral("Probe build 1.0.0+0 started")), 2);
        QCOMPARE(m_log.count(QStringLiteral("Switched to build")), 1);
    }

    // What an operator publishes: `make package`'s archive of this very build (the tree already
    // built, packed by CPack as make package packs it), installed through the launcher over a
    // stand-in build. With a display the console shows its screens and the launcher sees it
    // healthy; without one it never comes up and goes back to the build before it.
    void packageOfThisBuildInstallsThroughTheLauncher_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("comesUp");
        QTest::newRow("comes up") << "offscreen" << true;
        QTest::newRow("no display: rolled back") << "xcb" << false;
    }
    void packageOfThisBuildInstallsThroughTheLauncher()
    {
        QFETCH(QString, platform);
        QFETCH(bool, comesUp);
        const QString build = qEnvironmentVariable("QUILLOMAT_BUILD_DIR");
        const QString version = QString::fromUtf8(readFile(build + QStringLiteral("/VERSION")).trimmed());
        QVERIFY(!version.isEmpty());
        // This build as `make package` packs it, unpacked once per build by the fixture
        // (tst_self_update/pack_this_build).
        const QString cache = qEnvironmentVariable("QUILLOMAT_PACKAGE_CACHE");
        const QString key = QString::fromUtf8(readFile(cache + QStringLiteral("/latest")).trimmed());
        QVERIFY2(!key.isEmpty(), qPrintable(cache + QStringLiteral(" holds no packed build: run the test through ctest")));
        const QString tree = cache + u'/' + key + QStringLiteral("/tree");
        QCOMPARE(readFile(tree + QStringLiteral("/VERSION")).trimmed(), version.toUtf8());
        // Built without keys, it names none: as a release built with the test's key would,
        // it names that key and the backend's address. The console reads it at start.
        QVERIFY(readFile(tree + QStringLiteral("/UPDATES")).startsWith("url "));
        const QString updates = m_dir->filePath(QStringLiteral("updates"));
        QVERIFY(QDir().mkpath(updates));
        QVERIFY(writeFile(updates + QStringLiteral("/UPDATES"), updatesFile()));
        // The shared tree is only read: its UPDATES left out, this test's put in. Compressed
        // lightly, as the package is only carried across the loopback.
        const QString package = m_dir->filePath(QStringLiteral("quillomat-%1.tar.gz").arg(version));
        QVERIFY(run(QStringLiteral("tar"), {"-I", "gzip -1", "-cf", package, "-C", tree, "--anchored",
                                            "--exclude=./UPDATES", ".", "-C", updates, "UPDATES"}));
        const QString running = QStringLiteral("0.9.0+0");
        QVERIFY(makeTree(versionFolder(running), running));
        QVERIFY(QFile::remove(rootPath(QStringLiteral("current"))));
        QVERIFY(QFile::link(QStringLiteral("versions/") + running, rootPath(QStringLiteral("current"))));
        QVERIFY(publish(package, m_secretKey));

        // The console's own files go to a home of its own.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString home = m_dir->filePath(QStringLiteral("home"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (!comesUp) {
            environment.remove(QStringLiteral("DISPLAY"));
            environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        }
        startLauncher(60, environment);
        constexpr int kConsoleWaitMs = 120000;
        QVERIFY(logSays(QStringLiteral("Switched to build %1; the previous build %2 is kept").arg(version, running),
                        kConsoleWaitMs));
        QVERIFY(QFileInfo(versionFolder(version) + QStringLiteral("/bin/flserial.framework/flserial")).isFile());
        if (comesUp) {
            QVERIFY(logSays(QStringLiteral("build %1 is healthy").arg(version), kConsoleWaitMs));
            QCOMPARE(currentLink(), versionFolder(version));
            QCOMPARE(QFile::symLinkTarget(rootPath(QStringLiteral("previous"))), versionFolder(running));
            QVERIFY(QFileInfo::exists(rootPath(QStringLiteral("state/healthy/")) + version));
        } else {
            QVERIFY(logSays(QStringLiteral("rolled back from build %1 to %2").arg(version, running), kConsoleWaitMs));
            QVERIFY(logSays(QStringLiteral("Probe build %1 started").arg(running)));
            QCOMPARE(currentLink(), versionFolder(running));
            QCOMPARE(readFile(rootPath(QStringLiteral("state/bad-versions"))), version.toUtf8() + '\n');
        }
    }

    // The power goes at a step of an update (the console and the launcher killed at once): when
    // it comes back, `current` names either the running build or the new one whole, and the kiosk
    // comes up and finishes the update.
    void powerCutDuringAnUpdateLeavesOneWholeBuild_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("downloading") << "staging/package.tar.gz";
        QTest::newRow("unpacking") << "staging/unpacked";
        QTest::newRow("new build in place") << "versions/1.1.0+0";
        QTest::newRow("switched") << "Switched to build";
    }
    void powerCutDuringAnUpdateLeavesOneWholeBuild()
    {
        QFETCH(QString, step);
        constexpr qsizetype kFiller = 16 * 1024 * 1024;
        const QString archive = makePackage(kNewer, false, kFiller);
        QVERIFY(!archive.isEmpty());
        const QByteArray filler = readFile(m_dir->filePath(QStringLiteral("tree-%1/filler").arg(kNewer)));
        QVERIFY(publish(archive, m_secretKey));
        startLauncher();
        QVERIFY(logSays(QStringLiteral("Probe build 1.0.0+0 started")));
        const QRegularExpressionMatch console
            = QRegularExpression(QStringLiteral("Probe build 1.0.0\\+0 started, process (\\d+)")).match(m_log);
        QVERIFY(console.hasMatch());
        // As soon as the step shows (or, when it went by too fast to see, the next one).
        const bool inLog = step.startsWith(u'S');
        QDeadlineTimer deadline(kWaitMs);
        while (!(inLog ? m_log.contains(step) : QFileInfo::exists(rootPath(step)))
               && !m_log.contains(QStringLiteral("Switched to build")) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            m_log += QString::fromUtf8(m_launcher->readAll());
        }
        ::kill(pid_t(console.captured(1).toLongLong()), SIGKILL);
        m_launcher->kill();
        m_launcher->waitForFinished(10000);
        QVERIFY2(!deadline.hasExpired(), "the update never reached that step");

        const QString current = currentLink();
        qInfo().noquote() << "Power cut at" << step << "left current at" << QFileInfo(current).fileName()
                          << (QFileInfo::exists(rootPath(QStringLiteral("staging"))) ? "with" : "without") << "staging";
        QVERIFY2(current == versionFolder(kRunning) || current == versionFolder(kNewer), qPrintable(current));
        QVERIFY(QFileInfo(current + QStringLiteral("/bin/quillomat")).isExecutable());
        if (current == versionFolder(kNewer)) {
            QCOMPARE(readFile(current + QStringLiteral("/VERSION")), QByteArray("1.1.0+0\n"));
            QVERIFY(readFile(current + QStringLiteral("/filler")) == filler);
            QCOMPARE(QFile::symLinkTarget(rootPath(QStringLiteral("previous"))), versionFolder(kRunning));
        }
        QVERIFY(QFileInfo(versionFolder(kRunning) + QStringLiteral("/bin/quillomat")).isExecutable());

        // The power is back.
        m_log.clear();
        startLauncher();
        QVERIFY(logSays(QStringLiteral("Probe build 1.1.0+0 is up")));
        QCOMPARE(currentLink(), versionFolder(kNewer));
        QVERIFY(readFile(versionFolder(kNewer) + QStringLiteral("/filler")) == filler);
    }
};

QTEST_GUILESS_MAIN(TestSelfUpdate)
#include "tst_self_update.moc"
