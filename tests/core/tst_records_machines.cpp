/*
 * Holds machine records to their JSON form: decoding, encoding back, copying with changes,
 * comparing, hashing and reading through Qt's properties. Most tests start from one of two
 * constant texts, one with the optional members and one without, and alter a parsed copy, so that
 * a failing row points at the member it changed. Decoding has three outcomes: a record, with
 * absent members left empty; a DecodeError for a wrong type or a missing list; or a shortened
 * record and a logged warning for input over a limit. The tests share only constants, so they may
 * run in any order.
 */
#include "records/DeviceSerial.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {
// The members stand in the order toJson writes them and without spaces, because the round trip
// compares text, not values. The whole price is written 25, so 25.0 coming back would fail as
// well.
const char *kFullMachine =
    R"({"createdDate":"2024-05-01T10:00:00.000Z","id":"s1","updatedDate":"2024-05-02T10:00:00.000Z",)"
    R"("deviceId":"d1","status":"idle","bude":"9600","serialPort":"/dev/cu.usbserial-1","serialName":"Washer 1",)"
    R"("active":true,"modes":[{"name":[{"name":"Hot","language":"en"},{"name":"Caliente","language":"es"}],)"
    R"("startingValue":3}],"priceCategoryId":"p1","price":25,"currentOrderId":"o1","currentOrderNumber":"N-7",)"
    R"("localId":"l1","localName":"Main street"})";

// Decodes as it stands, so a row that spoils one member fails for that member alone. The empty
// modes list has to stay: without it the text no longer decodes.
const char *kBareMachine =
    R"({"createdDate":"","id":"s2","updatedDate":"","deviceId":"d1","status":"running","bude":"19200",)"
    R"("serialPort":"COM3","serialName":"Dryer","active":false,"modes":[]})";

// Replaces a member where it stands, or adds a new one at the end. Price added to the bare machine
// therefore follows modes, which is where toJson writes it; the fractional round trip depends on
// that.
Json withMember(const char *base, const char *key, const Json &value)
{
    Json map = Json::parse(base);
    map[key] = value;
    return map;
}

// Takes the member out altogether, which is a different case from setting it to null.
Json withoutMember(const char *base, const char *key)
{
    Json map = Json::parse(base);
    map.erase(key);
    return map;
}

// Lists the keys in the map's own order, so comparing with a fixed list checks the order of the
// members as well as their presence.
QStringList keysOf(const Json &map)
{
    QStringList keys;
    for (auto it = map.begin(); it != map.end(); ++it)
        keys.append(fromStd(it.key()));
    return keys;
}
} // namespace

class TestMachineRecords : public QObject
{
    Q_OBJECT
private slots:
    void roundTripKeepsTheTextByteForByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("every optional member") << QString::fromLatin1(kFullMachine);
        QTest::newRow("no optional member") << QString::fromLatin1(kBareMachine);
        // 12.5 has an exact binary form, so it prints back as the same digits.
        QTest::newRow("fractional price")
            << QString::fromStdString(withMember(kBareMachine, "price", 12.5).dump());
    }
    // Comparing the text catches a changed order, spacing or number format that a comparison of
    // records would miss; the second decode checks that equality holds between separately decoded
    // records.
    void roundTripKeepsTheTextByteForByte()
    {
        QFETCH(QString, text);
        const DeviceSerial serial = DeviceSerial::fromJson(text);
        QCOMPARE(serial.toJson(), text);
        QCOMPARE(DeviceSerial::fromJson(serial.toJson()), serial);
    }

    void decodesTheMembers()
    {
        const DeviceSerial serial = DeviceSerial::fromJson(QString::fromLatin1(kFullMachine));
        QCOMPARE(serial.id, QStringLiteral("s1"));
        QCOMPARE(serial.serialPort, QStringLiteral("/dev/cu.usbserial-1"));
        QVERIFY(serial.active);
        QCOMPARE(serial.modes.size(), 1);
        QCOMPARE(serial.modes[0].startingValue, 3);
        // The second name is read by position: names keep the order in which they were sent.
        QCOMPARE(serial.modes[0].name[1], (LanguageObject{QStringLiteral("Caliente"), QStringLiteral("es")}));
        QCOMPARE(serial.price, std::optional<double>(25));
        QCOMPARE(serial.localName, std::optional<QString>(QStringLiteral("Main street")));
    }

    // An optional member that was not sent is left out again when encoding, neither written as
    // null nor as an empty text.
    void absentOptionalMembersStayAbsent()
    {
        const DeviceSerial serial = DeviceSerial::fromJson(QString::fromLatin1(kBareMachine));
        QVERIFY(!serial.priceCategoryId && !serial.price && !serial.currentOrderId);
        QVERIFY(!serial.currentOrderNumber && !serial.localId && !serial.localName);
        QCOMPARE(keysOf(serial.toMap()),
                 QStringList({"createdDate", "id", "updatedDate", "deviceId", "status", "bude", "serialPort",
                              "serialName", "active", "modes"}));
    }

    void missingOrNullMembersGiveEmptyValues()
    {
        // Only the modes list is required here. A null id or price counts as missing, and the
        // result equals a default record, so active reads false.
        const DeviceSerial serial = DeviceSerial::fromMap(Json::parse(R"({"modes":[],"id":null,"price":null})"));
        QCOMPARE(serial, DeviceSerial{});
    }

    void wrongTypesAndMissingListsFail_data()
    {
        QTest::addColumn<QString>("text");
        // Every altered map goes back to text first, so these rows pass through the same parsing
        // as the two raw texts at the end.
        auto row = [](const char *name, const Json &map) { QTest::newRow(name) << QString::fromStdString(map.dump()); };
        row("no modes", withoutMember(kBareMachine, "modes"));
        // Null is accepted for id and price but not for the modes list.
        row("null modes", withMember(kBareMachine, "modes", nullptr));
        row("modes as object", withMember(kBareMachine, "modes", Json::object()));
        row("bude as number", withMember(kBareMachine, "bude", 9600));
        row("active as text", withMember(kBareMachine, "active", "true"));
        row("id as number", withMember(kBareMachine, "id", 5));
        row("price as text", withMember(kBareMachine, "price", "25"));
        row("localId as number", withMember(kBareMachine, "localId", 1));
        // The names list is as necessary to a mode as the modes list is to a machine. A missing
        // starting value would be no error, it reads as 0.
        row("mode without names", withMember(kBareMachine, "modes", Json::parse(R"([{"startingValue":1}])")));
        row("mode names null", withMember(kBareMachine, "modes", Json::parse(R"([{"name":null}])")));
        row("starting value as text",
            withMember(kBareMachine, "modes", Json::parse(R"([{"name":[],"startingValue":"3"}])")));
        // A 64-bit integer ends near 9.2e18. Converting a larger double such as 1e30 to it is
        // undefined in C++, so the value has to be refused before the conversion.
        row("starting value beyond 64 bits",
            withMember(kBareMachine, "modes", Json::parse(R"([{"name":[],"startingValue":1e30}])")));
        row("language name as number",
            withMember(kBareMachine, "modes", Json::parse(R"([{"name":[{"name":7,"language":"en"}]}])")));
        row("mode as text", withMember(kBareMachine, "modes", Json::parse(R"(["hot"])")));
        // Valid JSON of the wrong shape and text that does not parse both end in DecodeError, so a
        // caller has one exception to catch.
        QTest::newRow("a list, not a machine") << QStringLiteral("[]");
        QTest::newRow("not JSON") << QStringLiteral("{\"modes\":[");
    }
    void wrongTypesAndMissingListsFail()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(DecodeError, DeviceSerial::fromJson(text));
    }

    // What the backend sends may be up to 1 MiB: a machine keeps its first 64 modes (and a mode
    // its first 64 names), a text its first 1024 characters, a list its first 256 machines; each
    // cut is logged, and what is under the limit is kept whole.
    void decodingKeepsWithinItsLimits_data()
    {
        // "what" picks the branch that builds the input, "sent" is its size and "kept" the size
        // expected after decoding. Rows at the limit and one past it, such as 64 and 65 modes, pin
        // down the exact edge.
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("kept");
        QTest::newRow("64 modes") << "modes" << 64 << 64;
        QTest::newRow("65 modes") << "modes" << 65 << 64;
        QTest::newRow("5000 modes") << "modes" << 5000 << 64;
        QTest::newRow("65 names of a mode") << "names" << 65 << 64;
        QTest::newRow("name of 1024 letters") << "name" << 1024 << 1024;
        QTest::newRow("name of a million letters") << "name" << 1000000 << 1024;
        QTest::newRow("optional text of 1025 letters") << "local name" << 1025 << 1024;
        QTest::newRow("256 machines") << "machines" << 256 << 256;
        QTest::newRow("20000 machines") << "machines" << 20000 << 256;
    }
    void decodingKeepsWithinItsLimits()
    {
        QFETCH(QString, what);
        QFETCH(int, sent);
        QFETCH(int, kept);
        const Json mode = Json::parse(R"({"name":[{"name":"Hot","language":"en"}],"startingValue":3})");
        // Has to be set before decoding. Qt Test fails the test if the announced message never
        // comes, so the warning is required whenever something is cut, for example "Kept the first
        // 64 of 65 ". The space after the second number stops 65 from matching 650.
        if (sent > kept)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Kept the first %1 of %2 ").arg(kept).arg(sent)));
        if (what == "machines") {
            Json machines = Json::array();
            for (int i = 0; i < sent; ++i)
                machines.push_back(Json::parse(kBareMachine));
            QCOMPARE(DeviceSerial::listFromMap(machines).size(), kept);
            return;
        }
        Json modes = Json::array();
        Json machine = Json::parse(kFullMachine);
        if (what == "modes") {
            for (int i = 0; i < sent; ++i)
                modes.push_back(mode);
            machine["modes"] = modes;
            QCOMPARE(DeviceSerial::fromMap(machine).modes.size(), kept);
        } else if (what == "names") {
            Json names = Json::array();
            for (int i = 0; i < sent; ++i)
                names.push_back(Json{{"name", "Hot"}, {"language", "en"}});
            // One mode carries all the names, so the limit on modes plays no part and the cut can
            // only come from the names.
            machine["modes"] = Json::array({Json{{"name", names}, {"startingValue", 3}}});
            QCOMPARE(DeviceSerial::fromMap(machine).modes.first().name.size(), kept);
        } else if (what == "name") {
            machine["serialName"] = std::string(size_t(sent), 'W');
            // The whole text is compared, not just its length: what remains is the plain
            // beginning, with no ellipsis or other mark added.
            QCOMPARE(DeviceSerial::fromMap(machine).serialName, QString(kept, QLatin1Char('W')));
        } else {
            // An optional text obeys the same limit, and cutting it must leave it present.
            machine["localName"] = std::string(size_t(sent), 'L');
            QCOMPARE(DeviceSerial::fromMap(machine).localName, std::optional<QString>(QString(kept, QLatin1Char('L'))));
        }
    }

    void machineListMustBeAList()
    {
        QVERIFY_THROWS_EXCEPTION(DecodeError, DeviceSerial::listFromMap(Json::parse(kFullMachine)));
        // One element that is not a machine fails the whole list; it is not skipped.
        QVERIFY_THROWS_EXCEPTION(DecodeError, DeviceSerial::listFromMap(Json::array({1})));
    }

    // Fractions are cut toward zero: 3.9 gives 3, where rounding would give 4, and -12.7 gives
    // -12, where rounding down would give -13.
    void startingValueIsTruncated_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("fraction") << QStringLiteral(R"({"name":[],"startingValue":3.9})") << qint64(3);
        QTest::newRow("negative fraction") << QStringLiteral(R"({"name":[],"startingValue":-12.7})") << qint64(-12);
        QTest::newRow("missing") << QStringLiteral(R"({"name":[]})") << qint64(0);
        QTest::newRow("null") << QStringLiteral(R"({"name":[],"startingValue":null})") << qint64(0);
    }
    void startingValueIsTruncated()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        QCOMPARE(SerialStartingMode::fromJson(text).startingValue, expected);
    }

    void statusReadsRunningOnlyForTheExactWord_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("running");
        QTest::newRow("running") << QStringLiteral("running") << true;
        QTest::newRow("capital") << QStringLiteral("Running") << false;
        QTest::newRow("idle") << QStringLiteral("idle") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("other") << QStringLiteral("broken") << false;
    }
    void statusReadsRunningOnlyForTheExactWord()
    {
        QFETCH(QString, status);
        QFETCH(bool, running);
        DeviceSerial serial;
        serial.status = status;
        // Any status but the exact lower-case word reads as idle, including an empty or unknown
        // one.
        QCOMPARE(serial.statusEnum(), running ? SerialMachineStatus::running : SerialMachineStatus::idle);
    }

    void copyWithChangesOnlyTheMembersGiven()
    {
        const DeviceSerial original = DeviceSerial::fromJson(QString::fromLatin1(kFullMachine));
        const DeviceSerial renamed = original.copyWith({.serialName = QStringLiteral("Washer 9")});
        QCOMPARE(renamed.serialName, QStringLiteral("Washer 9"));
        // Comparing with a copy that differs in the name alone shows that no other member changed.
        DeviceSerial expected = original;
        expected.serialName = renamed.serialName;
        QCOMPARE(renamed, expected);

        // An empty modes list is a change like any other and clears the modes, unlike leaving
        // modes out. Designated initializers must follow the order in which the members are
        // declared, hence bude, modes, status.
        const DeviceSerial changed =
            original.copyWith({.bude = QStringLiteral("19200"), .modes = QList<SerialStartingMode>{},
                               .status = QStringLiteral("running")});
        QCOMPARE(changed.bude, QStringLiteral("19200"));
        QVERIFY(changed.modes.isEmpty());
        QCOMPARE(changed.status, QStringLiteral("running"));
        QCOMPARE(changed.serialName, original.serialName);
        QCOMPARE(original.copyWith({}), original);
    }

    void generatedMachineIsUnsavedAndInactive()
    {
        const DeviceSerial serial = DeviceSerial::generateFromSerialPort(QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(serial.serialPort, QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(serial.bude, QStringLiteral("9600"));
        QVERIFY(!serial.active);
        QVERIFY(serial.modes.isEmpty());
        QVERIFY(serial.id.isEmpty() && serial.deviceId.isEmpty() && serial.status.isEmpty());
        QVERIFY(!serial.price && !serial.localName);
        // The empty id is still written out as an empty text, unlike an absent optional member.
        QVERIFY(serial.toMap().at("id") == Json(""));
        for (const QString &date : {serial.createdDate, serial.updatedDate}) {
            // Local time without a zone designator.
            const QDateTime parsed = QDateTime::fromString(date, Qt::ISODateWithMs);
            QVERIFY2(parsed.isValid(), qPrintable(date));
            // A minus sign cannot be looked for, since the date itself contains some. The check
            // for local time below covers a negative offset, which Qt would parse as an offset
            // from UTC.
            QVERIFY2(!date.endsWith('Z') && !date.contains('+'), qPrintable(date));
            QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
        }
    }

    // Every entry of the language goes, not just the first: from Hot (en), Chaud (fr), Hot again
    // (en), setting "en" leaves Chaud (fr), Very hot (en). A language not there yet is simply
    // added at the end.
    void updateNameReplacesAndMovesToTheEnd()
    {
        SerialStartingMode mode = SerialStartingMode::fromJson(
            QStringLiteral(R"({"name":[{"name":"Hot","language":"en"},{"name":"Chaud","language":"fr"},)"
                           R"({"name":"Hot again","language":"en"}],"startingValue":1})"));
        QVERIFY(!mode.needsEditor());
        mode.updateName(QStringLiteral("en"), QStringLiteral("Very hot"));
        QCOMPARE(mode.name, (QList<LanguageObject>{{QStringLiteral("Chaud"), QStringLiteral("fr")},
                                                   {QStringLiteral("Very hot"), QStringLiteral("en")}}));
        mode.updateName(QStringLiteral("ar"), QStringLiteral("ساخن"));
        QCOMPARE(mode.name.size(), 3);
        QCOMPARE(mode.name.last(), (LanguageObject{QStringLiteral("ساخن"), QStringLiteral("ar")}));
        QVERIFY(SerialStartingMode{}.needsEditor());
    }

    // QSet finds elements by hash first, so equal records with different hashes would both stay in
    // the set. The differing record is compared with == only, since different records may share a
    // hash.
    void equalRecordsHashAlike()
    {
        const DeviceSerial a = DeviceSerial::fromJson(QString::fromLatin1(kFullMachine));
        const DeviceSerial b = DeviceSerial::fromJson(QString::fromLatin1(kFullMachine));
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(QSet<DeviceSerial>({a, b}).size(), 1);
        DeviceSerial other = b;
        // The change sits two lists deep, so equality has to reach into the modes and their names.
        other.modes[0].name[0].name = QStringLiteral("Warm");
        QVERIFY(!(a == other));
    }

    void qmlReadsTheMachineFields()
    {
        const DeviceSerial serial = DeviceSerial::fromJson(QString::fromLatin1(kFullMachine));
        const QMetaObject &meta = DeviceSerial::staticMetaObject;
        const QMetaProperty name = meta.property(meta.indexOfProperty("serialName"));
        // isWritable is also false for a property that does not exist; the read that follows shows
        // serialName is there.
        QVERIFY(!name.isWritable());
        QCOMPARE(name.readOnGadget(&serial).toString(), QStringLiteral("Washer 1"));
        // The modes have to arrive as a variant list, with each element still holding a whole
        // SerialStartingMode.
        const QVariantList modes = meta.property(meta.indexOfProperty("modes")).readOnGadget(&serial).toList();
        QCOMPARE(modes.size(), 1);
        QCOMPARE(modes[0].value<SerialStartingMode>(), serial.modes[0]);
    }
};

QTEST_GUILESS_MAIN(TestMachineRecords)
#include "tst_records_machines.moc"
