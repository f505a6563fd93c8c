#include "records/FormatPrice.h"

#include <QHash>
#include <QLocale>

#include <cmath>

QString formatPrice(double amount)
{
    // US English grouping and decimals, fixed: the language of the screens must not move them.
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QString digits = us.toString(std::fabs(amount), 'f', 2);
    // An amount that rounds to nothing is not shown as owed in reverse.
    const bool negative = amount < 0 && digits != us.toString(0.0, 'f', 2);
    return (negative ? QStringLiteral("-MAD") : QStringLiteral("MAD")) + digits;
}

QString formatPrice(double amount, const QString &languageCode)
{
    static const QHash<QString, QLocale> conventions{
        {QStringLiteral("es"), QLocale(QLocale::Spanish, QLocale::Spain)},
        {QStringLiteral("fr"), QLocale(QLocale::French, QLocale::France)},
        {QStringLiteral("ar"), QLocale(QLocale::Arabic, QLocale::Morocco)},
    };
    const auto found = conventions.constFind(languageCode);
    if (found == conventions.constEnd())
        return formatPrice(amount);
    const QLocale &locale = *found;
    // The locale's own sign where dirhams are its currency, the code where they are not.
    const QString sign = locale.currencySymbol(QLocale::CurrencyIsoCode) == QLatin1String("MAD")
        ? locale.currencySymbol(QLocale::CurrencySymbol)
        : QStringLiteral("MAD");
    return locale.toCurrencyString(amount, sign, 2);
}
