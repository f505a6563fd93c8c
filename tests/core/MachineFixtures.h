#pragma once

#include "AsyncTest.h"
#include "FakeHttpServer.h"
#include "PtySerialPortAccess.h"
#include "base/PreferenceStore.h"
#include "base/ServiceRegistry.h"
#include "device/DeviceInfo.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "records/DeviceSerial.h"

#include <QTemporaryDir>

// An unsaved machine on a port with the given baud text.
inline DeviceSerial machineOn(const QString &port, const QString &baud)
{
    DeviceSerial machine = DeviceSerial::generateFromSerialPort(port);
    machine.bude = baud;
    return machine;
}

// A machine as the backend would list it.
inline DeviceSerial storedMachine(const QString &id, const QString &port, bool active = true,
                                  const QString &status = QStringLiteral("idle"), QList<SerialStartingMode> modes = {})
{
    DeviceSerial machine = machineOn(port, QStringLiteral("9600"));
    machine.id = id;
    machine.deviceId = QStringLiteral("d-42");
    machine.serialName = QStringLiteral("Machine ") + id;
    machine.active = active;
    machine.status = status;
    machine.modes = std::move(modes);
    return machine;
}

inline Json machineList(const QList<DeviceSerial> &machines)
{
    Json list = Json::array();
    for (const DeviceSerial &machine : machines)
        list.push_back(machine.toMap());
    return list;
}

class FixedGuidInfo : public PlatformDeviceInfo
{
public:
    std::optional<QString> systemGuid() const override { return QStringLiteral("GUID-1"); }
};

// Registers in the registry a device provider holding the device "d-42", as start-up leaves it,
// talking through the registry's client and notifier.
inline DeviceProvider &registerHeldDevice(ServiceRegistry &registry, FakeHttpServer &server)
{
    setPlatformDeviceInfo(std::make_unique<FixedGuidInfo>());
    auto &devices = registry.registerSingleton(
        std::make_unique<DeviceProvider>(registry.findOrMake<HttpManager>(), registry.findOrMake<Notifier>()));
    Device device;
    device.id = QStringLiteral("d-42");
    server.scriptOnce("POST", "/devices/register", ScriptedAnswer::json(200, device.toMap()));
    waitForTask(devices.registerDevice());
    server.clearRequests();
    return devices;
}

// A console as start-up leaves it: a backend on 127.0.0.1 holding device "d-42", a fresh
// preference file, ports reached through pseudo-terminals and a registered machine holder, all
// in a registry of the test's own with its own client and notifier.
struct ConsoleFixture
{
    std::unique_ptr<FakeHttpServer> server;
    QTemporaryDir dir;
    std::unique_ptr<ServiceRegistry> registry;
    HttpManager *http = nullptr;
    Notifier *notifier = nullptr;
    SerialProvider *provider = nullptr;
    DeviceProvider *devices = nullptr;
    PtySerialPortAccess *access = nullptr;
    int storeNumber = 0;

    void setUp()
    {
        server = std::make_unique<FakeHttpServer>();
        registry = std::make_unique<ServiceRegistry>();
        notifier = &registry->findOrMake<Notifier>(); // first: it outlives the client's cancelled requests
        http = &registry->findOrMake<HttpManager>();
        http->setBaseUrl(server->baseUrl());
        setPreferences(std::make_unique<SettingsPreferenceStore>(dir.filePath(QStringLiteral("p%1.ini").arg(++storeNumber))));
        auto ptyAccess = std::make_unique<PtySerialPortAccess>();
        access = ptyAccess.get();
        setSerialPortAccess(std::move(ptyAccess));
        devices = &registerHeldDevice(*registry, *server);
        provider = &registry->registerSingleton(std::make_unique<SerialProvider>(*http, *notifier, devices));
        notifier->takePending();
    }

    void tearDown()
    {
        registry.reset();
        http = nullptr;
        notifier = nullptr;
        setSerialPortAccess(nullptr);
        setPlatformDeviceInfo(nullptr);
        server.reset();
    }
};
