/*
 * Drives the router through the calls the screens make and reads back its stack, locations and
 * query parameters. Pages belong to one of two navigators: settings and the error page lie in the
 * main one, the customer screens in the home one, and the visible location comes from the topmost
 * page of both. Records travel inside the location as encoded JSON, so the cases encode awkward
 * text through a navigation call and decode it again from the query. One router serves all cases
 * and is reset before each, which makes reset itself part of what they rely on.
 */
#include "base/PreferenceStore.h"
#include "navigation/Router.h"
#include "l10n/LanguageProvider.h"
#include "records/DeviceSerial.h"
#include "records/OrderObject.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestRouter : public QObject
{
    Q_OBJECT
    // Each case starts from a fresh router at home.
    Router router;

private slots:
    // Also runs before every data row, so depths and signal counts can be stated from a stack of
    // one page.
    void init() { router.reset(); }

    void routeTable_data()
    {
        QTest::addColumn<Routes>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::newRow("home") << Routes::Home << "/" << "Routes.home";
        QTest::newRow("settings") << Routes::Settings << "/settings" << "Routes.settings";
        QTest::newRow("machines") << Routes::Machines << "/machines" << "Routes.machines";
        QTest::newRow("modes") << Routes::MachineStartingMode << "/machine-starting-mode" << "Routes.machineStartingMode";
        QTest::newRow("payment") << Routes::PaymentPage << "/payment-page" << "Routes.paymentPage";
        QTest::newRow("contact") << Routes::OrderContactPage << "/order-contact-page" << "Routes.orderContactPage";
        QTest::newRow("door") << Routes::CloseDoorPage << "/close-page" << "Routes.closeDoorPage";
        QTest::newRow("complete") << Routes::PaymentCompletePage << "/payment-complete-page" << "Routes.paymentCompletePage";
    }
    void routeTable()
    {
        QFETCH(Routes, route);
        QFETCH(QString, path);
        QFETCH(QString, text);
        QCOMPARE(RoutesEx::getRoute(route), path);
        QCOMPARE(RoutesEx::toString(route), text);
        // The path must lead back to the same route, so two routes of this table cannot share a
        // path.
        QCOMPARE(RoutesEx::fromPath(path), std::optional<Routes>(route));
        // In this table settings alone sits above the frame; the other routes are drawn inside it.
        QCOMPARE(RoutesEx::navigatorOf(route), route == Routes::Settings ? Navigator::Main : Navigator::Home);
    }

    void groupsKeepDeclarationOrder()
    {
        // The comparison is by position, so a new route or a changed declaration order has to be
        // repeated here.
        const QList<Routes> shell{Routes::Machines, Routes::MachineStartingMode, Routes::PaymentPage,
                                  Routes::OrderContactPage, Routes::CloseDoorPage, Routes::PaymentCompletePage,
                                  Routes::Home, Routes::PaidOrderAgain};
        QCOMPARE(shellRoutes(), shell);
        QCOMPARE(authRoutes(), QList<Routes>{Routes::Settings});
    }

    void startsAtHomeAndCannotPop()
    {
        QCOMPARE(router.locationRouter(), QStringLiteral("/"));
        QCOMPARE(router.locationRouterOriginal(), QStringLiteral("/"));
        QVERIFY(!router.canPop());
        // The spy is attached before the refused pop to show that a refusal is silent: no signal,
        // and the bottom page stays.
        QSignalSpy changed(&router, &Router::stackChanged);
        QVERIFY(!router.pop());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(router.depth(), 1);
    }

    void pushPopAndSettingsAboveTheFrame()
    {
        router.push(QStringLiteral("/machines"));
        QCOMPARE(router.locationRouter(), QStringLiteral("/machines"));
        QVERIFY(router.canPop());
        router.push(QStringLiteral("/settings"));
        // Three pages are open, but each navigator reports its own: settings in the main one, home
        // and machines in the other.
        QCOMPARE(router.pages(Navigator::Main).size(), 1);
        QCOMPARE(router.pages(Navigator::Home).size(), 2);
        QVERIFY(router.pop());
        // The customer screen under settings is the same page, not a new one.
        const QVariantList shell = router.pages(Navigator::Home);
        QCOMPARE(shell.last().toMap().value("location").toString(), QStringLiteral("/machines"));
        QCOMPARE(router.locationRouter(), QStringLiteral("/machines"));
        // Two pushes need two pops. The first took settings away, the second takes the machine
        // list, and then home alone is left.
        QVERIFY(router.pop());
        QCOMPARE(router.locationRouter(), QStringLiteral("/"));
        QVERIFY(!router.canPop());
    }

    void samePathPushedTwiceGivesTwoPages()
    {
        router.push(QStringLiteral("/machines"));
        router.push(QStringLiteral("/machines"));
        const QVariantList shell = router.pages(Navigator::Home);
        QCOMPARE(shell.size(), 3);
        // The key, not the path, tells pages apart; with equal keys a view could not keep two
        // pages of one path separate.
        QVERIFY(shell[1].toMap().value("key") != shell[2].toMap().value("key"));
    }

    void wholeOrderStack()
    {
        DeviceSerial machine;
        machine.serialName = QStringLiteral("Washer 1");
        machine.serialPort = QStringLiteral("/dev/ttyUSB0");

        router.push(RoutesEx::getRoute(Routes::Machines));
        router.toStartingModes(machine);
        router.push(RoutesEx::getRoute(Routes::OrderContactPage));
        router.toCloseTheDoor();
        router.toPayment();
        QStringList paths;
        for (const auto &page : router.stack())
            paths << page.path;
        // The home page put there by reset is the first entry, followed by the five pages in the
        // order they were pushed.
        QCOMPARE(paths, (QStringList{"/", "/machines", "/machine-starting-mode", "/order-contact-page", "/close-page",
                                     "/payment-page"}));

        OrderObject order;
        order.id = QStringLiteral("o-1");
        router.toOrderComplete(order);
        // Completing an order replaces all six pages by one, so the customer cannot go back into
        // the payment of a finished order.
        QCOMPARE(router.depth(), 1);
        QVERIFY(!router.canPop());
        // The original location is the bare path, while locationRouter keeps the query with the
        // record in it.
        QCOMPARE(router.locationRouterOriginal(), QStringLiteral("/payment-complete-page"));
        QVERIFY(router.locationRouter().startsWith(QStringLiteral("/payment-complete-page?order=")));
        QCOMPARE(OrderObject::fromJson(router.queryParameter(kOrderParameter)), order);

        // Unlike push, go replaces the stack: home is again the single page and there is nothing
        // to pop.
        router.go(QStringLiteral("/"));
        QCOMPARE(router.locationRouter(), QStringLiteral("/"));
        QVERIFY(!router.canPop());
    }

    void unknownLocationShowsErrorPage()
    {
        router.push(QStringLiteral("/no-such-screen?x=1"));
        // An unmatched location reads as "/" while its original form is empty, so the two together
        // tell the error page from the real home, where both are "/".
        QCOMPARE(router.locationRouter(), QStringLiteral("/"));
        QCOMPARE(router.locationRouterOriginal(), QString());
        const QVariantList root = router.pages(Navigator::Main);
        QCOMPARE(root.size(), 1);
        QCOMPARE(root.first().toMap().value("route").toInt(), int(Routes::NoRoute));
        // The error page lies above what was open before, so the user can leave it by going back.
        QVERIFY(router.canPop());
    }

    void machineArrivesUnchanged_data()
    {
        QTest::addColumn<QString>("name");
        // In a query a bare plus reads as a space, so this name would arrive as "Washer Dryer" if
        // it were not encoded.
        QTest::newRow("plus") << "Washer+Dryer";
        // Unencoded, this name would end its own parameter early and add a second deviceSerial.
        QTest::newRow("ampersand and equals") << "a&b=c&deviceSerial=x";
        // %41 must not turn into the letter A on arrival, and %zz, which is no valid escape, must
        // survive as it stands.
        QTest::newRow("percent") << "100% cotton %41 %zz";
        QTest::newRow("spaces") << "  big   drum  ";
        QTest::newRow("arabic") << QStringLiteral("غسالة كبيرة + ساخن");
        QTest::newRow("quotes and hash") << "\"hot\" #1 ?q=1";
    }
    void machineArrivesUnchanged()
    {
        QFETCH(QString, name);
        DeviceSerial machine;
        machine.id = QStringLiteral("m-1");
        machine.serialName = name;
        machine.serialPort = QStringLiteral("/dev/tty usb");
        SerialStartingMode mode;
        mode.startingValue = 3;
        // The awkward text also goes into the nested mode names, so encoding the top level of the
        // record alone would not pass.
        mode.name = {LanguageObject{name, QStringLiteral("en")}, LanguageObject{name + " 2", QStringLiteral("ar")}};
        machine.modes = {mode};

        router.toStartingModes(machine);
        const QString location = router.locationRouter();
        QVERIFY2(!location.contains(QLatin1Char(' ')), qPrintable(location));
        // One question mark and no ampersand prove that those in the name were encoded: the
        // location carries a single parameter and needs no separator.
        QCOMPARE(location.count(QLatin1Char('?')), 1);
        QCOMPARE(location.count(QLatin1Char('&')), 0);
        QCOMPARE(router.locationRouterOriginal(), QStringLiteral("/machine-starting-mode"));
        QCOMPARE(DeviceSerial::fromJson(router.queryParameter(kDeviceSerialParameter)), machine);
    }

    void orderArrivesUnchanged()
    {
        OrderObject order;
        order.id = QStringLiteral("o 1+2");
        order.serialName = QStringLiteral("غسالة & co = 100%");
        router.toOrderComplete(order);
        const QString location = router.locationRouter();
        // A space in the order must travel as %20, not as a plus: "o 1+2" becomes "o%201%2B2",
        // which either style of decoding reads the same way.
        QVERIFY2(!location.contains(QLatin1Char('+')) && !location.contains(QLatin1Char(' ')), qPrintable(location));
        QCOMPARE(OrderObject::fromJson(router.queryParameter(kOrderParameter)), order);
    }

    void encodings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("uri");
        // The two encoders differ on the space, and the one decoder has to accept both spellings.
        QTest::newRow("space") << "a b" << "a+b" << "a%20b";
        QTest::newRow("reserved") << "+&=%?/#" << "%2B%26%3D%25%3F%2F%23" << "%2B%26%3D%25%3F%2F%23";
        // Both encoders keep - _ . and *, but the component form also escapes ! ~ ' and the
        // parentheses.
        QTest::newRow("kept marks") << "-_.*!~'()" << "-_.*%21%7E%27%28%29" << "-_.*!~'()";
        // The escape is made from UTF-8 bytes, so this one letter gives two escapes.
        QTest::newRow("utf-8") << QStringLiteral("é") << "%C3%A9" << "%C3%A9";
    }
    void encodings()
    {
        QFETCH(QString, text);
        QFETCH(QString, component);
        QFETCH(QString, uri);
        QCOMPARE(QueryText::encodeQueryComponent(text), component);
        QCOMPARE(QueryText::encodeUriComponent(text), uri);
        QCOMPARE(QueryText::decodeQueryComponent(component), text);
        QCOMPARE(QueryText::decodeQueryComponent(uri), text);
    }

    // The frame takes its shape from the customer screen on top of its own navigator: settings
    // above the frame leaves it what it was.
    void frameRouteIgnoresPagesAboveTheFrame()
    {
        QSignalSpy changed(&router, &Router::stackChanged);
        QCOMPARE(router.frameRoute(), Routes::Home);
        router.toSettings();
        QCOMPARE(router.locationRouter(), QStringLiteral("/settings"));
        QCOMPARE(router.frameRoute(), Routes::Home);
        QVERIFY(router.back());
        router.push(QStringLiteral("/machines"));
        router.toSettings();
        QCOMPARE(router.frameRoute(), Routes::Machines);
        router.home();
        QCOMPARE(router.frameRoute(), Routes::Home);
        QCOMPARE(router.depth(), 1);
        QVERIFY(!router.back());
        // Five changes: settings, back, machines, settings, home. The last back is refused at the
        // bottom of the stack and adds none.
        QCOMPARE(changed.count(), 5);
    }

    // The named calls QML makes carry records as JSON text; a text that is no record moves nothing.
    void namedCallsTakeRecordsAsJson_data()
    {
        QTest::addColumn<bool>("machine");
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("moves");
        DeviceSerial washer;
        washer.serialName = QStringLiteral("Washer & Co");
        OrderObject order;
        order.id = QStringLiteral("o 7");
        QTest::newRow("machine") << true << washer.toJson() << true;
        // This one parses as JSON and fails only in the record's decoder, unlike the next row,
        // which fails in the parser.
        QTest::newRow("machine of the wrong type") << true << QStringLiteral("{\"serialName\": 5}") << false;
        QTest::newRow("no machine") << true << QStringLiteral("not json") << false;
        QTest::newRow("order") << false << order.toJson() << true;
        QTest::newRow("no order") << false << QStringLiteral("[1,") << false;
    }
    void namedCallsTakeRecordsAsJson()
    {
        QFETCH(bool, machine);
        QFETCH(QString, json);
        QFETCH(bool, moves);
        // Starting from the machine list makes a refused call visible: the location must still be
        // this one, not home.
        router.push(QStringLiteral("/machines"));
        // The expected warning has to be announced before the call. It also acts as a check, since
        // the case fails if the warning does not come.
        if (!moves)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Router: no ")));
        QCOMPARE(machine ? router.toStartingModes(json) : router.toOrderComplete(json), moves);
        const QString expected = !moves ? QStringLiteral("/machines")
            : machine                  ? QStringLiteral("/machine-starting-mode")
                                       : QStringLiteral("/payment-complete-page");
        QCOMPARE(router.locationRouterOriginal(), expected);
        // The text must come back exactly as it was passed in, not merely as an equal record.
        if (moves)
            QCOMPARE(router.queryParameter(machine ? kDeviceSerialParameter : kOrderParameter), json);
    }

    void languageButtonPushesAtOnce()
    {
        QTemporaryDir dir;
        // The preferences are process-wide, so a store in a temporary folder keeps the chosen
        // language out of the real settings.
        setPreferences(std::make_unique<SettingsPreferenceStore>(dir.filePath("prefs.ini")));
        LanguageProvider languages;
        router.setLanguageProvider(&languages);
        router.toMachines(Languages::Spanish);
        // The machine list does not wait for the catalogue; the choice is visible at once.
        QCOMPARE(router.locationRouter(), QStringLiteral("/machines"));
        QCOMPARE(languages.language(), Languages::Spanish);
        // The choice reaches the store later than the call returns, so the check runs the event
        // loop until it is there.
        QTRY_COMPARE(preferences().getString(QStringLiteral("language")), std::optional<QString>("es"));
    }
};

QTEST_GUILESS_MAIN(TestRouter)
#include "tst_router.moc"
