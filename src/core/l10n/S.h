#pragma once

#include "l10n/Locale.h"
#include "l10n/MessageTable.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>

// The message accessor: one operation per catalogue key, each answering in the locale of the
// last load (English wherever no catalogue exists). Screens read S::current(); QML reads by key
// name through message().
class S
{
public:
    // Installs the locale's catalogue if there is one, makes its name the default locale and a
    // new accessor current. A locale without catalogue is not an error: texts stay English.
    static QCoro::Task<std::shared_ptr<const S>> load(Locale locale);

    // The accessor of the last load. Before any load it exists too, and answers in English.
    // Read it afresh rather than keeping the reference: the next load replaces it.
    static const S &current();

    // Every key, in catalogue order.
    static const QStringList &keys();
    static bool isKey(const QString &key);
    static bool takesArgument(const QString &key);

    // By key name. A parameterised key read without argument gets an empty one; an argument
    // given to a fixed message is ignored. An unknown key is a programming error: it warns and
    // answers the key itself, so the gap shows on screen.
    QString message(const QString &key) const;
    QString message(const QString &key, const QString &argument) const;

#define QUILLOMAT_DECLARE_TEXT(key, text) QString key() const;
#define QUILLOMAT_DECLARE_PARAM(key, function, text) QString key(const QString &argument) const;
    QUILLOMAT_MESSAGES(QUILLOMAT_DECLARE_TEXT, QUILLOMAT_DECLARE_PARAM)
#undef QUILLOMAT_DECLARE_TEXT
#undef QUILLOMAT_DECLARE_PARAM
};
