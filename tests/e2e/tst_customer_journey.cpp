// A customer at the kiosk, from the home screen to a running machine, against the development
// backend: the window is driven with mouse and key events, the QR code is read off the screen
// with zbarimg and paid with curl, and the machine's serial line is a pseudo-terminal.
#include "ConsoleServices.h"
#include "JourneyRig.h"

#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "http/HttpManager.h"
#include "machines/SerialProvider.h"
#include "orders/IdleReports.h"
#include "orders/JourneyTimings.h"
#include "records/FormatPrice.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// How late the first order is answered where the customer changes their mind.
constexpr int kLateOrderMs = 4000;

// The waits a walk sits out whatever it checks: the payment poll, the automatic start and the
// machine's minutes, shortened through the same run settings as in the soak.
void useShortWaits()
{
    auto &timings = JourneyTimings::current();
    timings.paymentPollMs = 300;
    timings.autoStartMs = 1500;
    timings.startFailureNoticeMs = 500;
    // Longer than the slowest answer, so that "idle" never overtakes a late "running".
    timings.minuteMs = JourneyRig::kHttpTimeoutMs + 3000;
}

// The walks that only check how the console copes with a failure need not wait like a kiosk.
void useShortTimings()
{
    useShortWaits();
    JourneyTimings::current().contactSaveDelayMs = 300;
    // A machine status report the backend did not answer goes again soon, within the walk.
    IdleReports::in(ServiceRegistry::instance()).setRetryInterval(500);
}
} // namespace

class TestCustomerJourney : public QObject
{
    Q_OBJECT

    std::unique_ptr<JourneyRig> rig;
    // Each move of the router: the route path it showed and when, on the rig's clock. Waits
    // measured from these are measured from the move itself, not from when a check saw it.
    QList<std::pair<QString, qint64>> moves;

    // Where the console stands now, as its router says.
    static QString location() { return mainRouter().locationRouterOriginal(); }
    static SerialProvider &serials() { return ServiceRegistry::instance().get<SerialProvider>(); }

    // Español, the machine, its mode by its Spanish name.
    void chooseMachineAndMode()
    {
        QQuickItem *spanish = rig->waitFor(QStringLiteral("language_Español"));
        QVERIFY2(spanish, "no Spanish button on the home screen");
        rig->click(spanish);
        QTRY_COMPARE(location(), QStringLiteral("/machines"));
        // A failed reload of the list keeps its loading view until the status watch's next
        // reload succeeds (shortened where the list's reload is made to fail).
        QTRY_VERIFY_WITH_TIMEOUT(!rig->item(QStringLiteral("machinesLoading")), 10000);
        QQuickItem *machine = nullptr;
        QTRY_VERIFY2((machine = rig->itemWithText(QStringLiteral("machineTile"), QString::fromUtf8(JourneyRig::kMachineName)))
                         && machine->opacity() >= 1.0,
                     "the machine has no tile");
        rig->click(machine);
        QTRY_VERIFY2(location() != QStringLiteral("/machines"), "the machine tile did not answer the tap");
        chooseMode(QString::fromUtf8(JourneyRig::kSpanishMode));
    }

    // The mode of that Spanish name, on the starting-mode screen.
    void chooseMode(const QString &spanishName)
    {
        QQuickItem *mode = nullptr;
        QTRY_VERIFY2((mode = rig->itemWithText(QStringLiteral("modeTile"), spanishName)) && JourneyRig::fullyShown(mode)
                         && location() == QStringLiteral("/machine-starting-mode"),
                     qPrintable(QStringLiteral("the mode's tile does not read its Spanish name; at %1 the tiles read: %2")
                                    .arg(location(), rig->texts(QStringLiteral("modeTile")).join(u'|'))));
        rig->click(mode);
        QTRY_VERIFY2(rig->item(QStringLiteral("contactPage")) && location() == QStringLiteral("/order-contact-page"),
                     qPrintable(QStringLiteral("the mode's tile did not answer the tap; at %1").arg(location())));
    }

    // The fully shown back arrow of the page with that object name, or null.
    QQuickItem *backArrowOf(const QString &page) const
    {
        for (QQuickItem *arrow : rig->items(QStringLiteral("navigationBack"))) {
            for (QQuickItem *at = arrow; at; at = at->parentItem()) {
                if (at->objectName() == page)
                    return JourneyRig::fullyShown(arrow) ? arrow : nullptr;
            }
        }
        return nullptr;
    }

    // When the router last moved to that route path, on the rig's clock; -1 if it never did.
    qint64 arrivedAt(const QString &path) const
    {
        for (auto it = moves.crbegin(); it != moves.crend(); ++it) {
            if (it->first == path)
                return it->second;
        }
        return -1;
    }

    // A name typed on the contact screen; `lastKeyAt` gets the time of the last keystroke.
    // (The QTRY_* checks leave a void function, hence no return value.)
    void typeName(const QString &name, qint64 *lastKeyAt = nullptr)
    {
        QQuickItem *field = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((field = rig->waitFor(QStringLiteral("fullNameField"))) != nullptr, 15000);
        QQuickItem *input = field->property("field").value<QQuickItem *>();
        QVERIFY2(input, "the full name field has no text input");
        QVERIFY2(rig->type(input, name, lastKeyAt), "the tap on the full name field gave it no keyboard focus");
    }

    // Continue, the door, and the payment screen with its summary (or its retry, without order).
    void reachPayment()
    {
        rig->click(rig->waitFor(QStringLiteral("contactContinue")));
        QQuickItem *door = rig->waitFor(QStringLiteral("doorClosedButton"));
        QVERIFY2(door, "no door confirmation");
        rig->click(door);
        QTRY_VERIFY(rig->item(QStringLiteral("paymentPage")));
        // While the order is being created the screen shows it loading; once its creation
        // failed it says so, and the customer tries again until there is one.
        for (int attempt = 0; attempt < 3; ++attempt) {
            QTRY_VERIFY_WITH_TIMEOUT(rig->item(QStringLiteral("noOrder")) || rig->item(QStringLiteral("orderSummary")), 20000);
            if (rig->item(QStringLiteral("orderSummary")))
                break;
            QQuickItem *retry = rig->waitFor(QStringLiteral("retryOrder"));
            QVERIFY2(retry, "no way to try the order again");
            rig->click(retry);
            QTRY_VERIFY_WITH_TIMEOUT(!rig->item(QStringLiteral("noOrder")), 10000); // the new creation runs
        }
        QVERIFY2(rig->waitFor(QStringLiteral("orderSummary"), 20000), "no order summary");
    }

    // Opens the QR dialog, reads its code off the screen and pays on the phone; returns the URL.
    QString payWithPhone()
    {
        QQuickItem *method = rig->waitFor(QStringLiteral("payWith_mobileApp"), 10000);
        if (!method)
            return QStringLiteral("no payment method button");
        rig->click(method);
        // Fully shown: the dialog's content has faded in and is read whole.
        if (!rig->waitFor(QStringLiteral("paymentQrCode")))
            return QStringLiteral("no QR code");
        const QString picture = rig->screenshot(QStringLiteral("qr"));
        const auto scan = JourneyRig::run(QStringLiteral(ZBARIMG), {QStringLiteral("--raw"), QStringLiteral("-q"), picture});
        const QString url = QString::fromUtf8(scan.out).trimmed();
        if (scan.exitCode != 0 || url.isEmpty())
            return QStringLiteral("zbarimg read nothing");
        // The phone opens the address and presses the pay page's button, which sends JSON.
        const auto page = JourneyRig::run(QStringLiteral(CURL), {QStringLiteral("-sf"), url});
        const auto action = QRegularExpression(QStringLiteral("<button id=\"pay\" type=\"button\" data-action=\"([^\"]+)\""))
                                .match(QString::fromUtf8(page.out));
        if (!action.hasMatch())
            return QStringLiteral("the pay page has no button: ") + QString::fromUtf8(page.out);
        const auto pressed = JourneyRig::run(QStringLiteral(CURL),
                                             {QStringLiteral("-sf"), QStringLiteral("-H"),
                                              QStringLiteral("Content-Type: application/json"), QStringLiteral("-d"),
                                              QStringLiteral("{}"), rig->baseUrl() + action.captured(1)});
        if (pressed.exitCode != 0)
            return QStringLiteral("the pay button failed");
        return url;
    }

private slots:
    void initTestCase()
    {
        rig = std::make_unique<JourneyRig>();
        QVERIFY2(rig->window(), "the console's window did not open");
        connect(&mainRouter(), &Router::stackChanged, this,
                [this] { moves.append({location(), rig->clock().elapsed()}); });
    }
    void cleanupTestCase() { rig.reset(); }
    // A walk that failed half-way leaves the console where it stopped: the next starts at home.
    void cleanup()
    {
        rig->backend().faults().clear();
        consoleHttp().setTransferTimeout(JourneyRig::kHttpTimeoutMs);
        serials().autoCheckFromDBEvery(SerialProvider::kStatusWatchMs);
        if (QTest::currentTestFailed())
            mainRouter().reset();
    }

    void aCustomerPaysAndTheMachineStarts()
    {
        // The kiosk's own 2 s before the contact is saved, whose timing this walk checks; the
        // waits after it shortened.
        JourneyTimings::reset();
        useShortWaits();
        rig->forgetRequests();
        chooseMachineAndMode();
        if (QTest::currentTestFailed())
            return;
        qint64 lastKey = 0;
        typeName(QStringLiteral("Ana Perez"), &lastKey);
        if (QTest::currentTestFailed())
            return;

        // One save of the contact details, 2 s after the last keystroke (never earlier), with
        // all three values; the screens after it send no other.
        QTRY_VERIFY_WITH_TIMEOUT(!rig->requests("PUT", QStringLiteral("/orders/")).isEmpty(), 20000);
        const auto saves = rig->requests("PUT", QStringLiteral("/orders/"));
        // The last key's time is read just after the key was handled, so a few ms after the pause began.
        const qint64 savedAfter = saves[0].atMs - lastKey;
        QVERIFY2(savedAfter >= JourneyTimings::kContactSaveDelayMs - 20,
                 qPrintable(QStringLiteral("saved %1 ms after the last key").arg(savedAfter)));
        const Json sent = Json::parse(saves[0].body.toStdString());
        QCOMPARE(QString::fromStdString(sent.value("userFullName", "")), QStringLiteral("Ana Perez"));
        QVERIFY(sent.contains("phone") && sent.contains("email"));

        reachPayment();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(rig->item(QStringLiteral("summaryPrice"))->property("text").toString(), formatPrice(JourneyRig::kPrice, QStringLiteral("es")));
        QCOMPARE(rig->requests("PUT", QStringLiteral("/orders/")).size(), 1);

        const QString url = payWithPhone();
        const auto orders = rig->backend().store().list<OrderRow>();
        QVERIFY(!orders.isEmpty());
        QCOMPARE(url, rig->baseUrl() + QStringLiteral("/client-orders/") + orders.last().id);

        QTRY_COMPARE_WITH_TIMEOUT(location(), QStringLiteral("/payment-complete-page"), 30000);
        QVERIFY2(!rig->item(QStringLiteral("paymentQrCode")), "the QR dialog outlived the payment screen");

        // After the automatic start's wait (never earlier): the starting value on the line, once;
        // running then idle; home again.
        QTRY_COMPARE_WITH_TIMEOUT(location(), QStringLiteral("/"), 60000);
        const qint64 homeAfter = arrivedAt(QStringLiteral("/")) - arrivedAt(QStringLiteral("/payment-complete-page"));
        QVERIFY2(homeAfter >= JourneyTimings::current().autoStartMs - 500, qPrintable(QString::number(homeAfter)));
        QCOMPARE(rig->lineReceived(), QByteArray::number(JourneyRig::kStartingValue));
        QTRY_COMPARE_WITH_TIMEOUT(rig->requests("PATCH", QStringLiteral("/machine-status")).size(), 2, 30000);
        const auto reports = rig->requests("PATCH", QStringLiteral("/machine-status"));
        QVERIFY(reports[0].body.contains("running"));
        QVERIFY(reports[1].body.contains("idle"));
    }

    // Each request of the journey fails once; the customer goes on as a customer would.
    void eachRequestFailingOnce_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("fault");
        // The customer goes back from the contact screen and takes the other mode.
        QTest::addColumn<bool>("changeMind");
        const QStringList routes{
            QStringLiteral("POST /devices/:deviceId/orders"),
            QStringLiteral("PUT /devices/:deviceId/orders/:orderId"),
            QStringLiteral("GET /devices/:deviceId/get-price/:serialId"),
            QStringLiteral("GET /orders/:orderId/payment-status"),
            QStringLiteral("PATCH /orders/:orderId/machine-status"),
            QStringLiteral("GET /devices/:deviceId/serials"),
        };
        for (const QString &route : routes) {
            // A GET sent again by the client on a dropped reused connection must see the drop twice.
            const int drops = route.startsWith(u"GET") ? 2 : 1;
            const QList<std::pair<const char *, QByteArray>> faults{
                {"refused", QStringLiteral(R"({"kind":"close","count":%1})").arg(drops).toUtf8()},
                {"500", R"({"kind":"status","status":500,"body":{"message":"Database is down"}})"},
                {"malformed", R"({"kind":"malformed"})"},
                {"slow", QStringLiteral(R"({"kind":"delay","delayMs":%1})").arg(JourneyRig::kHttpTimeoutMs + 1500).toUtf8()},
            };
            for (const auto &[name, fault] : faults)
                QTest::newRow(qPrintable(route + QStringLiteral(" / ") + QLatin1String(name))) << route << fault << false;
        }
        // The first order is answered (within the time-out) after the customer went back and
        // chose again: the machine starts once, in the mode on the summary.
        QTest::newRow("POST /devices/:deviceId/orders / late first order")
            << QStringLiteral("POST /devices/:deviceId/orders")
            << QStringLiteral(R"({"kind":"delay","delayMs":%1})").arg(kLateOrderMs).toUtf8() << true;
    }
    void eachRequestFailingOnce()
    {
        QFETCH(QString, route);
        QFETCH(QByteArray, fault);
        QFETCH(bool, changeMind);
        useShortTimings();
        if (changeMind) // the late answer must arrive, not time out
            consoleHttp().setTransferTimeout(4 * kLateOrderMs);
        QTRY_COMPARE_WITH_TIMEOUT(location(), QStringLiteral("/"), 10000);
        Json faultJson = Json::parse(fault.toStdString());
        faultJson["route"] = route.toStdString();
        rig->backend().faults().add(route, Fault::fromJson(faultJson));
        rig->forgetRequests();
        // Every reload rebuilds the tiles: the watch runs often only where the reload fails.
        if (route.endsWith(u"/serials"))
            serials().autoCheckFromDBEvery(2500);
        const QByteArray before = rig->lineReceived(50);
        QVERIFY2(before.isEmpty(), before.constData());

        chooseMachineAndMode();
        if (QTest::currentTestFailed())
            return;
        if (changeMind) {
            // The contact screen's own back arrow, not that of the screen under it.
            QQuickItem *back = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((back = backArrowOf(QStringLiteral("contactPage"))) != nullptr, 10000);
            rig->click(back);
            chooseMode(QString::fromUtf8(JourneyRig::kOtherSpanishMode));
            if (QTest::currentTestFailed())
                return;
        }
        typeName(QStringLiteral("Bo"));
        if (QTest::currentTestFailed())
            return;
        // The contact is saved once there is an order to save it to; a failed creation leaves none
        // until the customer moves on.
        if (changeMind || route != QStringLiteral("POST /devices/:deviceId/orders"))
            QTRY_VERIFY_WITH_TIMEOUT(!rig->requests("PUT", QStringLiteral("/orders/")).isEmpty(), 20000);
        reachPayment();
        if (QTest::currentTestFailed())
            return;
        const qint64 startingValue = changeMind ? JourneyRig::kOtherStartingValue : JourneyRig::kStartingValue;
        if (changeMind) {
            QCOMPARE(rig->item(QStringLiteral("summaryMode"))->property("text").toString(),
                     QString::fromUtf8(JourneyRig::kOtherSpanishMode));
            // Pay only once the first order's answer is due, so that it has landed.
            const qint64 due = rig->requests("POST", QStringLiteral("/orders")).first().atMs + kLateOrderMs;
            QTRY_VERIFY_WITH_TIMEOUT(rig->clock().elapsed() > due + 500, 4 * kLateOrderMs);
        }
        const QString url = payWithPhone();
        QVERIFY2(url.startsWith(rig->baseUrl()), qPrintable(url));
        QTRY_COMPARE_WITH_TIMEOUT(location(), QStringLiteral("/payment-complete-page"), 15000);

        // Started exactly once and home again, or the apology on screen.
        QTRY_VERIFY_WITH_TIMEOUT(location() == QStringLiteral("/") || rig->item(QStringLiteral("startFailedText")), 20000);
        if (changeMind)
            QCOMPARE(location(), QStringLiteral("/"));
        if (location() == QStringLiteral("/")) {
            QCOMPARE(rig->lineReceived(), QByteArray::number(startingValue));
        } else {
            QCOMPARE(rig->lineReceived(), QByteArray());
            rig->click(rig->waitFor(QStringLiteral("goHomeButton")));
        }
        rig->backend().faults().clear();
        // The machine is free again for the next customer, once the backend has answered every
        // status report of this walk.
        QTRY_VERIFY_WITH_TIMEOUT(IdleReports::in(ServiceRegistry::instance()).pending().isEmpty(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(rig->backend().requireMachine(rig->machineId()).status, QStringLiteral("idle"), 12000);
    }

    // The backend applies "running" but its answer comes after the console's time-out: the
    // console sends "running" again until it has an answer, then "idle" when the programme is
    // over, and the backend hears "idle" for that order: the machine is free again.
    void runningAnsweredAfterTheTimeOut()
    {
        useShortTimings();
        QTRY_COMPARE_WITH_TIMEOUT(location(), QStringLiteral("/"), 10000);
        const QString route = QStringLiteral("PATCH /orders/:orderId/machine-status");
        rig->backend().faults().add(route, Fault::fromJson(Json{{"route", toStd(route)}, {"kind", "delay"},
                                                                {"delayMs", JourneyRig::kHttpTimeoutMs + 1500}}));
        rig->forgetRequests();
        chooseMachineAndMode();
        if (QTest::currentTestFailed())
            return;
        typeName(QStringLiteral("Bo"));
        if (QTest::currentTestFailed())
            return;
        reachPayment();
        if (QTest::currentTestFailed())
            return;
        const QString url = payWithPhone();
        QVERIFY2(url.startsWith(rig->baseUrl()), qPrintable(url));
        const QString orderId = url.section(u'/', -1);
        QTRY_COMPARE_WITH_TIMEOUT(location(), QStringLiteral("/"), 20000);
        QCOMPARE(rig->lineReceived(), QByteArray::number(JourneyRig::kStartingValue));

        const QString statusPath = QStringLiteral("/orders/") + orderId + QStringLiteral("/machine-status");
        auto heard = [&](const char *word) {
            int count = 0;
            for (const JourneyRig::Seen &seen : rig->requests("PATCH", statusPath))
                count += seen.body.contains(word) ? 1 : 0;
            return count;
        };
        QTRY_VERIFY_WITH_TIMEOUT(heard("idle") == 1, 20000);
        QVERIFY2(heard("running") >= 2, "the late running was not sent again");
        const MachineRow machine = rig->backend().requireMachine(rig->machineId());
        QCOMPARE(machine.status, QStringLiteral("idle"));
        QCOMPARE(machine.currentOrderId, QString());
    }
};

QTEST_MAIN(TestCustomerJourney)
#include "tst_customer_journey.moc"
