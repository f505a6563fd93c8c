#pragma once

#include "records/Json.h"

#include <QMetaType>
#include <QObject>
#include <QString>

// The backend's record of this console. `id` is what every device-scoped request puts in
// its path; `active` decides whether the settings need the access code.
struct Device
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString mac MEMBER mac CONSTANT)
    Q_PROPERTY(QString localName MEMBER localName CONSTANT)
    Q_PROPERTY(QString localId MEMBER localId CONSTANT)
    Q_PROPERTY(bool active MEMBER active CONSTANT)
    Q_PROPERTY(QString accessKey MEMBER accessKey CONSTANT)
    Q_PROPERTY(QString createdDate MEMBER createdDate CONSTANT)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString updatedDate MEMBER updatedDate CONSTANT)

public:
    QString name;
    QString mac;
    QString localName;
    QString localId;
    bool active = false;
    QString accessKey;
    QString createdDate;
    QString id;
    QString updatedDate;

    bool operator==(const Device &) const = default;

    // All nine keys, always, in the order above.
    Json toMap() const;
    QString toJson() const;
    // Strict: a missing or null key gives the empty value, a present value of another
    // JSON type (or a value that is not an object) throws DecodeError.
    static Device fromMap(const Json &map);
    static Device fromJson(const QString &text);
};

size_t qHash(const Device &device, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(Device)
