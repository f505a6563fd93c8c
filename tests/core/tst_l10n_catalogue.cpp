/*
 * Checks the message catalogues behind S: which keys exist, which catalogue a locale is answered
 * from, what text a key gives, and how locale names are canonicalised and matched. Several tests
 * run S::load and then read what it left for the whole process: S::current(), the default locale
 * name, Qt's default QLocale and the shared CompositeMessageLookup. Nothing puts that state back
 * afterwards, so a test that depends on a locale loads it first. Qt Test runs initTestCase before
 * the other slots, and runs a slot with a _data partner once per row.
 */
#include "l10n/LocaleNames.h"
#include "l10n/MessageCatalogues.h"
#include "l10n/S.h"

#include <QLocale>
#include <QSet>
#include <QTest>

class TestL10nCatalogue : public QObject
{
    Q_OBJECT
private slots:
    // Loading is a coroutine, so waitFor runs an event loop until it ends. loadMatchesLocales
    // reads S::current() before its own first load and so relies on an earlier one.
    void initTestCase()
    {
        // The English catalogue is registered once per process, as at start-up.
        QCoro::waitFor(S::load(Locale(QStringLiteral("en"))));
    }

    void catalogueHoldsEveryKeyOnce()
    {
        const QStringList &keys = S::keys();
        // Adding or removing a key means changing this number too.
        QCOMPARE(keys.size(), 155); // the 93 of the screens and those the journey, the settings screen, the shell, the launch settings, the order steps, the recent orders, the process test, the start failure, the orders offered after a restart, the inactive device, the lines that show a value after its label and the test tools' toasts, the free price and the on-screen keyboard's keys added
        // The set drops duplicates, so a key listed twice makes it smaller than the list.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        QCOMPARE(keys.first(), QStringLiteral("MachineServicePrice"));
        QCOMPARE(keys.last(), QStringLiteral("yesIHaveClosedTheDoor"));

        // The keys are unique by the check above, so an equal count with every key found also
        // shows that the catalogue holds no key missing from the list.
        const auto &messages = MessageLookup::english()._notInlinedMessages();
        QCOMPARE(messages.size(), keys.size());
        for (const QString &key : keys)
            QVERIFY2(messages.contains(key), qPrintable(key));
        QCOMPARE(MessageLookup::english().localeName(), QStringLiteral("en"));
    }

    void loadMatchesLocales_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QVariant>("country"); // null: no country
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("catalogue"); // empty: answered from the built-in texts
        QTest::addColumn<QLocale::Language>("formatting");

        // The translated catalogues, where this build carries them.
        auto translated = [](const char *name) {
            // The expected catalogue is settled at run time: with "fr" among the translated
            // locales the row expects "fr", otherwise an empty name, which means the English
            // texts.
            return MessagesAll::translatedLocales().contains(QLatin1String(name)) ? QString::fromLatin1(name) : QString();
        };
        QTest::newRow("es") << "es" << QVariant() << "es" << translated("es") << QLocale::Spanish;
        QTest::newRow("fr") << "fr" << QVariant() << "fr" << translated("fr") << QLocale::French;
        QTest::newRow("ar") << "ar" << QVariant() << "ar" << translated("ar") << QLocale::Arabic;
        // No catalogue is expected for German in any build, yet formatting must still turn German:
        // it follows the locale asked for, not the texts found.
        QTest::newRow("de") << "de" << QVariant() << "de" << "" << QLocale::German;
        QTest::newRow("en_US") << "en" << QVariant("US") << "en_US" << "en" << QLocale::English;
        QTest::newRow("en") << "en" << QVariant() << "en" << "en" << QLocale::English;
        // An empty country is not a null one: this row goes through the two-argument Locale and
        // must still give "en", with no trailing separator.
        QTest::newRow("en, empty country") << "en" << QVariant("") << "en" << "en" << QLocale::English;
        QTest::newRow("en_us canonical") << "en" << QVariant("us") << "en_US" << "en" << QLocale::English;
        // The old language code iw is replaced by he, while the country stays: iw with IL becomes
        // he_IL.
        QTest::newRow("iw_IL reads he_IL") << "iw" << QVariant("IL") << "he_IL" << "" << QLocale::Hebrew;
    }

    void loadMatchesLocales()
    {
        QFETCH(QString, language);
        QFETCH(QVariant, country);
        QFETCH(QString, localeName);
        QFETCH(QString, catalogue);
        QFETCH(QLocale::Language, formatting);

        // Only the address is kept, for comparison; the old object is not read after the load.
        // Each load must therefore put its S at a different address, even when the locale stays
        // the same, as in the two "en" rows.
        const S *before = &S::current();
        const Locale locale = country.isNull() ? Locale(language) : Locale(language, country.toString());
        QCoro::waitFor(S::load(locale));

        QVERIFY(&S::current() != before);
        QCOMPARE(LocaleNames::defaultLocale(), localeName);
        // A default-constructed QLocale takes Qt's default locale, so this shows that the load
        // changed the default.
        QCOMPARE(QLocale().language(), formatting);
        // A locale without a catalogue gives null, which is turned into the empty name used in the
        // rows.
        const MessageLookup *found = CompositeMessageLookup::instance()->catalogueFor(localeName);
        QCOMPARE(found ? found->localeName() : QString(), catalogue);

        // Every key reads as the found catalogue's text, and as the English one where none is.
        const QString argument = QStringLiteral("arg");
        const MessageLookup &expected = found ? *found : MessageLookup::english();
        for (const QString &key : S::keys())
            QCOMPARE(S::current().message(key, argument), expected.lookup(key, {argument}).value());
    }

    void texts_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("text");

        // The two locales reach the same English texts by different ways: en_US through the "en"
        // catalogue, de by having none.
        for (const char *localeName : {"en_US", "de"}) {
            auto row = [&](const char *key, const char *argument, const char *text) {
                QTest::addRow("%s %s", localeName, key) << localeName << key << argument << text;
            };
            row("appName", "", "Quillomat");
            row("textCopied", "", "Text Copied to Clipboard");
            row("continueStr", "", "Continue");
            row("makeOrder", "", "make an order");
            // The [[time]] mark is part of the expected text and comes back as written.
            row("machineWillStartAutomaticallyAfter", "", "Machine will start automatically after [[time]]");
            row("scriptExecutionUsage", "run.sh",
                "It will excute a script to start the machine, Example: run.sh");
            // An empty argument leaves the label with its trailing space.
            row("scriptExecutionUsage", "", "It will excute a script to start the machine, Example: ");
            row("timeToStartYourOrder", "0:10", "Time to start your order 0:10");
            // A value after its label is one text, the English as the screens always showed it.
            row("orderNumberLine", "1042", "Order Number: 1042");
            row("machineLine", "Washer 3", "Machine: Washer 3");
            row("sendingDataToPort", "/dev/ttyUSB0", "Sending Data To: /dev/ttyUSB0");
            row("startingValueLine", "3", "Starting Value: 3");
            row("activePort", "/dev/ttyUSB0", "Active /dev/ttyUSB0");
            row("versionLine", "2.7.1+41", "Version 2.7.1+41");
            // A fixed message ignores an argument.
            row("save", "ignored", "Save");
        }
    }

    void texts()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, key);
        QFETCH(QString, argument);
        QFETCH(QString, text);

        // "en_US" splits at index 2 into "en" and "US"; "de" has no separator, gives -1 and is
        // loaded by language alone.
        const qsizetype separator = localeName.indexOf(u'_');
        QCoro::waitFor(S::load(separator < 0 ? Locale(localeName)
                                             : Locale(localeName.left(separator), localeName.mid(separator + 1))));
        QCOMPARE(S::current().message(key, argument), text);
        // A key takes an argument exactly when its text shows it.
        QCOMPARE(S::takesArgument(key), S::current().message(key, QStringLiteral("<probe>")).contains(QLatin1String("<probe>")));
    }

    void accessorsReadTheirKeys()
    {
        // German has no catalogue, so the accessors are expected to give the English texts.
        QCoro::waitFor(S::load(Locale(QStringLiteral("de"))));
        const S &s = S::current();
        QCOMPARE(s.appName(), s.message(QStringLiteral("appName")));
        QCOMPARE(s.yesIHaveClosedTheDoor(), QStringLiteral("Yes, I Have Closed The Door"));
        QCOMPARE(s.MachineServicePrice(), QStringLiteral("Machine Service Price"));
        QCOMPARE(s.scriptExecutionUsage(QStringLiteral("/bin/sh x")),
                 QStringLiteral("It will excute a script to start the machine, Example: /bin/sh x"));
        QCOMPARE(s.timeToStartYourOrder(QStringLiteral("soon")), QStringLiteral("Time to start your order soon"));
    }

    void unknownKeyShowsItself()
    {
        QVERIFY(!S::isKey(QStringLiteral("noSuchKey")));
        // This has to stand before the call that warns. It also fails the test if the warning
        // never comes or is worded differently.
        QTest::ignoreMessage(QtWarningMsg, "no message with the key \"noSuchKey\"");
        QCOMPARE(S::current().message(QStringLiteral("noSuchKey")), QStringLiteral("noSuchKey"));
    }

    void matching_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("match"); // empty: none

        // The order of the existing names does not matter; the order in which match tries its
        // candidates does. Here "en" is listed first, yet "en_US" wins.
        QTest::newRow("itself first") << "en_US" << QStringList{"en", "en_US"} << "en_US";
        QTest::newRow("language part") << "en_US" << QStringList{"en"} << "en";
        QTest::newRow("canonical before language") << "en-us" << QStringList{"en", "en_US"} << "en_US";
        QTest::newRow("language part lower-cased") << "EN_GB" << QStringList{"en"} << "en";
        QTest::newRow("no match") << "es" << QStringList{"en"} << "";
        QTest::newRow("fallback last") << "es" << QStringList{"en", "fallback"} << "fallback";
        QTest::newRow("iw finds he") << "iw" << QStringList{"he"} << "he";
        QTest::newRow("he finds iw") << "he" << QStringList{"iw"} << "iw";
        // Both steps are needed here: the country is dropped and the language is swapped for its
        // other code.
        QTest::newRow("he_IL finds iw") << "he_IL" << QStringList{"iw"} << "iw";
        QTest::newRow("in finds id") << "in" << QStringList{"id"} << "id";
        QTest::newRow("tl finds fil") << "tl" << QStringList{"fil"} << "fil";
        QTest::newRow("fil_PH finds tl") << "fil_PH" << QStringList{"tl"} << "tl";
        QTest::newRow("nb finds no") << "nb" << QStringList{"no"} << "no";
    }

    void matching()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, existing);
        QFETCH(QString, match);

        // match knows no catalogues itself; it offers candidate names and the callback says which
        // exist. No match comes back as an empty optional, read here as the empty string.
        const auto found = LocaleNames::match(name, [&](const QString &candidate) { return existing.contains(candidate); });
        QCOMPARE(found.value_or(QString()), match);
    }

    void canonicalized_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("canonical");

        QTest::newRow("already") << "en_US" << "en_US";
        QTest::newRow("dash and case") << "en-us" << "en_US";
        QTest::newRow("three-letter language") << "fil-ph" << "fil_PH";
        QTest::newRow("numeric region") << "es-419" << "es_419";
        // A four-letter part keeps its case, unlike the two-letter "us" that becomes "US"; only
        // the dash changes.
        QTest::newRow("script kept") << "zh-Hant" << "zh_Hant";
        QTest::newRow("short names untouched") << "en" << "en";
        QTest::newRow("no separator") << "english" << "english";
    }

    void canonicalized()
    {
        QFETCH(QString, name);
        QFETCH(QString, canonical);
        QCOMPARE(LocaleNames::canonicalized(name), canonical);
    }

    void loadersAndFinders()
    {
        // en_GB succeeds through the "en" catalogue, whereas _findExact below does no such
        // reduction and finds nothing for en_US.
        QVERIFY(QCoro::waitFor(MessagesAll::initializeMessages(QStringLiteral("en_GB"))));
        QVERIFY(!QCoro::waitFor(MessagesAll::initializeMessages(QStringLiteral("de"))));
        QCOMPARE(MessagesAll::_findExact(QStringLiteral("en")), &MessageLookup::english());
        QVERIFY(!MessagesAll::_findExact(QStringLiteral("en_US")));
        QVERIFY(MessagesAll::_messagesExistFor(QStringLiteral("en")));
        QVERIFY(!MessagesAll::_messagesExistFor(QStringLiteral("de")));
        // Comparing pointers shows that the very same English catalogue is returned, not an equal
        // copy.
        QCOMPARE(MessagesAll::_findGeneratedMessagesFor(QStringLiteral("en_US")), &MessageLookup::english());
        QVERIFY(!MessagesAll::_findGeneratedMessagesFor(QStringLiteral("de")));
    }

    void rememberedMissSeesALaterCatalogue()
    {
        // A local lookup starts without the catalogues registered in the shared instance, so the
        // first search misses. Adding "en" must then undo that remembered miss, or en_US would
        // stay without texts.
        CompositeMessageLookup lookup;
        QVERIFY(!lookup.catalogueFor(QStringLiteral("en_US")));
        lookup.addLocale(QStringLiteral("en"), &MessagesAll::_findGeneratedMessagesFor);
        QCOMPARE(lookup.catalogueFor(QStringLiteral("en_US")), &MessageLookup::english());
        QVERIFY(lookup.localeExists(QStringLiteral("en")));
        // localeExists answers for the exact name only: en_US is served by the "en" catalogue but
        // was not added itself.
        QVERIFY(!lookup.localeExists(QStringLiteral("en_US")));
    }
};

// Creates a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestL10nCatalogue)
#include "tst_l10n_catalogue.moc"
