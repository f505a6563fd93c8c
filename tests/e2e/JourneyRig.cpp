/*
 * Runs a development backend and the console's real interface in one process, and lets tests act
 * on that interface as a customer would. The constructor replaces the platform services, starts
 * and seeds the backend, and only then sets up the console and loads its window, since the setup
 * already asks the backend for data. Tests find visible items by object name, tap or type into
 * them, and compare the result with the requests recorded in m_seen. Keystrokes and requests are
 * timed on the same clock, so their times can be compared. The machine's serial port is a
 * pseudo-terminal whose other end is read here.
 */
#include "ConsoleServices.h"
#include "JourneyRig.h"

#include "FlSerialPortAccess.h"
#include "UiEngine.h"
#include "base/PreferenceStore.h"
#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "app/Setup.h"
#include "device/DeviceInfo.h"
#include "http/HttpManager.h"
#include "machines/SerialPortAccess.h"
#include "machines/SerialProvider.h"

#include <QCoroTask>
#include <QDir>
#include <QProcess>
#include <QQuickItemGrabResult>
#include <QQuickStyle>
#include <QTest>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>

#include <poll.h>
#include <unistd.h>

// The plugin is linked statically, and nothing else here refers to it. Without this line the
// linker could leave it out, and the QML import would fail.
Q_IMPORT_QML_PLUGIN(QuillomatPlugin)

namespace {

// Used twice: as the identity the console reports and as the mac of the seeded device. The two
// have to agree for the backend to recognise this kiosk.
constexpr const char *kKioskGuid = "GUID-e2e-kiosk";

class KioskGuid : public PlatformDeviceInfo
{
public:
    std::optional<QString> systemGuid() const override { return QString::fromLatin1(kKioskGuid); }
};

// Walks depth first and adds a parent before its children. An invisible item ends its branch, so
// nothing beneath it is found; a transparent one still counts as visible. A null item is accepted
// and adds nothing.
void collect(QQuickItem *item, const std::function<bool(QQuickItem *)> &match, QList<QQuickItem *> &out)
{
    if (!item || !item->isVisible())
        return;
    if (match(item))
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, match, out);
}

} // namespace

JourneyRig::JourneyRig()
{
    m_clock.start();
    // Qt Quick Controls takes its style when the controls are first loaded, so it has to be chosen
    // before the engine loads any QML.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    setPreferences(std::make_unique<SettingsPreferenceStore>(m_dir.filePath(QStringLiteral("prefs.ini"))));
    setPlatformDeviceInfo(std::make_unique<KioskGuid>());
    setSerialPortAccess(std::make_unique<FlSerialPortAccess>());

    BackendOptions options;
    options.databasePath = m_dir.filePath(QStringLiteral("backend.sqlite"));
    m_backend = std::make_unique<Backend>(options);
    // Port 0 leaves the choice of a free port to the system; the console learns the real one from
    // baseUrl() further down.
    if (!m_backend->listen(0))
        qFatal("the development backend cannot listen on 127.0.0.1");
    // Control requests are left out, so the record holds only ordinary traffic. Paths are stored
    // decoded, which lets tests search them in readable form.
    m_backend->setRequestObserver([this](const HttpRequest &request) {
        if (request.rawPath.startsWith("/_dev/"))
            return;
        m_seen.append({request.method, QUrl::fromPercentEncoding(request.rawPath), request.body, m_clock.elapsed()});
    });
    seed();

    // The console as it starts at a kiosk, against this backend.
    consoleHttp().setBaseHostUrl(QUrl(m_backend->baseUrl()));
    consoleHttp().setTransferTimeout(kHttpTimeoutMs);
    // Waits for the coroutine while events keep running. The backend lives in this same thread, so
    // a plain blocking wait would keep it from answering the setup's requests.
    QCoro::waitFor(setupApp());
    auto &serials = ServiceRegistry::instance().get<SerialProvider>();
    // The walks check what they need; a rig that is not ready says so in the log.
    if (!QTest::qWaitFor([&] { return !serials.serials().isEmpty(); }, 10000))
        qWarning("the machine list did not load");

    m_engine = std::make_unique<QQmlApplicationEngine>();
    prepareUiEngine(*m_engine);
    m_engine->load(appMainWidgetUrl());
    if (!m_engine->rootObjects().isEmpty())
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    if (m_window) {
        if (!QTest::qWaitForWindowExposed(m_window))
            qWarning("the window was not shown");
        // The kiosk's one window has the keyboard; an X server without a window manager
        // activates nothing by itself, and keys then reach no field.
        m_window->requestActivate();
        if (!QTest::qWaitForWindowActive(m_window))
            qWarning("the window did not become active");
    }
}

JourneyRig::~JourneyRig()
{
    // The interface goes first, while the services its items use still exist.
    m_engine.reset();
    QCoreApplication::processEvents();
    // The holders go while the application object still exists.
    ServiceRegistry::instance().clear();
    // Objects marked with deleteLater() are normally freed by the event loop, which may not run
    // again after this, so their deletion is carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void JourneyRig::seed()
{
    Store &store = m_backend->store();
    // The three rows are saved in one transaction. The machine refers to the device and the price
    // category by id, so it is built last.
    store.transaction([&] {
        DeviceRow device;
        device.id = Backend::newId();
        device.mac = QString::fromLatin1(kKioskGuid);
        device.name = QStringLiteral("E2E kiosk");
        device.localId = QStringLiteral("e2e-local");
        device.localName = QStringLiteral("E2E Laundry");
        device.active = true;
        device.accessKey = Backend::newId();
        device.accessCode = Backend::newAccessCode();
        device.createdDate = device.updatedDate = Backend::now();
        store.save(device);

        PriceCategoryRow category;
        category.id = Backend::newId();
        category.name = QStringLiteral("Express");
        category.price = kPrice;
        category.minutes = 1; // the tests shorten the minute
        category.createdDate = category.updatedDate = Backend::now();
        store.save(category);

        MachineRow machine;
        machine.id = m_machineId = Backend::newId();
        machine.deviceId = device.id;
        machine.status = QStringLiteral("idle");
        machine.bude = QStringLiteral("9600");
        // The console opens this end of the pseudo-terminal like a real port, and what it writes
        // there comes out at the end read by lineReceived().
        machine.serialPort = m_pty.slavePath();
        machine.serialName = QString::fromUtf8(kMachineName);
        machine.active = true;
        machine.priceCategoryId = category.id;
        // Two modes, each named in English and Spanish and with a starting value of its own, so a
        // test can tell from the value which mode was chosen.
        machine.modes = Json::array({{{"name", Json::array({{{"name", "Quick wash"}, {"language", "en"}},
                                                            {{"name", kSpanishMode}, {"language", "es"}}})},
                                      {"startingValue", kStartingValue}},
                                     {{"name", Json::array({{{"name", "Long wash"}, {"language", "en"}},
                                                            {{"name", kOtherSpanishMode}, {"language", "es"}}})},
                                      {"startingValue", kOtherStartingValue}}});
        machine.createdDate = machine.updatedDate = Backend::now();
        store.save(machine);
    });
}

// An empty method or path part matches everything, and pathPart may occur anywhere in the path.
// The results keep the order of arrival.
QList<JourneyRig::Seen> JourneyRig::requests(const QByteArray &method, const QString &pathPart) const
{
    QList<Seen> out;
    for (const Seen &seen : m_seen)
        if ((method.isEmpty() || seen.method == method) && (pathPart.isEmpty() || seen.path.contains(pathPart)))
            out.append(seen);
    return out;
}

QList<QQuickItem *> JourneyRig::items(const QString &objectName) const
{
    QList<QQuickItem *> out;
    if (!m_window)
        return out;
    // The window's root item holds the pages and the overlay where dialogs live.
    QQuickItem *root = m_window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    collect(root, [&](QQuickItem *item) { return item->objectName() == objectName; }, out);
    return out;
}

// If several visible items share the name, the first one met by the depth-first walk is returned;
// null if there is none.
QQuickItem *JourneyRig::item(const QString &objectName) const
{
    const QList<QQuickItem *> found = items(objectName);
    return found.isEmpty() ? nullptr : found.first();
}

QQuickItem *JourneyRig::itemWithText(const QString &objectName, const QString &text) const
{
    for (QQuickItem *item : items(objectName)) {
        if (item->property("text").toString() == text)
            return item;
    }
    return nullptr;
}

QStringList JourneyRig::texts(const QString &objectName) const
{
    QStringList out;
    for (QQuickItem *item : items(objectName))
        out.append(item->property("text").toString());
    return out;
}

bool JourneyRig::fullyShown(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (at->opacity() < 1.0 || at->scale() < 1.0)
            return false;
    }
    return item && item->isVisible() && item->isEnabled();
}

QQuickItem *JourneyRig::waitFor(const QString &objectName, int timeoutMs) const
{
    QQuickItem *found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // Looked up afresh at each attempt, because a page change can destroy the item found
            // before or create it only later.
            found = item(objectName);
            return fullyShown(found);
        },
        timeoutMs);
    return shown ? found : nullptr;
}

void JourneyRig::click(QQuickItem *item) const
{
    // The window expects scene coordinates: for an unscaled 100 by 40 item at (10, 20), the local
    // centre (50, 20) becomes (60, 40).
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    // A finger rests a moment: press and release in one instant can fall between the frames
    // of a page that is still sliding in.
    QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::qWait(30);
    QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, centre);
}

bool JourneyRig::type(QQuickItem *field, const QString &text, qint64 *lastKeyAt) const
{
    click(field);
    // Keys go to whichever item has the focus, so nothing is typed until the field has it. If that
    // does not happen within two seconds, the result is false.
    if (!QTest::qWaitFor([field] { return field->hasActiveFocus(); }, 2000))
        return false;
    for (const QChar c : text) {
        // Only Latin-1 characters can be typed this way; others turn into a null character.
        QTest::keyClick(m_window, c.toLatin1());
        // Overwritten at each key, so the caller ends up with the time of the last one; an empty
        // text leaves it untouched.
        if (lastKeyAt)
            *lastKeyAt = m_clock.elapsed();
        QTest::qWait(30);
    }
    return true;
}

QString JourneyRig::screenshot(const QString &name) const
{
    const QString path = m_dir.filePath(name + QStringLiteral(".png"));
    m_window->grabWindow().save(path);
    return path;
}

JourneyRig::Outcome JourneyRig::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    Outcome outcome;
    // Events keep running during the wait, so the backend and the interface in this process can
    // still serve the program. After a timeout it is killed, and the default outcome is returned
    // without its output.
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return outcome;
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput();
    return outcome;
}

// Collects bytes until one full pause brings nothing new. If "abc" arrives in the first pause, the
// length grows from 0 to 3; the second adds nothing and the text is returned, after two pauses in
// all.
QByteArray JourneyRig::lineReceived(int quietMs)
{
    QByteArray received;
    for (;;) {
        QTest::qWait(quietMs);
        qsizetype before = received.size();
        pollfd pfd{m_pty.masterFd(), POLLIN, 0};
        // A timeout of 0 only asks whether data is ready, so the read that follows does not block
        // on an idle line.
        while (poll(&pfd, 1, 0) > 0) {
            char chunk[256];
            const ssize_t n = ::read(m_pty.masterFd(), chunk, sizeof chunk);
            // A closed line can keep poll() reporting an event with nothing left to read; without
            // this exit the inner loop would not end.
            if (n <= 0)
                break;
            received.append(chunk, n);
        }
        if (received.size() == before)
            return received;
    }
}
