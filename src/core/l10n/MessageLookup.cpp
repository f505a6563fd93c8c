#include "l10n/MessageLookup.h"

#include <QLocale>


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
    const bool isolate = QLocale(localeName).textDirection() == Qt::RightToLeft;
    QHash<QString, MessageFunction> messages;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const QString text = it.value();
        messages.insert(it.key(), [text, isolate](const QStringList &args) {
            if (args.isEmpty())
                return text;
            const QString argument = isolate ? QChar(0x2068) + args.first() + QChar(0x2069) : args.first();
            // Not QString::arg: an argument that itself holds "%1" must stay as it is.
            QString result = text;
            return result.replace(QStringLiteral("%1"), argument);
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

const QStringList &MessageLookup::keys()
{
#define QUILLOMAT_TEXT_KEY(key, text) QStringLiteral(#key),
#define QUILLOMAT_PARAM_KEY(key, function, text) QStringLiteral(#key),
    static const QStringList keys{QUILLOMAT_MESSAGES(QUILLOMAT_TEXT_KEY, QUILLOMAT_PARAM_KEY)};
#undef QUILLOMAT_TEXT_KEY
#undef QUILLOMAT_PARAM_KEY
    return keys;
}
