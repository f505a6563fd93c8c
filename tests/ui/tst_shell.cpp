#include "UiFixture.h"

#include "app/Router.h"
#include "app/ServiceRegistry.h"
#include "l10n/LanguageProvider.h"

#include <QCoroTask>
#include <QQmlProperty>
#include <QTest>

// The frame, the home screen and the application object, driven the way a customer or a
// screen reader would: through the accessibility tree.
class TestShell : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> ui;

    qreal itemWidth(const QString &name) const { return ui->item(name)->width(); }

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2")); }

    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
        UiFixture::clearWarnings();
    }
    void cleanup() { ui.reset(); }

    void homeButtonsTopToBottom()
    {
        const QStringList expected{QStringLiteral("العربية"), QStringLiteral("Français"), QStringLiteral("Español"),
                                   QStringLiteral("English")};
        qreal previousY = -1;
        for (const QString &name : expected) {
            QAccessibleInterface *button = ui->accessibleOne(QAccessible::Button, name);
            QVERIFY2(button, qPrintable(name));
            const int y = button->rect().top();
            QVERIFY2(y > previousY, qPrintable(name));
            previousY = y;
        }
    }

    void everyTappableItemHasAName()
    {
        // On home: the four languages and the settings button; nothing else can be pressed.
        QStringList names = ui->pressableNames();
        names.sort();
        QStringList expected{QStringLiteral("العربية"), QStringLiteral("Français"), QStringLiteral("Español"),
                             QStringLiteral("English"), QStringLiteral("Settings")};
        expected.sort();
        QCOMPARE(names, expected);
    }

    void versionTextAsReportedFadesIn()
    {
        // Shown as the application reports it: a parsed version would print "1.4.2+0".
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.4.2"));
        QQuickItem *version = ui->item(QStringLiteral("versionNumber"));
        QVERIFY(version);
        QCOMPARE(QQmlProperty::read(version, "text").toString(), QStringLiteral("1.4.2"));
        QVERIFY(ui->accessibleOne(QAccessible::StaticText, QStringLiteral("Version 1.4.2")));
        QTRY_COMPARE(QQmlProperty::read(version, "opacity").toReal(), 0.8);
    }

    void languageButtonOpensMachinesAndBackReturns()
    {
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("Español"))));
        QCOMPARE(mainRouter().locationRouter(), QStringLiteral("/machines"));
        QTRY_VERIFY(ui->item(QStringLiteral("machinesPage")));
        // The language change rebuilds the screens; the machine list stays on top.
        QTRY_COMPARE(ServiceRegistry::instance().get<LanguageProvider>().languageCode(), QStringLiteral("es"));
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Heading, QStringLiteral("Local Available Machines")));

        QAccessibleInterface *back = nullptr;
        QTRY_VERIFY((back = ui->accessibleOne(QAccessible::Button, QStringLiteral("Back"))));
        QVERIFY(UiFixture::press(back));
        QCOMPARE(mainRouter().locationRouter(), QStringLiteral("/"));
        QTRY_VERIFY(ui->accessible(QAccessible::Button, QStringLiteral("Back")).isEmpty());
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    void panelIsAnInsetCardOnHomeOnly()
    {
        const qreal windowWidth = ui->window()->width();
        QTRY_COMPARE(itemWidth(QStringLiteral("contentPanel")), windowWidth * 0.86);
        QCOMPARE(QQmlProperty::read(ui->item(QStringLiteral("contentPanel")), "radius").toReal(), 20.0);
        mainRouter().push(QStringLiteral("/machines"));
        QTRY_COMPARE(itemWidth(QStringLiteral("contentPanel")), windowWidth);
        QTRY_COMPARE(QQmlProperty::read(ui->item(QStringLiteral("contentPanel")), "radius").toReal(), 0.0);
        mainRouter().pop();
        QTRY_COMPARE(itemWidth(QStringLiteral("contentPanel")), windowWidth * 0.86);
    }

    void settingsCoversTheFrameAndReturns()
    {
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("Settings"))));
        QCOMPARE(mainRouter().locationRouter(), QStringLiteral("/settings"));
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Heading, QStringLiteral("Settings")));
        QTRY_VERIFY(ui->accessible(QAccessible::Button, QStringLiteral("English")).isEmpty());
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("Back"))));
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Button, QStringLiteral("English")));
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    void errorPageGoesHome()
    {
        mainRouter().push(QStringLiteral("/nowhere"));
        QAccessibleInterface *home = nullptr;
        QTRY_VERIFY((home = ui->accessibleOne(QAccessible::Button, QStringLiteral("Go to Home Page"))));
        QVERIFY(UiFixture::press(home));
        QCOMPARE(mainRouter().depth(), 1);
        QCOMPARE(mainRouter().locationRouter(), QStringLiteral("/"));
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Button, QStringLiteral("English")));
    }

    void textIsLargerInsideTheFrame()
    {
        int headline = 0;
        for (QQuickItem *label : ui->items(QStringLiteral("languageLabel"))) {
            if (QQmlProperty::read(label, "text").toString() == QStringLiteral("English"))
                headline = QQmlProperty::read(label, "font.pixelSize").toInt();
        }
        QCOMPARE(headline, qRound(25 * 1.7));
    }

    void languageCodeChangeRebuildsScreens()
    {
        QQuickItem *tree = ui->item(QStringLiteral("screenTree"));
        QVERIFY(tree);
        auto current = [&] { return QQmlProperty::read(tree, "item").value<QObject *>(); };
        QPointer<QObject> before = current();
        auto &languages = ServiceRegistry::instance().get<LanguageProvider>();

        QCoro::waitFor(languages.setLanguage(Languages::english)); // "en" stays "en"
        UiFixture::settle();
        QCOMPARE(current(), before.data());

        QCoro::waitFor(languages.setLanguage(Languages::french));
        UiFixture::settle();
        QVERIFY(current() != before.data());
        QCOMPARE(QQmlProperty::read(tree, "key").toString(), QStringLiteral("APP - fr"));
        QCOMPARE(ui->window()->title(), QStringLiteral("Quillomat"));
    }

    void tapOnEmptySpaceTakesFocusFromTextField()
    {
        mainRouter().push(QStringLiteral("/machines"));
        QQuickItem *panel = ui->item(QStringLiteral("contentPanel"));
        QQmlComponent component(&ui->engine());
        component.setData("import QtQuick; import Quillomat; GlobalInput { label: \"Name\"; width: 300 }", QUrl());
        auto *input = qobject_cast<QQuickItem *>(component.create(qmlContext(panel)));
        QVERIFY2(input, qPrintable(component.errorString()));
        input->setParentItem(ui->item(QStringLiteral("machinesPage")));
        input->setPosition({40, 200});
        auto *field = QQmlProperty::read(input, "field").value<QQuickItem *>();
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());

        // A tap on the field keeps its focus, one on empty space takes it.
        QTest::mouseClick(ui->window(), Qt::LeftButton, {}, field->mapToScene({10, 10}).toPoint());
        UiFixture::settle();
        QVERIFY(field->hasActiveFocus());
        QTest::mouseClick(ui->window(), Qt::LeftButton, {}, QPoint(ui->window()->width() / 2, ui->window()->height() - 20));
        QTRY_VERIFY(!field->hasActiveFocus());
        delete input;
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
