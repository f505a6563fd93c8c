/*
 * Runs the console through customer journeys and settings openings against a development backend
 * and simulated machines, with its waits shortened by a common time scale, and measures what it
 * keeps: memory, descriptors, starts and errors. start() must have returned true before run() is
 * awaited, since it launches both processes, points the console's services at them and connects
 * the counters. Those counters grow in signal handlers while the coroutines of run() wait on the
 * same event loop. A step that fails writes m_failure, which ends the main loop; the figures are
 * still filled in and carry the text along.
 */
#include "SoakRig.h"

#include "FlSerialPortAccess.h"
#include "base/PreferenceStore.h"
#include "navigation/Router.h"
#include "navigation/Routes.h"
#include "base/ServiceRegistry.h"
#include "app/Setup.h"
#include "device/DeviceInfo.h"
#include "http/HttpManager.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "orders/JourneyTimings.h"
#include "orders/OrderProvider.h"
#include "records/Json.h"
#include "screens/PageStates.h"
#include "screens/SettingsPageState.h"
#include "update/BuildSettings.h"

#include <QCoroNetworkReply>
#include <QCoreApplication>
#include <QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using namespace std::chrono_literals;

constexpr int kStepLimitMs = 10000; // one step of a journey, far beyond any shortened wait
// Limits the texts kept, not the count: eight error toasts are counted as eight, with the first
// five quoted.
constexpr int kFirstErrorsKept = 5;

// Outside the class because the port access is handed over to setSerialPortAccess() and the rig
// keeps no pointer to it. Atomic because ports may be listed on a worker thread.
std::atomic<int> g_portListings{0};

// The system's port access, counted: every port listing of the run goes through it.
class CountingPortAccess : public SerialPortAccess
{
public:
    QStringList getAllAvailablePorts() override
    {
        ++g_portListings;
        return m_ports.getAllAvailablePorts();
    }
    // Passed on uncounted: starts are counted where they arrive, in the simulator's output.
    int writeToPort(const QString &portName, const QByteArray &bytes) override
    {
        return m_ports.writeToPort(portName, bytes);
    }

private:
    FlSerialPortAccess m_ports;
};

// A fixed identity, so the console registers as the same device whatever computer the run is on.
class SoakGuid : public PlatformDeviceInfo
{
public:
    std::optional<QString> systemGuid() const override { return QStringLiteral("GUID-soak-kiosk"); }
};

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Waits, letting the event loop run, until `done` holds or the limit passes.
QCoro::Task<bool> until(std::function<bool()> done, int limitMs = kStepLimitMs)
{
    return waitUntil(std::move(done), limitMs);
}

// Returns the number after the first line that starts with the field: "VmHWM:   20480 kB" with the
// field "VmHWM:" gives 20480. A file that cannot be opened and a field that is not there both give
// 0.
double readKib(const QString &path, const QByteArray &field)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

} // namespace

// Changes the shared current timings in place. Each value is derived from its constant and not
// from the current value, so a second call does not shorten it again. The division is between
// whole numbers: an interval smaller than the scale would become 0.
void SoakRig::shortenIntervals()
{
    JourneyTimings &timings = JourneyTimings::current();
    const int scale = SoakOptions::kTimeScale;
    timings.contactSaveDelayMs = JourneyTimings::kContactSaveDelayMs / scale;
    timings.paymentPollMs = JourneyTimings::kPaymentPollMs / scale;
    timings.autoStartMs = JourneyTimings::kAutoStartMs / scale;
    timings.startFailureNoticeMs = JourneyTimings::kStartFailureNoticeMs / scale;
    timings.followUpLimitMs = JourneyTimings::kFollowUpLimitMs / scale;
    // The backend's machines run for tens of minutes: a minute of 8 ms keeps a machine
    // running long enough for the operator's reads to see it, and the journey short.
    timings.minuteMs = 8;
}

SetupIntervals SoakRig::setupIntervals()
{
    SetupIntervals intervals;
    intervals.retryMs = kStartupRetryMs / SoakOptions::kTimeScale;
    // Taken as it is, without the time scale; run() sleeps for this same time before it takes its
    // last figures.
    intervals.machineReloadMs = SoakOptions::kMachineReloadMs;
    intervals.idleReportRetryMs = IdleReports::kRetryMs / SoakOptions::kTimeScale;
    return intervals;
}

SoakRig::SoakRig(SoakOptions options)
    : m_options(std::move(options))
{
    // Error output is merged with normal output, so the text of a failed start quotes both.
    m_backend.setProcessChannelMode(QProcess::MergedChannels);
    m_simulator.setProcessChannelMode(QProcess::MergedChannels);
}

SoakRig::~SoakRig()
{
    setSerialPortAccess(nullptr);
    // The simulator goes first, as it is a client of the backend. Each process gets five seconds
    // to end by itself before it is killed, and the second wait collects a killed one. For a
    // process that is not running these calls return at once.
    for (QProcess *process : {&m_simulator, &m_backend}) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(5000);
    }
}

// Port 0 lets the system pick a free port, which the backend then announces in its output. Returns
// that port, or 0 with the reason in `failure`.
quint16 SoakRig::startBackend(QProcess &backend, const QString &program, const QString &database, QString &failure)
{
    backend.start(program, {QStringLiteral("serve"), QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--db"),
                            database, QStringLiteral("--seed-demo")});
    const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)"));
    QByteArray said;
    quint16 port = 0;
    // The ten seconds apply to each wait for output, not to the whole start. The wait also returns
    // false when the process ends or could not be started, so a wrong program path fails without
    // waiting the time out.
    while (!port && backend.waitForReadyRead(10000)) {
        said += backend.readAll();
        const auto match = listening.match(QString::fromUtf8(said));
        if (match.hasMatch())
            port = quint16(match.captured(1).toUInt());
    }
    if (!port)
        failure = QStringLiteral("the development backend did not start: ") + QString::fromUtf8(said);
    return port;
}

// The simulator counts as ready once linesFile exists, so the path must be a fresh one: a file
// left there earlier would pass for readiness at once.
bool SoakRig::startSimulator(QProcess &simulator, const QString &program, quint16 port, const QString &linesFile,
                             QString &failure)
{
    simulator.start(program, {QStringLiteral("--port"), QString::number(port), QStringLiteral("simulate"),
                              QStringLiteral("--lines-file"), linesFile});
    QElapsedTimer clock;
    clock.start();
    // The wait for output serves as a pause of at most 50 ms between looks at the folder. Nothing
    // is read here, so on success the early output is still there for the handler that start()
    // connects.
    while (!QFile::exists(linesFile) && clock.elapsed() < 10000)
        simulator.waitForReadyRead(50);
    if (QFile::exists(linesFile))
        return true;
    failure = QStringLiteral("the machine simulator did not start: ") + QString::fromUtf8(simulator.readAll());
    return false;
}

// The order matters: the simulator needs the backend's port, and the console's setup needs the
// preferences, the port access and the base URL in place. On false m_failure holds the reason, and
// the destructor ends whatever was launched.
bool SoakRig::start()
{
    // The backend, on a free port over a fresh database with the demo's device and machines.
    m_port = startBackend(m_backend, m_options.backendProgram, m_dir.filePath(QStringLiteral("backend.sqlite")), m_failure);
    if (!m_port)
        return false;
    // Its backend output is not read again: drop it as it comes so the pipe never fills.
    QObject::connect(&m_backend, &QProcess::readyRead, &m_backend, [this] { m_backend.readAll(); });

    // The machines on pseudo-terminals; each start that arrives is a line "<machine>: started in mode <value> (...)".
    const QString linesFile = m_dir.filePath(QStringLiteral("lines"));
    if (!startSimulator(m_simulator, m_options.backendProgram, m_port, linesFile, m_failure))
        return false;
    // Output comes in pieces that need not end at a line's end. Only complete lines are taken out
    // and counted; a piece such as "Machine 1: started in" stays in m_simulatorOutput until the
    // rest arrives.
    QObject::connect(&m_simulator, &QProcess::readyRead, &m_simulator, [this] {
        m_simulatorOutput += m_simulator.readAll();
        const QRegularExpression started(QStringLiteral(": started in mode (\\d+)"));
        qsizetype end;
        while ((end = m_simulatorOutput.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_simulatorOutput.left(end));
            m_simulatorOutput.remove(0, end + 1);
            if (line.contains(started))
                ++m_starts;
            else if (line.contains(QLatin1String("starts no mode")))
                ++m_wrongStarts;
        }
    });

    // The console as a kiosk starts it, its preferences in the run's folder and the simulated
    // lines listed beside the system's ports.
    QFile lines(linesFile);
    lines.open(QIODevice::ReadOnly);
    // Set before the port access is installed, so that the listings of the run find the simulated
    // lines.
    qputenv(FlSerialPortAccess::kExtraPortsVariable, lines.readAll().trimmed());
    setPreferences(std::make_unique<SettingsPreferenceStore>(m_dir.filePath(QStringLiteral("prefs.ini"))));
    setPlatformDeviceInfo(std::make_unique<SoakGuid>());
    setSerialPortAccess(std::make_unique<CountingPortAccess>());
    // The poll and request lines of a thousand journeys would drown what the run prints.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QCoreApplication::setApplicationVersion(buildVersionText()); // as main() does: the update check compares it
    // Must come before setupApp(), whose requests would otherwise not go to this run's backend.
    ServiceRegistry::instance().findOrMake<HttpManager>().setBaseHostUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)));
    // Done before the page states are made and the first journey begins, so that their waits are
    // the short ones.
    shortenIntervals();
    pageStates(); // follows the router from the first page on, as the window's views do

    // The toast overlay's part: take each toast as it is raised, counting the errors.
    Notifier &notifier = ServiceRegistry::instance().findOrMake<Notifier>();
    // m_backend serves as the context object here: as a member it dies with the rig, which ends
    // the connection before the handler could touch counters that are gone. Toasts of other kinds
    // are taken too, so none stay pending through the run.
    QObject::connect(&notifier, &Notifier::toastRaised, &m_backend, [this, &notifier] {
        for (const Toast &toast : notifier.takePending()) {
            if (toast.type != ToastType::error)
                continue;
            ++m_errorToasts;
            if (m_firstErrors.size() < kFirstErrorsKept)
                m_firstErrors << toast.title + QStringLiteral(": ") + toast.description;
        }
    });

    // Blocks until setup has finished while the event loop keeps running. The serial provider is
    // fetched only afterwards, and the machine load done during setup is not counted as a reload.
    QCoro::waitFor(setupApp(setupIntervals()));
    auto &serials = ServiceRegistry::instance().get<SerialProvider>();
    serials.setPortRefreshInterval(SerialProvider::kPortRefreshMs / SoakOptions::kTimeScale);
    // The signal comes at the start and at the end of a load; counting only when loading is over
    // gives one per reload.
    QObject::connect(&serials, &SerialProvider::loadingSerialsChanged, &m_backend, [this, &serials] {
        if (!serials.loadingSerials())
            ++m_reloads;
    });
    return true;
}

// Real milliseconds times the scale, in hours: at a scale of 60, one real minute would give 60000
// * 60 / 3.6e6 = 1 hour. Has a meaning only once run() has set m_startedMs.
double SoakRig::simulatedHoursNow() const
{
    return double(nowMs() - m_startedMs) * SoakOptions::kTimeScale / 3.6e6;
}

// Asks the backend directly through the rig's own network access, so the answer does not depend on
// what the console believes. Empty when the machine is not listed or the answer cannot be read.
QCoro::Task<std::optional<QString>> SoakRig::machineStatus(const QString &machineId)
{
    QNetworkReply *reply = co_await m_operator.get(
        QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/_dev/machines").arg(m_port))));
    reply->deleteLater();
    std::optional<QString> status;
    // An empty or malformed body, as after a failed request, makes the parser throw. The status
    // then stays empty and journey() asks again until its limit.
    try {
        for (const Json &machine : Json::parse(reply->readAll().toStdString()))
            if (QString::fromStdString(machine.value("id", "")) == machineId)
                status = QString::fromStdString(machine.value("status", ""));
    } catch (const std::exception &) {
    }
    co_return status;
}

QCoro::Task<bool> SoakRig::pay(const QString &orderId)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/_dev/orders/%2/pay").arg(m_port).arg(orderId)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = co_await m_operator.post(request, QByteArrayLiteral("{}"));
    reply->deleteLater();
    // An HTTP error status such as 404 or 500 sets the reply's error as well, so a refused payment
    // gives false.
    co_return reply->error() == QNetworkReply::NoError;
}

// One customer: the machine, its first mode, the order, the door, the payment page; the
// backend says paid; the completion page starts the machine after its (shortened) wait; the
// machine is reported running, then idle after the order's expected minutes.
QCoro::Task<void> SoakRig::journey(SoakFigures &figures)
{
    Router &router = mainRouter();
    auto &serials = ServiceRegistry::instance().get<SerialProvider>();
    if (!co_await until([&] { return !serials.serials().isEmpty(); })) {
        m_failure = QStringLiteral("the machine list never loaded");
        co_return;
    }
    // A copy, because a machine reload may replace the provider's list while this journey is
    // waiting.
    const DeviceSerial machine = serials.serials().first();
    router.home();
    router.toStartingModes(machine.toJson());
    // The page's holder dies with the page: a journey that went astray must not touch it then.
    QPointer<OrderProvider> order = pageStates().orderProvider();
    if (!order) {
        m_failure = QStringLiteral("the starting-mode page has no order holder");
        co_return;
    }
    order->chooseMode(0);
    order->createOrder();
    // The pointer is tested on every look: if the page goes away during the wait it turns null,
    // and the journey fails at the limit instead of reading a dead object.
    if (!co_await until([&] { return order && order->hasOrder(); })) {
        m_failure = QStringLiteral("journey %1: no order was created").arg(figures.journeys + 1);
        co_return;
    }
    const QString orderId = order->orderOrEmpty().id;
    router.toCloseTheDoor();
    router.toPayment();

    // Taken before paying: the start may already be counted while the payment's answer is awaited.
    const int startsBefore = m_starts;
    if (!co_await pay(orderId)) {
        m_failure = QStringLiteral("journey %1: the backend did not take the payment").arg(figures.journeys + 1);
        co_return;
    }
    // Counted as soon as the backend has taken the payment, so a journey that fails later still
    // shows as a payment without its start.
    ++figures.payments;
    // The machine is idle before its start as well as after it. In the sequence idle, idle,
    // running, idle only the last one ends the loop.
    bool sawRunning = false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const std::optional<QString> status = co_await machineStatus(machine.id);
        if (status == QLatin1String("running"))
            sawRunning = true;
        else if (status == QLatin1String("idle") && sawRunning)
            break;
        // One limit for the whole wait, from the payment until idle, and not for each state.
        if (clock.elapsed() > kStepLimitMs) {
            m_failure = QStringLiteral("journey %1: the machine was not reported %2")
                            .arg(figures.journeys + 1)
                            .arg(sawRunning ? QStringLiteral("idle") : QStringLiteral("running"));
            co_return;
        }
        // At 8 ms a minute, a program of 30 minutes runs for 240 ms, so reads this close together
        // have many chances to see it running.
        co_await QCoro::sleepFor(5ms);
    }
    // The simulator's line travels through a pipe of its own and may arrive after the backend has
    // already reported the machine idle.
    if (!co_await until([&] { return m_starts > startsBefore; })) {
        m_failure = QStringLiteral("journey %1: the paid order's machine never started (at %2)")
                        .arg(figures.journeys + 1)
                        .arg(router.locationRouterOriginal());
        co_return;
    }
    ++figures.runningIdle;
    ++figures.journeys;
}

QCoro::Task<void> SoakRig::settingsOpening()
{
    Router &router = mainRouter();
    router.home();
    router.toSettings();
    {
        // Lives only in this block: it is closed and destroyed before the router goes back, and
        // the next opening gets a new one.
        SettingsPageState settings(ServiceRegistry::instance());
        settings.open();
        // Open: registration, the machine reload, then the lock.
        if (!co_await until([&] { return !settings.busy() && settings.isLocked(); })) {
            m_failure = QStringLiteral("the settings screen never settled");
            co_return;
        }
        settings.close();
    }
    router.back();
}

// Goes on until the journeys, the settings openings and the simulated hours have all been reached,
// or a step has failed. Figures are returned in both cases, so a caller has to look at `failure`
// first.
QCoro::Task<SoakFigures> SoakRig::run()
{
    SoakFigures figures;
    m_startedMs = nowMs();
    std::vector<double> hours, memory;
    std::vector<double> journeyMemory; // Rss at the end of each journey, first journey first
    // Zero lets the first call of sample() record at once.
    qint64 nextSample = 0;
    // Called once per round of the loop, so samples are at least sampleEveryMs apart but can be
    // further apart when a journey takes long. Hours and memory are added in pairs, as slope()
    // matches them by index.
    const auto sample = [&] {
        if (nowMs() < nextSample)
            return;
        nextSample = nowMs() + m_options.sampleEveryMs;
        hours.push_back(simulatedHoursNow());
        memory.push_back(memoryMiB());
    };
    int nextReport = 1;
    const auto report = [&] {
        if (m_options.progress && simulatedHoursNow() >= nextReport) {
            std::printf("%5.1f simulated hours: %d journeys, %d settings openings, %.1f MiB, %d descriptors\n",
                        simulatedHoursNow(), figures.journeys, figures.settingsOpenings, memoryMiB(),
                        openDescriptors());
            std::fflush(stdout);
            // Hours passed over are not made up for: if a round ends at 3.7 simulated hours, one
            // line is printed and the next is due at 4.
            nextReport = int(simulatedHoursNow()) + 1;
        }
    };

    // The first journey and settings opening make every connection and cache the run keeps:
    // the descriptors are counted from there.
    while (m_failure.isEmpty() && (figures.journeys < m_options.journeys || figures.settingsOpenings < m_options.settingsOpenings
                                   || simulatedHoursNow() < m_options.simulatedHours)) {
        // Each round does one of each while both are still owed. With 100 journeys and 10
        // openings, the openings fall in the first 10 rounds and the other 90 rounds are journeys
        // alone.
        if (figures.journeys < m_options.journeys) {
            co_await journey(figures);
            // A failed journey adds no value, so index i always belongs to journey i + 1;
            // journeyMemoryFigures() relies on that.
            if (m_failure.isEmpty())
                journeyMemory.push_back(memoryMiB());
        }
        if (m_failure.isEmpty() && figures.settingsOpenings < m_options.settingsOpenings) {
            co_await settingsOpening();
            ++figures.settingsOpenings;
        }
        // Only time is left to pass: short sleeps let the console's timers run without keeping the
        // processor busy.
        if (figures.journeys >= m_options.journeys && figures.settingsOpenings >= m_options.settingsOpenings)
            co_await QCoro::sleepFor(std::chrono::milliseconds(std::min(m_options.sampleEveryMs, 200)));
        // Zero stands for not yet measured. A running process has descriptors open, so this is
        // done once, after the first round.
        if (figures.descriptorsStart == 0) {
            figures.descriptorsStart = co_await steadyDescriptors();
            figures.memoryStartMiB = memoryMiB();
        }
        sample();
        report();
    }
    // Starts still on their way to the simulator's output are counted before the end.
    co_await until([&] { return m_starts >= figures.payments; }, 2000);
    // Leaves the last journey's pages, so that their polling does not add to the final descriptor
    // count.
    mainRouter().home();
    co_await QCoro::sleepFor(std::chrono::milliseconds(SoakOptions::kMachineReloadMs));

    figures.failure = m_failure;
    figures.starts = m_starts;
    figures.wrongStarts = m_wrongStarts;
    figures.errorToasts = m_errorToasts;
    figures.firstErrors = m_firstErrors;
    figures.machineReloads = m_reloads;
    figures.portListings = g_portListings;
    figures.realSeconds = double(nowMs() - m_startedMs) / 1000.0;
    figures.simulatedHours = simulatedHoursNow();
    figures.descriptorsEnd = co_await steadyDescriptors();
    figures.memoryEndMiB = memoryMiB();
    figures.memoryPeakMiB = peakMemoryMiB();
    figures.memorySlopeMiBPerHour = slope(hours, memory);
    journeyMemoryFigures(journeyMemory, m_options.warmUpJourneys, figures);
    co_return figures;
}

// The entries are links, and those of sockets and pipes point to no real path; QDir lists them
// only with QDir::System. Reading the folder takes a descriptor too, which adds the same one to
// each count and so cancels out in comparisons.
int SoakRig::openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// A request in flight, a port listing or a launch on its worker thread holds a descriptor for
// a moment: the fewest seen over a tenth of a second are the ones the console keeps.
QCoro::Task<int> SoakRig::steadyDescriptors()
{
    int fewest = openDescriptors();
    for (int i = 0; i < 10; ++i) {
        co_await QCoro::sleepFor(10ms);
        fewest = std::min(fewest, openDescriptors());
    }
    co_return fewest;
}

double SoakRig::memoryMiB() { return readKib(QStringLiteral("/proc/self/smaps_rollup"), "Rss:") / 1024.0; }

// The system's high-water mark since the process began, so a peak during setup is included.
double SoakRig::peakMemoryMiB() { return readKib(QStringLiteral("/proc/self/status"), "VmHWM:") / 1024.0; }

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values: 4, 1, 3, 2 gives 3. No values give 0.
double SoakRig::median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Compares medians over a window of journeys, so that a single high reading does not decide the
// growth. With a warm-up of 100 and a window of 50, say, it needs 150 journeys; with fewer it
// leaves the figures untouched.
void SoakRig::journeyMemoryFigures(const std::vector<double> &memory, int warmUp, SoakFigures &figures)
{
    const int n = int(memory.size());
    const int window = SoakOptions::kMedianJourneys;
    if (n < warmUp + window)
        return;
    const auto medianOf = [&](int first) {
        return median(std::vector<double>(memory.begin() + first, memory.begin() + first + window));
    };
    // Centred on the end of the warm-up: in the same example, indexes 75 to 124. A warm-up shorter
    // than half the window starts at 0, and the length check above keeps both windows inside the
    // data.
    figures.memoryAfterWarmUpMiB = medianOf(std::max(0, warmUp - window / 2));
    figures.memoryAfterLastJourneyMiB = medianOf(n - window);
    std::vector<double> x, y;
    for (int i = warmUp; i < n; ++i) {
        // Journeys in hundreds, so the slope comes out per 100 journeys: index 199 is journey 200
        // and gives 2.0.
        x.push_back((i + 1) / 100.0);
        y.push_back(memory[size_t(i)]);
    }
    figures.memorySlopeMiBPer100Journeys = slope(x, y);
}

// The slope of the least-squares line. For x = 0, 1, 2 and y = 10, 12, 14 the means are 1 and 12,
// sxy is 4, sxx is 2, and the result is 2. If one list is longer, its surplus is ignored.
double SoakRig::slope(const std::vector<double> &x, const std::vector<double> &y)
{
    const size_t n = std::min(x.size(), y.size());
    if (n < 2)
        return 0;
    double mx = 0, my = 0;
    for (size_t i = 0; i < n; ++i) {
        mx += x[i];
        my += y[i];
    }
    mx /= double(n);
    my /= double(n);
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    // When all x are equal there is no slope to give, and 0 avoids the division by zero.
    return sxx > 0 ? sxy / sxx : 0;
}

QString SoakRig::figureLines(const SoakFigures &f)
{
    QString out;
    // Counts pass through double as well and are written without decimals; the 'f' format keeps
    // large values out of exponent notation.
    const auto add = [&out](const char *name, double value, int decimals = 0) {
        out += QStringLiteral("%1=%2\n").arg(QLatin1String(name)).arg(value, 0, 'f', decimals);
    };
    add("simulated_hours", f.simulatedHours, 1);
    add("real_s", f.realSeconds, 1);
    add("journeys", f.journeys);
    add("settings_openings", f.settingsOpenings);
    add("payments", f.payments);
    add("starts", f.starts);
    // Zero when starts and payments balance; 40 starts for 41 payments give -1, and a machine
    // started twice for one payment gives +1.
    add("starts_minus_payments", f.starts - f.payments);
    add("wrong_starts", f.wrongStarts);
    add("running_idle_reports", f.runningIdle);
    add("error_toasts", f.errorToasts);
    add("machine_reloads", f.machineReloads);
    add("port_listings", f.portListings);
    add("descriptors_start", f.descriptorsStart);
    add("descriptors_end", f.descriptorsEnd);
    add("memory_start_mib", f.memoryStartMiB, 1);
    add("memory_end_mib", f.memoryEndMiB, 1);
    add("memory_peak_mib", f.memoryPeakMiB, 1);
    add("memory_slope_mib_per_hour", f.memorySlopeMiBPerHour, 4);
    // Memory in use is above zero once measured, so this tells whether journeyMemoryFigures() had
    // enough journeys. Otherwise the four lines are left out.
    if (f.memoryAfterWarmUpMiB > 0) {
        add("memory_after_warm_up_mib", f.memoryAfterWarmUpMiB, 1);
        add("memory_after_last_journey_mib", f.memoryAfterLastJourneyMiB, 1);
        add("memory_growth_after_warm_up_mib", f.memoryAfterLastJourneyMiB - f.memoryAfterWarmUpMiB, 1);
        add("memory_slope_mib_per_100_journeys", f.memorySlopeMiBPer100Journeys, 3);
    }
    return out;
}

// The condition is looked at before the clock, so one that already holds returns true without a
// pause, and one that came true during the last sleep still counts. The function is taken by value
// because the coroutine needs it after it has been suspended; what it captures by reference must
// live until the wait ends.
QCoro::Task<bool> waitUntil(std::function<bool()> done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            co_return false;
        co_await QCoro::sleepFor(2ms);
    }
    co_return true;
}
