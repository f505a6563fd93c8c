#include "screens/DeviceSettingsState.h"

#include "base/Async.h"
#include "device/DeviceProvider.h"
#include "notify/Notifier.h"

#include <QPointer>

DeviceSettingsState::DeviceSettingsState(DeviceProvider &devices, Notifier &notifier, QObject *parent)
    : QObject(parent), m_devices(devices), m_notifier(notifier)
{
    connect(&m_devices, &DeviceProvider::deviceChanged, this, [this] {
        takeRecordName();
        emit deviceChanged();
        emit isLoadingChanged();
    });
    connect(&m_devices, &DeviceProvider::isLoadingChanged, this, &DeviceSettingsState::isLoadingChanged);
    takeRecordName();
}

// Only a registration that has no record to show yet blanks the section: a later one (the record
// is held) updates it in place, so the name being typed keeps its field.
bool DeviceSettingsState::isLoading() const { return m_devices.isLoading() && !m_devices.hasDevice(); }
bool DeviceSettingsState::hasDevice() const { return m_devices.hasDevice(); }
QString DeviceSettingsState::deviceId() const { return m_devices.deviceOrEmpty().id; }
QString DeviceSettingsState::localName() const { return m_devices.deviceOrEmpty().localName; }
QString DeviceSettingsState::localId() const { return m_devices.deviceOrEmpty().localId; }

void DeviceSettingsState::setNameText(const QString &text)
{
    m_typed = true;
    if (text != m_nameText) {
        m_nameText = text;
        emit nameTextChanged();
    }
    m_devices.updateDeviceName(text);
}

// The field starts with the record's name; once the operator has typed, a returning rename
// (which may carry an older text than the field holds now) leaves the field alone.
void DeviceSettingsState::takeRecordName()
{
    if (m_typed || !m_devices.hasDevice())
        return;
    const QString name = m_devices.device()->name;
    if (name == m_nameText)
        return;
    m_nameText = name;
    emit nameTextChanged();
}

void DeviceSettingsState::copyDeviceId() const { m_notifier.copyText(deviceId()); }
void DeviceSettingsState::copyLocalId() const { m_notifier.copyText(localId()); }

PaymentDeviceState::PaymentDeviceState(DeviceProvider &devices, QObject *parent)
    : QObject(parent), m_devices(devices)
{
    connect(&m_devices, &DeviceProvider::isLivePaymentChanged, this, &PaymentDeviceState::isLivePaymentChanged);
    connect(&m_devices, &DeviceProvider::deviceChanged, this, &PaymentDeviceState::refresh);
    refresh();
}

bool PaymentDeviceState::isLivePayment() const { return m_devices.isLivePayment(); }

void PaymentDeviceState::refresh()
{
    QPointer<PaymentDeviceState> self(this);
    if (m_running++ == 0)
        emit queryingChanged();
    // Only the process-wide holder is touched after the wait; this chip may be gone by then.
    auto query = [](QPointer<PaymentDeviceState> self, DeviceProvider &devices) -> QCoro::Task<void> {
        try {
            co_await devices.checkIfSetOnProduction();
        } catch (...) {
            // Not reported: the chip keeps the last known answer.
        }
        if (self && --self->m_running == 0)
            emit self->queryingChanged();
    };
    startDetached(query(self, m_devices), "PaymentDeviceState.refresh");
}
