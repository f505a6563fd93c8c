#include "l10n/S.h"

#include "l10n/LocaleNames.h"
#include "l10n/MessageCatalogues.h"

#include <QDebug>
#include <QHash>

namespace {
struct BuiltIn
{
    QString english; // the fixed part for a parameterised key
    bool takesArgument = false;
};

const QHash<QString, BuiltIn> &builtIns()
{
#define QUILLOMAT_TEXT_ENTRY(key, text) {QStringLiteral(#key), BuiltIn{QStringLiteral(text), false}},
#define QUILLOMAT_PARAM_ENTRY(key, function, text) {QStringLiteral(#key), BuiltIn{QStringLiteral(text), true}},
    static const QHash<QString, BuiltIn> table{QUILLOMAT_MESSAGES(QUILLOMAT_TEXT_ENTRY, QUILLOMAT_PARAM_ENTRY)};
#undef QUILLOMAT_TEXT_ENTRY
#undef QUILLOMAT_PARAM_ENTRY
    return table;
}

std::shared_ptr<const S> &currentSlot()
{
    static std::shared_ptr<const S> current;
    return current;
}
} // namespace

QCoro::Task<std::shared_ptr<const S>> S::load(Locale locale)
{
    // "en" for a present but empty country, "en_US" otherwise: the text form already says so.
    const QString localeName = LocaleNames::canonicalized(locale.toString());
    co_await MessagesAll::initializeMessages(localeName);
    LocaleNames::setDefaultLocale(localeName);
    auto accessor = std::make_shared<const S>();
    currentSlot() = accessor;
    co_return accessor;
}

const S &S::current()
{
    auto &current = currentSlot();
    if (!current)
        current = std::make_shared<const S>();
    return *current;
}

const QStringList &S::keys() { return MessageLookup::keys(); }

bool S::isKey(const QString &key)
{
    return builtIns().contains(key);
}

bool S::takesArgument(const QString &key)
{
    return builtIns().value(key).takesArgument;
}

QString S::message(const QString &key) const
{
    return message(key, QString());
}

QString S::message(const QString &key, const QString &argument) const
{
    const auto it = builtIns().constFind(key);
    if (it == builtIns().constEnd()) {
        qWarning() << "no message with the key" << key;
        return key;
    }
    if (!it->takesArgument)
        return lookupMessage(key, it->english, {});
    return lookupMessage(key, it->english + argument, {argument});
}

#define QUILLOMAT_DEFINE_TEXT(key, text) \
    QString S::key() const { return message(QStringLiteral(#key)); }
#define QUILLOMAT_DEFINE_PARAM(key, function, text) \
    QString S::key(const QString &argument) const { return message(QStringLiteral(#key), argument); }
QUILLOMAT_MESSAGES(QUILLOMAT_DEFINE_TEXT, QUILLOMAT_DEFINE_PARAM)
#undef QUILLOMAT_DEFINE_TEXT
#undef QUILLOMAT_DEFINE_PARAM
