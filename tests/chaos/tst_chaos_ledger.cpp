// The chaos run's account of paid orders (bench/chaos/ChaosLedger.h): which payments started,
// which the operator can find, which are lost, and which starts nobody paid for.
#include "ChaosLedger.h"

#include <QTest>

namespace {
// "id machine value paidAtMs", as a table cell.
QList<ChaosLedger::PaidOrder> paidOrders(const QStringList &cells)
{
    QList<ChaosLedger::PaidOrder> orders;
    for (const QString &cell : cells) {
        const QStringList f = cell.split(QLatin1Char(' '));
        orders.append({f[0], f[1], f[2].toLongLong(), f[3].toLongLong()});
    }
    return orders;
}

// "machine value atMs".
QList<ChaosLedger::LineStart> lineStarts(const QStringList &cells)
{
    QList<ChaosLedger::LineStart> starts;
    for (const QString &cell : cells) {
        const QStringList f = cell.split(QLatin1Char(' '));
        starts.append({f[0], f[1].toLongLong(), f[2].toLongLong()});
    }
    return starts;
}

// "order pressedAtMs".
QList<ChaosLedger::OperatorStart> presses(const QStringList &cells)
{
    QList<ChaosLedger::OperatorStart> list;
    for (const QString &cell : cells) {
        const QStringList f = cell.split(QLatin1Char(' '));
        list.append({f[0], f[1].toLongLong()});
    }
    return list;
}

QByteArray journalLine(const char *orderId, const char *outcome)
{
    return QByteArray(R"({"paidAtMs":1,"outcome":")") + outcome + R"(","order":{"id":")" + orderId + "\"}}\n";
}
} // namespace

class ChaosLedgerTest : public QObject
{
    Q_OBJECT

private slots:
    void count_data()
    {
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<QStringList>("starts");
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<QStringList>("operatorStarts");
        QTest::addColumn<int>("started");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QStringList>("lost");
        QTest::addColumn<int>("unpaid");
        QTest::addColumn<int>("doubled");
        QTest::addColumn<int>("doubledByOperator");

        const QStringList one{"A washer 1 100"};
        const QStringList none;
        const QStringList lostA{"A"};
        QTest::newRow("started on its line") << one << QStringList{"washer 1 150"} << journalLine("A", "started")
                                             << none << 1 << 0 << none << 0 << 0 << 0;
        QTest::newRow("not started, listed") << one << none << journalLine("A", "notStarted") << none << 0 << 1 << none
                                             << 0 << 0 << 0;
        QTest::newRow("unknown outcome is listed") << one << none << journalLine("A", "unknown") << none << 0 << 1
                                                   << none << 0 << 0 << 0;
        QTest::newRow("journal says started, the line never got it")
            << one << none << journalLine("A", "started") << none << 0 << 0 << lostA << 0 << 0 << 0;
        QTest::newRow("never journalled, never started") << one << none << QByteArray() << none << 0 << 0 << lostA << 0
                                                         << 0 << 0;
        QTest::newRow("start before the payment is unpaid")
            << one << QStringList{"washer 1 50"} << QByteArray() << none << 0 << 0 << lostA << 1 << 0 << 0;
        QTest::newRow("another mode's value is not its start")
            << one << QStringList{"washer 2 150"} << QByteArray() << none << 0 << 0 << lostA << 1 << 0 << 0;
        QTest::newRow("another machine is not its start")
            << one << QStringList{"dryer 1 150"} << QByteArray() << none << 0 << 0 << lostA << 1 << 0 << 0;
        QTest::newRow("two payments, two starts on one machine")
            << QStringList{"A washer 1 100", "B washer 1 300"} << QStringList{"washer 1 350", "washer 1 150"}
            << QByteArray() << none << 2 << 0 << none << 0 << 0 << 0;
        // A late payment left behind, then a customer who paid and started on the same machine
        // and value: the start is the newer order's, the older one is the lost one.
        QTest::newRow("a start is the latest payment's")
            << QStringList{"A washer 1 100", "B washer 1 300"} << QStringList{"washer 1 350"}
            << journalLine("B", "started") << none << 1 << 0 << lostA << 0 << 0 << 0;
        // The chaos run's case: A launched and journalled started, B paid later on the phone for
        // the same machine and value and left for the operator. The one start is A's, B is listed.
        QTest::newRow("a start is the launched order's, the later one left for the operator")
            << QStringList{"A washer 1 100", "B washer 1 200"} << QStringList{"washer 1 350"}
            << journalLine("A", "started") + journalLine("B", "notStarted") << none << 1 << 1 << none << 0 << 0 << 0;
        QTest::newRow("started twice on its own")
            << one << QStringList{"washer 1 150", "washer 1 400"} << journalLine("A", "started") << none << 1 << 0
            << none << 0 << 1 << 0;
        QTest::newRow("started again by the operator")
            << one << QStringList{"washer 1 150", "washer 1 400"} << journalLine("A", "launching")
            << QStringList{"A 300"} << 1 << 0 << none << 0 << 1 << 1;
        QTest::newRow("started by the operator alone")
            << one << QStringList{"washer 1 400"} << journalLine("A", "startFailed") << QStringList{"A 300"} << 1 << 0
            << none << 0 << 0 << 0;
        QTest::newRow("the operator's press explains one further start, not two")
            << one << QStringList{"washer 1 150", "washer 1 400", "washer 1 600"} << journalLine("A", "launching")
            << QStringList{"A 300"} << 1 << 0 << none << 0 << 2 << 1;
        // The operator's start of A must not count as the start of B, paid before it and lost.
        QTest::newRow("the operator's start does not hide a lost order")
            << QStringList{"A washer 1 100", "B washer 1 200"} << QStringList{"washer 1 150", "washer 1 400"}
            << journalLine("A", "launching") << QStringList{"A 300"} << 1 << 0 << QStringList{"B"} << 0 << 1 << 1;
    }

    void count()
    {
        QFETCH(QStringList, orders);
        QFETCH(QStringList, starts);
        QFETCH(QByteArray, journal);
        QFETCH(QStringList, operatorStarts);
        ChaosLedger ledger;
        ledger.paidOrders = paidOrders(orders);
        ledger.starts = lineStarts(starts);
        ledger.journalOutcomes = ChaosLedger::readJournal(journal);
        ledger.operatorStarts = presses(operatorStarts);
        const ChaosLedger::Figures figures = ledger.count();
        QTEST(figures.startedOrders, "started");
        QTEST(figures.listedOrders, "listed");
        QTEST(figures.lostOrders, "lost");
        QCOMPARE(figures.lost, int(figures.lostOrders.size()));
        QTEST(figures.unpaidStarts, "unpaid");
        QTEST(figures.doubledStarts, "doubled");
        QTEST(figures.doubledByOperator, "doubledByOperator");
        QCOMPARE(figures.paidOrders, int(orders.size()));
        QCOMPARE(figures.starts, int(starts.size()));
    }

    void readJournal_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QString>("outcome"); // empty: not read

        QTest::newRow("today's line") << journalLine("A", "launching") << "A" << "launching";
        QTest::newRow("a line of a later form")
            << QByteArray(R"({"orderId":"A","outcome":"unknown","attempts":2})") << "A" << "unknown";
        QTest::newRow("the later line of an order wins")
            << journalLine("A", "launching") + journalLine("A", "started") << "A" << "started";
        QTest::newRow("a damaged line costs itself only")
            << QByteArray(R"({"outcome":"notStarted","order":{"id":"A")") + '\n' + journalLine("B", "notStarted")
            << "B" << "notStarted";
        QTest::newRow("no outcome, not read") << QByteArray(R"({"order":{"id":"A"}})") << "A" << "";
    }

    void readJournal()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, orderId);
        QFETCH(QString, outcome);
        QCOMPARE(ChaosLedger::readJournal(bytes).value(orderId), outcome);
    }
};

QTEST_GUILESS_MAIN(ChaosLedgerTest)
#include "tst_chaos_ledger.moc"
