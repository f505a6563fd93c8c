#pragma once

#include "l10n/Locale.h"

#include <QList>
#include <QObject>
#include <QString>

#include <map>

// The languages a customer can choose, in the order the home screen offers them. QML reads them
// as they are (Languages.Arabic): QML reaches an enum value only through a capitalised name.
namespace LanguagesNs {
Q_NAMESPACE
enum class Languages { English, Spanish, French, Arabic };
Q_ENUM_NS(Languages)
} // namespace LanguagesNs
using Languages = LanguagesNs::Languages;

namespace LanguagesEx {
const QList<Languages> &values();
// Language codes; code() answers "en" for a value missing from it.
const std::map<Languages, QString> &languageMap();
// Each language's name in that language; name() answers "Unknown" for a value missing from it.
const std::map<Languages, QString> &namesInLocal();

QString code(Languages language);
QString name(Languages language);
// "Languages.english": the value's name, first letter small.
QString toString(Languages language);
// The first language whose code is the locale's language code; english when none is.
Languages fromLocale(const Locale &locale);
} // namespace LanguagesEx
