#pragma once

#include "app/Setup.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A long run of the console's core against the development backend, shared by the soak
// benchmark (bench/soak) and its short form among the tests (tests/soak).
//
// The console is its start-up sequence and the state holders its screens drive, without a
// window: the journeys move mainRouter() through the same named navigation calls the views
// make, so the per-page holders (order, payment polling, completion and its start) are the
// ones a customer's taps create; a settings opening is the settings screen's state holder
// opened, locked and closed. The backend is `quillomat-devbackend serve` in a process of its
// own (so its memory is not counted), and its machine simulator (`simulate`) plays the
// machines on pseudo-terminals and reports every start that arrives.
//
// Every waiting interval is shortened by kTimeScale (port listing 3 s -> 30 ms, payment
// polling 3 s -> 30 ms, journey waits alike); the machine reload runs every second. A
// simulated hour is therefore 36 s: by then every periodic task has run at least as often as
// in an hour at the kiosk (the reload six times as often).
// Waits, letting the event loop run, until `done` holds (true) or `limitMs` passes (false).
QCoro::Task<bool> waitUntil(std::function<bool()> done, int limitMs);

struct SoakOptions
{
    static constexpr int kTimeScale = 100;
    static constexpr int kMachineReloadMs = 1000;

    QString backendProgram;        // quillomat-devbackend
    double simulatedHours = 72;    // the run lasts at least this long in simulated time
    int journeys = 1000;           // complete journeys: order, payment, start, running, idle
    int settingsOpenings = 1000;   // one after each journey while journeys remain, then the rest
    int sampleEveryMs = 1000;      // memory and descriptor samples
    int warmUpJourneys = 100;      // journeys after which the memory should stay flat
    static constexpr int kMedianJourneys = 25;
    bool progress = false;         // a line on standard output every simulated hour
};

struct SoakFigures
{
    int journeys = 0;
    int settingsOpenings = 0;
    int payments = 0;       // orders the backend marked paid
    int starts = 0;         // starting values the simulated machines received
    int wrongStarts = 0;    // bytes that were not the chosen mode's value
    int runningIdle = 0;    // journeys whose machine the backend saw running, then idle
    int errorToasts = 0;
    QStringList firstErrors;
    int machineReloads = 0;
    int portListings = 0;
    double realSeconds = 0;
    double simulatedHours = 0;
    int descriptorsStart = 0; // after the first journey and settings opening
    int descriptorsEnd = 0;
    double memoryStartMiB = 0; // Rss
    double memoryEndMiB = 0;
    double memoryPeakMiB = 0;  // VmHWM: resident high-water mark
    double memorySlopeMiBPerHour = 0;
    // Rss at the end of each journey: its level once the warm-up journeys are done and after the
    // last (each the median of the kMedianJourneys journeys that end there, as a single sample
    // may catch a request or a page on its way), and the slope over the journeys after the warm-up.
    double memoryAfterWarmUpMiB = 0;
    double memoryAfterLastJourneyMiB = 0;
    double memorySlopeMiBPer100Journeys = 0;
    QString failure;          // why the run stopped early; empty when it went through
};

class SoakRig
{
public:
    explicit SoakRig(SoakOptions options);
    ~SoakRig();

    // Starts the backend, the simulator and the console; false with failure() set if not.
    bool start();
    QCoro::Task<SoakFigures> run();
    QString failure() const { return m_failure; }

    // The run's waits, shortened by kTimeScale: the journey's (JourneyTimings::current()) and
    // the start-up sequence's. The chaos rig's console (bench/chaos) runs by the same ones.
    static void shortenIntervals();
    static SetupIntervals setupIntervals();
    // `quillomat-devbackend serve` on a free port over `database`, seeded with the demo: its
    // port, or 0 with `failure` set.
    static quint16 startBackend(QProcess &backend, const QString &program, const QString &database, QString &failure);
    // Its simulator (`simulate`), once it has written the lines' paths to `linesFile`.
    static bool startSimulator(QProcess &simulator, const QString &program, quint16 port, const QString &linesFile,
                               QString &failure);

    static int openDescriptors();
    static QCoro::Task<int> steadyDescriptors();
    // Rss from /proc/self/smaps_rollup: unlike Pss it does not move when other processes map
    // or drop the same libraries.
    static double memoryMiB();
    static double peakMemoryMiB();
    static double median(std::vector<double> values);
    // The figures of the memory at the end of each journey (SoakFigures).
    static void journeyMemoryFigures(const std::vector<double> &memory, int warmUp, SoakFigures &figures);
    // Least-squares slope of y over x.
    static double slope(const std::vector<double> &x, const std::vector<double> &y);
    // The figures as NAME=NUMBER lines (bench/README.md).
    static QString figureLines(const SoakFigures &figures);

private:
    QCoro::Task<void> journey(SoakFigures &figures);
    QCoro::Task<void> settingsOpening();
    QCoro::Task<std::optional<QString>> machineStatus(const QString &machineId);
    QCoro::Task<bool> pay(const QString &orderId);
    double simulatedHoursNow() const;

    SoakOptions m_options;
    QTemporaryDir m_dir;
    QProcess m_backend;
    QProcess m_simulator;
    QByteArray m_simulatorOutput;
    quint16 m_port = 0;
    QNetworkAccessManager m_operator; // pays and reads the machines' state, as the operator's tools do
    QString m_failure;
    qint64 m_startedMs = 0;
    int m_starts = 0;
    int m_wrongStarts = 0;
    int m_errorToasts = 0;
    QStringList m_firstErrors;
    int m_reloads = 0;
};
