/*
 * Carries a price with its id, name and dates, and builds its JSON codec and hash from the
 * members() table; QML sees only id, name and price.
 */
#pragma once

#include "records/RecordCodec.h"

#include <QObject>

// The price of a machine for this console.
struct PriceCategory
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(double price MEMBER price CONSTANT)
public:
    QString createdDate;
    QString id;
    QString updatedDate;
    QString name;
    // Stays 0 when the map has no price or a null one.
    double price = 0;

    bool operator==(const PriceCategory &) const = default;

    static auto members()
    {
        using P = PriceCategory;
        return std::tuple{Member{"createdDate", &P::createdDate}, Member{"id", &P::id},
                          Member{"updatedDate", &P::updatedDate}, Member{"name", &P::name},
                          Member{"price", &P::price}};
    }
    QUILLOMAT_RECORD_CODECS(PriceCategory, "price category")
};
