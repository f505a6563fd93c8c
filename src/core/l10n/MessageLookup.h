#pragma once

#include "l10n/MessageTable.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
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
    // A catalogue of translated texts by key. A parameterised text carries "%1" where its
    // argument goes (a translator may need it elsewhere than at the end).
    static std::unique_ptr<const MessageLookup> fromTexts(QString localeName, const QHash<QString, QString> &texts);

    QString localeName() const { return m_localeName; }
    const QHash<QString, MessageFunction> &_notInlinedMessages() const { return m_messages; }
    // The key's text for the arguments; none when this catalogue lacks the key.
    std::optional<QString> lookup(const QString &key, const QStringList &args) const;

    // The parameterised messages (m0: scriptExecutionUsage, m1: timeToStartYourOrder): the
    // fixed text directly followed by the argument.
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

// The process-wide table from locale name to catalogue. It does not exist until the first load
// of a locale that has a catalogue; catalogues registered in it stay for the process.
class CompositeMessageLookup
{
public:
    using Finder = const MessageLookup *(*)(const QString &localeName);

    static CompositeMessageLookup *instance();
    static CompositeMessageLookup &ensure();

    // Registers the catalogue that find() gives for the name, under the name and its canonical form.
    void addLocale(const QString &localeName, Finder find);
    bool localeExists(const QString &localeName) const;
    // The catalogue answering for a locale name, by the usual matching; none when nothing matches.
    const MessageLookup *catalogueFor(const QString &localeName);

private:
    std::map<QString, const MessageLookup *> m_available;
    // Every accessor read asks for the same locale until the next load: remember the answer.
    std::optional<QString> m_lastLocale;
    const MessageLookup *m_lastCatalogue = nullptr;
};

// The key's text in the current default locale. englishText is the caller's built-in text
// (argument already appended), the answer wherever no catalogue or no entry for the key exists.
QString lookupMessage(const QString &key, const QString &englishText, const QStringList &args);

// The catalogues this program carries and how a locale name reaches them.
namespace MessagesAll {
// The locales whose translated catalogue is compiled into this build ("es", "fr", "ar"), besides
// the built-in English; none in a build without translations.
const QStringList &translatedLocales();
// Makes the catalogue of a locale available; false when the locale has none.
QCoro::Task<bool> initializeMessages(QString localeName);
const MessageLookup *_findExact(const QString &localeName);
bool _messagesExistFor(const QString &localeName);
const MessageLookup *_findGeneratedMessagesFor(const QString &localeName);
} // namespace MessagesAll
