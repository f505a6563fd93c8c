// The console as a process of its own for the chaos rig (ChaosRig.h): its start-up sequence and
// the state holders its screens drive, without a window, with every wait shortened as in the
// soak (SoakRig::shortenIntervals), so the rig can SIGKILL it at any instant and start it again
// on the same preference folder. What a customer or an operator does arrives as lines on its
// standard input; what the console does leaves as lines on its standard output:
//   order <machine index> <mode index>  -> "order <id> <machine id> <starting value>" or "order-failed"
//                                          (the order page, the mode, the contact page and its order, the
//                                          customer's details, the door, the payment page)
//   home                                -> the customer walks away: the console goes home
//   arm                                 -> the console dies (SIGKILL) right after its next write to a line
//   operator-start <order id>           -> "operator-start <order id> <1|0>" (Recent orders, Start)
//   location <path>, wrote <port> <value>  are told as they happen; "ready" once the machines are listed.
//   chaos_console <preference folder> <backend url> <http time-out ms>
// The lines it may write to come in FlSerialPortAccess's extra ports variable, as for the soak.
#include "FlSerialPortAccess.h"
#include "SoakRig.h"
#include "app/Setup.h"
#include "base/Async.h"
#include "base/PreferenceStore.h"
#include "base/ServiceRegistry.h"
#include "device/DeviceInfo.h"
#include "http/HttpManager.h"
#include "machines/SerialProvider.h"
#include "navigation/Router.h"
#include "orders/OrderProvider.h"
#include "orders/PaidOrders.h"
#include "screens/PageStates.h"
#include "screens/RecentOrdersState.h"
#include "update/BuildSettings.h"
#include "notify/Notifier.h"
#include "orders/JourneyTimings.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

std::mutex g_sayLock;
std::atomic<bool> g_killAfterWrite{false};

// Whole lines only, from the event loop and the launch's worker thread alike.
void say(const QByteArray &line)
{
    const std::lock_guard lock(g_sayLock);
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

class ChaosGuid : public PlatformDeviceInfo
{
public:
    std::optional<QString> systemGuid() const override { return QStringLiteral("GUID-chaos-kiosk"); }
};

// The system's port access, telling each write once its bytes are on the line, and dying there
// when armed: the instant between the machine's start and the journal's word of it.
class WatchedPortAccess : public SerialPortAccess
{
public:
    QStringList getAllAvailablePorts() override { return m_ports.getAllAvailablePorts(); }
    int writeToPort(const QString &portName, const QByteArray &bytes) override
    {
        const int written = m_ports.writeToPort(portName, bytes);
        say("wrote " + portName.toUtf8() + ' ' + bytes);
        if (written > 0 && g_killAfterWrite.load())
            ::kill(::getpid(), SIGKILL);
        return written;
    }

private:
    FlSerialPortAccess m_ports;
};


constexpr int kOrderLimitMs = 5000;

QCoro::Task<void> order(int machineIndex, int modeIndex)
{
    Router &router = mainRouter();
    const QList<DeviceSerial> machines = ServiceRegistry::instance().get<SerialProvider>().serials();
    if (machines.isEmpty()) {
        say("order-failed");
        co_return;
    }
    const DeviceSerial machine = machines.at(machineIndex % machines.size());
    router.home();
    router.toStartingModes(machine);
    QPointer<OrderProvider> provider = pageStates().orderProvider();
    if (!provider) {
        say("order-failed");
        co_return;
    }
    provider->chooseMode(modeIndex);
    // The contact page makes the order as it opens; the customer's details follow.
    router.toContact();
    provider->createOrder();
    const bool created = co_await waitUntil([&] { return !provider || provider->hasOrder() || !provider->isCreatingOrder(); },
                                        kOrderLimitMs);
    if (!created || !provider || !provider->hasOrder()) {
        say("order-failed");
        co_return;
    }
    provider->updateContactInfo(QStringLiteral("chaos@example.com"), QStringLiteral("Chaos Customer"),
                                QStringLiteral("+212600000009"));
    const OrderObject made = provider->orderOrEmpty();
    say("order " + made.id.toUtf8() + ' ' + made.serialId.toUtf8() + ' ' + QByteArray::number(made.startingModeValue));
    router.toCloseTheDoor();
    router.toPayment();
}

QCoro::Task<void> operatorStart(QString orderId)
{
    ServiceRegistry &services = ServiceRegistry::instance();
    RecentOrdersState recent(PaidOrders::in(services, JourneyTimings::current()), services.find<SerialProvider>(), nullptr,
                             services.findOrMake<Notifier>());
    const bool started = co_await recent.startOrder(orderId);
    say("operator-start " + orderId.toUtf8() + (started ? " 1" : " 0"));
}

// The rig orders nothing before the machines are listed.
QCoro::Task<void> announceReady()
{
    auto &serials = ServiceRegistry::instance().get<SerialProvider>();
    co_await waitUntil([&] { return !serials.serials().isEmpty(); }, 60000);
    say("ready " + QByteArray::number(serials.serials().size()));
}

void obey(const QByteArray &command)
{
    const QList<QByteArray> words = command.trimmed().split(' ');
    if (words.value(0) == "order" && words.size() == 3)
        startDetached(order(words[1].toInt(), words[2].toInt()), "order");
    else if (words.value(0) == "home")
        mainRouter().home();
    else if (words.value(0) == "arm")
        g_killAfterWrite = true;
    else if (words.value(0) == "operator-start" && words.size() == 2)
        startDetached(operatorStart(QString::fromUtf8(words[1])), "operator start");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    QCoreApplication::setApplicationVersion(buildVersionText());
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    setPreferences(std::make_unique<SettingsPreferenceStore>(QDir(args[1]).filePath(QStringLiteral("prefs.ini"))));
    setPlatformDeviceInfo(std::make_unique<ChaosGuid>());
    setSerialPortAccess(std::make_unique<WatchedPortAccess>());
    HttpManager &http = ServiceRegistry::instance().findOrMake<HttpManager>();
    http.setBaseHostUrl(QUrl(args[2]));
    http.setTransferTimeout(args[3].toInt());
    SoakRig::shortenIntervals();

    QObject::connect(&mainRouter(), &Router::stackAboutToChange, &app, [] {
        QMetaObject::invokeMethod(qApp, [] { say("location " + mainRouter().locationRouterOriginal().toUtf8()); },
                                  Qt::QueuedConnection);
    });
    pageStates(); // follows the router from the first page on, as the window's views do
    QCoro::waitFor(setupApp(SoakRig::setupIntervals()));
    auto &serials = ServiceRegistry::instance().get<SerialProvider>();
    serials.setPortRefreshInterval(SerialProvider::kPortRefreshMs / SoakOptions::kTimeScale);

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[512];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) { // the rig is gone: so is its console
            QCoreApplication::quit();
            return;
        }
        pending.append(chunk, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            obey(pending.left(end));
            pending.remove(0, end + 1);
        }
    });
    startDetached(announceReady(), "ready");
    return QCoreApplication::exec();
}
