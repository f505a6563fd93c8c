/*
 * Holds an order as plain values and ties it to its JSON form through one table. members() pairs
 * each key with a field, and the codec macro builds encoding, decoding and hashing from that
 * table, while equality compares the fields directly. Decoding leaves a missing or null text empty
 * and a missing number 0, so a partial map still gives an order. The properties give QML a
 * read-only view of part of the fields; prices and dates are not among them.
 */
#pragma once

#include "records/OrderStatus.h"
#include "records/RecordCodec.h"

#include <QObject>

// One customer's use of one machine in one starting mode, as the backend keeps it.
struct OrderObject
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString deviceId MEMBER deviceId CONSTANT)
    Q_PROPERTY(QString serialId MEMBER serialId CONSTANT)
    Q_PROPERTY(QString status MEMBER status CONSTANT)
    Q_PROPERTY(qint64 startingModeValue MEMBER startingModeValue CONSTANT)
    Q_PROPERTY(QString userFullName MEMBER userFullName CONSTANT)
    Q_PROPERTY(QString phone MEMBER phone CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString orderNumber MEMBER orderNumber CONSTANT)
    Q_PROPERTY(QString paymentStatus MEMBER paymentStatus CONSTANT)
    Q_PROPERTY(QString serialName MEMBER serialName CONSTANT)
    Q_PROPERTY(QString userNumber READ userNumberText CONSTANT)
    Q_PROPERTY(qint64 expectedTimeToBeReadyInMinutes MEMBER expectedTimeToBeReadyInMinutes CONSTANT)
public:
    QString createdDate;
    QString id;
    QString updatedDate;
    QString deviceId;
    QString serialId;
    QString priceCategoryId;
    // Whole amounts are written without a fraction: 25.0 goes out as 25, while 25.5 stays as it
    // is.
    double paidPrice = 0;
    double toBePaidPrice = 0;
    QString status;
    qint64 startingModeValue = 0;
    QString userFullName;
    QString phone;
    QString email;
    QString orderNumber;
    QString paymentId;
    // Keeps the received word, even an unknown one, so encoding does not replace it with
    // "pending".
    QString paymentStatus;
    QString checkOutDate;
    QString checkInDate;
    QString localId;
    QString localName;
    QString serialName;
    // Absent and empty differ here: an absent value writes no key, an empty text writes the key
    // with "".
    std::optional<QString> userId;
    std::optional<QString> userNumber; // present once a customer account is attached
    qint64 expectedTimeToBeReadyInMinutes = 0;

    bool operator==(const OrderObject &) const = default;

    // The match is case-sensitive: "Paid" gives pending.
    PaymentStatus paymentStatusEnum() const { return paymentStatusFromName(paymentStatus); }
    // QML cannot tell an absent number from an empty one: both read as empty text.
    QString userNumberText() const { return userNumber.value_or(QString()); }

    static auto members()
    {
        using O = OrderObject;
        // The order here is the order of the keys in the JSON text. A field left out would be
        // neither read, written nor hashed, yet would still count in ==.
        return std::tuple{Member{"createdDate", &O::createdDate},
                          Member{"id", &O::id},
                          Member{"updatedDate", &O::updatedDate},
                          Member{"deviceId", &O::deviceId},
                          Member{"serialId", &O::serialId},
                          Member{"priceCategoryId", &O::priceCategoryId},
                          Member{"paidPrice", &O::paidPrice},
                          Member{"toBePaidPrice", &O::toBePaidPrice},
                          Member{"status", &O::status},
                          Member{"startingModeValue", &O::startingModeValue},
                          Member{"userFullName", &O::userFullName},
                          Member{"phone", &O::phone},
                          Member{"email", &O::email},
                          Member{"orderNumber", &O::orderNumber},
                          Member{"paymentId", &O::paymentId},
                          Member{"paymentStatus", &O::paymentStatus},
                          Member{"checkOutDate", &O::checkOutDate},
                          Member{"checkInDate", &O::checkInDate},
                          Member{"localId", &O::localId},
                          Member{"localName", &O::localName},
                          Member{"serialName", &O::serialName},
                          Member{"userId", &O::userId},
                          Member{"userNumber", &O::userNumber},
                          Member{"expectedTimeToBeReadyInMinutes", &O::expectedTimeToBeReadyInMinutes}};
    }
    QUILLOMAT_RECORD_CODECS(OrderObject, "order")
};
