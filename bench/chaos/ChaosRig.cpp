#include "ChaosRig.h"

#include "FlSerialPortAccess.h"
#include "SoakRig.h"
#include "orders/JourneyTimings.h"

#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

using namespace std::chrono_literals;

constexpr int kStartLimitMs = 20000;   // a console's start-up, far beyond its shortened waits
constexpr int kStepLimitMs = 6000;     // one step of a journey
constexpr int kReportLimitMs = 2000;   // a start on the line until the simulator tells it
constexpr int kLatePaymentMaxMs = 1500; // a late customer pays within this after leaving
constexpr int kReadingMs = 300;       // at most this long on the payment screen before paying or leaving
constexpr int kQuietMs = 2000;         // the end: no start for this long, the follow-ups are done
constexpr int kFaultPercent = 30;      // journeys that meet a backend fault
constexpr int kOperatorPercent = 50;   // unknown starts the operator starts again by hand

// The backend routes the console's money path goes through.
const char *const kFaultRoutes[] = {"GET /orders/:orderId/payment-status", "PATCH /orders/:orderId/machine-status",
                                    "POST /devices/:deviceId/orders"};

// Until every machine's run and its reports are over: the longest run in the demo (45 minutes)
// and a few report retries, in the console's shortened time.
int runningSettleMs()
{
    const SetupIntervals intervals = SoakRig::setupIntervals();
    return 45 * JourneyTimings::current().minuteMs + 5 * intervals.idleReportRetryMs + kQuietMs;
}

} // namespace

QString ChaosFigures::lines() const
{
    QString out;
    const auto add = [&out](const char *name, double value, int decimals = 0) {
        out += QStringLiteral("%1=%2\n").arg(QLatin1String(name)).arg(value, 0, 'f', decimals);
    };
    add("journeys", journeys);
    add("pay_now", payNow);
    add("pay_late", payLate);
    add("left_unpaid", leftUnpaid);
    add("orders_failed", ordersFailed);
    add("kills", kills);
    add("kills_random", killsRandom);
    add("kills_payment_screen", killsPaymentScreen);
    add("kills_after_write", killsAfterWrite);
    add("faults", faults);
    add("paid_orders", ledger.paidOrders);
    add("line_starts", ledger.starts);
    add("started_orders", ledger.startedOrders);
    add("listed_orders", ledger.listedOrders);
    add("lost", ledger.lost);
    add("lost_paid_at_once", lostPaidAtOnce);
    add("lost_paid_late", lostPaidLate);
    add("unpaid_starts", ledger.unpaidStarts);
    add("stuck_running", stuckRunning);
    add("doubled_starts", ledger.doubledStarts);
    add("doubled_starts_by_operator", ledger.doubledByOperator);
    add("operator_starts", operatorStarts);
    add("garbled_line_reports", garbledLineReports);
    add("real_s", realSeconds, 1);
    return out;
}

ChaosRig::ChaosRig(ChaosOptions options)
    : m_options(std::move(options))
    , m_random(m_options.seed)
{
    m_backend.setProcessChannelMode(QProcess::MergedChannels);
    m_simulator.setProcessChannelMode(QProcess::MergedChannels);
    // The console's waits, as its process shortens them: the rig waits out as much.
    SoakRig::shortenIntervals();
}

ChaosRig::~ChaosRig()
{
    if (m_console) {
        m_console->kill();
        m_console->waitForFinished(5000);
    }
    for (QProcess *process : {&m_simulator, &m_backend}) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(5000);
    }
}

bool ChaosRig::start()
{
    m_port = SoakRig::startBackend(m_backend, m_options.backendProgram, m_dir.filePath(QStringLiteral("backend.sqlite")),
                                   m_failure);
    if (!m_port)
        return false;
    QObject::connect(&m_backend, &QProcess::readyRead, &m_backend, [this] { m_backend.readAll(); });
    m_linesFile = m_dir.filePath(QStringLiteral("lines"));
    if (!SoakRig::startSimulator(m_simulator, m_options.backendProgram, m_port, m_linesFile, m_failure))
        return false;
    QObject::connect(&m_simulator, &QProcess::readyRead, &m_simulator, [this] { readSimulator(); });

    const QJsonArray machines = QJsonDocument::fromJson(QCoro::waitFor(get(QStringLiteral("/_dev/machines")))).array();
    for (const QJsonValue &machine : machines)
        m_machineByName.insert(machine[QLatin1String("serialName")].toString(), machine[QLatin1String("id")].toString());
    const QJsonArray routes = QJsonDocument::fromJson(QCoro::waitFor(get(QStringLiteral("/_dev/routes")))).array();
    for (const char *route : kFaultRoutes) {
        if (!routes.contains(QJsonValue(QLatin1String(route)))) {
            m_failure = QStringLiteral("the backend has no route %1 to disturb").arg(QLatin1String(route));
            return false;
        }
    }
    if (m_machineByName.isEmpty()) {
        m_failure = QStringLiteral("the backend lists no machines");
        return false;
    }
    QDir().mkpath(m_dir.filePath(QStringLiteral("console")));
    return true;
}

QString ChaosRig::journalPath() const { return m_dir.filePath(QStringLiteral("console/paid-orders.jsonl")); }

QSet<QString> ChaosRig::followedMachines() const
{
    QSet<QString> machines;
    QFile pending(m_dir.filePath(QStringLiteral("console/pending-orders.jsonl")));
    if (!pending.open(QIODevice::ReadOnly))
        return machines;
    for (const QByteArray &line : pending.readAll().split('\n')) {
        const QJsonObject order = QJsonDocument::fromJson(line).object().value(QLatin1String("order")).toObject();
        if (order.contains(QLatin1String("serialId")))
            machines.insert(order.value(QLatin1String("serialId")).toString());
    }
    return machines;
}

bool ChaosRig::consoleAlive() const { return m_console && m_console->state() != QProcess::NotRunning; }

void ChaosRig::tell(const QByteArray &command)
{
    if (consoleAlive())
        m_console->write(command + '\n');
}


void ChaosRig::readConsole()
{
    m_consoleOutput += m_console->readAllStandardOutput();
    qsizetype end;
    while ((end = m_consoleOutput.indexOf('\n')) >= 0) {
        const QByteArray line = m_consoleOutput.left(end);
        m_consoleOutput.remove(0, end + 1);
        const QList<QByteArray> words = line.split(' ');
        if (words[0] == "ready")
            m_ready = true;
        else if (words[0] == "location")
            m_location = QString::fromUtf8(words.value(1));
        else if (words[0] == "order" && words.size() == 4)
            m_orders.append({QString::fromUtf8(words[1]), QString::fromUtf8(words[2]), words[3].toLongLong()});
        else if (words[0] == "order-failed")
            ++m_ordersFailed;
        else if (words[0] == "wrote")
            ++m_writes;
        else if (words[0] == "operator-start" && words.size() == 3) {
            ++m_operatorAnswers;
            const QString orderId = QString::fromUtf8(words[1]);
            if (words[2] == "1")
                m_operatorStarted.append({orderId, m_operatorPressedAt.value(orderId)});
        }
    }
}

void ChaosRig::readSimulator()
{
    m_simulatorOutput += m_simulator.readAll();
    static const QRegularExpression started(QStringLiteral("^(.*): started in mode (\\d+)"));
    qsizetype end;
    while ((end = m_simulatorOutput.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_simulatorOutput.left(end));
        m_simulatorOutput.remove(0, end + 1);
        const auto match = started.match(line);
        if (match.hasMatch()) {
            m_starts.append({m_machineByName.value(match.captured(1)), match.captured(2).toLongLong(), now()});
            m_story << QStringLiteral("%1 line: %2").arg(now()).arg(line);
        }
        else if (line.contains(QLatin1String("starts no mode")))
            ++m_garbled;
    }
}

QCoro::Task<QByteArray> ChaosRig::get(const QString &path)
{
    QNetworkReply *reply = co_await m_net.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path))));
    reply->deleteLater();
    co_return reply->readAll();
}

QCoro::Task<bool> ChaosRig::post(const QString &path, const QByteArray &body)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = co_await m_net.post(request, body);
    reply->deleteLater();
    co_return reply->error() == QNetworkReply::NoError;
}

// The customer pays on their phone: whatever the console is doing, or whether it runs at all.
void ChaosRig::pay(const QString &orderId)
{
    if (!m_paidAtMs.contains(orderId))
        m_paidAtMs.insert(orderId, now());
    m_story << QStringLiteral("%1 paid %2").arg(now()).arg(orderId);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/_dev/orders/%2/pay").arg(m_port).arg(orderId)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = m_net.post(request, QByteArrayLiteral("{}"));
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void ChaosRig::payLateOnesDue(bool all)
{
    for (qsizetype i = m_late.size() - 1; i >= 0; --i) {
        if (all || m_late[i].dueMs <= now()) {
            pay(m_late[i].orderId);
            m_late.removeAt(i);
        }
    }
}

QCoro::Task<void> ChaosRig::injectFault(ChaosFigures &figures)
{
    QJsonObject fault{{QStringLiteral("route"), QLatin1String(kFaultRoutes[random(int(std::size(kFaultRoutes)))])}};
    switch (random(4)) {
    case 0:
        fault.insert(QStringLiteral("kind"), QStringLiteral("status"));
        fault.insert(QStringLiteral("status"), 500);
        fault.insert(QStringLiteral("count"), 1 + random(3));
        break;
    case 1: // a client that reuses connections sends a dropped request once more
        fault.insert(QStringLiteral("kind"), QStringLiteral("close"));
        fault.insert(QStringLiteral("count"), 2);
        break;
    case 2: // slow, within the console's time-out
        fault.insert(QStringLiteral("kind"), QStringLiteral("delay"));
        fault.insert(QStringLiteral("delayMs"), m_options.httpTimeoutMs / 3);
        fault.insert(QStringLiteral("count"), 1 + random(2));
        break;
    default: // done at the backend, answered after the console gave up
        fault.insert(QStringLiteral("kind"), QStringLiteral("delay"));
        fault.insert(QStringLiteral("delayMs"), m_options.httpTimeoutMs + 500);
        fault.insert(QStringLiteral("count"), 1);
        break;
    }
    if (co_await post(QStringLiteral("/_dev/faults"), QJsonDocument(fault).toJson(QJsonDocument::Compact)))
        ++figures.faults;
}

QCoro::Task<bool> ChaosRig::startConsole()
{
    m_story << QStringLiteral("%1 console started").arg(now());
    m_console = std::make_unique<QProcess>();
    m_killPending = false; // a kill still on its way was the old process's, and went with it
    m_ready = false;
    m_location.clear();
    m_consoleOutput.clear();
    QFile lines(m_linesFile);
    lines.open(QIODevice::ReadOnly);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(FlSerialPortAccess::kExtraPortsVariable), QString::fromUtf8(lines.readAll().trimmed()));
    m_console->setProcessEnvironment(env);
    m_console->setStandardErrorFile(m_dir.filePath(QStringLiteral("console.log")), QIODevice::Append);
    QObject::connect(m_console.get(), &QProcess::readyReadStandardOutput, m_console.get(), [this] { readConsole(); });
    m_console->start(m_options.consoleProgram, {m_dir.filePath(QStringLiteral("console")),
                                                QStringLiteral("http://127.0.0.1:%1").arg(m_port),
                                                QString::number(m_options.httpTimeoutMs)});
    if (!co_await waitUntil([this] { return m_ready || !consoleAlive(); }, kStartLimitMs) || !m_ready) {
        m_failure = QStringLiteral("the console did not start (see %1)").arg(m_dir.filePath(QStringLiteral("console.log")));
        co_return false;
    }
    co_return true;
}

void ChaosRig::killConsole(ChaosFigures &figures)
{
    if (!consoleAlive())
        return;
    m_story << QStringLiteral("%1 SIGKILL at %2").arg(now()).arg(m_location);
    m_console->kill(); // SIGKILL
    m_console->waitForFinished(5000);
    ++figures.kills;
}

// The operator opens Recent orders after a restart and presses Start on some of the orders
// whose start is unknown: the customer said the machine did not run.
QCoro::Task<void> ChaosRig::actAsOperator(ChaosFigures &figures)
{
    QFile journal(journalPath());
    if (!journal.open(QIODevice::ReadOnly))
        co_return;
    const QHash<QString, QString> outcomes = ChaosLedger::readJournal(journal.readAll());
    QStringList orderIds = outcomes.keys();
    orderIds.sort(); // the same presses for the same seed
    // A value the killed console wrote is reported once its line has been quiet: a press before
    // that would reach the line within the same report and read as one garbled value.
    co_await waitUntil([&] { return m_starts.size() >= m_writes; }, kReportLimitMs);
    // Nor does the operator start a machine the console may be starting itself: one whose order
    // it still follows until paid, or is launching now (a restart turned every launch of the
    // killed console into "unknown"). Both values would reach the line together, as they would
    // a real machine's controller; the operator sees the machine start and waits.
    const auto machineOf = [&](const QString &orderId) {
        const auto order = std::find_if(m_orders.cbegin(), m_orders.cend(), [&](const Order &o) { return o.id == orderId; });
        return order == m_orders.cend() ? QString() : order->machineId;
    };
    QSet<QString> busy = followedMachines();
    for (auto outcome = outcomes.cbegin(); outcome != outcomes.cend(); ++outcome) {
        if (outcome.value() == QLatin1String("launching"))
            busy.insert(machineOf(outcome.key()));
    }
    // Values that never showed on their own (two read as one before): not waited for again.
    const qsizetype unreported = qMax<qsizetype>(0, m_writes - m_starts.size());
    for (const QString &orderId : orderIds) {
        const QString outcome = outcomes.value(orderId);
        if (outcome != QLatin1String("unknown") || m_operatorPressedAt.contains(orderId) || busy.contains(machineOf(orderId))
            || random(100) >= kOperatorPercent)
            continue;
        m_operatorPressedAt.insert(orderId, now());
        const int writes = m_writes;
        const int answersBefore = m_operatorAnswers;
        tell("operator-start " + orderId.toUtf8());
        m_story << QStringLiteral("%1 the operator presses Start on %2 (%3)").arg(now()).arg(orderId, outcome);
        // Every value written so far reported before the next press or customer, so the line never
        // runs two together: another start reported meanwhile is not this press's.
        co_await waitUntil([&] { return m_operatorAnswers > answersBefore || !consoleAlive(); }, kStepLimitMs);
        if (m_writes > writes)
            co_await waitUntil([&] { return m_writes - m_starts.size() <= unreported; }, kReportLimitMs);
        else if (!m_operatorStarted.isEmpty() && m_operatorStarted.last().orderId == orderId)
            m_operatorStarted.removeLast(); // "started" without a write: no start on the line is the press's
    }
    figures.operatorStarts = int(m_operatorStarted.size());
}

QCoro::Task<void> ChaosRig::journey(Customer customer, Kill kill, ChaosFigures &figures)
{
    const qsizetype ordersBefore = m_orders.size();
    const int failedBefore = m_ordersFailed;
    if (kill == Kill::random) {
        // Anywhere in the journey or the one after: ordering, paying, starting, reporting.
        m_killPending = true;
        QTimer::singleShot(random(1500), m_console.get(), [this, &figures] {
            m_killPending = false;
            if (!consoleAlive())
                return;
            killConsole(figures);
            ++figures.killsRandom;
        });
    }
    tell(QByteArrayLiteral("order ") + QByteArray::number(random(int(m_machineByName.size()))) + ' '
         + QByteArray::number(random(2)));
    co_await waitUntil([&] { return m_orders.size() > ordersBefore || m_ordersFailed > failedBefore || !consoleAlive(); },
                   kStepLimitMs);
    if (m_orders.size() == ordersBefore) {
        ++figures.ordersFailed;
        co_return;
    }
    const Order order = m_orders.last();
    m_customerOf.insert(order.id, customer);
    static const char *const customers[] = {"pays at once", "pays late", "leaves unpaid"};
    static const char *const kills[] = {"", ", killed at random", ", killed on the payment screen", ", killed after the write"};
    m_story << QStringLiteral("%1 order %2 (%3, value %4): %5%6")
                   .arg(now())
                   .arg(order.id, order.machineId)
                   .arg(order.value)
                   .arg(QLatin1String(customers[int(customer)]), QLatin1String(kills[int(kill)]));
    co_await waitUntil([&] { return m_location.startsWith(QLatin1String("/payment-page")) || !consoleAlive(); }, kStepLimitMs);
    // Killed before the QR code showed: there is nothing to scan, so nothing this customer can pay.
    if (!m_location.startsWith(QLatin1String("/payment-page"))) {
        m_story << QStringLiteral("%1 no code shown for %2: the customer cannot pay").arg(now()).arg(order.id);
        ++figures.leftUnpaid;
        co_return;
    }
    // A moment in front of the QR code while the payment is followed: the customer reads it.
    co_await QCoro::sleepFor(std::chrono::milliseconds(random(kReadingMs)));
    if (kill == Kill::paymentScreen && consoleAlive()) {
        killConsole(figures);
        ++figures.killsPaymentScreen;
    }

    switch (customer) {
    case Customer::payNow: {
        ++figures.payNow;
        if (kill == Kill::afterWrite)
            tell("arm");
        const int writes = m_writes;
        const qsizetype starts = m_starts.size();
        pay(order.id);
        if (!consoleAlive())
            break; // the restart below finds the payment, or loses it
        co_await waitUntil([&] { return m_writes > writes || !consoleAlive(); }, kStepLimitMs);
        if (kill == Kill::afterWrite) {
            // The process told of its write just before its end: let it be seen gone.
            if (m_writes > writes)
                co_await waitUntil([&] { return !consoleAlive(); }, kStepLimitMs);
            // Dead by its own hand right after the write; a start that never came is a random kill.
            if (consoleAlive()) {
                killConsole(figures);
                ++figures.killsRandom;
            } else {
                m_story << QStringLiteral("%1 SIGKILL by itself after the write").arg(now());
                ++figures.kills;
                ++figures.killsAfterWrite;
            }
        }
        if (m_writes > writes) // the next start on the line is not told with this one
            co_await waitUntil([&] { return m_starts.size() > starts; }, kReportLimitMs);
        break;
    }
    case Customer::payLate:
        ++figures.payLate;
        tell("home");
        m_late.append({order.id, now() + 100 + random(kLatePaymentMaxMs)});
        break;
    case Customer::leave:
        ++figures.leftUnpaid;
        tell("home");
        break;
    }
}

QCoro::Task<void> ChaosRig::settle(ChaosFigures &figures)
{
    payLateOnesDue(true);
    QNetworkReply *cleared = co_await m_net.deleteResource(
        QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/_dev/faults").arg(m_port))));
    cleared->deleteLater();
    if (!consoleAlive() && !co_await startConsole())
        co_return;
    tell("home");
    // Until the lines have been quiet for a while: the follow-ups and late starts are done.
    for (qsizetype seen = -1; seen != m_starts.size();) {
        seen = m_starts.size();
        co_await QCoro::sleepFor(std::chrono::milliseconds(kQuietMs));
    }
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QJsonArray machines = QJsonDocument::fromJson(co_await get(QStringLiteral("/_dev/machines"))).array();
        figures.stuckRunning = 0;
        for (const QJsonValue &machine : machines)
            figures.stuckRunning += machine[QLatin1String("status")].toString() == QLatin1String("running");
        if (figures.stuckRunning == 0 || clock.elapsed() > runningSettleMs())
            break;
        co_await QCoro::sleepFor(50ms);
    }
}

QCoro::Task<ChaosFigures> ChaosRig::run()
{
    ChaosFigures figures;
    m_clock.start();
    QTimer latePayments;
    QObject::connect(&latePayments, &QTimer::timeout, &latePayments, [this] { payLateOnesDue(false); });
    latePayments.start(20);
    if (!co_await startConsole()) {
        figures.failure = m_failure;
        co_return figures;
    }
    const int journeys = std::max(1, m_options.journeys);
    // What happened when, for whoever reads a loss: beside the journals in the run's folder.
    const auto writeStory = qScopeGuard([this] {
        QFile story(m_dir.filePath(QStringLiteral("story.log")));
        if (story.open(QIODevice::WriteOnly))
            story.write(m_story.join(QLatin1Char('\n')).toUtf8() + '\n');
    });
    // Past the journeys asked for, more until the kills are done.
    for (int i = 0; i < journeys || (figures.kills < m_options.kills && i < journeys + m_options.kills); ++i) {
        // The kills fall evenly over the run; one that could not happen (no order was made, the
        // console was already down) is owed to the next journey. Each kind in turn.
        Kill kill = Kill::none;
        if (!m_killPending && qint64(figures.kills) < qint64(std::min(i + 1, journeys)) * m_options.kills / journeys) {
            const int anywhere = figures.killsRandom, screen = figures.killsPaymentScreen, write = figures.killsAfterWrite;
            kill = write < std::min(anywhere, screen) ? Kill::afterWrite
                   : screen < anywhere                ? Kill::paymentScreen
                                                      : Kill::random;
        }
        // The dangerous kills meet a customer who pays: while the console restarts, or as its
        // value reaches the line.
        Customer customer = Customer::payNow;
        if (kill != Kill::afterWrite && kill != Kill::paymentScreen) {
            const int roll = random(100);
            customer = roll < 50 ? Customer::payNow : roll < 75 ? Customer::payLate : Customer::leave;
        }
        if (random(100) < kFaultPercent)
            co_await injectFault(figures);
        co_await journey(customer, kill, figures);
        ++figures.journeys;
        if (!consoleAlive()) {
            if (!co_await startConsole())
                break;
            co_await actAsOperator(figures);
        }
        if (m_options.progress && (i + 1) % 100 == 0) {
            std::printf("%d journeys, %d kills, %lld paid at the backend so far\n", i + 1, figures.kills,
                        qlonglong(m_paidAtMs.size()));
            std::fflush(stdout);
        }
    }
    if (m_failure.isEmpty())
        co_await settle(figures);
    figures.failure = m_failure;

    ChaosLedger ledger;
    const QJsonArray orders = QJsonDocument::fromJson(co_await get(QStringLiteral("/_dev/orders"))).array();
    for (const QJsonValue &order : orders) {
        if (order[QLatin1String("paymentStatus")].toString() != QLatin1String("paid"))
            continue;
        const QString id = order[QLatin1String("id")].toString();
        ledger.paidOrders.append({id, order[QLatin1String("serialId")].toString(),
                                  qint64(order[QLatin1String("startingModeValue")].toDouble()), m_paidAtMs.value(id)});
    }
    ledger.starts = m_starts;
    QFile journal(journalPath());
    if (journal.open(QIODevice::ReadOnly))
        ledger.journalOutcomes = ChaosLedger::readJournal(journal.readAll());
    ledger.operatorStarts = m_operatorStarted;
    figures.ledger = ledger.count();
    for (const QString &id : figures.ledger.lostOrders)
        ++(m_customerOf.value(id) == Customer::payLate ? figures.lostPaidLate : figures.lostPaidAtOnce);
    figures.operatorStarts = int(m_operatorStarted.size());
    figures.garbledLineReports = m_garbled;
    figures.realSeconds = double(m_clock.elapsed()) / 1000.0;
    co_return figures;
}
