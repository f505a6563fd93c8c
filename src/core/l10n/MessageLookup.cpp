#include "l10n/MessageLookup.h"

#include "l10n/LocaleNames.h"
#include "l10n/TranslatedCatalogues.h"

// ---- The English catalogue ----

#define QUILLOMAT_SKIP_TEXT(key, text)
#define QUILLOMAT_DEFINE_FUNCTION(key, function, text) \
    QString MessageLookup::function(const QString &argument) { return QStringLiteral(text) + argument; }
QUILLOMAT_MESSAGES(QUILLOMAT_SKIP_TEXT, QUILLOMAT_DEFINE_FUNCTION)
#undef QUILLOMAT_SKIP_TEXT
#undef QUILLOMAT_DEFINE_FUNCTION

MessageLookup::MessageLookup(QString localeName, QHash<QString, MessageFunction> messages)
    : m_localeName(std::move(localeName)), m_messages(std::move(messages))
{
}

const MessageLookup &MessageLookup::english()
{
#define QUILLOMAT_TEXT_ENTRY(key, text) \
    {QStringLiteral(#key), [](const QStringList &) { return QStringLiteral(text); }},
#define QUILLOMAT_FUNCTION_ENTRY(key, function, text) \
    {QStringLiteral(#key), [](const QStringList &args) { return function(args.value(0)); }},
    static const MessageLookup catalogue(QStringLiteral("en"), {QUILLOMAT_MESSAGES(QUILLOMAT_TEXT_ENTRY, QUILLOMAT_FUNCTION_ENTRY)});
#undef QUILLOMAT_TEXT_ENTRY
#undef QUILLOMAT_FUNCTION_ENTRY
    return catalogue;
}

std::unique_ptr<const MessageLookup> MessageLookup::fromTexts(QString localeName, const QHash<QString, QString> &texts)
{
    QHash<QString, MessageFunction> messages;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const QString text = it.value();
        messages.insert(it.key(), [text](const QStringList &args) {
            // Not QString::arg: an argument that itself holds "%1" must stay as it is.
            QString result = text;
            return args.isEmpty() ? result : result.replace(QStringLiteral("%1"), args.first());
        });
    }
    return std::make_unique<const MessageLookup>(std::move(localeName), std::move(messages));
}

std::optional<QString> MessageLookup::lookup(const QString &key, const QStringList &args) const
{
    const MessageFunction function = m_messages.value(key);
    if (!function)
        return std::nullopt;
    return function(args);
}

// ---- The table of registered catalogues ----

namespace {
std::unique_ptr<CompositeMessageLookup> &lookupSlot()
{
    static std::unique_ptr<CompositeMessageLookup> lookup;
    return lookup;
}
} // namespace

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

const MessageLookup *CompositeMessageLookup::catalogueFor(const QString &localeName)
{
    if (m_lastLocale == localeName)
        return m_lastCatalogue;
    const auto matched = LocaleNames::match(localeName, [this](const QString &name) { return localeExists(name); });
    const auto found = m_available.find(matched.value_or(localeName));
    m_lastLocale = localeName;
    m_lastCatalogue = found == m_available.end() ? nullptr : found->second;
    return m_lastCatalogue;
}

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

QCoro::Task<bool> initializeMessages(QString localeName)
{
    const auto &loaders = catalogueLoaders();
    const auto matched = LocaleNames::match(localeName, [&loaders](const QString &name) { return loaders.count(name) > 0; });
    if (!matched)
        co_return false;
    co_await loaders.at(*matched)();
    CompositeMessageLookup::ensure().addLocale(*matched, &_findGeneratedMessagesFor);
    co_return true;
}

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
    const auto actual = LocaleNames::match(localeName, &_messagesExistFor);
    return actual ? _findExact(*actual) : nullptr;
}
} // namespace MessagesAll
