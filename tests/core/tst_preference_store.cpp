// The preference file on disk: a write tells whether it reached the disk.
#include "base/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestPreferenceStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A folder that cannot be made, because a plain file has its name: nothing can be written
    // inside it, whoever runs the test.
    QString blockedIni()
    {
        QFile blocker(m_dir.filePath(QStringLiteral("blocked")));
        if (!blocker.exists() && !blocker.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(blocker.fileName()));
        return blocker.fileName() + QStringLiteral("/prefs.ini");
    }

private slots:
    void writesReachTheFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("prefs.ini"));
        SettingsPreferenceStore store(path);
        QVERIFY(store.setString(QStringLiteral("language"), QStringLiteral("es")));
        QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("language")).toString(), QStringLiteral("es"));
        QVERIFY(store.remove(QStringLiteral("language")));
        QVERIFY(!QSettings(path, QSettings::IniFormat).contains(QStringLiteral("language")));
    }

    void aWriteThatCannotReachTheDiskFails()
    {
        const QString path = blockedIni();
        SettingsPreferenceStore store(path);
        QVERIFY(!store.setString(QStringLiteral("device_id"), QStringLiteral("a")));
        QVERIFY(!store.remove(QStringLiteral("language")));
        QVERIFY(!QFile::exists(path));

        // Once the folder can be made, the next write succeeds and says so.
        QVERIFY(QFile::remove(QFileInfo(path).path()));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(store.setString(QStringLiteral("language"), QStringLiteral("fr")));
        QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("language")).toString(), QStringLiteral("fr"));
    }
};

QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
