#pragma once

// The settings screen's state holders as QML creates them: each page, section or dialog makes
// its own, which takes the process-wide holders from the service registry.

#include "screens/DeviceSettingsState.h"
#include "screens/LaunchSerialConfigState.h"
#include "screens/SerialEditorState.h"
#include "screens/SerialsListState.h"
#include "screens/SettingsPageState.h"
#include "screens/TestToolsState.h"

#include <QQmlEngine>

struct SettingsPageStateForeign
{
    Q_GADGET
    QML_FOREIGN(SettingsPageState)
    QML_NAMED_ELEMENT(SettingsPageState)
};

struct DeviceSettingsStateForeign
{
    Q_GADGET
    QML_FOREIGN(DeviceSettingsState)
    QML_NAMED_ELEMENT(DeviceSettingsState)
};

struct PaymentDeviceStateForeign
{
    Q_GADGET
    QML_FOREIGN(PaymentDeviceState)
    QML_NAMED_ELEMENT(PaymentDeviceState)
};

struct SerialsListStateForeign
{
    Q_GADGET
    QML_FOREIGN(SerialsListState)
    QML_NAMED_ELEMENT(SerialsListState)
};

struct SerialEditorStateForeign
{
    Q_GADGET
    QML_FOREIGN(SerialEditorState)
    QML_NAMED_ELEMENT(SerialEditorState)
};

struct SerialModeEditorStateForeign
{
    Q_GADGET
    QML_FOREIGN(SerialModeEditorState)
    QML_NAMED_ELEMENT(SerialModeEditorState)
};

struct LaunchSerialConfigStateForeign
{
    Q_GADGET
    QML_FOREIGN(LaunchSerialConfigState)
    QML_NAMED_ELEMENT(LaunchSerialConfigState)
};

struct TestSerialDataStateForeign
{
    Q_GADGET
    QML_FOREIGN(TestSerialDataState)
    QML_NAMED_ELEMENT(TestSerialDataState)
};

struct TestProcessStateForeign
{
    Q_GADGET
    QML_FOREIGN(TestProcessState)
    QML_NAMED_ELEMENT(TestProcessState)
};
