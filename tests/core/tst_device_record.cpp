// The device record: its JSON form, its strict decoding, equality and what QML can read.
#include "JsonText.h"
#include "records/Device.h"

#include <QMetaProperty>
#include <QTest>

namespace {
// Pins the JSON text of a Device in both directions and checks that its equality and its QML
// properties cover the same members. sample() fills every member with a value other than its
// default, so one that is dropped or ignored shows up in the comparisons. Key order is part of
// what is fixed: two tests compare the full text, and the last one walks the JSON map and the
// property list side by side.
Device sample()
{
    Device device;
    device.name = "Shop 1";
    device.mac = "9F2C-AA";
    device.localName = "Laverie Centrale";
    device.localId = "l-7";
    device.active = true;
    device.accessKey = "key-1";
    device.createdDate = "2024-05-01T10:00:00.000Z";
    device.id = "d-42";
    device.updatedDate = "2024-05-02T10:00:00.000Z";
    return device;
}
} // namespace

class TestDeviceRecord : public QObject
{
    Q_OBJECT
private slots:
    void emptyRecordWritesAllNineKeysInOrder()
    {
        // An empty member is written as an empty text, and active as false; none is left out or
        // written as null.
        QCOMPARE(QByteArray::fromStdString(Device{}.toMap().dump()),
                 qq("{'name':'','mac':'','localName':'','localId':'','active':false,'accessKey':'',"
                    "'createdDate':'','id':'','updatedDate':''}"));
    }

    void toJsonIsTheTextOfTheMap()
    {
        QCOMPARE(sample().toJson(),
                 QString::fromUtf8(qq("{'name':'Shop 1','mac':'9F2C-AA','localName':'Laverie Centrale','localId':'l-7',"
                                      "'active':true,'accessKey':'key-1','createdDate':'2024-05-01T10:00:00.000Z',"
                                      "'id':'d-42','updatedDate':'2024-05-02T10:00:00.000Z'}")));
    }

    void decodesWhatItWrites()
    {
        // Compares records rather than text, by way of the map and then of the JSON text, so a
        // member lost in either step makes them unequal.
        QCOMPARE(Device::fromMap(sample().toMap()), sample());
        QCOMPARE(Device::fromJson(sample().toJson()), sample());
        QCOMPARE(Device::fromJson(Device{}.toJson()), Device{});
    }

    void missingOrNullKeysGiveEmptyValues()
    {
        QCOMPARE(Device::fromMap(Json::object()), Device{});
        Json nulls = Json::object();
        // Null counts the same as a missing key for each member, the boolean included.
        for (const char *key : {"name", "mac", "localName", "localId", "active", "accessKey", "createdDate", "id",
                                "updatedDate"})
            nulls[key] = nullptr;
        QCOMPARE(Device::fromMap(nulls), Device{});

        // The key "unknown" is passed over whatever its value, so a server may add keys without
        // breaking the decoding.
        const Device partial = Device::fromJson(QString::fromUtf8(qq("{'id':'d-1','name':'A','unknown':[1]}")));
        QCOMPARE(partial.id, QStringLiteral("d-1"));
        QCOMPARE(partial.name, QStringLiteral("A"));
        QCOMPARE(partial.active, false);
        QCOMPARE(partial.accessKey, QString());
    }

    void wrongTypesFailTheDecoding_data()
    {
        // Each row from "name as number" to "updatedDate as boolean" spoils one member. Nothing is
        // converted: neither the number 1 nor the text "true" passes for a boolean.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("name as number") << qq("{'name':1}");
        QTest::newRow("mac as boolean") << qq("{'mac':true}");
        QTest::newRow("localName as object") << qq("{'localName':{}}");
        QTest::newRow("localId as number") << qq("{'localId':7}");
        QTest::newRow("active as text") << qq("{'active':'true'}");
        QTest::newRow("active as number") << qq("{'active':1}");
        QTest::newRow("accessKey as list") << qq("{'accessKey':['k']}");
        QTest::newRow("createdDate as number") << qq("{'createdDate':1714557600000}");
        QTest::newRow("id as number") << qq("{'id':42}");
        QTest::newRow("updatedDate as boolean") << qq("{'updatedDate':false}");
        QTest::newRow("a list") << qq("[{'id':'d'}]");
        QTest::newRow("a text") << qq("'d'");
        // Text that does not parse must end in the same DecodeError as a wrong type, so callers
        // have one exception to catch.
        QTest::newRow("not JSON") << QByteArray("{id:");
    }
    void wrongTypesFailTheDecoding()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(DecodeError, Device::fromJson(QString::fromUtf8(json)));
    }

    void equalityAndHashCoverEveryMember()
    {
        QCOMPARE(sample(), sample());
        // Hashes are compared for equal records only, because different records are allowed to
        // share one.
        QCOMPARE(qHash(sample()), qHash(sample()));
        // One change for each member, so an equality that forgot a member fails on exactly that
        // entry. The flag is set to false because sample() has it true.
        const QList<std::function<void(Device &)>> changes = {
            [](Device &d) { d.name += "x"; },      [](Device &d) { d.mac += "x"; },
            [](Device &d) { d.localName += "x"; }, [](Device &d) { d.localId += "x"; },
            [](Device &d) { d.active = false; },   [](Device &d) { d.accessKey += "x"; },
            [](Device &d) { d.createdDate += "x"; }, [](Device &d) { d.id += "x"; },
            [](Device &d) { d.updatedDate += "x"; },
        };
        for (const auto &change : changes) {
            Device other = sample();
            change(other);
            QVERIFY(!(other == sample()));
        }
    }

    void qmlReadsEveryMemberAndWritesNone()
    {
        const QMetaObject &meta = Device::staticMetaObject;
        QCOMPARE(meta.propertyCount(), 9);
        const Device device = sample();
        const Json map = device.toMap();
        int index = 0;
        // The index moves with the map's iterator, so the properties must be declared in the order
        // in which toMap() writes its keys.
        for (auto it = map.begin(); it != map.end(); ++it, ++index) {
            const QMetaProperty property = meta.property(index);
            QCOMPARE(QByteArray(property.name()), QByteArray::fromStdString(it.key()));
            QVERIFY2(!property.isWritable(), property.name());
            const QVariant value = property.readOnGadget(&device);
            // The flag is the one boolean; the other values are all texts and are compared as
            // such.
            if (it->is_boolean())
                QCOMPARE(value.toBool(), it->get<bool>());
            else
                QCOMPARE(value.toString(), QString::fromStdString(it->get<std::string>()));
        }
    }
};

QTEST_GUILESS_MAIN(TestDeviceRecord)
#include "tst_device_record.moc"
