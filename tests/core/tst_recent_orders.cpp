// The operator's recent orders, from the console's own journal: what the list shows, and a
// start from it through the one-payment-one-start guard, with the backend down, writing to a
// real pseudo-terminal.
#include "JourneyFixtures.h"
#include "l10n/LanguageProvider.h"
#include "l10n/S.h"
#include "orders/IdleReports.h"
#include "orders/PaidOrders.h"
#include "screens/RecentOrdersState.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

namespace {
constexpr qint64 kMinute = 60 * 1000;

PaidOrderEntry entry(const char *id, qint64 minutesAgo, PaidOrderOutcome outcome)
{
    return PaidOrderEntry{paidOrder(QString::fromLatin1(id)), QDateTime::currentMSecsSinceEpoch() - minutesAgo * kMinute,
                          outcome};
}

// "number outcomeKey canStart" a row, in the list's order.
QStringList describe(const QVariantList &rows)
{
    QStringList lines;
    for (const QVariant &row : rows) {
        const QVariantMap map = row.toMap();
        lines.append(map["orderNumber"].toString() + ' ' + map["outcomeKey"].toString() + ' '
                     + (map["canStart"].toBool() ? "start" : "-"));
    }
    return lines;
}
} // namespace

class TestRecentOrders : public QObject
{
    Q_OBJECT

    ConsoleFixture console;
    std::unique_ptr<PtyPair> pty;

    // The console's paid orders, registered on first use as start-up does.
    PaidOrders &paidOrders() { return PaidOrders::in(*console.registry, JourneyTimings::current()); }

    PaidOrders &resumeWith(const QList<PaidOrderEntry> &entries)
    {
        paidOrderJournalBesidePreferences().save(entries);
        PaidOrders &paid = paidOrders();
        paid.resume();
        return paid;
    }

private slots:
    void init()
    {
        useShortJourneyTimings();
        console.setUp();
        pty = std::make_unique<PtyPair>();
        console.server->scriptOnce("GET", "/devices/d-42/serials",
                                   ScriptedAnswer::json(200, machineList({journeyMachine(pty->terminalPath())})));
        waitForTask(console.provider->loadSerialsFromDB());
        // From here on the backend is down: the list and a start work from the journal alone.
        console.server->setFallback([](const RecordedRequest &) { return ScriptedAnswer::json(503, Json{{"message", "down"}}); });
    }
    void cleanup()
    {
        QVERIFY(tasksEnded());
        pty.reset();
        console.tearDown();
        JourneyTimings::reset();
    }

    // Newest first, the started orders of the last seven days and every order still owed a
    // start, each outcome under its own text; Start only for an order that has not started. A
    // launch cut short by a stop may have started the machine, and says so.
    void listsThePaidOrdersOfTheLastDays()
    {
        resumeWith({entry("o-old-started", 9 * 24 * 60, PaidOrderOutcome::started),
                    entry("o-old", 8 * 24 * 60, PaidOrderOutcome::notStarted),
                    entry("o-started", 3 * 24 * 60, PaidOrderOutcome::started),
                    entry("o-failed", 90, PaidOrderOutcome::startFailed),
                    entry("o-cut", 30, PaidOrderOutcome::launching),
                    entry("o-paid", 5, PaidOrderOutcome::notStarted)});
        RecentOrdersState recent(paidOrders(), console.provider, nullptr, *console.notifier);
        QCOMPARE(describe(recent.orders()), (QStringList{"N-o-paid orderOutcomeNotStarted start",
                                                         "N-o-cut orderOutcomeMayBeRunning start",
                                                         "N-o-failed orderOutcomeStartFailed start",
                                                         "N-o-started orderOutcomeStarted -",
                                                         "N-o-old orderOutcomeNotStarted start"}));
        const QVariantMap first = recent.orders().first().toMap();
        QCOMPARE(first["mode"].toString(), QStringLiteral("Cold")); // the mode's name from the machine list
        QCOMPARE(first["machine"].toString(), QStringLiteral("s1"));
        QCOMPARE(first["time"].toString(),
                 QDateTime::fromMSecsSinceEpoch(paidOrderJournalBesidePreferences().load().entries.last().paidAtMs)
                     .toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    }

    // The operator's start launches once and the list follows: "started", no Start button;
    // a second start launches nothing. The reports are owed even though the backend is down.
    void startFromTheListLaunchesOnce()
    {
        resumeWith({entry("o1", 20, PaidOrderOutcome::notStarted)});
        RecentOrdersState recent(paidOrders(), console.provider, nullptr, *console.notifier);
        QVERIFY(waitForTask(recent.startOrder(QStringLiteral("o1"))));
        QCOMPARE(pty->readAvailable(), QByteArray("12"));
        QCOMPARE(describe(recent.orders()), QStringList{"N-o1 orderOutcomeStarted -"});
        QCOMPARE(paidOrderJournalBesidePreferences().load().entries.first().outcome, PaidOrderOutcome::started);
        QVERIFY(waitForTask(recent.startOrder(QStringLiteral("o1"))));
        QCOMPARE(pty->readAvailable(50), QByteArray());
        QCOMPARE(IdleReports::in(*console.registry).pending().size(), 1);
        QVERIFY(IdleReports::in(*console.registry).pending().first().runningOwed);
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }

    // A failed start from the list says so and leaves the order startable.
    void aFailedStartFromTheList()
    {
        OrderObject order = paidOrder();
        order.startingModeValue = 99; // no such mode any more
        resumeWith({PaidOrderEntry{order, QDateTime::currentMSecsSinceEpoch(), PaidOrderOutcome::notStarted}});
        RecentOrdersState recent(paidOrders(), console.provider, nullptr, *console.notifier);
        QVERIFY(!waitForTask(recent.startOrder(QStringLiteral("o1"))));
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList{S::current().machineDidNotStart()});
        QCOMPARE(describe(recent.orders()), QStringList{"N-o1 orderOutcomeStartFailed start"});
        QCOMPARE(recent.orders().first().toMap()["mode"].toString(), S::current().startingValueLine(QStringLiteral("99")));
    }

    // A mode reads as the customer screens name it, in the screens' language: its name there,
    // another of its names when it has none there, its starting value once it left the machine.
    void modeNamedInTheScreensLanguage_data()
    {
        QTest::addColumn<Languages>("language");
        QTest::addColumn<qint64>("startingValue");
        QTest::addColumn<QString>("name"); // empty: the starting value's line
        QTest::newRow("es") << Languages::Spanish << qint64(12) << "Fría";
        QTest::newRow("en") << Languages::English << qint64(12) << "Cold";
        QTest::newRow("fr, no French name") << Languages::French << qint64(12) << "Cold";
        QTest::newRow("es, mode gone") << Languages::Spanish << qint64(99) << "";
    }
    void modeNamedInTheScreensLanguage()
    {
        QFETCH(Languages, language);
        QFETCH(qint64, startingValue);
        QFETCH(QString, name);
        LanguageProvider languages;
        QCoro::waitFor(languages.setLanguage(language));
        const auto english = qScopeGuard([] { QCoro::waitFor(S::load(Locale(QStringLiteral("en")))); });
        OrderObject order = paidOrder();
        order.startingModeValue = startingValue;
        resumeWith({PaidOrderEntry{order, QDateTime::currentMSecsSinceEpoch(), PaidOrderOutcome::notStarted}});
        RecentOrdersState recent(paidOrders(), console.provider, &languages,
                                 *console.notifier);
        const QString expected = name.isEmpty() ? S::current().startingValueLine(QString::number(startingValue)) : name;
        QCOMPARE(recent.orders().first().toMap()["mode"].toString(), expected);
    }

    // The holder keeps its orders in their journal form; what it writes after a start is the
    // journal an earlier build wrote and reads (one JSON object a line, members in this order),
    // and what it lists is the orders it was given, to the last character.
    void theJournalKeepsItsFormAndItsOrders()
    {
        OrderObject unusual = paidOrder(QStringLiteral("o2"));
        unusual.userFullName = QStringLiteral("Zoë \"Q\" Ḿüller\\ عربي");
        unusual.userNumber = QStringLiteral("u/7");
        unusual.paidPrice = 3.25;
        const QList<PaidOrderEntry> given{entry("o1", 20, PaidOrderOutcome::notStarted),
                                          PaidOrderEntry{unusual, QDateTime::currentMSecsSinceEpoch(), PaidOrderOutcome::startFailed}};
        PaidOrders &paid = resumeWith(given);
        QCOMPARE(paid.recent(), (QList<PaidOrderEntry>{given[1], given[0]}));
        QCOMPARE(waitForTask(paid.launch(given[0].order)), PaidOrders::Launch::started);

        QByteArray expected;
        for (const PaidOrderEntry &kept : given) {
            const char *outcome = kept.order.id == "o1" ? "started" : "startFailed";
            expected += QByteArray::fromStdString(
                            Json{{"paidAtMs", kept.paidAtMs}, {"outcome", outcome}, {"order", kept.order.toMap()}}.dump())
                        + '\n';
        }
        QFile file(paidOrderJournalBesidePreferences().path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);
    }

    // A damaged journal costs its damaged lines only; what reads is listed, and the file is
    // written clean at the next change. A line that is an object this build cannot read (a
    // newer build's outcome or order shape) is not listed but survives every write, so a
    // roll-back does not erase what the newer build still owes.
    void aDamagedJournalCostsOnlyItsDamagedLines_data()
    {
        const QByteArray good = PaidOrderJournal::encode({entry("o1", 5, PaidOrderOutcome::notStarted)});
        const QByteArray newerOutcome = QByteArray(good).replace("notStarted", "maybe");
        const QByteArray newerShape("{\"paidAtMs\":1,\"outcome\":\"started\",\"order\":[1]}\n");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QByteArray>("keptLines");
        QTest::newRow("cut in the last line") << good + good.left(good.size() / 2) << QStringList{"N-o1"} << QByteArray();
        QTest::newRow("garbage between good lines")
            << good + QByteArray("\x00\xff{{{\n", 6) + PaidOrderJournal::encode({entry("o2", 4, PaidOrderOutcome::started)})
            << QStringList{"N-o2", "N-o1"} << QByteArray();
        QTest::newRow("unknown outcome") << newerOutcome << QStringList() << newerOutcome;
        QTest::newRow("order of the wrong shape") << newerShape + good << QStringList{"N-o1"} << newerShape;
        QTest::newRow("not text at all") << QByteArray(2048, '\0') << QStringList() << QByteArray();
        // Parsed whole, a line nested this deep would exhaust the stack at every start.
        const QByteArray deep = "{\"paidAtMs\":1,\"outcome\":\"started\",\"order\":" + QByteArray(200000, '[')
                                + QByteArray(200000, ']') + "}\n";
        QTest::newRow("nested without end") << deep + good << QStringList{"N-o1"} << QByteArray();
    }
    void aDamagedJournalCostsOnlyItsDamagedLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, listed);
        QFETCH(QByteArray, keptLines);
        QFile file(paidOrderJournalBesidePreferences().path());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        paidOrders().resume();
        RecentOrdersState recent(paidOrders(), console.provider, nullptr, *console.notifier);
        QStringList numbers;
        for (const QVariant &row : recent.orders())
            numbers.append(row.toMap()["orderNumber"].toString());
        QCOMPARE(numbers, listed);
        // A change writes the journal again.
        paidOrders().recordPaid(paidOrder(QStringLiteral("o-new")));
        PaidOrderJournal reread(paidOrderJournalBesidePreferences().path());
        const PaidOrderJournal::Contents contents = reread.load();
        QCOMPARE(contents.unreadableLines, 0);
        QCOMPARE(contents.entries.size(), listed.size() + 1);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QVERIFY2(written.endsWith(keptLines), written.constData());
    }
};

QTEST_GUILESS_MAIN(TestRecentOrders)
#include "tst_recent_orders.moc"
