#pragma once

#include "records/SerialStartingMode.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The name a customer reads for a starting mode: in the chosen language, else its first
// non-empty name, else "Starting Value: N" (a mode saved without any name still needs a tile).
class ModeNames : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE static QString displayName(const SerialStartingMode &mode);
};
