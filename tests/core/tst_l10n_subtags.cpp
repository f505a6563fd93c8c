#include "l10n/DeprecatedSubtags.h"
#include "l10n/Languages.h"
#include "l10n/Locale.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestL10nSubtags : public QObject
{
    Q_OBJECT
private slots:
    void replacement_data()
    {
        QTest::addColumn<bool>("region");
        QTest::addColumn<QString>("subtag");
        QTest::addColumn<QString>("preferred");

        QTest::newRow("iw") << false << "iw" << "he";
        QTest::newRow("in") << false << "in" << "id";
        QTest::newRow("ji") << false << "ji" << "yi";
        QTest::newRow("mo") << false << "mo" << "ro";
        QTest::newRow("three letters") << false << "aam" << "aas";
        QTest::newRow("current code") << false << "en" << "en";
        QTest::newRow("case matters") << false << "IW" << "IW";
        QTest::newRow("empty") << false << "" << "";
        QTest::newRow("not ASCII") << false << "иw" << "иw";
        QTest::newRow("BU") << true << "BU" << "MM";
        QTest::newRow("ZR") << true << "ZR" << "CD";
        QTest::newRow("current region") << true << "US" << "US";
        QTest::newRow("language table not used for regions") << true << "iw" << "iw";
    }

    void replacement()
    {
        QFETCH(bool, region);
        QFETCH(QString, subtag);
        QFETCH(QString, preferred);
        QCOMPARE(region ? DeprecatedSubtags::preferredRegion(subtag) : DeprecatedSubtags::preferredLanguage(subtag),
                 preferred);
    }

    // The generated table is the whole registry file, not a hand-kept excerpt of it.
    void everyRegistryEntryIsReplaced()
    {
        QFile file(qEnvironmentVariable("QUILLOMAT_SOURCE_DIR") + QStringLiteral("/tools/l10n/deprecated-subtags.json"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QJsonObject registry = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonArray languages = registry.value(QStringLiteral("language")).toArray();
        const QJsonArray regions = registry.value(QStringLiteral("region")).toArray();
        QVERIFY(languages.size() >= 78);
        QCOMPARE(regions.size(), 6);

        int twoLetter = 0;
        for (const auto &entry : languages) {
            const QString subtag = entry[QStringLiteral("subtag")].toString();
            QCOMPARE(DeprecatedSubtags::preferredLanguage(subtag), entry[QStringLiteral("preferred")].toString());
            twoLetter += subtag.size() == 2;
        }
        QCOMPARE(twoLetter, 5);
        for (const auto &entry : regions) {
            QCOMPARE(DeprecatedSubtags::preferredRegion(entry[QStringLiteral("subtag")].toString()),
                     entry[QStringLiteral("preferred")].toString());
        }
    }

    void localeReadsPreferredCodes()
    {
        const Locale old(QStringLiteral("iw"), QStringLiteral("ZR"));
        QCOMPARE(old.languageCode(), QStringLiteral("he"));
        QCOMPARE(old.countryCode(), std::optional<QString>(QStringLiteral("CD")));
        QCOMPARE(old.toString(), QStringLiteral("he_CD"));
        QVERIFY(old == Locale(QStringLiteral("he"), QStringLiteral("CD")));
        QCOMPARE(LanguagesEx::fromLocale(Locale(QStringLiteral("iw"))), Languages::english);
        QCOMPARE(LanguagesEx::fromLocale(Locale(QStringLiteral("mo"))), Languages::english);
    }

    void localeEquality_data()
    {
        QTest::addColumn<QVariantList>("a"); // language, then country when present
        QTest::addColumn<QVariantList>("b");
        QTest::addColumn<bool>("equal");

        QTest::newRow("same") << QVariantList{"en", "US"} << QVariantList{"en", "US"} << true;
        QTest::newRow("country against none") << QVariantList{"en"} << QVariantList{"en", "US"} << false;
        QTest::newRow("empty country against none") << QVariantList{"en"} << QVariantList{"en", ""} << false;
        QTest::newRow("deprecated language") << QVariantList{"in"} << QVariantList{"id"} << true;
        QTest::newRow("deprecated region") << QVariantList{"de", "DD"} << QVariantList{"de", "DE"} << true;
        QTest::newRow("other language") << QVariantList{"es"} << QVariantList{"fr"} << false;
    }

    void localeEquality()
    {
        QFETCH(QVariantList, a);
        QFETCH(QVariantList, b);
        QFETCH(bool, equal);
        auto make = [](const QVariantList &codes) {
            return codes.size() == 1 ? Locale(codes[0].toString()) : Locale(codes[0].toString(), codes[1].toString());
        };
        QCOMPARE(make(a) == make(b), equal);
    }

    void textFormOmitsEmptyCountry()
    {
        QCOMPARE(Locale(QStringLiteral("en"), QString()).toString(), QStringLiteral("en"));
        QCOMPARE(Locale(QStringLiteral("es")).toString(), QStringLiteral("es"));
        QCOMPARE(Locale(QStringLiteral("jw"), QStringLiteral("YD")).toString(), QStringLiteral("jv_YE"));
    }
};

QTEST_GUILESS_MAIN(TestL10nSubtags)
#include "tst_l10n_subtags.moc"
