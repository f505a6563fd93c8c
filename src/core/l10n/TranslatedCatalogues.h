#pragma once

#include <QString>
#include <QStringList>

class MessageLookup;

// The translators' catalogues (Qt Linguist files under translations/, the catalogue key as the
// message id) compiled by lrelease into this program. English is not among them: it is the
// built-in text of every key.
namespace TranslatedCatalogues {
// The locale names with a compiled catalogue; none when the build leaves translations out.
const QStringList &bundled();
// Reads the compiled catalogue of a bundled locale once; later calls answer the same catalogue.
// None for a locale that has no catalogue, or whose catalogue cannot be read.
const MessageLookup *load(const QString &localeName);
// The catalogue that load() read for the locale, or none before that.
const MessageLookup *loaded(const QString &localeName);
} // namespace TranslatedCatalogues
