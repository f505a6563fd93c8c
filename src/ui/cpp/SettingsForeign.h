/*
 * Registers QML elements whose constructors need no arguments, so a view can create a settings
 * state holder by its plain name. Each subclass adds no behaviour: its constructor looks up
 * services in the shared registry and forwards them to the base holder, which does the work. The
 * lookup runs whenever QML creates an element, so registration has to be finished before a view
 * using one loads. The one holder that needs no service is registered directly, without a
 * subclass.
 */
#pragma once

// The settings screen's state holders as QML creates them: each page, section or dialog makes
// its own. A holder takes what it uses at construction; QML can only make an object without
// arguments, so each QML type here is the holder built with the console's own services, the
// ones its start-up registered.

#include "auth/MyAppAuthProvider.h"
#include "base/ServiceRegistry.h"
#include "device/DeviceProvider.h"
#include "l10n/LanguageProvider.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "orders/JourneyTimings.h"
#include "orders/PaidOrders.h"
#include "screens/DeviceSettingsState.h"
#include "screens/LaunchSerialConfigState.h"
#include "screens/RecentOrdersState.h"
#include "screens/SerialEditorState.h"
#include "screens/SerialsListState.h"
#include "screens/SettingsPageState.h"
#include "screens/TestToolsState.h"

#include <QQmlEngine>

// What the console's start-up registered: the one place the QML types below look.
inline ServiceRegistry &consoleServices() { return ServiceRegistry::instance(); }

// This base receives the registry itself instead of chosen services, so its dependencies don't
// show in the call below. Q_OBJECT is needed in each subclass here, because the QML name is stored
// in that class's own meta-object.
class SettingsPageStateQml : public SettingsPageState
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsPageState)
public:
    explicit SettingsPageStateQml(QObject *parent = nullptr) : SettingsPageState(consoleServices(), parent) {}
};

class DeviceSettingsStateQml : public DeviceSettingsState
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DeviceSettingsState)
public:
    explicit DeviceSettingsStateQml(QObject *parent = nullptr)
        : DeviceSettingsState(consoleServices().get<DeviceProvider>(), consoleServices().get<Notifier>(), parent)
    {
    }
};

class PaymentDeviceStateQml : public PaymentDeviceState
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PaymentDeviceState)
public:
    // Asks for the same DeviceProvider type as DeviceSettingsStateQml but passes no Notifier.
    explicit PaymentDeviceStateQml(QObject *parent = nullptr)
        : PaymentDeviceState(consoleServices().get<DeviceProvider>(), parent)
    {
    }
};

class SerialsListStateQml : public SerialsListState
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SerialsListState)
public:
    explicit SerialsListStateQml(QObject *parent = nullptr)
        : SerialsListState(consoleServices().get<SerialProvider>(), parent)
    {
    }
};

class SerialEditorStateQml : public SerialEditorState
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SerialEditorState)
public:
    explicit SerialEditorStateQml(QObject *parent = nullptr)
        : SerialEditorState(consoleServices().get<SerialProvider>(), consoleServices().get<Notifier>(), parent)
    {
    }
};

// Carries only the registration and is not the object QML makes: QML_FOREIGN points at the holder
// itself. This works while the holder can be built without arguments; once it needs a service, it
// needs a subclass like its neighbours.
struct SerialModeEditorStateForeign
{
    // The registration macros need a meta-object to attach to, and Q_GADGET supplies one without
    // making this a QObject.
    Q_GADGET
    QML_FOREIGN(SerialModeEditorState)
    QML_NAMED_ELEMENT(SerialModeEditorState)
};

class LaunchSerialConfigStateQml : public LaunchSerialConfigState
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LaunchSerialConfigState)
public:
    explicit LaunchSerialConfigStateQml(QObject *parent = nullptr)
        : LaunchSerialConfigState(consoleServices().get<SerialProvider>(), parent)
    {
    }
};

class TestSerialDataStateQml : public TestSerialDataState
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TestSerialDataState)
public:
    explicit TestSerialDataStateQml(QObject *parent = nullptr)
        : TestSerialDataState(consoleServices().get<SerialProvider>(), parent)
    {
    }
};

class TestProcessStateQml : public TestProcessState
{
    Q_OBJECT
    QML_NAMED_ELEMENT(TestProcessState)
public:
    explicit TestProcessStateQml(QObject *parent = nullptr) : TestProcessState(consoleServices().get<Notifier>(), parent) {}
};

class RecentOrdersStateQml : public RecentOrdersState
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RecentOrdersState)
public:
    // The paid orders are obtained from the registry together with the journey timings current at
    // this moment, so timings have to be adjusted before the element is created. The serial and
    // language providers come through find, the notifier through get.
    explicit RecentOrdersStateQml(QObject *parent = nullptr)
        : RecentOrdersState(PaidOrders::in(consoleServices(), JourneyTimings::current()),
                            consoleServices().find<SerialProvider>(), consoleServices().find<LanguageProvider>(),
                            consoleServices().get<Notifier>(), parent)
    {
    }
};
