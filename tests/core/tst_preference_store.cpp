// The preference file on disk: a write tells whether it reached the disk.
#include "base/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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

    // A preference file grown by damage (here 1 MiB of one line) is not read at start: it is moved
    // aside whole, for whoever wrote it, and the console starts with fresh preferences that it
    // can write. One of ordinary size is read as it is.
    void fileGrownPastItsSizeIsSetAside_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("setAside");
        QTest::newRow("ordinary") << 200 << false;
        QTest::newRow("grown to 1 MiB") << 1024 * 1024 << true;
    }
    void fileGrownPastItsSizeIsSetAside()
    {
        QFETCH(int, bytes);
        QFETCH(bool, setAside);
        const QString path = m_dir.filePath(QStringLiteral("grown.ini"));
        QFile::remove(path + QStringLiteral(".too-large"));
        QByteArray content = "[General]\nlanguage=es\nnote=";
        content += QByteArray(bytes - content.size() - 1, 'x') + '\n';
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        if (setAside)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The preferences .* moved to .*too-large")));

        SettingsPreferenceStore store(path);
        QCOMPARE(store.getString(QStringLiteral("language")), setAside ? std::nullopt : std::optional(QStringLiteral("es")));
        QVERIFY(store.setString(QStringLiteral("device_id"), QStringLiteral("d-1")));
        QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("device_id")).toString(), QStringLiteral("d-1"));
        QFile aside(path + QStringLiteral(".too-large"));
        QCOMPARE(aside.exists(), setAside);
        if (setAside) {
            QVERIFY(aside.open(QIODevice::ReadOnly));
            QCOMPARE(aside.readAll(), content);
        }
        QFile::remove(path);
    }
};

QTEST_GUILESS_MAIN(TestPreferenceStore)
#include "tst_preference_store.moc"
