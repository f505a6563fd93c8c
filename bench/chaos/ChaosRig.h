#pragma once

#include "ChaosLedger.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Customers, kills and a failing backend against the whole console, to prove that no paid start
// is lost: shared by the chaos benchmark (bench/chaos) and its short form among the tests
// (tests/chaos).
//
// The console is chaos_console, a process of its own on one preference folder, started again
// after every SIGKILL; the backend is `quillomat-devbackend serve` and its machines are its
// simulator (`simulate`), which reports every start that reaches a line. Every wait of the
// console is the soak's, shortened by SoakOptions::kTimeScale.
//
// Customers pay at once; pay late, after leaving the payment screen, while the next customer
// orders; or leave without paying. The console is killed at random instants, while the payment
// screen shows, and right after a starting value reached the line (before the journal says
// "started"). The backend answers 500, drops the connection, answers slowly or after the
// console's time-out. After each restart the rig, as operator, presses Start on some of the
// paid orders whose start is unknown. At the end the ledger (ChaosLedger.h) accounts for every
// paid order, and the machines must all be idle at the backend.
struct ChaosOptions
{
    QString backendProgram; // quillomat-devbackend
    QString consoleProgram; // chaos_console
    int journeys = 1000;
    int kills = 200;        // at least this many SIGKILLs, spread evenly over the journeys
    quint32 seed = 1;
    int httpTimeoutMs = 1000; // the console's request time-out; a late answer comes after it
    bool progress = false;    // a line on standard output every hundred journeys
};

struct ChaosFigures
{
    int journeys = 0;
    int payNow = 0;
    int payLate = 0;
    int leftUnpaid = 0;
    int ordersFailed = 0;         // the console could not make the order (a fault, a kill)
    int kills = 0;
    int killsRandom = 0;
    int killsPaymentScreen = 0;
    int killsAfterWrite = 0;
    int faults = 0;
    int operatorStarts = 0;       // presses of Start on an unknown order, answered started
    int garbledLineReports = 0;   // bytes on a line that were no starting value
    int stuckRunning = 0;         // machines still running at the backend after the settling time
    ChaosLedger::Figures ledger;
    int lostPaidAtOnce = 0;       // of the lost, customers who paid on the payment screen
    int lostPaidLate = 0;         // and who paid after leaving it
    double realSeconds = 0;
    QString failure;              // why the run could not go on; empty when it went through

    bool ok() const { return failure.isEmpty() && ledger.lost == 0 && ledger.unpaidStarts == 0 && stuckRunning == 0; }
    // The figures as NAME=NUMBER lines (bench/README.md).
    QString lines() const;
};

class ChaosRig
{
public:
    explicit ChaosRig(ChaosOptions options);
    ~ChaosRig();

    // Starts the backend, the simulator and the console; false with failure() set if not.
    bool start();
    QCoro::Task<ChaosFigures> run();
    QString failure() const { return m_failure; }
    // The run's folder (backend database, console journals and log), kept after the rig.
    QString keepFolder()
    {
        m_dir.setAutoRemove(false);
        return m_dir.path();
    }

private:
    enum class Customer { payNow, payLate, leave };
    enum class Kill { none, random, paymentScreen, afterWrite };
    struct Order
    {
        QString id;
        QString machineId;
        qint64 value = 0;
    };

    QCoro::Task<void> journey(Customer customer, Kill kill, ChaosFigures &figures);
    QCoro::Task<bool> startConsole();
    void killConsole(ChaosFigures &figures);
    bool consoleAlive() const;
    QCoro::Task<void> settle(ChaosFigures &figures);
    QCoro::Task<void> actAsOperator(ChaosFigures &figures);
    QCoro::Task<void> injectFault(ChaosFigures &figures);
    void pay(const QString &orderId);
    void payLateOnesDue(bool all);
    QCoro::Task<QByteArray> get(const QString &path);
    QCoro::Task<bool> post(const QString &path, const QByteArray &body);
    void readConsole();
    void readSimulator();
    void tell(const QByteArray &command);
    QString journalPath() const;
    // The machines of the orders the console still follows until paid (its pending journal).
    QSet<QString> followedMachines() const;
    qint64 now() const { return m_clock.elapsed(); }
    int random(int below) { return int(m_random.bounded(quint32(below))); }

    ChaosOptions m_options;
    QTemporaryDir m_dir;
    QProcess m_backend;
    QProcess m_simulator;
    std::unique_ptr<QProcess> m_console;
    QByteArray m_consoleOutput;
    QByteArray m_simulatorOutput;
    QString m_linesFile;
    quint16 m_port = 0;
    QNetworkAccessManager m_net;
    QRandomGenerator m_random;
    QElapsedTimer m_clock;
    QString m_failure;

    // What the console said since it was last started.
    bool m_ready = false;
    QString m_location;
    QList<Order> m_orders;
    int m_ordersFailed = 0;
    int m_writes = 0;
    bool m_killPending = false; // a kill at a random instant is on its way
    QHash<QString, qint64> m_operatorPressedAt;
    QList<ChaosLedger::OperatorStart> m_operatorStarted;
    int m_operatorAnswers = 0;

    QHash<QString, QString> m_machineByName; // the simulator names machines, the ledger counts by id
    QList<ChaosLedger::LineStart> m_starts;
    int m_garbled = 0;
    QHash<QString, qint64> m_paidAtMs;
    QHash<QString, Customer> m_customerOf;
    struct Late
    {
        QString orderId;
        qint64 dueMs = 0;
    };
    QList<Late> m_late;
    QStringList m_story; // story.log in the run's folder
};
