// The customer's language on screen: a language change switches every text and accessible name
// of the screen shown; Arabic letters come from the bundled font, and an Arabic screen is
// mirrored: rows start on the right, the back button stands there, and every paragraph reads
// from the right edge of its box.
#include "Fonts.h"
#include "ScreenTexts.h"
#include "UiFixture.h"

#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "l10n/LanguageProvider.h"
#include "l10n/MessageCatalogues.h"
#include "records/DeviceSerial.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>

namespace {
// The English texts still on screen: every catalogue text whose English differs from the
// current language's, found as whole words in a text or accessible name shown.
QStringList englishLeft(UiFixture &ui)
{
    QStringList names = ui.accessibleNames();
    for (const auto &shown : screentexts::shown(ui.window()))
        names << shown.text;
    QStringList left;
    for (const QString &key : S::keys()) {
        const QString english = MessageLookup::english().lookup(key, {}).value_or(QString()).trimmed();
        if (english.size() < 3 || english == S::current().message(key).trimmed())
            continue;
        const QRegularExpression word(QStringLiteral("(^|\\W)%1($|\\W)").arg(QRegularExpression::escape(english)));
        for (const QString &name : std::as_const(names)) {
            if (word.match(name).hasMatch())
                left << QStringLiteral("%1 (in \"%2\")").arg(english, name);
        }
    }
    return left;
}

// How many texts and names on screen are the current catalogue's.
int catalogueShown(UiFixture &ui)
{
    const QSet<QString> catalogue = screentexts::catalogueTexts();
    int count = 0;
    for (const QString &name : ui.accessibleNames())
        count += catalogue.contains(name.trimmed());
    for (const auto &shown : screentexts::shown(ui.window()))
        count += catalogue.contains(shown.text.trimmed());
    return count;
}

// A toast tells of something that happened, in the language of that moment (here the order
// that could not be made without a backend): it is not one of the screen's texts.
void closeToasts(UiFixture &ui)
{
    auto *model = ui.window()->findChild<QAbstractItemModel *>(QStringLiteral("toastModel"));
    QVERIFY(model);
    const int idRole = model->roleNames().key("toastId", -1);
    QVERIFY(idRole >= 0);
    while (model->rowCount() > 0) {
        const QVariant id = model->index(0, 0).data(idRole);
        QVERIFY(QMetaObject::invokeMethod(model, "close", Q_ARG(quint64, id.toULongLong())));
    }
}

// The families the glyphs of a text are drawn from, laid out as a text item lays it out.
QStringList glyphFamilies(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families << run.rawFont().familyName();
    families.removeDuplicates();
    return families;
}
} // namespace

class TestLanguageSwitch : public QObject
{
    Q_OBJECT
    std::unique_ptr<UiFixture> ui;

private slots:
    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
    }
    void cleanup() { ui.reset(); }

    void everyTextSwitches_data()
    {
        QTest::addColumn<bool>("throughModes"); // a machine chosen first: the journey's screens
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("page");
        QTest::newRow("home") << false << "/" << "homePage";
        QTest::newRow("machines") << false << "/machines" << "machinesPage";
        QTest::newRow("modes") << true << "" << "startingModePage";
        QTest::newRow("contact") << true << "/order-contact-page" << "contactPage";
        QTest::newRow("door") << true << "/close-page" << "closeDoorPage";
        QTest::newRow("payment") << true << "/payment-page" << "paymentPage";
        QTest::newRow("settings") << false << "/settings" << "settingsPage";
        QTest::newRow("error page") << false << "/nowhere" << "errorPageHome";
    }
    void everyTextSwitches()
    {
        if (MessagesAll::translatedLocales().isEmpty())
            QSKIP("built without translations");
        QFETCH(bool, throughModes);
        QFETCH(QString, location);
        QFETCH(QString, page);
        if (throughModes)
            QVERIFY(mainRouter().toStartingModes(machineJson()));
        if (!location.isEmpty() && location != QLatin1String("/"))
            mainRouter().push(location);
        QTRY_VERIFY(ui->item(page) && screentexts::seen(ui->item(page)));
        QTRY_VERIFY(catalogueShown(*ui) > 0);
        const QString where = mainRouter().locationRouter();
        closeToasts(*ui);
        if (QTest::currentTestFailed())
            return;

        auto &languages = ServiceRegistry::instance().get<LanguageProvider>();
        for (const Languages language : {Languages::Spanish, Languages::Arabic, Languages::French, Languages::English}) {
            QCoro::waitFor(languages.setLanguage(language));
            const QString code = LanguagesEx::code(language);
            QTRY_VERIFY2(englishLeft(*ui).isEmpty(),
                         qPrintable(code + QLatin1String(": ") + englishLeft(*ui).join(QStringLiteral(", "))));
            QTRY_VERIFY2(catalogueShown(*ui) > 0, qPrintable(code));
            // The screen stays where it was: only its texts change.
            QCOMPARE(mainRouter().locationRouter(), where);
            QVERIFY(ui->item(page));
        }
    }

    void arabicLettersUseTheBundledFont()
    {
        const QString arabicFamily = QStringLiteral("Noto Sans Arabic");
        QQuickItem *text = ui->create("AppText { text: \"الآلة: Washer 3\" }", ui->window()->contentItem());
        QVERIFY(text);
        const QFont font = QQmlProperty::read(text, QStringLiteral("font")).value<QFont>();
        const QStringList families = glyphFamilies(QStringLiteral("الآلة: Washer 3"), font);
        QVERIFY2(families.contains(arabicFamily), qPrintable(families.join(QStringLiteral(", "))));
        QVERIFY2(families.contains(QStringLiteral("Montserrat")), qPrintable(families.join(QStringLiteral(", "))));
        // A text field's text (a mode name typed by an operator) too.
        const QFont fieldFont = QQmlProperty::read(ui->window(), QStringLiteral("font")).value<QFont>();
        QVERIFY(glyphFamilies(QStringLiteral("غسيل سريع"), fieldFont).contains(arabicFamily));
    }

    // A row of the screen starts on the right in Arabic and on the left otherwise; a paragraph
    // reads from that same edge of its box, a Latin name (a machine, a price) among Arabic
    // lines too.
    void rowsAndParagraphsStartOnTheReadingSide_data()
    {
        QTest::addColumn<Languages>("language");
        QTest::addColumn<bool>("fromTheRight");
        QTest::newRow("ar") << Languages::Arabic << true;
        QTest::newRow("fr") << Languages::French << false;
        QTest::newRow("en") << Languages::English << false;
    }
    void rowsAndParagraphsStartOnTheReadingSide()
    {
        QFETCH(Languages, language);
        QFETCH(bool, fromTheRight);
        QCoro::waitFor(ServiceRegistry::instance().get<LanguageProvider>().setLanguage(language));
        QTRY_COMPARE(ui->window()->property("title").toString(), S::current().appName());
        // The application's own direction stays: the mirroring is the window's layout alone.
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QQuickItem *box = ui->create("Row { width: 600\n"
                                     "  AppText { objectName: \"words\"; width: 200; text: Catalogue.text(\"beforeYouContinueToPaymentPleaseMakeSureYouClosedTheMachineDoor\") }\n"
                                     "  AppText { objectName: \"latin\"; width: 300; text: \"Washer 3\" } }",
                                     ui->window()->contentItem());
        QVERIFY(box);
        QQuickItem *words = ui->item(QStringLiteral("words"));
        QQuickItem *latin = ui->item(QStringLiteral("latin"));
        QTRY_COMPARE(words->x() > latin->x(), fromTheRight);
        const int edge = fromTheRight ? Qt::AlignRight : Qt::AlignLeft;
        QCOMPARE(QQmlProperty::read(words, QStringLiteral("effectiveHorizontalAlignment")).toInt(), edge);
        QCOMPARE(QQmlProperty::read(latin, QStringLiteral("effectiveHorizontalAlignment")).toInt(), edge);
        QVERIFY(QQmlProperty::read(words, QStringLiteral("lineCount")).toInt() > 1);
        delete box;
    }

    // The screens under the frame, as a customer sees them: in Arabic the back button stands in
    // the right half of the window and points right.
    void arabicScreenIsMirrored_data()
    {
        QTest::addColumn<Languages>("language");
        QTest::addColumn<bool>("throughModes"); // a machine chosen first
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("mirrored");
        for (const auto &[language, mirrored] : {std::pair{Languages::Arabic, true}, std::pair{Languages::Spanish, false}}) {
            const QByteArray code = LanguagesEx::code(language).toLatin1();
            QTest::addRow("%s machines", code.constData()) << language << false << "/machines" << "machinesPage" << mirrored;
            QTest::addRow("%s modes", code.constData()) << language << true << "" << "startingModePage" << mirrored;
            QTest::addRow("%s contact", code.constData()) << language << true << "/order-contact-page" << "contactPage" << mirrored;
            QTest::addRow("%s door", code.constData()) << language << true << "/close-page" << "closeDoorPage" << mirrored;
            QTest::addRow("%s payment", code.constData()) << language << true << "/payment-page" << "paymentPage" << mirrored;
        }
    }
    void arabicScreenIsMirrored()
    {
        QFETCH(Languages, language);
        QFETCH(bool, throughModes);
        QFETCH(QString, location);
        QFETCH(QString, page);
        QFETCH(bool, mirrored);
        QCoro::waitFor(ServiceRegistry::instance().get<LanguageProvider>().setLanguage(language));
        if (throughModes)
            QVERIFY(mainRouter().toStartingModes(machineJson()));
        if (!location.isEmpty())
            mainRouter().push(location);
        QTRY_VERIFY(ui->item(page) && screentexts::seen(ui->item(page)));
        QVERIFY(ui->waitStill());
        QQuickItem *back = nullptr;
        for (QQuickItem *candidate : ui->items(QStringLiteral("navigationBack")))
            if (screentexts::seen(candidate))
                back = candidate;
        QVERIFY(back && back->isVisible());
        const QRectF onScreen = back->mapRectToScene(QRectF(0, 0, back->width(), back->height()));
        QCOMPARE(onScreen.center().x() > ui->window()->width() / 2.0, mirrored);
        // Its arrow turns with it: a mirrored control draws its icon mirrored.
        QCOMPARE(back->property("mirrored").toBool(), mirrored);
    }
};

QTEST_MAIN(TestLanguageSwitch)
#include "tst_language_switch.moc"
