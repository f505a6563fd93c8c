/*
 * Loads message catalogues, registers them in one process-wide table and answers message lookups
 * from it. initializeMessages() picks a loader for the wanted locale, awaits it and then registers
 * the result; lookupMessage() later reads the catalogue that fits the default locale. Both steps
 * use LocaleNames::match, so a regional name can be served by its plain language. Until something
 * is registered, lookups return the English text they were given.
 */
#include "l10n/MessageCatalogues.h"

#include "l10n/LocaleNames.h"
#include "l10n/TranslatedCatalogues.h"

// ---- The table of registered catalogues ----

namespace {
std::unique_ptr<CompositeMessageLookup> &lookupSlot()
{
    static std::unique_ptr<CompositeMessageLookup> lookup;
    return lookup;
}
} // namespace

// Null until ensure() has run once; a mere lookup does not create the table.
CompositeMessageLookup *CompositeMessageLookup::instance()
{
    return lookupSlot().get();
}

CompositeMessageLookup &CompositeMessageLookup::ensure()
{
    auto &lookup = lookupSlot();
    if (!lookup)
        lookup = std::make_unique<CompositeMessageLookup>();
    return *lookup;
}

// The first catalogue registered for a name stays; later calls for it return early. The table
// stores plain pointers, so a catalogue must live as long as its entry. It is entered under the
// given and the canonical name, so either spelling finds it directly.
void CompositeMessageLookup::addLocale(const QString &localeName, Finder find)
{
    if (localeExists(localeName))
        return;
    const QString canonical = LocaleNames::canonicalized(localeName);
    const MessageLookup *catalogue = find(canonical);
    if (!catalogue)
        return;
    m_available[localeName] = catalogue;
    m_available[canonical] = catalogue;
    // A locale that found nothing before may find this catalogue now.
    m_lastLocale.reset();
    m_lastCatalogue = nullptr;
}

bool CompositeMessageLookup::localeExists(const QString &localeName) const
{
    return m_available.count(localeName) > 0;
}

// Remembers the last answer, a null one included, since messages are usually looked up many times
// in a row for the same locale. addLocale() has to clear this memory.
const MessageLookup *CompositeMessageLookup::catalogueFor(const QString &localeName)
{
    if (m_lastLocale == localeName)
        return m_lastCatalogue;
    const auto matched = LocaleNames::match(localeName, [this](const QString &name) { return localeExists(name); });
    // Without a match the name itself is searched for; match() has already found it absent, so the
    // result is null.
    const auto found = m_available.find(matched.value_or(localeName));
    m_lastLocale = localeName;
    m_lastCatalogue = found == m_available.end() ? nullptr : found->second;
    return m_lastCatalogue;
}

// The English text is the answer in three cases: no table yet, no catalogue for the default
// locale, or no message under the key.
QString lookupMessage(const QString &key, const QString &englishText, const QStringList &args)
{
    CompositeMessageLookup *lookup = CompositeMessageLookup::instance();
    const MessageLookup *catalogue = lookup ? lookup->catalogueFor(LocaleNames::defaultLocale()) : nullptr;
    if (!catalogue)
        return englishText;
    return catalogue->lookup(key, args).value_or(englishText);
}

// ---- Loading catalogues ----

namespace {
// The English catalogue is compiled in: there is nothing to fetch.
QCoro::Task<void> loadEnglish()
{
    co_return;
}

// The compiled catalogue is part of the program too: reading it does not wait for anything.
QCoro::Task<void> loadTranslated(QString localeName)
{
    TranslatedCatalogues::load(localeName);
    co_return;
}

using CatalogueLoader = std::function<QCoro::Task<void>()>;

const std::map<QString, CatalogueLoader> &catalogueLoaders()
{
    static const std::map<QString, CatalogueLoader> loaders = [] {
        std::map<QString, CatalogueLoader> table{{QStringLiteral("en"), &loadEnglish}};
        for (const QString &localeName : MessagesAll::translatedLocales()) {
            // The name is captured by value because the loader stays in the static table long
            // after the loop variable is gone.
            table[localeName] = [localeName] { return loadTranslated(localeName); };
        }
        return table;
    }();
    return loaders;
}
} // namespace

namespace MessagesAll {
const QStringList &translatedLocales()
{
    return TranslatedCatalogues::bundled();
}

// With "es" among the loaders but not "es_MX", asking for "es_MX" loads and registers "es"; a
// later lookup under "es_MX" falls back to it in the same way. False means that no loader fits,
// and then nothing is registered.
QCoro::Task<bool> initializeMessages(QString localeName)
{
    const auto &loaders = catalogueLoaders();
    const auto matched = LocaleNames::match(localeName, [&loaders](const QString &name) { return loaders.count(name) > 0; });
    if (!matched)
        co_return false;
    // Loading must finish before registration: the finder sees a translated catalogue only once it
    // is loaded, and addLocale() registers nothing when the finder returns null.
    co_await loaders.at(*matched)();
    CompositeMessageLookup::ensure().addLocale(*matched, &_findGeneratedMessagesFor);
    co_return true;
}

// No fallback to a related name happens here; _findGeneratedMessagesFor adds that by using this as
// its existence test.
const MessageLookup *_findExact(const QString &localeName)
{
    if (localeName == QLatin1StringView("en"))
        return &MessageLookup::english();
    return TranslatedCatalogues::loaded(localeName);
}

bool _messagesExistFor(const QString &localeName)
{
    return _findExact(localeName) != nullptr;
}

const MessageLookup *_findGeneratedMessagesFor(const QString &localeName)
{
    // match() returns a name that passed the existence test, so the second _findExact call fetches
    // the catalogue just seen.
    const auto actual = LocaleNames::match(localeName, &_messagesExistFor);
    return actual ? _findExact(*actual) : nullptr;
}
} // namespace MessagesAll
