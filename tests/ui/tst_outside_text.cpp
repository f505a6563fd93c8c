// Text from outside the console (the backend's machine and mode names and order numbers, a
// toast's texts) shows as the characters it holds, never as markup: an "<img>" aimed at a server
// on 127.0.0.1 is shown literally and fetches nothing. Nor does the engine load any address that
// is not the program's own, whatever a view is handed.
#include "ConsoleServices.h"
#include "UiFixture.h"

#include "../core/JourneyFixtures.h"
#include "../core/PtySerialPortAccess.h"
#include "FakeHttpServer.h"
#include "device/DeviceProvider.h"
#include "machines/SerialProvider.h"
#include "navigation/Router.h"
#include "notify/Notifier.h"
#include "orders/OrderProvider.h"
#include "screens/PageStates.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace {
// Every text item that shows, with what it holds.
void collectTexts(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible() || item->opacity() == 0)
        return;
    if (item->inherits("QQuickText"))
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collectTexts(child, out);
}
} // namespace

class TestOutsideText : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> ui;
    std::unique_ptr<FakeHttpServer> pictures; // counts what the screens would fetch
    PtyPair pty;

    QString bait(const char *where) const
    {
        return QStringLiteral("<img src=\"%1/%2.png\" width=\"900\" height=\"700\">")
            .arg(pictures->baseUrl().toString(), QString::fromLatin1(where));
    }

    // The machine "s1" of this device on the pseudo-terminal, named `name`, with one mode named `mode`.
    Json machine(const QString &name, const QString &mode) const
    {
        return Json{{"id", "s1"}, {"deviceId", "dev-1"}, {"status", "idle"}, {"bude", "9600"},
                    {"serialPort", pty.terminalPath().toStdString()}, {"serialName", name.toStdString()},
                    {"active", true},
                    {"modes", Json::array({Json{{"name", Json::array({Json{{"name", mode.toStdString()}, {"language", "en"}}})},
                                                {"startingValue", 12}}})}};
    }

private slots:
    // One window for every case: the page holders keep the order services of the first window of
    // the process, which a later window's registry would replace under them.
    void initTestCase()
    {
        auto ports = std::make_unique<PtySerialPortAccess>();
        ports->ports = {pty.terminalPath()};
        setSerialPortAccess(std::move(ports));
        pictures = std::make_unique<FakeHttpServer>();
        pictures->setFallback([](const RecordedRequest &) {
            return ScriptedAnswer::text(200, QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYPgPAAEDAQAIicLsAAAAAElFTkSuQmCC"),
                                        "image/png");
        });
        useShortJourneyTimings();
        JourneyTimings::current().paymentPollMs = 60 * 60 * 1000; // one status request, then quiet
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
    }
    void init()
    {
        mainRouter().home();
        QVERIFY(ui->waitStill());
        pictures->clearRequests();
    }
    void cleanupTestCase()
    {
        ui.reset();
        pictures.reset();
        setSerialPortAccess(nullptr);
        JourneyTimings::current() = JourneyTimings{};
    }

    void shownAsTheCharactersItHolds_data()
    {
        QTest::addColumn<QString>("where");
        for (const char *where : {"order number", "machine name", "mode name", "toast title", "toast description"})
            QTest::newRow(where) << QString::fromLatin1(where);
    }
    void shownAsTheCharactersItHolds()
    {
        QFETCH(QString, where);
        const QString text = bait(where.toLatin1().replace(' ', '-').constData());
        const QString plain = QStringLiteral("Washer 3");
        auto &backend = ui->backend();
        if (where == "machine name" || where == "mode name") {
            const Json listed = where == "machine name" ? machine(text, QStringLiteral("Hot")) : machine(plain, text);
            backend.script("GET", "/devices/dev-1/serials", ScriptedAnswer::json(200, Json::array({listed})));
            QCoro::waitFor(ServiceRegistry::instance().get<SerialProvider>().loadConnecedDevices());
            QCoro::waitFor(ServiceRegistry::instance().get<DeviceProvider>().registerDevice());
            QCoro::waitFor(ServiceRegistry::instance().get<SerialProvider>().loadSerialsFromDB());
            mainRouter().push(QStringLiteral("/machines"));
            if (where == "mode name")
                QVERIFY(mainRouter().toStartingModes(QString::fromStdString(listed.dump())));
        } else if (where == "order number") {
            OrderObject order = createdOrder();
            order.orderNumber = text;
            backend.script("POST", "/devices/dev-1/orders", ScriptedAnswer::json(200, order.toMap()));
            backend.script("GET", statusPath(order.id), statusAnswer("pending"));
            mainRouter().push(QStringLiteral("/machines"));
            QVERIFY(mainRouter().toStartingModes(QString::fromStdString(machine(plain, QStringLiteral("Hot")).dump())));
            QTRY_VERIFY(pageStates().orderProvider());
            OrderProvider *orders = pageStates().orderProvider();
            orders->chooseMode(0);
            orders->createOrder();
            QTRY_VERIFY(orders->hasOrder());
            mainRouter().toPayment();
            QTRY_VERIFY(ui->item(QStringLiteral("summaryOrderNumber")));
        } else if (where == "toast title") {
            consoleNotifier().showText(ToastType::error, text);
        } else {
            consoleNotifier().show(ToastType::info, QStringLiteral("Notice"), text);
        }

        // Shown: some text item holds it, and each one that does shows it as characters (plain, or
        // escaped inside our own styling); assistive technology reads it as it is.
        QList<QQuickItem *> holding;
        const auto find = [&] {
            QList<QQuickItem *> texts;
            collectTexts(ui->rootItem(), texts);
            holding.clear();
            for (QQuickItem *item : std::as_const(texts)) {
                const QString shown = item->property("text").toString();
                if (shown.contains(text) || shown.contains(text.toHtmlEscaped()))
                    holding.append(item);
            }
            return !holding.isEmpty();
        };
        QTRY_VERIFY2(find(), qPrintable(where));
        QVERIFY(ui->waitStill());
        QVERIFY(find());
        for (QQuickItem *item : std::as_const(holding)) {
            const bool plainText = item->property("textFormat").toInt() == Qt::PlainText;
            QVERIFY2(plainText || !item->property("text").toString().contains(text), qPrintable(where));
        }
        const QStringList names = ui->accessibleNames();
        QVERIFY2(std::any_of(names.cbegin(), names.cend(), [&](const QString &name) { return name.contains(text); }),
                 qPrintable(names.join(QLatin1Char('\n'))));
        // Nothing fetched, the picture's server never asked.
        ui->window()->grabWindow();
        UiFixture::runPending();
        QCOMPARE(pictures->requestCount(), 0);
    }

    // However a view is written, the engine loads nothing that is not the program's own: a
    // picture given a web address and a script's request end without a byte sent.
    void engineLoadsOnlyItsOwnAddresses_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::newRow("picture")
            << QByteArray("Image { property bool ended: status !== Image.Loading; source: \"%1/picture.png\" }");
        QTest::newRow("script request")
            << QByteArray("Item { property bool ended: false\n"
                          "Component.onCompleted: { const request = new XMLHttpRequest();\n"
                          "request.onreadystatechange = () => { if (request.readyState === XMLHttpRequest.DONE) ended = true };\n"
                          "request.open(\"GET\", \"%1/data.json\"); request.send() } }");
    }
    void engineLoadsOnlyItsOwnAddresses()
    {
        QFETCH(QByteArray, qml);
        QQuickItem *item = ui->create(qml.replace("%1", pictures->baseUrl().toString().toUtf8()), ui->window()->contentItem());
        QVERIFY(item);
        QTRY_VERIFY(item->property("ended").toBool());
        UiFixture::runPending();
        QCOMPARE(pictures->requestCount(), 0);
        delete item;
    }

    // A backend that lists thousands of machines (as many as its answer cap lets through) gets
    // a screen of the first 256: the tiles are built once each, and the window goes on drawing.
    void aHugeMachineListShowsItsFirstMachines()
    {
        Json listed = Json::array();
        for (int i = 0; i < 2000; ++i) { // as many as fit the answer cap, each a machine in full
            Json one = machine(QStringLiteral("Washer %1").arg(i), QStringLiteral("Hot"));
            one["id"] = "s" + std::to_string(i);
            listed.push_back(std::move(one));
        }
        ui->backend().script("GET", "/devices/dev-1/serials", ScriptedAnswer::json(200, listed));
        auto &serials = ServiceRegistry::instance().get<SerialProvider>();
        QCoro::waitFor(serials.loadConnecedDevices());
        QCoro::waitFor(ServiceRegistry::instance().get<DeviceProvider>().registerDevice());
        QCoro::waitFor(serials.loadSerialsFromDB());
        QCOMPARE(serials.serials().size(), 256);
        const qsizetype offered = serials.availableSerialList().size();
        QVERIFY(offered > 0 && offered <= 256);
        mainRouter().push(QStringLiteral("/machines"));
        QTRY_COMPARE(ui->items(QStringLiteral("machineTile")).size(), offered);
        // Still drawing: the next frame comes.
        QSignalSpy frames(ui->window(), &QQuickWindow::frameSwapped);
        ui->window()->update();
        QVERIFY(frames.wait());

        // Whatever runs after finds the empty list of the fixture again.
        ui->backend().script("GET", "/devices/dev-1/serials", ScriptedAnswer::json(200, Json::array()));
        QCoro::waitFor(serials.loadSerialsFromDB());
        QTRY_VERIFY(ui->items(QStringLiteral("machineTile")).isEmpty());
    }
};

QTEST_MAIN(TestOutsideText)
#include "tst_outside_text.moc"
