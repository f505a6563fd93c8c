// The console's own on-screen keyboard in a real window, touched as a customer's finger does:
// each field raises it in the layout its text needs and stays in sight above it at every kiosk
// size; its keys type and the contact save follows; a tap outside and a move to another screen
// put it away; every key is a named button that a screen reader reaches and presses.
#include "UiFixture.h"

#include "../core/JourneyFixtures.h"
#include "FakeHttpServer.h"
#include "OnScreenKeyboard.h"
#include "base/ServiceRegistry.h"
#include "l10n/LanguageProvider.h"
#include "l10n/S.h"
#include "navigation/Router.h"
#include "orders/OrderProvider.h"
#include "records/DeviceSerial.h"
#include "screens/PageStates.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QInputMethod>
#include <QTest>

namespace {
// Where a field is, as a person gets there.
enum class Place { Contact, UserNumberDialog, LockedSettings, DeviceSection, LaunchSection, ProcessSection };

const QList<std::pair<const char *, QSize>> &kioskSizes()
{
    static const QList<std::pair<const char *, QSize>> sizes{
        {"1280x800", {1280, 800}}, {"1080x1920", {1080, 1920}}, {"1920x1080", {1920, 1080}}};
    return sizes;
}

QPoint centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The machine of the journey, on this device, so its order is made at /devices/dev-1/orders.
QString journeyMachine()
{
    DeviceSerial machine = DeviceSerial::fromJson(machineJson());
    machine.deviceId = QStringLiteral("dev-1");
    return machine.toJson();
}
} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
    std::unique_ptr<UiFixture> ui;
    QPointingDevice *finger = QTest::createTouchDevice();

    QQuickItem *panel() const { return ui->item(QStringLiteral("onScreenKeyboard")); }
    QQuickItem *keyboard() const { return panel() ? panel()->property("keyboard").value<QQuickItem *>() : nullptr; }
    KeyboardKeys *keys() const { return panel() ? panel()->findChild<KeyboardKeys *>(QStringLiteral("keyboardKeys")) : nullptr; }

    // Up and at rest: risen to its place, and the screens done moving out of its way.
    bool keyboardUp() const
    {
        QQuickItem *item = panel();
        return item && item->property("active").toBool() && item->isVisible()
               && qFuzzyCompare(item->y(), item->property("raisedTop").toReal()) && ui->isStill();
    }
    bool keyboardDown() const
    {
        QQuickItem *item = panel();
        return item && !item->property("active").toBool() && !item->isVisible() && !QGuiApplication::inputMethod()->isVisible();
    }

    // The text input of the field shown by that name (a labelled field holds it as `field`).
    QQuickItem *input(const QString &name) const
    {
        for (QQuickItem *item : ui->items(name)) {
            if (!item->isVisible())
                continue;
            auto *field = item->property("field").value<QQuickItem *>();
            return field ? field : item;
        }
        return nullptr;
    }

    QQuickItem *key(const QString &text) const
    {
        for (QQuickItem *item : keys()->keys()) {
            if (item->isVisible() && item->property("text").toString() == text)
                return item;
        }
        return nullptr;
    }

    // A finger on the kiosk's touch screen.
    void touch(QPoint point)
    {
        QTest::touchEvent(ui->window(), finger).press(0, point, ui->window());
        QTest::touchEvent(ui->window(), finger).release(0, point, ui->window());
    }
    void tap(const QQuickItem *item) { touch(centreOf(item)); }

    QQuickItem *symbolsKey() const
    {
        for (QQuickItem *item : keys()->keys())
            if (item->isVisible() && KeyboardKeys::kind(item) == QLatin1String("SymbolModeKey"))
                return item;
        return nullptr;
    }

    // Taps the keys of the text, going to the symbols and back for a character that is there.
    void tapKeys(const QString &typed)
    {
        for (const QChar character : typed) {
            const QString text = QString(character).toLower();
            QQuickItem *item = key(text);
            const bool symbol = !item;
            if (symbol) {
                QVERIFY(symbolsKey());
                tap(symbolsKey());
                QTRY_VERIFY2((item = key(text)), qPrintable(QStringLiteral("no key %1").arg(character)));
            }
            tap(item);
            if (symbol) {
                tap(symbolsKey());
                QTRY_VERIFY(key(QStringLiteral("a")));
            }
        }
    }

    void openContact()
    {
        ui->backend().script("POST", "/devices/dev-1/orders", ScriptedAnswer::json(200, createdOrder().toMap()));
        ui->backend().script("PUT", "/devices/d-42/orders/o1", ScriptedAnswer::empty(200));
        mainRouter().push(QStringLiteral("/machines"));
        QVERIFY(mainRouter().toStartingModes(journeyMachine()));
        QTRY_VERIFY(pageStates().orderProvider());
        pageStates().orderProvider()->chooseMode(0);
        QTRY_VERIFY(pageStates().orderProvider()->hasOrder());
        QVERIFY(ui->waitStill());
    }

    void reach(Place place)
    {
        const auto scrollTo = [this](const char *section) {
            QQuickItem *sections = nullptr;
            QTRY_VERIFY((sections = input(QStringLiteral("settingsSections"))));
            QVERIFY(QMetaObject::invokeMethod(sections, "scrollToSection", Q_ARG(QString, QString::fromLatin1(section))));
            QVERIFY(ui->waitStill());
        };
        switch (place) {
        case Place::Contact:
            openContact();
            break;
        case Place::UserNumberDialog:
            openContact();
            if (QTest::currentTestFailed())
                return;
            tap(ui->item(QStringLiteral("userNumberBlock")));
            QTRY_VERIFY(input(QStringLiteral("userNumberField")));
            QVERIFY(ui->waitStill());
            break;
        case Place::LockedSettings:
            mainRouter().toSettings();
            QTRY_VERIFY(input(QStringLiteral("accessCodeField")));
            QVERIFY(ui->waitStill());
            break;
        case Place::DeviceSection:
            QVERIFY(ui->openSettingsUnlocked());
            scrollTo("device");
            break;
        case Place::LaunchSection:
            QVERIFY(ui->openSettingsUnlocked());
            scrollTo("launch");
            if (QTest::currentTestFailed())
                return;
            tap(ui->item(QStringLiteral("methodCardScript")));
            QTRY_VERIFY(input(QStringLiteral("scriptPathInput")));
            QVERIFY(ui->waitStill());
            break;
        case Place::ProcessSection:
            QVERIFY(ui->openSettingsUnlocked());
            scrollTo("process");
            break;
        }
    }

    static void fields()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("hints");
        QTest::addColumn<QString>("layout"); // the keyboard's layout, empty where it stays down
        QTest::addColumn<QSize>("size");
        const int noPrediction = Qt::ImhNoPredictiveText;
        const int command = Qt::ImhLatinOnly | Qt::ImhNoAutoUppercase | noPrediction;
        const QList<std::tuple<const char *, Place, const char *, int, const char *>> rows{
            {"name", Place::Contact, "fullNameField", noPrediction, "main"},
            {"phone", Place::Contact, "phoneField", Qt::ImhDialableCharactersOnly | noPrediction, "dialpad"},
            {"email", Place::Contact, "emailField", Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | noPrediction, "main"},
            {"user number", Place::UserNumberDialog, "userNumberField", Qt::ImhDigitsOnly | noPrediction, "digits"},
            {"access code", Place::LockedSettings, "accessCodeField",
             Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhHiddenText | Qt::ImhNoAutoUppercase | noPrediction, "digits"},
            {"device name", Place::DeviceSection, "deviceNameInput", noPrediction, "main"},
            // Picked with the file browser, never typed.
            {"script path", Place::LaunchSection, "scriptPathInput", command, ""},
            {"process command", Place::ProcessSection, "processInput", command, "main"},
        };
        for (const auto &[name, place, field, hints, layout] : rows) {
            for (const auto &[sizeName, size] : kioskSizes())
                QTest::addRow("%s %s", name, sizeName) << int(place) << QString::fromLatin1(field) << hints
                                                       << QString::fromLatin1(layout) << size;
        }
    }

private slots:
    // One window for every case: the page holders keep the order services of the first window of
    // the process, which a later window's registry would replace under them.
    void initTestCase()
    {
        useShortJourneyTimings();
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
        QVERIFY2(panel(), "the window has no keyboard of its own");
        QVERIFY(keys());
    }
    void init()
    {
        QCoro::waitFor(ServiceRegistry::instance().get<LanguageProvider>().setLanguage(Languages::English));
        ui->window()->resize(1280, 800);
        mainRouter().home();
        QTRY_VERIFY(keyboardDown());
        QVERIFY(ui->waitStill());
        UiFixture::clearWarnings();
    }
    void cleanupTestCase()
    {
        ui.reset();
        JourneyTimings::current() = JourneyTimings{};
    }

    // A tap on a field raises the keyboard in the layout its text needs, with no prediction,
    // and the field stays in sight above it, in landscape and in portrait.
    void eachFieldRisesTheKeyboardInItsLayout_data() { fields(); }
    void eachFieldRisesTheKeyboardInItsLayout()
    {
        QFETCH(int, place);
        QFETCH(QString, field);
        QFETCH(int, hints);
        QFETCH(QString, layout);
        QFETCH(QSize, size);
        ui->window()->resize(size);
        QTRY_COMPARE(ui->window()->size(), size);
        reach(Place(place));
        if (QTest::currentTestFailed())
            return;
        QQuickItem *text = input(field);
        QVERIFY(text);
        QCOMPARE(text->inputMethodQuery(Qt::ImHints).toInt(), hints);

        if (!text->hasActiveFocus())
            tap(text);
        if (layout.isEmpty()) {
            UiFixture::runPending();
            QVERIFY(keyboardDown());
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(keyboardUp(), 10000);
        QVERIFY(text->hasActiveFocus());
        QCOMPARE(keyboard()->property("layoutType").toString(), layout);
        QCOMPARE(keyboard()->property("locale").toString(), QStringLiteral("en_US"));
        const QRectF shown = sceneRect(text);
        const qreal keyboardTop = sceneRect(panel()).top();
        QVERIFY2(shown.bottom() <= keyboardTop && shown.top() >= 0,
                 qPrintable(QStringLiteral("field %1..%2, keyboard from %3").arg(shown.top()).arg(shown.bottom()).arg(keyboardTop)));
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    // The keys type into the field, and the order holder saves what they typed; a physical
    // keyboard types there too. A name starts each word with a capital by itself.
    void typingSavesTheContact_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("onScreen");
        QTest::addColumn<QString>("saved"); // the order's member
        QTest::addColumn<QString>("typed");
        QTest::newRow("name on the keys") << "fullNameField" << "ana de la rosa" << true << "userFullName" << "Ana De La Rosa";
        QTest::newRow("phone on the dial pad") << "phoneField" << "0612" << true << "phone" << "0612";
        QTest::newRow("email on the keys") << "emailField" << "ana@x" << true << "email" << "ana@x";
        QTest::newRow("name on a physical keyboard") << "fullNameField" << "Zoe k" << false << "userFullName" << "Zoe k";
    }
    void typingSavesTheContact()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(bool, onScreen);
        QFETCH(QString, saved);
        QFETCH(QString, typed);
        reach(Place::Contact);
        if (QTest::currentTestFailed())
            return;
        ui->backend().clearRequests();
        QQuickItem *text = input(field);
        tap(text);
        QTRY_VERIFY(keyboardUp());
        if (onScreen)
            tapKeys(keys);
        else
            for (const QChar character : keys)
                QTest::keyClick(ui->window(), character.toLatin1());
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(text->property("text").toString(), typed);
        const auto savedValue = [&] {
            for (const RecordedRequest &request : ui->backend().requests())
                if (request.method == "PUT" && request.path == "/devices/d-42/orders/o1")
                    return QString::fromStdString(request.json().value(saved.toStdString(), std::string()));
            return QString();
        };
        QTRY_COMPARE(savedValue(), typed);
    }

    // The keyboard goes with the field's focus: after a tap on a place that takes none, and on
    // every move to another screen.
    void theKeyboardGoes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("finger outside") << "finger outside";
        QTest::newRow("mouse outside") << "mouse outside";
        QTest::newRow("next screen") << "next screen";
        QTest::newRow("back") << "back";
        QTest::newRow("home after a dialog") << "home after a dialog";
    }
    void theKeyboardGoes()
    {
        QFETCH(QString, how);
        reach(how == "home after a dialog" ? Place::UserNumberDialog : Place::Contact);
        if (QTest::currentTestFailed())
            return;
        QQuickItem *text = input(how == "home after a dialog" ? QStringLiteral("userNumberField") : QStringLiteral("fullNameField"));
        if (!text->hasActiveFocus())
            tap(text);
        QTRY_VERIFY(keyboardUp());
        const QPoint margin(3, centreOf(text).y()); // the page's margin beside the field
        if (how == "finger outside")
            touch(margin);
        else if (how == "mouse outside")
            QTest::mouseClick(ui->window(), Qt::LeftButton, Qt::NoModifier, margin);
        else if (how == "next screen")
            mainRouter().toCloseTheDoor();
        else if (how == "back")
            mainRouter().back();
        else
            mainRouter().home();
        QTRY_VERIFY(keyboardDown());
        QVERIFY(!text->hasActiveFocus());
        QVERIFY(ui->waitStill());
        // The screens are back in their place.
        QCOMPARE(sceneRect(ui->item(QStringLiteral("screenTree"))).top(), 0.0);
    }

    // In each language of the console the keyboard types in that language's layout, its switch
    // key offers the console's four, and every key is a button with a name in the language that
    // a screen reader reaches and presses.
    void keysAreNamedButtons_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("layout");
        QTest::newRow("English") << int(Languages::English) << "en_US";
        QTest::newRow("French") << int(Languages::French) << "fr_FR";
        QTest::newRow("Spanish") << int(Languages::Spanish) << "es_ES";
        QTest::newRow("Arabic") << int(Languages::Arabic) << "ar_AR";
    }
    void keysAreNamedButtons()
    {
        QFETCH(int, language);
        QFETCH(QString, layout);
        QCoro::waitFor(ServiceRegistry::instance().get<LanguageProvider>().setLanguage(Languages(language)));
        reach(Place::Contact);
        if (QTest::currentTestFailed())
            return;
        QQuickItem *text = input(QStringLiteral("fullNameField"));
        tap(text);
        QTRY_VERIFY(keyboardUp());
        QCOMPARE(keyboard()->property("locale").toString(), layout);
        QCOMPARE(keyboard()->property("availableLocaleIndices").toList().size(), OwnKeyboard::layouts().size());

        const QList<QQuickItem *> shownKeys = keys()->keys();
        QVERIFY(shownKeys.size() > 20);
        QStringList kinds;
        QQuickItem *letter = nullptr;
        for (QQuickItem *item : shownKeys) {
            if (!item->isVisible() || KeyboardKeys::kind(item) == QLatin1String("FillerKey"))
                continue;
            QAccessibleInterface *element = QAccessible::queryAccessibleInterface(item);
            QVERIFY2(element, qPrintable(KeyboardKeys::kind(item)));
            QCOMPARE(element->role(), QAccessible::Button);
            const QString name = element->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(KeyboardKeys::kind(item)));
            kinds << KeyboardKeys::kind(item) + QLatin1Char('=') + name;
            if (!letter && KeyboardKeys::kind(item) == QLatin1String("Key") && item->property("text").toString().size() == 1
                && item->property("text").toString().at(0).isLetter())
                letter = item;
        }
        // The keys that show no character are named from the catalogue.
        for (const QString &name : {S::current().keyboardDelete(), S::current().keyboardSpace(), S::current().enter(),
                                    S::current().keyboardSymbols()})
            QVERIFY2(ui->accessibleOne(QAccessible::Button, name), qPrintable(name + QLatin1String(" among ") + kinds.join(QLatin1Char(' '))));

        // A letter pressed through the accessibility tree types it.
        QVERIFY(letter);
        const QString character = letter->property("text").toString();
        QAccessibleInterface *element = ui->accessible(QAccessible::Button, character).value(0);
        QVERIFY2(element, qPrintable(character));
        QVERIFY(UiFixture::press(element));
        QTRY_COMPARE(text->property("text").toString().toLower(), character.toLower());

        // So does the symbols key, whose next layout is named too.
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, S::current().keyboardSymbols())));
        QTRY_COMPARE(keyboard()->property("layoutType").toString(), QStringLiteral("symbols"));
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Button, S::current().keyboardLetters()));
    }

    // A code typed under someone's eyes shows in no bubble above the key pressed; a name does.
    void theAccessCodeShowsNoPreview_data()
    {
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("preview");
        QTest::newRow("access code") << int(Place::LockedSettings) << "accessCodeField" << "5" << false;
        QTest::newRow("user number") << int(Place::UserNumberDialog) << "userNumberField" << "5" << true;
    }
    void theAccessCodeShowsNoPreview()
    {
        QFETCH(int, place);
        QFETCH(QString, field);
        QFETCH(QString, key);
        QFETCH(bool, preview);
        reach(Place(place));
        if (QTest::currentTestFailed())
            return;
        QQuickItem *text = input(field);
        if (!text->hasActiveFocus())
            tap(text);
        QTRY_VERIFY(keyboardUp());
        QQuickItem *pressed = this->key(key);
        QVERIFY(pressed);
        auto *bubble = keyboard()->findChild<QQuickItem *>(QStringLiteral("characterPreviewBubble"));
        QVERIFY(bubble);
        QTest::touchEvent(ui->window(), finger).press(0, centreOf(pressed), ui->window());
        QTRY_VERIFY(pressed->property("pressed").toBool());
        const bool seen = bubble->isVisible() && bubble->opacity() > 0;
        QTest::touchEvent(ui->window(), finger).release(0, centreOf(pressed), ui->window());
        QCOMPARE(seen, preview);
        QTRY_COMPARE(text->property("text").toString(), key);
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
