/*
 * Checks that deprecated language and region codes are read as their preferred ones, first in the
 * lookup functions and then through Locale. The rows of replacement() name single mappings and
 * codes that must come back untouched, while entryCounts() puts whole ranges of codes to the same
 * two functions and counts those that change. The Locale tests build on this, since equality and
 * the text form both work on the replaced codes.
 */
#include "l10n/DeprecatedSubtags.h"
#include "l10n/Languages.h"
#include "l10n/Locale.h"

#include <QTest>

#include <functional>
#include <utility>

class TestL10nSubtags : public QObject
{
    Q_OBJECT
private slots:
    void replacement_data()
    {
        // Selects the function to ask: true for preferredRegion(), false for preferredLanguage().
        QTest::addColumn<bool>("region");
        QTest::addColumn<QString>("subtag");
        QTest::addColumn<QString>("preferred");

        // Mappings of the IANA Language Subtag Registry, written here rather than read from the
        // file the table is generated from, so a fault of the generator or of the file shows.
        for (const auto &[deprecated, preferred] : {std::pair{"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"},
                                                    {"mo", "ro"}, {"aam", "aas"}, {"adp", "dz"}, {"drh", "khk"},
                                                    {"kzj", "dtp"}, {"prp", "gu"}, {"tnf", "prs"}, {"yuu", "yug"},
                                                    {"zkb", "kjh"}})
            QTest::newRow(deprecated) << false << deprecated << preferred;
        for (const auto &[deprecated, preferred] :
             {std::pair{"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"}})
            QTest::newRow(deprecated) << true << deprecated << preferred;

        // From here on the code has no entry in the table asked and must come back unchanged. IW
        // is not folded to iw, and the last row puts a language code to the region table.
        QTest::newRow("current code") << false << "en" << "en";
        QTest::newRow("case matters") << false << "IW" << "IW";
        QTest::newRow("empty") << false << "" << "";
        QTest::newRow("not ASCII") << false << "иw" << "иw";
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

    // The registry (File-Date 2025-08-25) lists 108 deprecated language subtags with a
    // preferred value, five of them of two letters, and six such regions. Every possible
    // subtag is asked, so an entry lost or made up by the generator changes the counts.
    void entryCounts()
    {
        int languages = 0;
        int twoLetter = 0;
        QString subtag;
        // Walks depth first through the strings of a to z up to the given length, using the one
        // shared subtag as its path. A string is tested before it is extended, so visit(4) covers
        // the lengths 2, 3 and 4 in one pass: 676 + 17576 + 456976 codes.
        const std::function<void(int)> visit = [&](int length) {
            // A code without an entry comes back as it went in, so a difference means an entry.
            // The empty string and single letters are passed through on the way down but not
            // asked.
            if (subtag.size() >= 2 && DeprecatedSubtags::preferredLanguage(subtag) != subtag) {
                ++languages;
                twoLetter += subtag.size() == 2;
            }
            if (subtag.size() == length)
                return;
            for (char c = 'a'; c <= 'z'; ++c) {
                subtag.append(QLatin1Char(c));
                visit(length);
                // Takes the letter off again, so the next one replaces it instead of following it.
                subtag.chop(1);
            }
        };
        visit(4);
        QCOMPARE(languages, 108);
        QCOMPARE(twoLetter, 5);

        int regions = 0;
        for (char a = 'A'; a <= 'Z'; ++a) {
            for (char b = 'A'; b <= 'Z'; ++b) {
                const QString code = QString(QLatin1Char(a)) + QLatin1Char(b);
                // The comparison adds 1 for a replaced code and 0 otherwise.
                regions += DeprecatedSubtags::preferredRegion(code) != code;
            }
        }
        // Regions may also be three digits, so 000 to 999 are asked too. The padding matters: 7
        // has to be asked as 007.
        for (int number = 0; number < 1000; ++number) {
            const QString code = QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
            regions += DeprecatedSubtags::preferredRegion(code) != code;
        }
        QCOMPARE(regions, 6);
    }

    void localeReadsPreferredCodes()
    {
        // Both parts are replaced on construction, each from its own table: iw becomes he and ZR
        // becomes CD.
        const Locale old(QStringLiteral("iw"), QStringLiteral("ZR"));
        QCOMPARE(old.languageCode(), QStringLiteral("he"));
        QCOMPARE(old.countryCode(), std::optional<QString>(QStringLiteral("CD")));
        QCOMPARE(old.toString(), QStringLiteral("he_CD"));
        QVERIFY(old == Locale(QStringLiteral("he"), QStringLiteral("CD")));
        // iw and mo are read as he and ro, neither of which is an offered language, so both fall
        // back to English.
        QCOMPARE(LanguagesEx::fromLocale(Locale(QStringLiteral("iw"))), Languages::English);
        QCOMPARE(LanguagesEx::fromLocale(Locale(QStringLiteral("mo"))), Languages::English);
    }

    void localeEquality_data()
    {
        QTest::addColumn<QVariantList>("a"); // language, then country when present
        QTest::addColumn<QVariantList>("b");
        QTest::addColumn<bool>("equal");

        QTest::newRow("same") << QVariantList{"en", "US"} << QVariantList{"en", "US"} << true;
        QTest::newRow("country against none") << QVariantList{"en"} << QVariantList{"en", "US"} << false;
        // An empty country still counts as a country here, although both locales have the text
        // form en. Comparing the texts is therefore no substitute for comparing the locales.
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
        // One code selects the constructor without a country, which differs from passing an empty
        // one. The list must hold at least one code.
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
