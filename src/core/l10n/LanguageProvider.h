#pragma once

#include "l10n/Languages.h"
#include "l10n/LanugageRepo.h"
#include "l10n/Locale.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

// The customer's language and the locale the message catalogue is loaded for. One per process;
// changed() tells listeners after each load, so the application rebuilds with the new texts.
class LanguageProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(LanguagesNs::Languages language READ language NOTIFY languageChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName NOTIFY changed)
    // The language is written from right to left: the window mirrors its layout.
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY changed)

public:
    explicit LanguageProvider(QObject *parent = nullptr);

    Languages language() const { return m_language; }
    const Locale &locale() const { return m_locale; }
    // The locale's language code after deprecated-code replacement ("he" for "iw").
    QString languageCode() const { return m_locale.languageCode(); }
    QString localeName() const { return m_locale.toString(); }
    bool rightToLeft() const;
    // One locale per language, in declaration order, without country.
    const QList<Locale> &supportedLocales() const { return m_supportedLocales; }

    // Restores the stored choice (English, United States when there is none or it is not
    // supported) and loads its catalogue.
    QCoro::Task<void> init();
    // Selects a language at once, stores it and loads its catalogue. Choosing the current
    // language again stores and reloads it all the same. When storing fails the choice stands
    // but nothing is reloaded and listeners are not told.
    QCoro::Task<void> setLanguage(Languages language);
    // Loads the catalogue for the current locale, then tells listeners.
    QCoro::Task<void> load();

signals:
    void changed();
    void languageChanged(LanguagesNs::Languages language);

private:
    void setLanguageValue(Languages language);

    Locale m_locale;
    LanugageRepo m_repo;
    Languages m_language = Languages::English;
    QList<Locale> m_supportedLocales;
};
