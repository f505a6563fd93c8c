/*
 * Checks the launcher configuration both as a value and as stored text: its JSON form, what
 * decoding accepts and refuses, equality and copying, the repository that keeps it in the
 * preferences, and the command and display texts built from it. Qt Test calls init() before each
 * case and each data row, so each starts on a preference store in a file of its own. The
 * repository cases go through that global store and read it back with preferences() to compare the
 * raw text. A slot ending in _data supplies the rows that its namesake fetches.
 */
#include "base/PreferenceStore.h"
#include "machines/ScriptLauncherRepo.h"
#include "machines/SerialConnectionModeEx.h"
#include "machines/SerialRepoConfig.h"

#include "AsyncTest.h"

#include <QTemporaryDir>
#include <QTest>

class TestLaunchConfig : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Goes up with each init() call, giving prefs-1.ini, prefs-2.ini and so on, so no case reads
    // what an earlier one saved.
    int m_storeNumber = 0;

private slots:
    void init()
    {
        // A fresh store for every case.
        setPreferences(std::make_unique<SettingsPreferenceStore>(
            m_dir.filePath(QStringLiteral("prefs-%1.ini").arg(++m_storeNumber))));
    }

    void defaultIsInAppAndStoresExactly()
    {
        const SerialLauncherConfig config;
        QCOMPARE(config.mode, SerialConnectionMode::inApp);
        QVERIFY(config.scriptPath.isEmpty() && config.scriptLauncher.isEmpty());
        // The text is compared exactly because this form is what gets persisted: the mode is an
        // index inside an object of its own, and unset paths are written as empty strings.
        QCOMPARE(config.toJson(), QStringLiteral(R"({"mode":{"mode":1},"scriptPath":"","scriptLauncher":""})"));
        QCOMPARE(config.toString(),
                 QStringLiteral("SerialLauncherConfig(mode: SerialConnectionMode.inApp, scriptPath: , scriptLauncher: )"));
    }

    void decodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<SerialLauncherConfig>("expected");
        // Only the mode is required. Paths left out, or null as in the next row, decode to a
        // config equal to one with empty paths.
        QTest::newRow("mode only") << QStringLiteral(R"({"mode":{"mode":0}})")
                                   << SerialLauncherConfig{SerialConnectionMode::script, {}, {}};
        QTest::newRow("nulls") << QStringLiteral(R"({"mode":{"mode":1},"scriptPath":null,"scriptLauncher":null})")
                               << SerialLauncherConfig{};
        QTest::newRow("script")
            << QStringLiteral(R"({"mode":{"mode":0},"scriptPath":"/opt/start.sh","scriptLauncher":"/bin/bash"})")
            << SerialLauncherConfig{SerialConnectionMode::script, QStringLiteral("/opt/start.sh"),
                                    QStringLiteral("/bin/bash")};
    }
    void decodes()
    {
        QFETCH(QString, text);
        QFETCH(SerialLauncherConfig, expected);
        const SerialLauncherConfig config = SerialLauncherConfig::fromJson(text);
        QCOMPARE(config, expected);
        // Compares values, not texts: the nulls row decodes to the default config, which is
        // written with empty strings in place of null.
        QCOMPARE(SerialLauncherConfig::fromJson(config.toJson()), config);
    }

    void rejectsOtherShapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("no mode") << QStringLiteral(R"({"scriptPath":""})");
        QTest::newRow("mode as number") << QStringLiteral(R"({"mode":1})");
        // Valid indexes are 0 and 1, so 2 is the first one past the end.
        QTest::newRow("index out of range") << QStringLiteral(R"({"mode":{"mode":2},"scriptPath":"","scriptLauncher":""})");
        QTest::newRow("negative index") << QStringLiteral(R"({"mode":{"mode":-1}})");
        // Types are strict: "1" is not converted to a number, and 0.5 in the next row is not cut
        // down to 0.
        QTest::newRow("index as text") << QStringLiteral(R"({"mode":{"mode":"1"}})");
        QTest::newRow("index as fraction") << QStringLiteral(R"({"mode":{"mode":0.5}})");
        QTest::newRow("path as number") << QStringLiteral(R"({"mode":{"mode":0},"scriptPath":7})");
        QTest::newRow("launcher as list") << QStringLiteral(R"({"mode":{"mode":0},"scriptLauncher":[]})");
        QTest::newRow("not JSON") << QStringLiteral("mode=inApp");
    }
    void rejectsOtherShapes()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(DecodeError, SerialLauncherConfig::fromJson(text));
    }

    void equalityAndHash()
    {
        const SerialLauncherConfig a{SerialConnectionMode::script, QStringLiteral("/p"), QStringLiteral("/bin/sh")};
        // Built from the default by copyWith() rather than field by field, so the comparison also
        // covers setting all three fields that way.
        const SerialLauncherConfig b = SerialLauncherConfig{}.copyWith(
            {.mode = SerialConnectionMode::script, .scriptPath = QStringLiteral("/p"), .scriptLauncher = QStringLiteral("/bin/sh")});
        QCOMPARE(a, b);
        // Equal values must hash alike, or a lookup in a QHash or QSet would miss them.
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(!(a == a.copyWith({.mode = SerialConnectionMode::inApp})));
        QCOMPARE(a.copyWith({}), a);
        // A field not named in the change keeps its old value.
        QCOMPARE(a.copyWith({.scriptPath = QStringLiteral("/q")}).scriptLauncher, QStringLiteral("/bin/sh"));
    }

    void repositoryStoresTheTextUnderItsKey()
    {
        SerialRepoConfig repo;
        // With nothing stored the load gives nullopt, not the default config, so the caller can
        // tell "never saved" from "saved as in app".
        QCOMPARE(waitForTask(repo.loadConfig()), std::nullopt);
        waitForTask(repo.saveConfig(SerialLauncherConfig{}));
        QCOMPARE(preferences().getString(QStringLiteral("serialLauncherConfig")),
                 QStringLiteral(R"({"mode":{"mode":1},"scriptPath":"","scriptLauncher":""})"));

        // The space in the path and the empty launcher must come back from the store unchanged.
        const SerialLauncherConfig script{SerialConnectionMode::script, QStringLiteral("/opt/a b.sh"), QStringLiteral("")};
        waitForTask(repo.saveConfig(script));
        QCOMPARE(waitForTask(repo.loadConfig()), script);
    }

    void repositoryFailsOnABrokenTextAndLeavesIt()
    {
        const QString broken = QStringLiteral(R"({"mode":{"mode":2},"scriptPath":"","scriptLauncher":""})");
        preferences().setString(SerialRepoConfig::kPreferenceKey, broken);
        QVERIFY(waitForError<DecodeError>(SerialRepoConfig().loadConfig()));
        // A failed load neither erases the stored text nor replaces it with a default.
        QCOMPARE(preferences().getString(SerialRepoConfig::kPreferenceKey), broken);
    }

    void flagsAndLaunchCommand()
    {
        QCOMPARE(ScriptLauncherRepo::getListOfFlags(), QStringList({"--port=", "--baud=", "--mode="}));
        const SerialLauncherConfig bash{SerialConnectionMode::script, QStringLiteral("/opt/start.sh"), QStringLiteral("/bin/bash")};
        QCOMPARE(bash.getLaunchCommand(ScriptLauncherRepo::getListOfFlags()),
                 QStringLiteral("/bin/bash /opt/start.sh --port= --baud= --mode="));
        // An empty QString given to copyWith() clears the launcher; leaving the field out would
        // have kept /bin/bash.
        const SerialLauncherConfig noLauncher = bash.copyWith({.scriptLauncher = QString()});
        // The separator after the launcher is written even when the launcher is empty, hence the
        // leading space.
        QCOMPARE(noLauncher.getLaunchCommand(ScriptLauncherRepo::getListOfFlags()),
                 QStringLiteral(" /opt/start.sh --port= --baud= --mode="));
    }

    void displayTexts()
    {
        using namespace SerialConnectionModeEX;
        const SerialLauncherConfig bash{SerialConnectionMode::script, QStringLiteral("/opt/start.sh"), QStringLiteral("/bin/bash")};
        QCOMPARE(title(SerialConnectionMode::script), QStringLiteral("Script Execution"));
        QCOMPARE(title(SerialConnectionMode::inApp), QStringLiteral("In App Execution"));
        QCOMPARE(description(SerialConnectionMode::inApp),
                 QStringLiteral("This will launch the serial port with the selected mode from within the app"));
        QVERIFY(description(SerialConnectionMode::script).endsWith(QStringLiteral("set outside the app")));
        QCOMPARE(usage(SerialConnectionMode::inApp, bash), QStringLiteral("No need to be set up"));
        // The example in the script text is the config's launch command with the bare flags; the
        // in-app text above makes no use of the config it is given.
        QCOMPARE(usage(SerialConnectionMode::script, bash),
                 QStringLiteral("It will excute a script to start the machine, Example: "
                                "/bin/bash /opt/start.sh --port= --baud= --mode="));
    }
};

QTEST_GUILESS_MAIN(TestLaunchConfig)
#include "tst_launch_config.moc"
