#include "records/FormatPrice.h"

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
