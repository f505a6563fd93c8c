// The console's small state files: each replaced whole or not at all, and kept from the first
// paid order on a fresh kiosk.
#include "base/AtomicFile.h"
#include "base/PreferenceStore.h"
#include "orders/IdleReportJournal.h"
#include "orders/PaidOrders.h"
#include "orders/PendingOrderJournal.h"
#include "base/ServiceRegistry.h"
#include "orders/JourneyTimings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Which flush to the disk fails with an I/O error, as a failing disk makes it.
enum class FailingSync { none, file, folder };
FailingSync g_failingSync = FailingSync::none;
} // namespace
Q_DECLARE_METATYPE(FailingSync)

// This executable's fsync stands in front of the C library's.
extern "C" int fsync(int fd)
{
    struct stat status {};
    if (g_failingSync != FailingSync::none && ::fstat(fd, &status) == 0
        && S_ISDIR(status.st_mode) == (g_failingSync == FailingSync::folder)) {
        errno = EIO;
        return -1;
    }
    static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return next(fd);
}

class TestStateFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_home;

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

private slots:
    // A fresh kiosk: the per-user folders do not exist yet, and nothing reaches the real ones.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
    }

    void cleanup() { g_failingSync = FailingSync::none; }

    // A write that fails before the replacement leaves the old file whole, says why and leaves no
    // temporary file behind; once the new file is in place, a folder that cannot be flushed does
    // not make the write a failure.
    void atomicWrite_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<FailingSync>("failingSync");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("errorStep");
        QTest::newRow("every flush done") << "f.txt" << FailingSync::none << true << QString();
        QTest::newRow("no folder") << "missing/f.txt" << FailingSync::none << false << "open";
        QTest::newRow("the file not flushed") << "f.txt" << FailingSync::file << false << "write";
        QTest::newRow("the folder not flushed") << "f.txt" << FailingSync::folder << true << QString();
    }
    void atomicWrite()
    {
        QFETCH(QString, relativePath);
        QFETCH(FailingSync, failingSync);
        QFETCH(bool, replaced);
        QFETCH(QString, errorStep);
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("f.txt"));
        QVERIFY(writeFileAtomically(old, "old\n"));
        const QString path = dir.filePath(relativePath);

        g_failingSync = failingSync;
        if (failingSync == FailingSync::folder)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is in place, but a power cut may still bring "
                                                                  "the old one back: sync folder: "));
        QString error;
        QCOMPARE(writeFileAtomically(path, "new\n", &error), replaced);
        g_failingSync = FailingSync::none;

        QVERIFY2(error.startsWith(errorStep) && error.isEmpty() == errorStep.isEmpty(), qPrintable(error));
        QCOMPARE(contents(old), replaced ? QByteArray("new\n") : QByteArray("old\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("f.txt")});
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(old).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0600u); // only the console reads it
    }

    // The journals live beside the preferences, whose folder the first preference written makes:
    // a paid order, and the idle report its start owes, are on disk before any preference is.
    void journalsAreKeptBeforeAnyPreference()
    {
        const QString folder = preferences().folder();
        QVERIFY2(folder.startsWith(m_home.path()), qPrintable(folder));
        QVERIFY(!QFileInfo::exists(folder));

        OrderObject order;
        order.id = QStringLiteral("o-1");
        ServiceRegistry services;
        const JourneyTimings timings;
        PaidOrders paid(paidOrderJournalBesidePreferences(), services, timings);
        paid.recordPaid(order);
        PaidOrderJournal reread(paidOrderJournalBesidePreferences().path());
        QCOMPARE(reread.load().entries.size(), 1);
        QCOMPARE(reread.load().entries.first().order.id, order.id);

        const PendingIdleReport report{QStringLiteral("o-1"), QStringLiteral("s-1"), 1000, true};
        QVERIFY(idleReportJournalBesidePreferences().save({report}));
        QCOMPARE(idleReportJournalBesidePreferences().load().reports, QList<PendingIdleReport>{report});

        QVERIFY(pendingOrderJournalBesidePreferences().save({PendingOrderEntry{order, 1000}}));
        QCOMPARE(pendingOrderJournalBesidePreferences().load().entries.size(), 1);

        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{QString::fromLatin1(IdleReportJournal::kFileName),
                              QString::fromLatin1(PaidOrderJournal::kFileName),
                              QString::fromLatin1(PendingOrderJournal::kFileName)}));
    }
};

QTEST_GUILESS_MAIN(TestStateFiles)
#include "tst_state_files.moc"
