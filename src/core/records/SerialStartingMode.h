#pragma once

#include "records/LanguageObject.h"

#include <QList>
#include <QVariantList>

// One programme of a machine: its names per language and the value that starts it.
struct SerialStartingMode
{
    Q_GADGET
    Q_PROPERTY(QVariantList name READ nameList CONSTANT)
    Q_PROPERTY(qint64 startingValue MEMBER startingValue CONSTANT)
    Q_PROPERTY(bool needsEditor READ needsEditor CONSTANT)
public:
    QList<LanguageObject> name;
    qint64 startingValue = 0;

    bool operator==(const SerialStartingMode &) const = default;

    // A mode nobody has named yet cannot be shown to customers.
    bool needsEditor() const { return name.isEmpty(); }
    // Replaces the name in that language, moving it to the end of the list.
    void updateName(const QString &languageCode, const QString &text);

    QVariantList nameList() const;

    static auto members()
    {
        return std::tuple{Member{"name", &SerialStartingMode::name},
                          Member{"startingValue", &SerialStartingMode::startingValue}};
    }
    QUILLOMAT_RECORD_CODECS(SerialStartingMode, "starting mode")
};
