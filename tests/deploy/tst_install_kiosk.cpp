// deploy/install-kiosk as an operator runs it, written into a folder that stands for the
// computer's /: what it leaves there (the user, the build's folder, the unit, the session), and
// that a second run changes nothing.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Without the variable the path becomes /deploy/install-kiosk, and initTestCase() stops the run
// with that path in its message.
QString script() { return qEnvironmentVariable("QUILLOMAT_SOURCE_DIR") + QStringLiteral("/deploy/install-kiosk"); }

// An empty permission set leaves the file with the permissions it was created with. A short write
// counts as failure.
bool writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    file.close();
    return !permissions || file.setPermissions(permissions);
}

// A file that cannot be opened reads as empty, so a missing file shows up in the callers' content
// checks.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A status of -1 stands for a script that crashed, which cannot be confused with an exit code of
// its own.
struct Run
{
    int status = -1;
    QString output;
};

// `prefix` runs the script as another user (setpriv ...) when given.
Run run(const QStringList &arguments, const QStringList &prefix = {})
{
    QProcess process;
    // The script's normal output and its errors arrive in one text, so a test need not know which
    // of the two a message went to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList command = prefix + QStringList{QStringLiteral("bash"), script()} + arguments;
    // The list is passed by reference, so start() sees it after takeFirst() has removed the
    // program: the first word is run, the others are its arguments. With a prefix that first word
    // is setpriv, otherwise bash.
    process.start(command.takeFirst(), command);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// Every entry under `root`: its kind, permissions, owner, link target or content hash, and time
// of last change, so that a run which rewrites a file with the same content shows.
QStringList snapshot(const QString &root)
{
    QStringList lines;
    // System makes the walk list links whose target does not exist as well. The unit links point
    // into /lib/systemd, which need not exist where the test runs.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString what;
        // Links are asked for first, because isFile() follows them: a link to a file would
        // otherwise be recorded by the content it leads to and not by its target.
        if (info.isSymLink())
            what = QStringLiteral("-> ") + info.symLinkTarget();
        else if (info.isFile())
            what = QString::fromLatin1(QCryptographicHash::hash(readFile(info.filePath()), QCryptographicHash::Sha256).toHex());
        // The time of a link is written as 0, since QFileInfo would give the time of its target,
        // which may lie outside the root and change for other reasons.
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(QDir(root).relativeFilePath(info.filePath()))
                     .arg(int(info.permissions()), 0, 16)
                     .arg(info.ownerId())
                     .arg(what)
                     .arg(info.isSymLink() ? 0 : info.lastModified().toMSecsSinceEpoch());
    }
    // A folder is listed in no fixed order; sorting lets two snapshots be compared line by line.
    lines.sort();
    return lines;
}

// The value of `key=` in a unit or PAM-like file (the last one wins, as in systemd).
QString setting(const QByteArray &unit, const QString &key)
{
    // With the multiline option ^ and $ match at each line, so the key must start its line: "User"
    // does not find "SomeUser=". A key that is absent gives an empty string.
    const auto matches = QRegularExpression(QStringLiteral("^%1=(.*)$").arg(key), QRegularExpression::MultilineOption)
                             .globalMatch(QString::fromUtf8(unit));
    QString value;
    for (auto it = matches; it.hasNext();)
        value = it.next().captured(1);
    return value;
}

// A computer's / in a folder: the accounts Debian starts with, and what an earlier desktop set-up
// may have left.
class Computer
{
public:
    // The build and its archive lie beside this folder, not in it, so they do not show in a
    // snapshot of the root.
    QString root() const { return m_dir.filePath(QStringLiteral("root")); }
    // `absolute` has to start with a slash: "/etc/passwd" becomes ROOT/etc/passwd.
    QString path(const QString &absolute) const { return root() + absolute; }
    QString build() const { return m_dir.filePath(QStringLiteral("build")); }
    QString archive() const { return m_dir.filePath(QStringLiteral("quillomat-1.2.0+3.tar.gz")); }

    // Writes either a bare set of accounts or a computer that already ran a desktop kiosk, then
    // packs the build. It returns false at the first step that fails, so tests have to check it
    // before they run the script.
    bool prepare(bool desktopKiosk)
    {
        QByteArray passwd = "root:x:0:0:root:/root:/bin/bash\n";
        QByteArray group = "root:x:0:\ndialout:x:20:\nsudo:x:27:\n";
        if (desktopKiosk) {
            passwd += "kiosk:x:1000:1000:Kiosk:/home/kiosk:/bin/bash\n";
            // The kiosk stands behind another member of sudo, so taking it out has to leave
            // "admin" in the line.
            group = "root:x:0:\ndialout:x:20:\nsudo:x:27:admin,kiosk\nkiosk:x:1000:\n";
        }
        // Together these are mode 0755, the permissions of an installed program.
        const auto exe = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                         | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // VERSION holds the version under which the build is later expected: versions/1.2.0+3.
        if (!writeFile(path(QStringLiteral("/etc/passwd")), passwd) || !writeFile(path(QStringLiteral("/etc/group")), group)
            || !writeFile(build() + QStringLiteral("/VERSION"), "1.2.0+3\n")
            || !writeFile(build() + QStringLiteral("/bin/quillomat"), "#!/bin/sh\n", exe)
            || !writeFile(build() + QStringLiteral("/bin/quillomat-launch"), "#!/bin/sh\n", exe))
            return false;
        // What would compete for the screen: a login prompt on tty1 and a display manager. The
        // links can be made although their targets may not exist here.
        if (desktopKiosk
            && (!QDir().mkpath(path(QStringLiteral("/home/kiosk")))
                || !QDir().mkpath(path(QStringLiteral("/etc/systemd/system/getty.target.wants")))
                || !QFile::link(QStringLiteral("/lib/systemd/system/getty@.service"),
                                path(QStringLiteral("/etc/systemd/system/getty.target.wants/getty@tty1.service")))
                || !QFile::link(QStringLiteral("/lib/systemd/system/gdm3.service"),
                                path(QStringLiteral("/etc/systemd/system/display-manager.service")))))
            return false;
        QProcess tar;
        // Packed from inside the folder, so the names start with "./" and not with the path of the
        // temporary folder.
        tar.start(QStringLiteral("tar"), {"-czf", archive(), "-C", build(), "."});
        return tar.waitForFinished() && tar.exitCode() == 0;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

class TestInstallKiosk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QFileInfo(script()).isExecutable(), qPrintable(script())); }

    // The last column is what should stand between cage and "--". Each quarter turn adds one -r:
    // none for 0, one for 90, two for 180.
    void setsTheKioskUpOnceAndChangesNothingTheSecondTime_data()
    {
        QTest::addColumn<bool>("desktopKiosk");
        QTest::addColumn<bool>("fromArchive");
        QTest::addColumn<int>("rotate");
        QTest::addColumn<QString>("cageOptions");
        QTest::newRow("new computer, the build's archive") << false << true << 0 << "-s -d";
        QTest::newRow("a desktop kiosk moving over, an installed tree") << true << false << 0 << "-s -d";
        QTest::newRow("portrait screen") << false << true << 90 << "-s -d -r";
        QTest::newRow("upside down") << false << true << 180 << "-s -d -r -r";
    }
    void setsTheKioskUpOnceAndChangesNothingTheSecondTime()
    {
        QFETCH(bool, desktopKiosk);
        QFETCH(bool, fromArchive);
        QFETCH(int, rotate);
        QFETCH(QString, cageOptions);
        Computer computer;
        QVERIFY(computer.prepare(desktopKiosk));
        // Both runs use this same list; the second one has to find its work done with exactly
        // these arguments.
        const QStringList arguments{"--root", computer.root(), fromArchive ? "--archive" : "--tree",
                                    fromArchive ? computer.archive() : computer.build(), "--rotate",
                                    QString::number(rotate)};
        const Run first = run(arguments);
        QVERIFY2(first.status == 0, qPrintable(first.output));
        // Taken before the checks and compared at the very end, after the second run.
        const QStringList afterFirst = snapshot(computer.root());

        // The user: no password, its own group, in dialout, not in sudo (an admin stays).
        const QByteArray group = readFile(computer.path(QStringLiteral("/etc/group")));
        // The newlines on both sides pin the whole line, so a second member or a changed group id
        // would fail.
        QVERIFY2(group.contains("\ndialout:x:20:kiosk\n"), group.constData());
        QVERIFY2(group.contains(desktopKiosk ? "\nsudo:x:27:admin\n" : "\nsudo:x:27:\n"), group.constData());
        QList<QByteArray> user;
        for (const QByteArray &line : readFile(computer.path(QStringLiteral("/etc/passwd"))).split('\n'))
            if (line.startsWith("kiosk:"))
                user = line.split(':');
        // A passwd line has seven fields. Without a kiosk line the list is empty, and the test
        // stops here before it reads the home at index 5.
        QCOMPARE(user.size(), 7);
        const QString home = QString::fromUtf8(user.at(5));
        QCOMPARE(home, QStringLiteral("/home/kiosk"));

        // The build where the launcher finds it: ROOT/current and ROOT/bin/quillomat-launch.
        const QString kioskRoot = computer.path(home + QStringLiteral("/quillomat"));
        // symLinkTarget() resolves a relative link against the link's own folder, so the
        // comparison is with a full path.
        QCOMPARE(QFileInfo(kioskRoot + QStringLiteral("/current")).symLinkTarget(),
                 kioskRoot + QStringLiteral("/versions/1.2.0+3"));
        QVERIFY(QFileInfo(kioskRoot + QStringLiteral("/current/bin/quillomat")).isExecutable());

        // The unit runs cage on tty1 as the kiosk, with the launcher where the script put it.
        const QByteArray unit = readFile(computer.path(QStringLiteral("/etc/systemd/system/quillomat-kiosk.service")));
        QCOMPARE(setting(unit, QStringLiteral("User")), QStringLiteral("kiosk"));
        QCOMPARE(setting(unit, QStringLiteral("TTYPath")), QStringLiteral("/dev/tty1"));
        QCOMPARE(setting(unit, QStringLiteral("Type")), QStringLiteral("notify"));
        // Notifications come from the launcher, a child of cage.
        QCOMPARE(setting(unit, QStringLiteral("NotifyAccess")), QStringLiteral("all"));
        // systemd sets WATCHDOG_PID to the process it started, which is cage. The launcher is a
        // child with another pid, and the usual watchdog check would take the watchdog as meant
        // for someone else.
        QVERIFY(setting(unit, QStringLiteral("UnsetEnvironment")).split(u' ').contains(QStringLiteral("WATCHDOG_PID")));
        // "~" is the home of the unit's user. The launcher's path in ExecStart is relative to it,
        // as the check further down relies on.
        QCOMPARE(setting(unit, QStringLiteral("WorkingDirectory")), QStringLiteral("~"));
        // PAMName names a file in /etc/pam.d. pam_systemd.so in it registers the session with
        // logind, through which cage gets at the screen and the input devices.
        const QString pam = setting(unit, QStringLiteral("PAMName"));
        QVERIFY(readFile(computer.path(QStringLiteral("/etc/pam.d/") + pam)).contains("pam_systemd.so"));
        const QStringList command = setting(unit, QStringLiteral("ExecStart")).split(u' ', Qt::SkipEmptyParts);
        // Cage's own options stand before "--", the program it runs behind it.
        const qsizetype dashes = command.indexOf(QStringLiteral("--"));
        // -1 would mean no separator, and 0 no program in front of it.
        QVERIFY2(dashes > 0, qPrintable(command.join(u' ')));
        QCOMPARE(command.first(), QStringLiteral("/usr/bin/cage"));
        // For "/usr/bin/cage -s -d -r -- X" the separator is at 4, and mid(1, 3) gives "-s -d -r".
        QCOMPARE(command.mid(1, dashes - 1).join(u' '), cageOptions);
        const QString launcher = command.value(dashes + 1);
        QVERIFY2(QFileInfo(computer.path(home) + u'/' + launcher).isExecutable(), qPrintable(launcher));
        // Compared after resolving links, so the unit may write the path in another way as long as
        // it leads to the same file.
        QCOMPARE(QFileInfo(computer.path(home) + u'/' + launcher).canonicalFilePath(),
                 QFileInfo(kioskRoot + QStringLiteral("/bin/quillomat-launch")).canonicalFilePath());

        // Started at boot, nothing else on the screen.
        QCOMPARE(QFileInfo(computer.path(QStringLiteral("/etc/systemd/system/graphical.target.wants/quillomat-kiosk.service"))).symLinkTarget(),
                 QStringLiteral("/etc/systemd/system/quillomat-kiosk.service"));
        // The links name paths as the started computer sees them, without the test's root folder.
        // The default target has to be graphical.target, because that is the target which pulls
        // the kiosk unit in.
        QCOMPARE(QFileInfo(computer.path(QStringLiteral("/etc/systemd/system/default.target"))).symLinkTarget(),
                 QStringLiteral("/lib/systemd/system/graphical.target"));
        // Asks for the link itself: exists() would follow it, and a link left behind with a
        // missing target would look removed.
        QVERIFY(!QFileInfo(computer.path(QStringLiteral("/etc/systemd/system/getty.target.wants/getty@tty1.service"))).isSymLink());
        QVERIFY(!QFileInfo(computer.path(QStringLiteral("/etc/systemd/system/display-manager.service"))).isSymLink());
        const QByteArray rules = readFile(computer.path(QStringLiteral("/etc/udev/rules.d/61-quillomat-touch-rotation.rules")));
        // Cage's -r turns the picture, while touch positions are turned by this libinput property.
        // Without a turn the matrix must be absent; a missing rules file satisfies that too, as it
        // reads as empty.
        QCOMPARE(rules.contains("LIBINPUT_CALIBRATION_MATRIX"), rotate != 0);

        const Run second = run(arguments);
        QVERIFY2(second.status == 0, qPrintable(second.output));
        QVERIFY2(second.output.contains(QStringLiteral("nothing changed")), qPrintable(second.output));
        // The snapshot holds times of change, so a file rewritten with the same content fails here
        // even though the script says that nothing changed.
        QCOMPARE(snapshot(computer.root()), afterFirst);
    }

    // The unit as systemd reads it (its own checker, when this computer has systemd and cage).
    void unitPassesSystemdVerify()
    {
        const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
        if (analyze.isEmpty())
            QSKIP("systemd-analyze is not installed here");
        if (!QFileInfo(QStringLiteral("/usr/bin/cage")).isExecutable())
            QSKIP("cage is not installed here: systemd-analyze verify needs the unit's program (apt install cage)");
        Computer computer;
        QVERIFY(computer.prepare(false));
        // Uses the turn that the table above leaves out, so the checker also sees the unit made
        // for 270.
        const Run install = run({"--root", computer.root(), "--archive", computer.archive(), "--rotate", "270"});
        QVERIFY2(install.status == 0, qPrintable(install.output));
        QProcess verify;
        verify.setProcessChannelMode(QProcess::MergedChannels);
        verify.start(analyze, {"verify", computer.path(QStringLiteral("/etc/systemd/system/quillomat-kiosk.service"))});
        QVERIFY(verify.waitForFinished(60000));
        const QString said = QString::fromUtf8(verify.readAll());
        // The checker can print a warning about a unit and still exit with 0, so its output must
        // not name this unit. Messages that concern other units of the computer are let through.
        QVERIFY2(verify.exitCode() == 0 && !said.contains(QStringLiteral("quillomat-kiosk.service")), qPrintable(said));
    }

    // What is wrong is refused before anything is written.
    void refusesBeforeChangingAnything_data()
    {
        // EMPTY and BUILD are placeholders: the folders do not exist yet when the rows are made,
        // and the test puts their paths in.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("no build") << QStringList{} << "give the build";
        QTest::newRow("a folder that is no build") << QStringList{"--tree", "EMPTY"} << "is it a build's archive?";
        // This row and the next name a sound build, so the bad option is all there is to refuse.
        QTest::newRow("a turn cage cannot make") << QStringList{"--rotate", "45", "--tree", "BUILD"} << "--rotate takes";
        QTest::newRow("a user name that is none") << QStringList{"--user", "../root", "--tree", "BUILD"} << "is no user name";
    }
    void refusesBeforeChangingAnything()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        Computer computer;
        QVERIFY(computer.prepare(false));
        // Made beside the root and not inside it, so that it does not appear in the snapshots.
        const QString empty = computer.root() + QStringLiteral("-empty");
        QVERIFY(QDir().mkpath(empty));
        // Replaces inside each argument of the list; arguments without a placeholder stay as they
        // are.
        arguments.replaceInStrings(QStringLiteral("EMPTY"), empty).replaceInStrings(QStringLiteral("BUILD"), computer.build());
        const QStringList before = snapshot(computer.root());
        const Run refused = run(QStringList{"--root", computer.root()} + arguments);
        QVERIFY2(refused.status != 0 && refused.output.contains(says), qPrintable(refused.output));
        // Compares names, permissions, owners, contents and times, so even a file written and put
        // back would show.
        QCOMPARE(snapshot(computer.root()), before);
    }

    // Without --root it sets up this very computer: only root may.
    void refusesToSetThisComputerUpWithoutRoot()
    {
        QStringList asSomeoneElse;
        // Run as root and without --root, the script would set up the computer the test runs on.
        // So the test gives up its rights first, or skips when it cannot.
        if (::geteuid() == 0) {
            const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (setpriv.isEmpty())
                QSKIP("running as root without setpriv: the refusal cannot be seen without setting this computer up");
            // Takes another user and group id and drops the extra groups too, so that nothing of
            // root's membership stays with the script.
            asSomeoneElse = {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
        }
        Computer computer;
        QVERIFY(computer.prepare(false));
        // The one call in these tests that sets something up without --root. The archive is given,
        // so a missing build cannot be the reason for the refusal.
        const Run refused = run({"--archive", computer.archive()}, asSomeoneElse);
        QVERIFY2(refused.status != 0 && refused.output.contains(QStringLiteral("run me as root")), qPrintable(refused.output));
    }

    void saysHowToUseIt()
    {
        // Needs neither a prepared computer nor root; asking for help has to count as success.
        const Run help = run({"--help"});
        QCOMPARE(help.status, 0);
        for (const char *option : {"--archive", "--tree", "--user", "--rotate", "--root"})
            QVERIFY2(help.output.contains(QLatin1String(option)), option);
    }
};

QTEST_GUILESS_MAIN(TestInstallKiosk)
#include "tst_install_kiosk.moc"
