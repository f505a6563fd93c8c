// The machine editor and the mode dialog: what a save puts on the wire, how the mode names
// move as the operator types them per language, and the editor's test start on a
// pseudo-terminal.
#include "MachineFixtures.h"
#include "screens/SerialEditorState.h"
#include "screens/SerialsListState.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Both the path that the machines are loaded from and the one a save must be sent to, so lastSave
// compares against it.
const QByteArray kSerials = "/devices/d-42/serials";

// A mode with a single English name; tests that need other languages enter them through the
// dialog.
SerialStartingMode namedMode(const QString &name, qint64 value)
{
    return SerialStartingMode{{LanguageObject{name, QStringLiteral("en")}}, value};
}

// Reads the titles out of the tile maps in tile order. A tile without a title gives an empty
// string, so the comparison still notices it.
QStringList tileTitles(const SerialEditorState &editor)
{
    QStringList titles;
    for (const QVariant &tile : editor.modeTiles())
        titles << tile.toMap().value(QStringLiteral("title")).toString();
    return titles;
}
} // namespace

// Most tests prepare the server's answers, act on an editor or list built on the fixture's
// provider, then look at the request that arrived. Those states are locals of each test, so they
// are gone before cleanup tears down the console they refer to.
class TestMachineEditor : public QObject
{
    Q_OBJECT

    ConsoleFixture console;

    // The backend stores whatever it gets and answers it back.
    void answerSavesWithTheirBody()
    {
        // Covers requests without a scripted answer, so a test can still script its own GET. Each
        // save gets its own body back, as if stored unchanged.
        console.server->setFallback([](const RecordedRequest &request) {
            return ScriptedAnswer::json(200, request.json());
        });
    }

    Json lastSave() const
    {
        const RecordedRequest &request = console.server->lastRequest();
        // qFatal ends the whole run. QVERIFY cannot be used here, as it returns without a value
        // and this method has to return one.
        if (request.method != "PUT" || request.path != kSerials)
            qFatal("the last request was no machine save");
        return request.json();
    }

private slots:
    void init() { console.setUp(); }
    void cleanup() { console.tearDown(); }

    void listShowsPresentPortsOnly()
    {
        // s2 sits on a port that is not in the listing below, so it must not get a row.
        console.server->scriptOnce("GET", kSerials, ScriptedAnswer::json(200, machineList({
            storedMachine("s1", "/dev/a", false), storedMachine("s2", "/dev/gone")})));
        waitForTask(console.provider->loadSerialsFromDB());
        // Listed in the opposite order of their names: the rows have to follow the listing, and
        // /dev/b has to appear although no machine is stored for it.
        console.access->ports = {QStringLiteral("/dev/b"), QStringLiteral("/dev/a")};
        SerialsListState list(*console.provider);
        // Created after the machines were loaded, so it counts only what the port listings and the
        // switch below cause.
        QSignalSpy changed(&list, &SerialsListState::rowsChanged);
        waitForTask(console.provider->loadConnecedDevices());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(list.rows(), (QVariantList{
            QVariantMap{{"port", "/dev/b"}, {"isSet", false}, {"active", false}},
            QVariantMap{{"port", "/dev/a"}, {"isSet", true}, {"active", false}}}));
        waitForTask(console.provider->loadConnecedDevices()); // the same listing again: rows stay
        QCOMPARE(changed.count(), 1);

        answerSavesWithTheirBody();
        list.setActive(QStringLiteral("/dev/b"), true); // no machine there: nothing to switch
        list.setActive(QStringLiteral("/dev/a"), true);
        // setActive gives no task to wait for here, so this runs the event loop until the rows
        // change.
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(list.rows()[1].toMap().value("active"), QVariant(true));
        // A save for /dev/b would make it three.
        QCOMPARE(console.server->requestCount(), 2); // the reload and one save
        QVERIFY(lastSave().at("id") == Json("s1"));
    }

    void savePayload()
    {
        answerSavesWithTheirBody();
        DeviceSerial stored = storedMachine("s1", "/dev/a", true, "idle", {namedMode("Hot", 60)});
        // Both dates are filled in so that their absence from the sent body proves they were left
        // out, not merely empty from the start.
        stored.createdDate = QStringLiteral("2024-01-01T08:00:00.000Z");
        stored.updatedDate = QStringLiteral("2024-02-01T08:00:00.000Z");
        console.server->scriptOnce("GET", kSerials, ScriptedAnswer::json(200, machineList({stored})));
        waitForTask(console.provider->loadSerialsFromDB());

        SerialEditorState editor(*console.provider, *console.notifier);
        // Finds the machine loaded above by its port, so the edits below change s1 instead of
        // starting a new machine.
        editor.openForPort(QStringLiteral("/dev/a"));
        QCOMPARE(editor.serialName(), QStringLiteral("Machine s1"));
        editor.setSerialName(QStringLiteral("Big washer"));
        editor.setSerialPortBudRate(QStringLiteral("fast")); // any text is taken
        QSignalSpy saving(&editor, &SerialEditorState::savingChanged);
        waitForTask(editor.save());
        // Once up and once down again.
        QCOMPARE(saving.count(), 2);
        QVERIFY(!editor.saving());

        Json body = lastSave();
        QVERIFY(!body.contains("createdDate") && !body.contains("updatedDate")); // the backend stamps dates
        QVERIFY(body.at("id") == Json("s1"));
        QVERIFY(body.at("serialName") == Json("Big washer"));
        // The speed travels as the text typed, not as a number.
        QVERIFY(body.at("bude") == Json("fast"));
        QVERIFY(body.at("active") == Json(true));
        QVERIFY(body.at("modes") == Json::parse(R"([{"name":[{"name":"Hot","language":"en"}],"startingValue":60}])"));

        // Saving again from the same editor updates the same machine.
        waitForTask(editor.save());
        QVERIFY(lastSave().at("id") == Json("s1"));

        // Deleting the only mode sends an empty list, not a missing one.
        editor.deleteMode(0);
        QVERIFY(editor.modeTiles().isEmpty());
        waitForTask(editor.save());
        QVERIFY(lastSave().at("modes") == Json::array());
        // Taking the toasts only at the end counts all three saves of this test together.
        QCOMPARE(console.notifier->takePending().size(), 3); // one success toast per save
    }

    void newMachineForAFreePort()
    {
        answerSavesWithTheirBody();
        SerialEditorState editor(*console.provider, *console.notifier);
        editor.openForPort(QStringLiteral("/dev/b"));
        QCOMPARE(editor.serialPort(), QStringLiteral("/dev/b"));
        // No machine is stored for this port, so the editor offers its own default speed.
        QCOMPARE(editor.serialPortBudRate(), QStringLiteral("9600"));
        QVERIFY(editor.modeTiles().isEmpty());
        editor.addMode();
        waitForTask(editor.save());
        const Json body = lastSave();
        // The empty id marks a machine the backend has not stored yet, in contrast to the "s1"
        // that savePayload sends.
        QVERIFY(body.at("id") == Json(""));
        QVERIFY(body.at("active") == Json(false));
        QVERIFY(body.at("deviceId") == Json("d-42"));
        // A mode just added has no names and starts at 1. It is sent as it is, with an empty name
        // list.
        QVERIFY(body.at("modes") == Json::parse(R"([{"name":[],"startingValue":1}])"));
    }

    void saveWithoutDeviceStaysSaving()
    {
        SerialEditorState editor(*console.provider, *console.notifier);
        editor.openForPort(QStringLiteral("/dev/b"));
        // Taken away after the editor was opened, so it is the save that fails. It does so before
        // anything is sent, hence no request below.
        console.registry->unregister<DeviceProvider>();
        QVERIFY(waitForAnyError(editor.save()));
        QVERIFY(editor.saving());
        QCOMPARE(console.server->requestCount(), 0);
        editor.openForPort(QStringLiteral("/dev/b")); // opening it again starts afresh
        QVERIFY(!editor.saving());
    }

    void modeNamesFollowTheLanguageTyped()
    {
        SerialEditorState editor(*console.provider, *console.notifier);
        editor.openForPort(QStringLiteral("/dev/b"));
        editor.addMode();
        QCOMPARE(editor.modeTiles()[0].toMap().value("named"), QVariant(false));
        QCOMPARE(tileTitles(editor), QStringList{"Click to Edit"});

        SerialModeEditorState dialog;
        // The dialog writes straight into the editor's mode at this index, without a confirming
        // step. It is declared after the editor, so it is destroyed before the editor it points
        // to.
        dialog.setEditor(&editor);
        dialog.setIndex(0);
        QCOMPARE(dialog.languageNames(), (QStringList{"English", "Español", "Français", "العربية"}));
        QCOMPARE(dialog.selectedLanguageIndex(), 3); // opens on Arabic
        dialog.setName(QStringLiteral("غسيل"));
        dialog.setSelectedLanguageIndex(0);
        // Switching the language shows that language's own name, and English has none yet.
        QVERIFY(dialog.nameText().isEmpty());
        dialog.setName(QStringLiteral("Wash"));
        QCOMPARE(tileTitles(editor), QStringList{"غسيل"}); // the first name entered shows

        dialog.setSelectedLanguageIndex(3);
        QCOMPARE(dialog.nameText(), QStringLiteral("غسيل"));
        // Renaming takes the language's entry out and appends it: Arabic, English becomes English,
        // Arabic. The tile shows the first entry, so its title changes to "Wash".
        dialog.setName(QStringLiteral("غسيل ساخن")); // moves Arabic to the end
        QCOMPARE(tileTitles(editor), QStringList{"Wash"});
        // Still two entries: the renamed one replaced the old one.
        QCOMPARE(editor.modesState()[0].name.size(), 2);

        dialog.setSelectedLanguageIndex(0);
        // The emptied English entry moves to the end in the same way, so Arabic comes first again
        // and gives the title.
        dialog.setName(QString()); // an empty name is still an entry
        QCOMPARE(editor.modeTiles()[0].toMap().value("named"), QVariant(true));
        QCOMPARE(tileTitles(editor), QStringList{"غسيل ساخن"});
    }

    void startingValueTakesOnlyIntegers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("value");
        QTest::newRow("integer") << "12" << qint64(12);
        QTest::newRow("negative") << "-3" << qint64(-3);
        // The value expected for text that is no integer is 1, which is also what a new mode
        // starts with. "1.5" is not rounded or cut to a number either.
        QTest::newRow("letters") << "abc" << qint64(1);
        QTest::newRow("decimal") << "1.5" << qint64(1);
        QTest::newRow("empty") << "" << qint64(1);
    }
    void startingValueTakesOnlyIntegers()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, value);
        SerialEditorState editor(*console.provider, *console.notifier);
        editor.openForPort(QStringLiteral("/dev/b"));
        editor.addMode();
        SerialModeEditorState dialog;
        dialog.setEditor(&editor);
        dialog.setIndex(0);
        dialog.setStartingValueText(typed);
        QCOMPARE(editor.modesState()[0].startingValue, value);
        // The tile has no name here, but it carries the text of the value beside its title.
        QCOMPARE(editor.modeTiles()[0].toMap().value("startingValueText").toString(),
                 QStringLiteral("Starting Value: %1").arg(value));
    }

    void tileDeletionAndReplacement()
    {
        SerialEditorState editor(*console.provider, *console.notifier);
        // Hands the machine over directly, so no port listing or backend answer is needed.
        editor.setMachine(storedMachine("s1", "/dev/a", true, "idle",
                                        {namedMode("One", 1), namedMode("Two", 2), namedMode("Three", 3)}));
        editor.changeMode(1, namedMode("Deux", 22));
        QCOMPARE(tileTitles(editor), (QStringList{"One", "Deux", "Three"}));
        // The later modes move down by one: "Deux" was at index 1 and is now at 0.
        editor.deleteMode(0);
        QCOMPARE(tileTitles(editor), (QStringList{"Deux", "Three"}));
        editor.deleteMode(5); // out of range: nothing
        QCOMPARE(editor.modesState().size(), 2);
    }

    void testStartWritesTheModeAndTellsTheOutcome()
    {
        // Declared before the editor, so the terminal exists for as long as the editor may use it.
        PtyPair pty;
        SerialEditorState editor(*console.provider, *console.notifier);
        editor.setMachine(storedMachine("s1", pty.terminalPath(), true, "idle", {namedMode("Hot", 7)}));
        waitForTask(editor.startMachine(0));
        // The starting value 7 goes out as its decimal digit, with no line end after it.
        QCOMPARE(pty.readAvailable(), QByteArray("7"));
        // Taking the toasts also empties the queue, so the count after the second start covers
        // that start alone.
        const QList<Toast> toasts = console.notifier->takePending();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].type, ToastType::success);
        QCOMPARE(toasts[0].title, QStringLiteral("started passed with: 1"));

        editor.setMachine(storedMachine("s2", QStringLiteral("/dev/quillomat-missing"), true, "idle", {namedMode("Hot", 7)}));
        // The port cannot be opened, yet the task is awaited like a successful one: the failure
        // reaches the operator as an error toast that names the port.
        waitForTask(editor.startMachine(0));
        const QList<Toast> failed = console.notifier->takePending();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0].type, ToastType::error);
        QVERIFY(failed[0].title.contains(QStringLiteral("/dev/quillomat-missing")));
    }
};

QTEST_GUILESS_MAIN(TestMachineEditor)
#include "tst_machine_editor.moc"
