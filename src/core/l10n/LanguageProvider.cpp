#include "l10n/LanguageProvider.h"

#include "l10n/S.h"

#include <QLocale>

namespace {
Locale initialLocale()
{
    return Locale(QStringLiteral("en"), QStringLiteral("US"));
}
} // namespace

LanguageProvider::LanguageProvider(QObject *parent) : QObject(parent), m_locale(initialLocale())
{
    for (const Languages language : LanguagesEx::values())
        m_supportedLocales.append(Locale(LanguagesEx::code(language)));
}

QCoro::Task<void> LanguageProvider::init()
{
    if (const auto stored = co_await m_repo.getSharedPrefLanguage())
        m_locale = Locale(*stored);
    else if (const auto fromDevice = co_await m_repo.getLanguageFromDevice())
        m_locale = Locale(*fromDevice);
    // English (United States) is not itself a supported locale: without a valid stored
    // choice the console starts in it all the same.
    if (!m_supportedLocales.contains(m_locale))
        m_locale = initialLocale();
    setLanguageValue(LanguagesEx::fromLocale(m_locale));
    co_await load();
}

QCoro::Task<void> LanguageProvider::setLanguage(Languages language)
{
    setLanguageValue(language);
    m_locale = Locale(LanguagesEx::code(language));
    co_await m_repo.setSharedPrefLanguage(LanguagesEx::code(language));
    co_await load();
}

QCoro::Task<void> LanguageProvider::load()
{
    co_await S::load(m_locale);
    // QLocale carries the date formats of every locale: there is nothing more to load.
    emit changed();
}

void LanguageProvider::setLanguageValue(Languages language)
{
    if (m_language == language)
        return;
    m_language = language;
    emit languageChanged(language);
}

bool LanguageProvider::rightToLeft() const
{
    return QLocale(languageCode()).textDirection() == Qt::RightToLeft;
}
