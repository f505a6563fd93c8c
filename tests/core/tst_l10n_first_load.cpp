// Runs alone in its process: the message lookup must not exist yet when the first load happens.
#include "l10n/LocaleNames.h"
#include "l10n/MessageCatalogues.h"
#include "l10n/S.h"

#include <QTest>

class TestL10nFirstLoad : public QObject
{
    Q_OBJECT
private slots:
    void firstLoadOfALocaleWithoutCatalogueAnswersEnglish()
    {
        // Toasts may be raised before start-up has loaded anything.
        QCOMPARE(S::current().textCopied(), QStringLiteral("Text Copied to Clipboard"));

        // Only the address is kept, to show below that a load installs a new S instead of
        // refilling the one in use.
        const S *before = &S::current();
        const auto loaded = QCoro::waitFor(S::load(Locale(QStringLiteral("de"))));
        QCOMPARE(loaded.get(), &S::current());
        QVERIFY(loaded.get() != before);
        QCOMPARE(LocaleNames::defaultLocale(), QStringLiteral("de"));
        // The default locale has moved to de, yet a locale without a catalogue does not bring the
        // composite lookup into being, so the texts checked next are answered without one.
        QVERIFY(!CompositeMessageLookup::instance());

        QCOMPARE(S::current().appName(), QStringLiteral("Quillomat"));
        QCOMPARE(S::current().scriptExecutionUsage(QStringLiteral("run.sh")),
                 QStringLiteral("It will excute a script to start the machine, Example: run.sh"));
        QCOMPARE(S::current().timeToStartYourOrder(QStringLiteral("0:10")),
                 QStringLiteral("Time to start your order 0:10"));

        // Loading en, unlike de, creates the lookup and registers a catalogue under that name. It
        // has to stay last, because the checks above need the lookup to be absent.
        QCoro::waitFor(S::load(Locale(QStringLiteral("en"))));
        QVERIFY(CompositeMessageLookup::instance());
        const MessageLookup *catalogue = CompositeMessageLookup::instance()->catalogueFor(QStringLiteral("en"));
        QVERIFY(catalogue);
        QCOMPARE(catalogue->localeName(), QStringLiteral("en"));
        QCOMPARE(S::current().appName(), QStringLiteral("Quillomat"));
    }
};

QTEST_GUILESS_MAIN(TestL10nFirstLoad)
#include "tst_l10n_first_load.moc"
