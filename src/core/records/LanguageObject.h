#pragma once

#include "records/RecordCodec.h"

#include <QObject>
#include <QString>

// The name of a starting mode in one language.
struct LanguageObject
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString language MEMBER language CONSTANT)
public:
    QString name;
    QString language; // a language code: "en", "es", "fr", "ar"

    bool operator==(const LanguageObject &) const = default;

    static auto members()
    {
        return std::tuple{Member{"name", &LanguageObject::name}, Member{"language", &LanguageObject::language}};
    }
    QUILLOMAT_RECORD_CODECS(LanguageObject, "language name")
};
