// Every screen in every language at the kiosk sizes the console is made for: no text of the
// catalogue wider or taller than its box, none cut off at the window's sides, none elided. Only
// data (a port path, a mode name typed by an operator) may elide.
#include "ScreenTexts.h"
#include "UiFixture.h"

#include "../core/PtySerialPortAccess.h"

#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "l10n/LanguageProvider.h"
#include "machines/SerialProvider.h"
#include "records/DeviceSerial.h"
#include "records/OrderObject.h"

#include <QTest>

#include <functional>

namespace {
QString orderJson()
{
    OrderObject order;
    order.id = QStringLiteral("o-1");
    order.serialId = QStringLiteral("m-1");
    order.serialName = QStringLiteral("Washer 3");
    order.orderNumber = QStringLiteral("1042");
    return order.toJson();
}

// What does not fit, one line each ("text: why").
QStringList misfits(QQuickWindow *window)
{
    const QSet<QString> catalogue = screentexts::catalogueTexts();
    QStringList found;
    for (const auto &[item, text] : screentexts::shown(window)) {
        const qreal contentWidth = QQmlProperty::read(item, QStringLiteral("contentWidth")).toReal();
        const qreal contentHeight = QQmlProperty::read(item, QStringLiteral("contentHeight")).toReal();
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QString where = QStringLiteral("\"%1\" (%2)").arg(text, item->parentItem() ? item->parentItem()->objectName() : QString());
        if (contentWidth > item->width() + 1)
            found << where + QStringLiteral(": %1 px wide in a box of %2").arg(contentWidth).arg(item->width());
        if (item->height() > 0 && contentHeight > item->height() + 1)
            found << where + QStringLiteral(": %1 px high in a box of %2").arg(contentHeight).arg(item->height());
        if (box.left() < -1 || box.right() > window->width() + 1)
            found << where + QStringLiteral(": reaches past the window's side");
        if (QQmlProperty::read(item, QStringLiteral("truncated")).toBool() && catalogue.contains(text.trimmed()))
            found << where + QStringLiteral(": elided");
    }
    return found;
}

// The page is on screen and at rest: its transition has ended.
bool arrived(UiFixture &ui, const QString &page)
{
    QQuickItem *item = nullptr;
    for (QQuickItem *candidate : ui.items(page))
        if (screentexts::seen(candidate))
            item = candidate;
    if (!item)
        return false;
    for (QQuickItem *it = item; it; it = it->parentItem()) {
        if (it->opacity() < 1)
            return false;
    }
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return box.left() >= -1 && box.right() <= ui.window()->width() + 1;
}
} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT
    std::unique_ptr<UiFixture> ui;

    // The settings screen lists a machine on this port.
    PtyPair pty;

    void start(int language, QSize size)
    {
        auto ports = std::make_unique<PtySerialPortAccess>();
        ports->ports = {pty.terminalPath()};
        setSerialPortAccess(std::move(ports));
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
        ui->window()->resize(size);
        QCoro::waitFor(ServiceRegistry::instance().get<LanguageProvider>().setLanguage(Languages(language)));
        QTRY_COMPARE(ui->window()->size(), size);
    }

    // The first shown item by that name (a dialog's content lives beside the page's).
    QQuickItem *shownItem(const QString &name) const
    {
        for (QQuickItem *item : ui->items(name))
            if (screentexts::seen(item))
                return item;
        return nullptr;
    }

    void check(const QString &page)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(arrived(*ui, page), qPrintable(page + QLatin1String(" did not show")), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(misfits(ui->window()).isEmpty(),
                                  qPrintable(page + QLatin1String(":\n") + misfits(ui->window()).join(QLatin1Char('\n'))),
                                  3000);
    }

    // Every language at every kiosk size.
    static void languagesAndSizes()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QSize>("size");
        const QList<std::pair<const char *, QSize>> sizes{
            {"1280x800", {1280, 800}}, {"1080x1920", {1080, 1920}}, {"1920x1080", {1920, 1080}}};
        for (const Languages language : LanguagesEx::values())
            for (const auto &[name, size] : sizes)
                QTest::addRow("%s %s", qPrintable(LanguagesEx::code(language)), name) << int(language) << size;
    }

private slots:
    void cleanup()
    {
        ui.reset();
        setSerialPortAccess(nullptr);
    }

    // The operator's side: the sections with a machine's port, the machine editor over them and
    // the mode dialog over that.
    void settingsFit_data() { languagesAndSizes(); }
    void settingsFit()
    {
        QFETCH(int, language);
        QFETCH(QSize, size);
        start(language, size);
        if (QTest::currentTestFailed())
            return;
        QCoro::waitFor(ServiceRegistry::instance().get<SerialProvider>().loadConnecedDevices());

        mainRouter().toSettings();
        check(QStringLiteral("settingsPage")); // the code form, with the device's identity
        if (QTest::currentTestFailed())
            return;
        QVERIFY(ui->openSettingsUnlocked());
        QTRY_VERIFY(shownItem(QStringLiteral("serialRow")));
        check(QStringLiteral("settingsSections"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(UiFixture::press(ui->accessible(QAccessible::Button, S::current().setOnDatabase()).value(0)));
        check(QStringLiteral("serialEditor"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, S::current().add())));
        QTRY_VERIFY(shownItem(QStringLiteral("modeTile")));
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, S::current().clickToEdit())));
        check(QStringLiteral("modeEditor"));
    }

    void everyScreenFits_data() { languagesAndSizes(); }
    void everyScreenFits()
    {
        QFETCH(int, language);
        QFETCH(QSize, size);
        start(language, size);
        if (QTest::currentTestFailed())
            return;
        check(QStringLiteral("homePage"));
        if (QTest::currentTestFailed())
            return;

        // Each screen as a customer or an operator reaches it, in turn.
        Router &router = mainRouter();
        const QList<std::pair<QString, std::function<void()>>> screens{
            {"machinesPage", [&] { router.push(QStringLiteral("/machines")); }},
            {"startingModePage", [&] { QVERIFY(router.toStartingModes(machineJson(2))); }},
            {"contactPage", [&] { router.push(QStringLiteral("/order-contact-page")); }},
            {"closeDoorPage", [&] { router.toCloseTheDoor(); }},
            {"paymentPage", [&] { router.toPayment(); }},
            {"paymentCompletePage", [&] { QVERIFY(router.toOrderComplete(orderJson())); }},
            {"settingsPage", [&] { router.toSettings(); }},
            {"errorPageHome", [&] { router.reset(); router.push(QStringLiteral("/nowhere")); }},
        };
        for (const auto &[page, reach] : screens) {
            reach();
            check(page);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_text_fit.moc"
