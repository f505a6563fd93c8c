/*
 * Follows a chosen language from the provider to the store and the loaded texts, and back again
 * after a restart. setLanguage() first emits languageChanged, then stores the code, then loads the
 * texts and emits changed last; init() of the provider takes the stored code up again. The
 * preference store, the default locale and the current S are shared by the whole process and
 * outlive a single test. Each test therefore starts on an emptied store, and those that depend on
 * the loaded locale first restore a provider.
 */
#include "AsyncTest.h"
#include "base/PreferenceStore.h"
#include "l10n/LanguageProvider.h"
#include "l10n/LocaleNames.h"
#include "l10n/S.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestLanguageProvider : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString iniPath() const { return m_dir.filePath(QStringLiteral("preferences.ini")); }

    // A restart: a fresh store on the same file and a fresh provider restored from it.
    std::unique_ptr<LanguageProvider> restart()
    {
        // The store is replaced before the provider is restored, so what init() finds can only
        // have come through the file.
        setPreferences(std::make_unique<SettingsPreferenceStore>(iniPath()));
        auto provider = std::make_unique<LanguageProvider>();
        QCoro::waitFor(provider->init());
        return provider;
    }

    // An empty optional means that nothing is stored, which differs from a stored empty string.
    static std::optional<QString> stored() { return preferences().getString(QStringLiteral("language")); }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the choice of an earlier one. The folder itself is shared by all tests of the class.
    void init()
    {
        // On the first run there is no file to remove; the result is ignored on purpose of
        // starting empty either way.
        QFile::remove(iniPath());
        setPreferences(std::make_unique<SettingsPreferenceStore>(iniPath()));
    }

    void languages_data()
    {
        QTest::addColumn<Languages>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");

        QTest::newRow("english") << Languages::English << "en" << "English" << "Languages.english";
        QTest::newRow("spanish") << Languages::Spanish << "es" << "Español" << "Languages.spanish";
        QTest::newRow("french") << Languages::French << "fr" << "Français" << "Languages.french";
        QTest::newRow("arabic") << Languages::Arabic << "ar" << "العربية" << "Languages.arabic";
    }

    void languages()
    {
        QFETCH(Languages, language);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QCOMPARE(LanguagesEx::code(language), code);
        QCOMPARE(LanguagesEx::name(language), name);
        QCOMPARE(LanguagesEx::toString(language), text);
        // The country plays no part in finding the language: even XX leads to the language of the
        // code.
        QCOMPARE(LanguagesEx::fromLocale(Locale(code, QStringLiteral("XX"))), language);
    }

    void valuesOutsideTheTables()
    {
        // A number that belongs to none of the four languages: its code falls back to en, but its
        // name says Unknown instead of posing as English.
        const auto unknown = static_cast<Languages>(42);
        QCOMPARE(LanguagesEx::code(unknown), QStringLiteral("en"));
        QCOMPARE(LanguagesEx::name(unknown), QStringLiteral("Unknown"));
        QCOMPARE(LanguagesEx::values(),
                 (QList<Languages>{Languages::English, Languages::Spanish, Languages::French, Languages::Arabic}));
    }

    void restoresStoredChoice_data()
    {
        QTest::addColumn<QVariant>("stored"); // null: nothing stored
        QTest::addColumn<Languages>("language");
        QTest::addColumn<QString>("localeName");

        // Without a usable stored code the locale is en_US, while a stored en gives plain en. The
        // language is English in both cases, so only the locale name tells a default from a
        // choice.
        QTest::newRow("first start") << QVariant() << Languages::English << "en_US";
        QTest::newRow("spanish") << QVariant("es") << Languages::Spanish << "es";
        QTest::newRow("arabic") << QVariant("ar") << Languages::Arabic << "ar";
        QTest::newRow("english without country") << QVariant("en") << Languages::English << "en";
        QTest::newRow("unsupported") << QVariant("de") << Languages::English << "en_US";
        // iw is read as he, which is not offered either, so the default applies.
        QTest::newRow("deprecated code") << QVariant("iw") << Languages::English << "en_US";
        QTest::newRow("empty") << QVariant("") << Languages::English << "en_US";
        // The stored text has to be a bare language code. es_MX is not cut down to es, so it ends
        // at the default like any unsupported code.
        QTest::newRow("with country") << QVariant("es_MX") << Languages::English << "en_US";
    }

    void restoresStoredChoice()
    {
        QFETCH(QVariant, stored);
        QFETCH(Languages, language);
        QFETCH(QString, localeName);

        // The row "empty" holds an empty string, which is not null, so it is written to the store;
        // only "first start" leaves the key out.
        if (!stored.isNull())
            preferences().setString(QStringLiteral("language"), stored.toString());
        LanguageProvider provider;
        // Has to listen before init(), which emits changed itself, once, even when it ends at the
        // default.
        QSignalSpy changed(&provider, &LanguageProvider::changed);
        QCoro::waitFor(provider.init());

        QCOMPARE(provider.language(), language);
        QCOMPARE(provider.localeName(), localeName);
        QCOMPARE(LocaleNames::defaultLocale(), localeName);
        QCOMPARE(changed.count(), 1);
        // Restoring never writes: an unsupported stored code stays until the next choice.
        QCOMPARE(TestLanguageProvider::stored(), stored.isNull() ? std::nullopt : std::optional(stored.toString()));
    }

    // English has its own row because its code, once chosen, must replace the default en_US after
    // a restart.
    void choiceSurvivesRestart_data()
    {
        QTest::addColumn<Languages>("language");
        QTest::addColumn<QString>("code");

        QTest::newRow("spanish") << Languages::Spanish << "es";
        QTest::newRow("french") << Languages::French << "fr";
        QTest::newRow("arabic") << Languages::Arabic << "ar";
        QTest::newRow("english") << Languages::English << "en";
    }

    void choiceSurvivesRestart()
    {
        QFETCH(Languages, language);
        // The block ends the first provider before the second is made, so the choice can reach the
        // second only through the store.
        QFETCH(QString, code);
        {
            auto provider = restart();
            QCoro::waitFor(provider->setLanguage(language));
            QCOMPARE(stored(), std::optional(code));
        }
        auto provider = restart();
        QCOMPARE(provider->language(), language);
        QVERIFY(provider->locale() == Locale(code));
        // A restored choice carries no country at all, not an empty one; Locale treats the two as
        // different.
        QVERIFY(!provider->locale().countryCode());
        QCOMPARE(LocaleNames::defaultLocale(), code);
    }

    void choosingTellsTheLanguageAtOnceAndListenersAfterTheLoad()
    {
        // The store is empty here, so the provider starts on en_US; the values checked for the
        // moment of languageChanged rest on that.
        auto provider = restart();
        std::optional<QString> storedWhenLanguageChanged;
        QString localeWhenLanguageChanged;
        QString localeWhenNotified;
        // The slot records the state at the moment of the signal, since after setLanguage() has
        // finished the store and the locale have both moved on.
        connect(provider.get(), &LanguageProvider::languageChanged, this, [&] {
            storedWhenLanguageChanged = stored();
            localeWhenLanguageChanged = LocaleNames::defaultLocale();
        });
        connect(provider.get(), &LanguageProvider::changed, this,
                [&] { localeWhenNotified = LocaleNames::defaultLocale(); });
        QSignalSpy languageChanged(provider.get(), &LanguageProvider::languageChanged);
        QSignalSpy changed(provider.get(), &LanguageProvider::changed);

        QCoro::waitFor(provider->setLanguage(Languages::Spanish));

        QCOMPARE(languageChanged.count(), 1);
        QCOMPARE(languageChanged.first().first().value<Languages>(), Languages::Spanish);
        // Nothing was stored yet and, as the next check shows, en_US was still loaded:
        // languageChanged comes ahead of both steps.
        QCOMPARE(storedWhenLanguageChanged, std::nullopt);
        QCOMPARE(localeWhenLanguageChanged, QStringLiteral("en_US"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(localeWhenNotified, QStringLiteral("es"));
        QCOMPARE(provider->languageCode(), QStringLiteral("es"));
    }

    void choosingTheSameLanguageAgainReloadsAndKeepsTheCode()
    {
        auto provider = restart();
        QCoro::waitFor(provider->setLanguage(Languages::French));
        // Whatever the file holds now, choosing again writes the choice again.
        preferences().setString(QStringLiteral("language"), QStringLiteral("xx"));
        // Each load installs a new S, so a changed address shows that the texts were really loaded
        // again.
        const S *before = &S::current();
        QSignalSpy languageChanged(provider.get(), &LanguageProvider::languageChanged);
        QSignalSpy changed(provider.get(), &LanguageProvider::changed);

        QCoro::waitFor(provider->setLanguage(Languages::French));

        QCOMPARE(stored(), std::optional(QStringLiteral("fr")));
        QVERIFY(&S::current() != before);
        QCOMPARE(changed.count(), 1);
        // languageChanged stays silent because the value is the same, while changed still follows
        // the reload. A listener that must react to a reload has to use changed.
        QCOMPARE(languageChanged.count(), 0);
        QCOMPARE(provider->languageCode(), QStringLiteral("fr"));
        QCOMPARE(provider->language(), Languages::French);
    }

    // A store that cannot write (its folder is a plain file): the choice stands on screen
    // but is not loaded, and the failure reaches whoever started the change.
    void aChoiceThatCannotBeStoredIsNotLoaded()
    {
        // Restored on a working store first, so that en_US is loaded and the later failure can be
        // told from a failed start.
        auto provider = restart();
        QFile blocker(m_dir.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The provider already exists when the store is exchanged, so setLanguage() has to write
        // to the store set at that time and not to one kept from its start.
        setPreferences(std::make_unique<SettingsPreferenceStore>(blocker.fileName() + QStringLiteral("/preferences.ini")));
        const S *catalogue = &S::current();
        QSignalSpy languageChanged(provider.get(), &LanguageProvider::languageChanged);
        QSignalSpy changed(provider.get(), &LanguageProvider::changed);

        QVERIFY(waitForAnyError(provider->setLanguage(Languages::French)));

        QCOMPARE(languageChanged.count(), 1);
        QCOMPARE(provider->language(), Languages::French);
        // The provider now says fr while the default locale below is still en_US. The two agree
        // again only after a load that succeeds.
        QCOMPARE(provider->localeName(), QStringLiteral("fr"));
        QCOMPARE(changed.count(), 0); // the window is not rebuilt
        QVERIFY(&S::current() == catalogue);
        QCOMPARE(LocaleNames::defaultLocale(), QStringLiteral("en_US"));
        // init() removes only the preferences file, so the blocking file has to be cleared away
        // here.
        QVERIFY(blocker.remove());
    }

    void supportedLocalesHaveNoCountry()
    {
        LanguageProvider provider;
        // No init() has run: the provider starts out as en_US by itself.
        QCOMPARE(provider.localeName(), QStringLiteral("en_US"));
        QCOMPARE(provider.language(), Languages::English);
        QList<Locale> expected;
        for (const char *code : {"en", "es", "fr", "ar"})
            expected.append(Locale(QString::fromLatin1(code)));
        // Compares the order as well as the locales, and an entry with an empty country would not
        // equal one without.
        QVERIFY(provider.supportedLocales() == expected);
    }
};

QTEST_GUILESS_MAIN(TestLanguageProvider)
#include "tst_language_provider.moc"
