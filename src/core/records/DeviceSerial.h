#pragma once

#include "records/SerialMachineStatus.h"
#include "records/SerialStartingMode.h"

#include <optional>

// What copyWith may change; a member left empty keeps its value.
struct DeviceSerialChanges
{
    std::optional<QString> bude;
    std::optional<QList<SerialStartingMode>> modes;
    std::optional<QString> serialName;
    std::optional<QString> status;
};

// One machine wired to a serial port of the console, as the backend keeps it.
struct DeviceSerial
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString deviceId MEMBER deviceId CONSTANT)
    Q_PROPERTY(QString status MEMBER status CONSTANT)
    Q_PROPERTY(QString bude MEMBER bude CONSTANT)
    Q_PROPERTY(QString serialPort MEMBER serialPort CONSTANT)
    Q_PROPERTY(QString serialName MEMBER serialName CONSTANT)
    Q_PROPERTY(bool active MEMBER active CONSTANT)
    Q_PROPERTY(QVariantList modes READ modeList CONSTANT)
    Q_PROPERTY(bool running READ isRunning CONSTANT)
public:
    QString createdDate;
    QString id; // empty until the backend has stored the machine
    QString updatedDate;
    QString deviceId;
    QString status; // "running", "idle" or any other word
    QString bude;   // the baud rate in decimal; only scripts see it
    QString serialPort;
    QString serialName;
    bool active = false;
    QList<SerialStartingMode> modes;
    // Carried for the backend only.
    std::optional<QString> priceCategoryId;
    std::optional<double> price;
    std::optional<QString> currentOrderId;
    std::optional<QString> currentOrderNumber;
    std::optional<QString> localId;
    std::optional<QString> localName;

    bool operator==(const DeviceSerial &) const = default;

    // Only the exact word "running" is running; everything else is free to use.
    SerialMachineStatus statusEnum() const;
    bool isRunning() const { return statusEnum() == SerialMachineStatus::running; }
    DeviceSerial copyWith(const DeviceSerialChanges &changes) const;
    // A new, unsaved and inactive machine on that port.
    static DeviceSerial generateFromSerialPort(const QString &port);

    QVariantList modeList() const { return toVariantList(modes); }

    // The most machines a list keeps: the machine screen builds a tile for each.
    static constexpr qsizetype kMaxMachines = 256;
    // A machine list as the backend sends it, its first kMaxMachines machines (a longer list is
    // cut, and the cut logged). Fails like fromMap on anything that is not a list of machines.
    static QList<DeviceSerial> listFromMap(const Json &list);

    static auto members()
    {
        using D = DeviceSerial;
        return std::tuple{Member{"createdDate", &D::createdDate},
                          Member{"id", &D::id},
                          Member{"updatedDate", &D::updatedDate},
                          Member{"deviceId", &D::deviceId},
                          Member{"status", &D::status},
                          Member{"bude", &D::bude},
                          Member{"serialPort", &D::serialPort},
                          Member{"serialName", &D::serialName},
                          Member{"active", &D::active},
                          Member{"modes", &D::modes},
                          Member{"priceCategoryId", &D::priceCategoryId},
                          Member{"price", &D::price},
                          Member{"currentOrderId", &D::currentOrderId},
                          Member{"currentOrderNumber", &D::currentOrderNumber},
                          Member{"localId", &D::localId},
                          Member{"localName", &D::localName}};
    }
    QUILLOMAT_RECORD_CODECS(DeviceSerial, "machine")
};
