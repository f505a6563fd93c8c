#pragma once

#include "l10n/MessageLookup.h"

#include <QCoroTask>

#include <map>
#include <optional>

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
