// The kiosk's session as deploy/quillomat-kiosk.service starts it: cage running the launcher, the
// launcher running this build's console, on cage's headless back-end with software rendering.
// The picture is taken with grim as on a kiosk, and systemd's end of the notifications is a fake
// socket. The first thing to run on a kiosk computer (`make kiosk-check`).
#include "FakeServiceManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Bounds on waits for facts; a failing QTRY waits three times as long before it reports, and the
// whole function must end within Qt Test's five minutes for its clean-up to stop the session.
constexpr int kStartMs = 60000; // a whole console drawn in software on a busy machine
constexpr int kWatchdogMs = 6000;
constexpr uid_t kNobody = 65534;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The values of `key=` in the unit, in order.
QStringList settings(const QByteArray &unit, const QString &key)
{
    QStringList values;
    auto it = QRegularExpression(QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption)
                  .globalMatch(QString::fromUtf8(unit));
    while (it.hasNext())
        values << it.next().captured(1);
    return values;
}

// What this computer lacks to run the session, or nothing.
QStringList missingParts()
{
    QStringList missing;
    for (const char *program : {"cage", "grim", "Xwayland"})
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            missing << QLatin1String(program);
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    if (platforms.entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty())
        missing << QStringLiteral("Qt's Wayland platform (qt6-wayland)");
    if (::geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        missing << QStringLiteral("setpriv (cage refuses to run as root; the session runs as nobody)");
    return missing;
}

// The home screen's four language buttons, read from the pixels: a column through the left part
// of the boxes crosses white runs, and the middle row of each holds the label's dark letters.
int languageButtonsDrawn(const QImage &picture)
{
    if (picture.isNull())
        return 0;
    const int width = picture.width();
    const int boxWidth = std::min(int(width * 0.55), 520);
    const int column = (width - boxWidth) / 2 + boxWidth / 12;
    const auto white = [](QRgb pixel) { return qRed(pixel) >= 0xF8 && qGreen(pixel) >= 0xF8 && qBlue(pixel) >= 0xF8; };
    const auto dark = [](QRgb pixel) { return qRed(pixel) < 0x40 && qGreen(pixel) < 0x40 && qBlue(pixel) < 0x40; };
    int buttons = 0;
    for (int y = 0; y < picture.height();) {
        if (!white(picture.pixel(column, y))) {
            ++y;
            continue;
        }
        const int top = y;
        while (y < picture.height() && white(picture.pixel(column, y)))
            ++y;
        if (y - top < 24)
            continue;
        const int middle = (top + y) / 2;
        bool label = false;
        for (int x = width / 2 - boxWidth / 4; x < width / 2 + boxWidth / 4 && !label; ++x)
            label = dark(picture.pixel(x, middle));
        buttons += label ? 1 : 0;
    }
    return buttons;
}

} // namespace

class TestKioskSession : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_home;
    QString m_runtime;
    QStringList m_asKiosk; // runs a command as the session's user
    QProcess m_session;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    QProcessEnvironment sessionEnvironment() const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
        environment.insert(QStringLiteral("HOME"), m_home);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        return environment;
    }

    // A picture of the whole screen, taken inside the session.
    QImage screen()
    {
        const QString socket = QDir(m_runtime).entryList({QStringLiteral("wayland-?")}, QDir::System).value(0);
        if (socket.isEmpty())
            return {};
        QProcessEnvironment environment = sessionEnvironment();
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        QProcess grim;
        grim.setProcessEnvironment(environment);
        QStringList command = m_asKiosk + QStringList{QStringLiteral("grim"), path(QStringLiteral("home/screen.png"))};
        grim.start(command.takeFirst(), command);
        if (!grim.waitForFinished(60000) || grim.exitCode() != 0)
            return {};
        return QImage(path(QStringLiteral("home/screen.png")));
    }

private slots:
    void initTestCase()
    {
        const QStringList missing = missingParts();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("the kiosk session needs %1 (scripts/install-deps installs them)")
                                 .arg(missing.join(QStringLiteral(", ")))));
        QVERIFY(m_dir.isValid());
        m_home = path(QStringLiteral("home"));
        m_runtime = path(QStringLiteral("run"));
        // A kiosk's folder with this build in it, as deploy/install-kiosk leaves it.
        const QString build = m_home + QStringLiteral("/quillomat/versions/1.0.0+0");
        QVERIFY(QDir().mkpath(build + QStringLiteral("/bin")) && QDir().mkpath(m_home + QStringLiteral("/quillomat/bin")));
        QVERIFY(QDir().mkpath(m_runtime));
        QVERIFY(QFile::link(qEnvironmentVariable("QUILLOMAT_CONSOLE"), build + QStringLiteral("/bin/quillomat")));
        QFile version(build + QStringLiteral("/VERSION"));
        QVERIFY(version.open(QIODevice::WriteOnly) && version.write("1.0.0+0\n") == 8);
        version.close();
        QVERIFY(QFile::link(QStringLiteral("versions/1.0.0+0"), m_home + QStringLiteral("/quillomat/current")));
        // Copied, not linked: the launcher finds its folder from where it lies.
        QVERIFY(QFile::copy(qEnvironmentVariable("QUILLOMAT_LAUNCHER"), m_home + QStringLiteral("/quillomat/bin/quillomat-launch")));
        QVERIFY(QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (::geteuid() == 0) {
            QProcess chown;
            chown.start(QStringLiteral("chown"), {"-R", QStringLiteral("%1:%1").arg(kNobody), m_dir.path()});
            QVERIFY(chown.waitForFinished() && chown.exitCode() == 0);
            m_asKiosk = {QStandardPaths::findExecutable(QStringLiteral("setpriv")), QStringLiteral("--reuid=%1").arg(kNobody),
                         QStringLiteral("--regid=%1").arg(kNobody), QStringLiteral("--clear-groups"),
                         QStringLiteral("--pdeathsig=TERM")};
        }
    }

    void cleanupTestCase()
    {
        if (m_session.state() == QProcess::NotRunning)
            return;
        // The session's whole process group, as systemd stops the unit's control group.
        ::kill(-pid_t(m_session.processId()), SIGTERM);
        if (!m_session.waitForFinished(15000))
            ::kill(-pid_t(m_session.processId()), SIGKILL);
        m_session.waitForFinished(5000);
    }

    // cage shows the console's home screen, and the console's own watchdog pings reach systemd
    // through the launcher although cage, not the launcher, is the unit's main process.
    void showsTheHomeScreenAndFeedsTheWatchdog()
    {
        const QByteArray unit
            = readFile(qEnvironmentVariable("QUILLOMAT_SOURCE_DIR") + QStringLiteral("/deploy/quillomat-kiosk.service"));
        const QStringList command = settings(unit, QStringLiteral("ExecStart")).value(0).split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(command.value(0).endsWith(QStringLiteral("/cage")), qPrintable(command.join(u' ')));
        QCOMPARE(settings(unit, QStringLiteral("WorkingDirectory")), QStringList{QStringLiteral("~")});

        const QString notify = path(QStringLiteral("notify"));
        FakeServiceManager manager(notify, kWatchdogMs * 3);
        QVERIFY(manager.bound());
        QVERIFY(QFile::setPermissions(notify, QFile::ReadOther | QFile::WriteOther | QFile::ReadOwner | QFile::WriteOwner));

        // What systemd gives the unit's main process, then the unit's own settings.
        QProcessEnvironment environment = sessionEnvironment();
        environment.insert(QStringLiteral("NOTIFY_SOCKET"), notify);
        environment.insert(QStringLiteral("WATCHDOG_USEC"), QString::number(kWatchdogMs * 1000));
        environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        for (const QString &line : settings(unit, QStringLiteral("Environment")))
            for (const QString &assignment : line.split(u' ', Qt::SkipEmptyParts))
                environment.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
        QStringList unset;
        for (const QString &line : settings(unit, QStringLiteral("UnsetEnvironment")))
            unset += line.split(u' ', Qt::SkipEmptyParts);
        QVERIFY(unset.filter(QRegularExpression(QStringLiteral("[^A-Z_]"))).isEmpty());
        // systemd names the main process in WATCHDOG_PID and applies UnsetEnvironment= last.
        const QString start = QStringLiteral("WATCHDOG_PID=$$; export WATCHDOG_PID; unset %1; exec \"$@\"").arg(unset.join(u' '));

        m_session.setProcessEnvironment(environment);
        m_session.setWorkingDirectory(m_home);
        m_session.setProcessChannelMode(QProcess::ForwardedChannels);
        // Its own process group, and cage ends with this test even when the test is cut short.
        m_session.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        });
        QStringList arguments = m_asKiosk + QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), start, QStringLiteral("sh")}
                                + command;
        m_session.start(arguments.takeFirst(), arguments);
        QVERIFY(m_session.waitForStarted());

        QTRY_VERIFY_WITH_TIMEOUT(manager.ready() || m_session.state() == QProcess::NotRunning, kStartMs);
        QVERIFY2(manager.ready(), "the session ended before the console said it was ready");
        // From the console's first notification on, only its own pings go to systemd.
        const int pingsAtReady = manager.pings();
        QTRY_VERIFY_WITH_TIMEOUT(manager.pings() >= pingsAtReady + 2, kWatchdogMs * 5);
        QTRY_COMPARE_WITH_TIMEOUT(languageButtonsDrawn(screen()), 4, kStartMs);
        QCOMPARE(m_session.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestKioskSession)
#include "tst_kiosk_session.moc"
