#include "l10n/TranslatedCatalogues.h"

#include "l10n/MessageLookup.h"

#include <QDebug>
#include <QTranslator>

#include <map>
#include <memory>

namespace {
std::map<QString, std::unique_ptr<const MessageLookup>> &catalogues()
{
    static std::map<QString, std::unique_ptr<const MessageLookup>> loaded;
    return loaded;
}

// The file lrelease made of translations/quillomat_<locale>.ts, compiled in by generate.cmake.
QString compiledPath(const QString &localeName)
{
    return QStringLiteral(":/l10n/quillomat_%1.qm").arg(localeName);
}
} // namespace

namespace TranslatedCatalogues {
const QStringList &bundled()
{
#ifdef QUILLOMAT_TRANSLATIONS
    static const QStringList names = QStringLiteral(QUILLOMAT_TRANSLATIONS).split(QLatin1Char(','));
#else
    static const QStringList names;
#endif
    return names;
}

const MessageLookup *load(const QString &localeName)
{
    if (const MessageLookup *catalogue = loaded(localeName))
        return catalogue;
    if (!bundled().contains(localeName))
        return nullptr;
    QTranslator translator;
    if (!translator.load(compiledPath(localeName))) {
        qWarning().noquote() << "The catalogue" << compiledPath(localeName) << "cannot be read: texts stay English";
        return nullptr;
    }
    // Only the keys the program knows: a text under an unknown id could never be shown. An id
    // the catalogue lacks (or leaves empty) is left out, so the key reads in English.
    QHash<QString, QString> texts;
    for (const QString &key : MessageLookup::keys()) {
        const QString text = translator.translate(nullptr, key.toUtf8().constData());
        if (!text.isEmpty())
            texts.insert(key, text);
    }
    auto &slot = catalogues()[localeName];
    slot = MessageLookup::fromTexts(localeName, texts);
    return slot.get();
}

const MessageLookup *loaded(const QString &localeName)
{
    const auto found = catalogues().find(localeName);
    return found == catalogues().end() ? nullptr : found->second.get();
}
} // namespace TranslatedCatalogues
