#pragma once

#include "l10n/MessageTable.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// One message of a catalogue: its text for the given arguments.
using MessageFunction = std::function<QString(const QStringList &args)>;

// A locale's catalogue: message functions by key. The English one is built into the program;
// the others are read from the translators' compiled catalogues.
class MessageLookup
{
public:
    static const MessageLookup &english();
    // Every key of the program, in the catalogue's order.
    static const QStringList &keys();
    // A catalogue of translated texts by key. A parameterised text carries "%1" where its
    // argument goes (a translator may need it elsewhere than at the end). In a language written
    // right to left the argument is set inside a first-strong isolate (U+2068 ... U+2069): a
    // path, a number or a command line then keeps its own order and its place in the sentence,
    // where its leading "/" or trailing "=" would otherwise run to the wrong end of the line.
    static std::unique_ptr<const MessageLookup> fromTexts(QString localeName, const QHash<QString, QString> &texts);

    QString localeName() const { return m_localeName; }
    const QHash<QString, MessageFunction> &_notInlinedMessages() const { return m_messages; }
    // The key's text for the arguments; none when this catalogue lacks the key.
    std::optional<QString> lookup(const QString &key, const QStringList &args) const;

    // The parameterised messages (m0: scriptExecutionUsage, m1: timeToStartYourOrder, and one
    // for each line that shows a value after its label): the fixed text directly followed by the
    // argument.
#define QUILLOMAT_SKIP_TEXT(key, text)
#define QUILLOMAT_DECLARE_FUNCTION(key, function, text) static QString function(const QString &argument);
    QUILLOMAT_MESSAGES(QUILLOMAT_SKIP_TEXT, QUILLOMAT_DECLARE_FUNCTION)
#undef QUILLOMAT_SKIP_TEXT
#undef QUILLOMAT_DECLARE_FUNCTION

    MessageLookup(QString localeName, QHash<QString, MessageFunction> messages);

private:
    QString m_localeName;
    QHash<QString, MessageFunction> m_messages;
};
