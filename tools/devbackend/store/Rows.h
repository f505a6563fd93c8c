#pragma once

#include "records/Json.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class QSqlRecord;

// The rows the development backend keeps. Each row knows its table's columns, so the store
// reads and writes every table the same way.

struct DeviceRow
{
    QString id, mac, name, localId, localName, accessKey, accessCode, createdDate, updatedDate;
    bool active = false;
    bool livePayment = false;
    bool demo = false; // the device the demo seeds; waits, without a mac, for the first console

    static constexpr const char *table = "devices";
    QVariantMap columns() const;
    static DeviceRow fromRecord(const QSqlRecord &record);
};

struct PriceCategoryRow
{
    QString id, name, createdDate, updatedDate;
    double price = 0;
    qint64 minutes = 0; // how long a programme of this category runs

    static constexpr const char *table = "price_categories";
    QVariantMap columns() const;
    static PriceCategoryRow fromRecord(const QSqlRecord &record);
};

struct MachineRow
{
    QString id, deviceId, status, bude, serialPort, serialName, priceCategoryId, currentOrderId,
        currentOrderNumber, createdDate, updatedDate;
    bool active = false;
    Json modes = Json::array();

    static constexpr const char *table = "machines";
    QVariantMap columns() const;
    static MachineRow fromRecord(const QSqlRecord &record);
};

struct OrderRow
{
    QString id, orderNumber, deviceId, serialId, priceCategoryId, status, userFullName, phone, email,
        paymentId, paymentStatus, checkOutDate, checkInDate, serialName, createdDate, updatedDate;
    std::optional<QString> userId, userNumber;
    double paidPrice = 0, toBePaidPrice = 0;
    qint64 startingModeValue = 0, expectedMinutes = 0;

    static constexpr const char *table = "orders";
    QVariantMap columns() const;
    static OrderRow fromRecord(const QSqlRecord &record);
};

struct UserRow
{
    QString id, userNumber, fullName, phone, email;

    static constexpr const char *table = "users";
    QVariantMap columns() const;
    static UserRow fromRecord(const QSqlRecord &record);
};
