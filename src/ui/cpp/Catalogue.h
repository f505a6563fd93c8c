#pragma once

#include "l10n/Languages.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Screen texts by key for QML, from the message catalogue: every text a person reads or hears
// (accessible names included) has a key of its own there.
class Catalogue : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString text(const QString &key) const;
    Q_INVOKABLE QString text(const QString &key, const QString &argument) const;
    // The key's line as styled text with its argument in bold: the catalogue's words and the
    // argument (text from outside) both escaped, so neither can become markup.
    Q_INVOKABLE QString styledLine(const QString &key, const QString &argument) const;

    // The language buttons of the home screen, top to bottom (reverse declaration order), as
    // Languages values.
    Q_INVOKABLE QVariantList homeLanguages() const;
    // A language's name in that language. The value arrives as the number QML holds it in.
    Q_INVOKABLE QString languageName(int language) const;
};
