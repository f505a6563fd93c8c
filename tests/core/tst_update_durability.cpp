// What a power cut may catch of an update: every unpacked file and folder reaches the disk before
// the build is renamed into place, and each link switch reaches it before the next step. The
// test sees the system calls themselves: this executable's fsync and rename stand in front of
// the C library's, note what they were called on, and pass the call on.
#include "update/BuildFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace {

// Both interposed functions append here in call order, so comparing two indexes tells which call
// came first. The list belongs to the whole process, which is why init() empties it for each test.
QStringList g_calls; // "fsync PATH", "rename FROM TO"

// A descriptor carries no name, so the path is read from the kernel's /proc link at the moment of
// the call. A file renamed later therefore stays noted under its old path.
QString pathOf(int fd)
{
    char target[PATH_MAX];
    // readlink() writes no closing zero: its return value is the one thing that bounds the text.
    // On failure it is -1, and the path comes back empty.
    const ssize_t length = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target, sizeof target);
    return length > 0 ? QFile::decodeName(QByteArray(target, length)) : QString();
}

} // namespace

// C linkage keeps the name unmangled, so that calls to the C library's fsync resolve to this
// definition.
extern "C" int fsync(int fd)
{
    g_calls << QStringLiteral("fsync ") + pathOf(fd);
    // RTLD_NEXT finds the definition after this one in the search order. Calling fsync() by name
    // here would recurse into this function.
    static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return next(fd);
}

extern "C" int rename(const char *from, const char *to)
{
    // Noted before the call is passed on, so an entry shows that rename was called, not that it
    // succeeded.
    g_calls << QStringLiteral("rename %1 %2").arg(QFile::decodeName(from), QFile::decodeName(to));
    static const auto next = reinterpret_cast<int (*)(const char *, const char *)>(::dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}

class TestUpdateDurability : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_root;

    QString rootPath(const QString &relative) const { return m_root + u'/' + relative; }
    qsizetype callIndex(const QString &call) const { return g_calls.indexOf(call); }

private slots:
    void init()
    {
        // /proc reports resolved paths, so a temporary folder reached through a link has to be
        // resolved too, or no comparison would match. The test's name gives each test its own root
        // inside the shared m_dir.
        m_root = QFileInfo(m_dir.path()).canonicalFilePath() + QStringLiteral("/kiosk-") + QTest::currentTestFunction();
        QVERIFY(QDir().mkpath(rootPath(QStringLiteral("versions/1.0.0+0/bin"))));
        QVERIFY(QFile::link(QStringLiteral("versions/1.0.0+0"), rootPath(QStringLiteral("current"))));
        g_calls.clear();
    }

    void everyFileAndFolderIsOnDiskBeforeTheRename()
    {
        const QString tree = m_dir.filePath(QStringLiteral("tree"));
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/bin/flserial.framework")) && QDir().mkpath(tree + QStringLiteral("/empty")));
        for (const char *name : {"bin/quillomat", "bin/flserial.framework/flserial", "VERSION"}) {
            QFile file(tree + u'/' + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n") > 0);
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QString archive = m_dir.filePath(QStringLiteral("p.tar.gz"));
        QProcess tar;
        tar.start(QStringLiteral("tar"), {"-czf", archive, "-C", tree, "."});
        QVERIFY(tar.waitForFinished() && tar.exitCode() == 0);
        QVERIFY(QDir().mkpath(rootPath(QStringLiteral("staging"))));

        placeBuild(m_root, QStringLiteral("1.1.0+0"), archive, {});

        const QString unpacked = rootPath(QStringLiteral("staging/unpacked"));
        const QString placed = rootPath(QStringLiteral("versions/1.1.0+0"));
        // Looks for the exact pair of paths, so another rename during placement is not mistaken
        // for the one that puts the build in place.
        const qsizetype renamed = callIndex(QStringLiteral("rename %1 %2").arg(unpacked, placed));
        QVERIFY2(renamed >= 0, qPrintable(g_calls.join(u'\n')));
        QStringList entries{placed};
        QDirIterator walk(placed, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (walk.hasNext())
            entries << walk.next();
        // The placed folder itself, bin, bin/quillomat, bin/flserial.framework, the flserial file
        // in it, VERSION and empty: 1 + 6 = 7. A smaller number would mean that the loop below
        // checks less than was packed.
        QCOMPARE(entries.size(), 7);
        for (const QString &entry : std::as_const(entries)) {
            // The walk runs after the rename, while the syncs were noted before it. So
            // versions/1.1.0+0/bin/quillomat is looked up as staging/unpacked/bin/quillomat.
            const QString before = unpacked + entry.mid(placed.size());
            const qsizetype synced = callIndex(QStringLiteral("fsync ") + before);
            QVERIFY2(synced >= 0 && synced < renamed, qPrintable(before + u'\n' + g_calls.join(u'\n')));
        }
        // The build's new name in versions/ too.
        QVERIFY2(g_calls.indexOf(QStringLiteral("fsync ") + rootPath(QStringLiteral("versions")), renamed) > renamed,
                 qPrintable(g_calls.join(u'\n')));
    }

    void eachLinkSwitchIsOnDiskBeforeTheNext()
    {
        QVERIFY(QDir().mkpath(rootPath(QStringLiteral("versions/1.1.0+0/bin"))));
        switchCurrentTo(m_root, QStringLiteral("1.1.0+0"));
        QCOMPARE(QFile::symLinkTarget(rootPath(QStringLiteral("current"))), rootPath(QStringLiteral("versions/1.1.0+0")));

        // A single arg() fills both %1, giving "rename ROOT/previous.new ROOT/previous". Renaming
        // a finished link over the old one replaces it in one step, without a moment in which the
        // name is absent.
        const qsizetype previous = callIndex(QStringLiteral("rename %1.new %1").arg(rootPath(QStringLiteral("previous"))));
        const qsizetype current = callIndex(QStringLiteral("rename %1.new %1").arg(rootPath(QStringLiteral("current"))));
        const QString syncRoot = QStringLiteral("fsync ") + m_root;
        QVERIFY2(previous >= 0 && current > previous, qPrintable(g_calls.join(u'\n')));
        // The search starts at the rename, so an earlier sync of the root does not count. The sync
        // has to fall between the two renames, or a power cut could keep the second switch and
        // lose the first.
        const qsizetype afterPrevious = g_calls.indexOf(syncRoot, previous);
        QVERIFY2(afterPrevious > previous && afterPrevious < current, qPrintable(g_calls.join(u'\n')));
        QVERIFY2(g_calls.indexOf(syncRoot, current) > current, qPrintable(g_calls.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestUpdateDurability)
#include "tst_update_durability.moc"
