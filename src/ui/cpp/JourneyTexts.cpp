/*
 * Supplies the journey's screens with payment methods, a delay and unstyled text as plain values.
 * The payment list starts from the offered methods, and a switch each gives a method's key, title
 * key and icon. Offering another method therefore means adding it to that one list.
 */
#include "JourneyTexts.h"

#include <QRegularExpression>

#include "l10n/S.h"
#include "orders/JourneyTimings.h"

namespace AvaliablePaymentMethodsEx {

const QList<AvaliablePaymentMethods> &avaliable()
{
    static const QList<AvaliablePaymentMethods> offered{AvaliablePaymentMethods::mobileApp};
    return offered;
}

QString titleKey(AvaliablePaymentMethods method)
{
    switch (method) {
    case AvaliablePaymentMethods::cash: return QStringLiteral("payByCash");
    case AvaliablePaymentMethods::creditCard: return QStringLiteral("payByCreditCard");
    case AvaliablePaymentMethods::mobileApp: return QStringLiteral("payByTheMobileApp");
    }
    // A value outside the enum ends here with a null string. With no default label, a compiler can
    // warn of an enumerator that has no case.
    return {};
}

QString icon(AvaliablePaymentMethods method)
{
    switch (method) {
    case AvaliablePaymentMethods::cash: return QStringLiteral("coins");
    case AvaliablePaymentMethods::creditCard: return QStringLiteral("insert-credit-card");
    case AvaliablePaymentMethods::mobileApp: return QStringLiteral("mobile-notch");
    }
    return {};
}

QString key(AvaliablePaymentMethods method)
{
    switch (method) {
    case AvaliablePaymentMethods::cash: return QStringLiteral("cash");
    case AvaliablePaymentMethods::creditCard: return QStringLiteral("creditCard");
    case AvaliablePaymentMethods::mobileApp: return QStringLiteral("mobileApp");
    }
    return {};
}

} // namespace AvaliablePaymentMethodsEx

QVariantList JourneyTexts::paymentMethods() const
{
    QVariantList list;
    // Titles are translated at the time of the call, so a list fetched earlier keeps its language
    // until it is fetched again.
    for (AvaliablePaymentMethods method : AvaliablePaymentMethodsEx::avaliable())
        list.append(QVariantMap{{QStringLiteral("key"), AvaliablePaymentMethodsEx::key(method)},
                                {QStringLiteral("title"), S::current().message(AvaliablePaymentMethodsEx::titleKey(method))},
                                {QStringLiteral("icon"), AvaliablePaymentMethodsEx::icon(method)}});
    return list;
}

int JourneyTexts::countdownMs() { return JourneyTimings::current().autoStartMs; }

QString JourneyTexts::plainOf(const QString &styled)
{
    // Tags go before the entities are decoded, or decoded text would be taken for markup: "<b>5
    // &lt; 6</b>" gives "5 < 6", and "&lt;b&gt;" keeps its "<b>".
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString plain = styled;
    plain.remove(tag);
    // "&amp;" last: "&amp;lt;" is the text "&lt;".
    return plain.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}
