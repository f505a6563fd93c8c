#pragma once

#include "l10n/Languages.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Screen texts by key for QML, from the message catalogue. A few texts that only assistive
// technology reads (what an icon-only control does) are not catalogue messages; they are kept
// here, by key, in the same one place QML asks.
class Catalogue : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString text(const QString &key) const;
    Q_INVOKABLE QString text(const QString &key, const QString &argument) const;

    // The language buttons of the home screen, top to bottom: reverse declaration order.
    Q_INVOKABLE QVariantList homeLanguages() const;
    Q_INVOKABLE QString languageName(int language) const;
    // Language button tapped: select it and open the machine list.
    Q_INVOKABLE void chooseLanguage(int language) const;
};
