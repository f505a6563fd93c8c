#pragma once

#include <QObject>
#include <QString>

class DeviceProvider;
class Notifier;

// The device section of the settings screen: the held record's texts, and the name field whose
// text is the operator's own once they have typed, whatever record a later rename brings back.
class DeviceSettingsState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasDevice READ hasDevice NOTIFY deviceChanged)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY deviceChanged)
    Q_PROPERTY(QString localName READ localName NOTIFY deviceChanged)
    Q_PROPERTY(QString localId READ localId NOTIFY deviceChanged)
    Q_PROPERTY(QString nameText READ nameText WRITE setNameText NOTIFY nameTextChanged)

public:
    // Both outlive this holder.
    DeviceSettingsState(DeviceProvider &devices, Notifier &notifier, QObject *parent = nullptr);

    bool isLoading() const;
    bool hasDevice() const;
    QString deviceId() const;
    QString localName() const;
    QString localId() const;
    QString nameText() const { return m_nameText; }
    // Each change renames the device once it has stood still for the rename delay.
    void setNameText(const QString &text);

    Q_INVOKABLE void copyDeviceId() const;
    Q_INVOKABLE void copyLocalId() const;

signals:
    void isLoadingChanged();
    void deviceChanged();
    void nameTextChanged();

private:
    void takeRecordName();

    DeviceProvider &m_devices;
    Notifier &m_notifier;
    QString m_nameText;
    bool m_typed = false;
};

// The payment mode chip: asks the backend again each time the section is rebuilt and shows the
// last known answer (test until one has come).
class PaymentDeviceState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool querying READ querying NOTIFY queryingChanged)
    Q_PROPERTY(bool isLivePayment READ isLivePayment NOTIFY isLivePaymentChanged)

public:
    // Starts the first query at once, and one more whenever the held record changes.
    explicit PaymentDeviceState(DeviceProvider &devices, QObject *parent = nullptr);

    bool querying() const { return m_running > 0; }
    bool isLivePayment() const;
    Q_INVOKABLE void refresh();

signals:
    void queryingChanged();
    void isLivePaymentChanged();

private:
    DeviceProvider &m_devices;
    int m_running = 0; // a rebuild may start a query while the last one still runs
};
