#include "l10n/LocaleNames.h"
#include "l10n/MessageCatalogues.h"
#include "l10n/S.h"
#include "l10n/TranslatedCatalogues.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {
// Stands in where a placeholder would be forgotten or doubled: unlike any word of a catalogue.
const QString kArgument = QStringLiteral("<ARG>");

struct TsMessage
{
    QString source;
    QString translation;
    bool unfinished = false;
};

// The translator's file of a locale, as Qt Linguist writes it: message id to its texts, in
// order. Duplicates are reported in `duplicates`.
QList<std::pair<QString, TsMessage>> readTs(const QString &localeName, QString *language, QStringList *duplicates)
{
    QFile file(qEnvironmentVariable("QUILLOMAT_SOURCE_DIR") + QStringLiteral("/translations/quillomat_%1.ts").arg(localeName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<std::pair<QString, TsMessage>> messages;
    QSet<QString> seen;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("TS")) {
            *language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (xml.name() == QLatin1String("message")) {
            const QString id = xml.attributes().value(QLatin1String("id")).toString();
            if (seen.contains(id))
                *duplicates << id;
            seen.insert(id);
            messages.append({id, {}});
        } else if (xml.name() == QLatin1String("source") && !messages.isEmpty()) {
            messages.last().second.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") && !messages.isEmpty()) {
            messages.last().second.unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            messages.last().second.translation = xml.readElementText();
        }
    }
    if (xml.hasError())
        qWarning() << file.fileName() << xml.lineNumber() << xml.errorString();
    return xml.hasError() ? QList<std::pair<QString, TsMessage>>{} : messages;
}

// The English text a translator sees as the source: a parameterised key with "%1" at its end.
QString englishSource(const QString &key)
{
    return MessageLookup::english().lookup(key, {QStringLiteral("%1")}).value_or(QString());
}

// The words the glossary of translations/README.md replaces, by language: the "Not" column of
// the table under each "### <code> (...)" heading, comma-separated.
QHash<QString, QStringList> replacedWords()
{
    QFile file(qEnvironmentVariable("QUILLOMAT_SOURCE_DIR") + QStringLiteral("/translations/README.md"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QHash<QString, QStringList> words;
    QString language;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("### "))) {
            language = line.mid(4).section(QLatin1Char(' '), 0, 0);
            continue;
        }
        const QStringList cells = line.split(QLatin1Char('|'));
        // "| Thing | Word | Not |": five pieces around four bars; the header and rule rows left out.
        if (language.isEmpty() || cells.size() != 5 || cells[1].trimmed() == QLatin1String("Thing") || cells[1].startsWith(QLatin1String("---")))
            continue;
        for (const QString &word : cells[3].split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!word.trimmed().isEmpty())
                words[language] << word.trimmed();
    }
    return words;
}

// Where `word` stands in `text`: a Latin word alone, an Arabic one also inside a longer word
// (articles and prepositions join the word they precede).
bool uses(const QString &text, const QString &word)
{
    const bool latin = word.front().script() == QChar::Script_Latin;
    const QString pattern = latin ? QStringLiteral("(?<!\\w)%1(?!\\w)").arg(QRegularExpression::escape(word))
                                  : QRegularExpression::escape(word);
    const QRegularExpression found(pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return found.match(text).hasMatch();
}

const MessageLookup *fixedCatalogue(const QString &)
{
    static const auto catalogue =
        MessageLookup::fromTexts(QStringLiteral("xx"), {{QStringLiteral("back"), QStringLiteral("Zurück")}});
    return catalogue.get();
}
} // namespace

class TestL10nTranslations : public QObject
{
    Q_OBJECT

    // One row for each compiled catalogue and key ("none" when the build has no catalogue).
    static void localeAndKeyRows(const QStringList &keys)
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("key");
        for (const QString &localeName : MessagesAll::translatedLocales())
            for (const QString &key : keys)
                QTest::addRow("%s %s", qPrintable(localeName), qPrintable(key)) << localeName << key;
        if (MessagesAll::translatedLocales().isEmpty())
            QTest::newRow("none") << QString() << QString();
    }

    // One row for each compiled catalogue ("none" when the build has none).
    static void translatedLocaleRows()
    {
        QTest::addColumn<QString>("localeName");
        for (const QString &localeName : MessagesAll::translatedLocales())
            QTest::newRow(qPrintable(localeName)) << localeName;
        if (MessagesAll::translatedLocales().isEmpty())
            QTest::newRow("none") << QString();
    }

private slots:
    void initTestCase()
    {
        QCoro::waitFor(S::load(Locale(QStringLiteral("en"))));
    }

    void buildCarriesTheCatalogues()
    {
#ifdef QUILLOMAT_TRANSLATIONS
        QCOMPARE(MessagesAll::translatedLocales(), (QStringList{"es", "fr", "ar"}));
        for (const QString &localeName : MessagesAll::translatedLocales())
            QVERIFY2(TranslatedCatalogues::load(localeName), qPrintable(localeName));
#else
        QVERIFY(MessagesAll::translatedLocales().isEmpty());
        QVERIFY(!QCoro::waitFor(MessagesAll::initializeMessages(QStringLiteral("es"))));
#endif
    }

    // Every key the program knows reads in every compiled catalogue, and a parameterised one
    // keeps its argument (once); a fixed one shows no placeholder.
    void everyKeyTranslated_data() { localeAndKeyRows(S::keys()); }
    void everyKeyTranslated()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, key);
        if (localeName.isEmpty())
            QSKIP("built without translations");
        const MessageLookup *catalogue = TranslatedCatalogues::load(localeName);
        QVERIFY(catalogue);
        const auto text = catalogue->lookup(key, {kArgument});
        QVERIFY2(text && !text->trimmed().isEmpty(),
                 qPrintable(QStringLiteral("no text for \"%1\" in translations/quillomat_%2.ts: add a <message id=\"%1\">")
                                .arg(key, localeName)));
        QCOMPARE(text->count(kArgument), S::takesArgument(key) ? 1 : 0);
        QVERIFY2(!text->contains(QLatin1String("%1")), qPrintable(*text));
    }

    // The translators' files themselves: no id the program does not know (its text could never
    // show), none twice, none left unfinished, and each source is the current English text, so
    // a changed English text is seen by the translator.
    void filesHoldOnlyKnownKeys_data() { translatedLocaleRows(); }
    void filesHoldOnlyKnownKeys()
    {
        QFETCH(QString, localeName);
        if (localeName.isEmpty())
            QSKIP("built without translations");
        QString language;
        QStringList duplicates;
        const auto messages = readTs(localeName, &language, &duplicates);
        QVERIFY2(!messages.isEmpty(), "the catalogue file is missing or not well-formed");
        QCOMPARE(language, localeName);
        QCOMPARE(duplicates, QStringList());
        for (const auto &[id, message] : messages) {
            QVERIFY2(S::isKey(id), qPrintable(QStringLiteral("unknown key \"%1\"").arg(id)));
            QVERIFY2(!message.unfinished, qPrintable(id));
            QVERIFY2(message.source == englishSource(id),
                     qPrintable(QStringLiteral("%1: the source reads \"%2\", the English text is \"%3\"")
                                    .arg(id, message.source, englishSource(id))));
        }
        QCOMPARE(messages.size(), S::keys().size());
    }

    // A value put into a line (a path, a number, a command line) keeps its characters' order
    // and its place: in a language written right to left it stands in its own isolate, so a
    // leading "/" or a trailing "=" cannot run to the other end of the line; in the others it
    // is put in as it is.
    void argumentsKeepTheirPlace_data()
    {
        QStringList parameterised = S::keys();
        parameterised.removeIf([](const QString &key) { return !S::takesArgument(key); });
        localeAndKeyRows(parameterised);
    }
    void argumentsKeepTheirPlace()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, key);
        if (localeName.isEmpty())
            QSKIP("built without translations");
        const QString argument = QStringLiteral("/dev/ttyUSB0 --mode=");
        const QString text = TranslatedCatalogues::load(localeName)->lookup(key, {argument}).value();
        const bool rightToLeft = QLocale(localeName).textDirection() == Qt::RightToLeft;
        const QString placed = rightToLeft ? QChar(0x2068) + argument + QChar(0x2069) : argument;
        QVERIFY2(text.contains(placed), qPrintable(text));
        QCOMPARE(text.count(QChar(0x2068)), rightToLeft ? 1 : 0);
    }

    // Every message holds to its language's glossary: one word for each thing, one form of
    // address, nothing that names a wash on a machine that may be a dryer.
    void glossaryHeld_data() { translatedLocaleRows(); }
    void glossaryHeld()
    {
        QFETCH(QString, localeName);
        if (localeName.isEmpty())
            QSKIP("built without translations");
        const QStringList replaced = replacedWords().value(localeName);
        QVERIFY2(!replaced.isEmpty(), "translations/README.md has no glossary for this language");
        const MessageLookup *catalogue = TranslatedCatalogues::load(localeName);
        QStringList found;
        for (const QString &key : S::keys()) {
            const QString text = catalogue->lookup(key, {kArgument}).value_or(QString());
            for (const QString &word : replaced)
                if (uses(text, word))
                    found << QStringLiteral("%1: \"%2\" in \"%3\"").arg(key, word, text);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // French typography in every French text: a no-break space (U+00A0 or U+202F) before
    // ":", ";", "!" and "?", and between a number and the word it counts, so a line never
    // starts with the sign or leaves the number behind.
    void frenchSpacing_data()
    {
        QTest::addColumn<QString>("key");
        for (const QString &key : S::keys())
            QTest::newRow(qPrintable(key)) << key;
    }
    void frenchSpacing()
    {
        QFETCH(QString, key);
        if (!MessagesAll::translatedLocales().contains(QLatin1String("fr")))
            QSKIP("built without translations");
        const QString text = TranslatedCatalogues::load(QStringLiteral("fr"))->lookup(key, {kArgument}).value();
        static const QRegularExpression signWithoutNoBreak(QStringLiteral("(^|[^\\x{00A0}\\x{202F}])[:;!?](\\s|$)"));
        static const QRegularExpression numberWithoutNoBreak(QStringLiteral("\\d[ \\t\\n]+\\p{L}"),
                                                             QRegularExpression::UseUnicodePropertiesOption);
        QVERIFY2(!signWithoutNoBreak.match(text).hasMatch(), qPrintable(text));
        QVERIFY2(!numberWithoutNoBreak.match(text).hasMatch(), qPrintable(text));
    }

    // The language of the last load answers, whatever the form of the locale's name; English
    // answers again after it.
    void loadSwitchesTheTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("usage");
        QTest::newRow("es") << "es" << "" << "Elija el programa" << "Se ejecutará un script para arrancar la máquina. Ejemplo: run.sh";
        QTest::newRow("fr") << "fr" << "" << "Choisissez votre programme" << "Un script sera exécuté pour démarrer la machine. Exemple\u00A0: run.sh";
        QTest::newRow("ar_EG finds ar") << "ar" << "EG" << "اختر البرنامج" << "سيُنفَّذ سكربت لتشغيل الآلة. مثال: \u2068run.sh\u2069";
        QTest::newRow("es-mx finds es") << "es" << "mx" << "Elija el programa" << "Se ejecutará un script para arrancar la máquina. Ejemplo: run.sh";
    }
    void loadSwitchesTheTexts()
    {
#ifndef QUILLOMAT_TRANSLATIONS
        QSKIP("built without translations");
#endif
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(QString, mode);
        QFETCH(QString, usage);
        QCoro::waitFor(S::load(country.isEmpty() ? Locale(language) : Locale(language, country)));
        QCOMPARE(S::current().selectYourLaunchingMode(), mode);
        QCOMPARE(S::current().scriptExecutionUsage(QStringLiteral("run.sh")), usage);
        // An argument that looks like a placeholder is shown as it is.
        QVERIFY(S::current().scriptExecutionUsage(QStringLiteral("%1 %2")).remove(QChar(0x2069)).endsWith(QLatin1String("%1 %2")));

        QCoro::waitFor(S::load(Locale(QStringLiteral("en"), QStringLiteral("US"))));
        QCOMPARE(S::current().selectYourLaunchingMode(), QStringLiteral("Select your launching mode"));
    }

    // A catalogue that lacks a key answers that key in English, the others in its language.
    void missingKeyReadsInEnglish()
    {
        CompositeMessageLookup::ensure().addLocale(QStringLiteral("xx"), &fixedCatalogue);
        LocaleNames::setDefaultLocale(QStringLiteral("xx"));
        QCOMPARE(S::current().back(), QStringLiteral("Zurück"));
        QCOMPARE(S::current().save(), QStringLiteral("Save"));
        QCOMPARE(S::current().timeToStartYourOrder(QStringLiteral("0:10")), QStringLiteral("Time to start your order 0:10"));
        QCoro::waitFor(S::load(Locale(QStringLiteral("en"))));
    }
};

QTEST_GUILESS_MAIN(TestL10nTranslations)
#include "tst_l10n_translations.moc"
