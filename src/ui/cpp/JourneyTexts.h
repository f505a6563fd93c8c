#pragma once

#include "records/DeviceSerial.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The ways a customer could pay. Cash and credit card have a title and an icon but are not
// offered; the mobile app (the QR code) is the one method on the payment screen.
enum class AvaliablePaymentMethods { cash, creditCard, mobileApp };

namespace AvaliablePaymentMethodsEx {
const QList<AvaliablePaymentMethods> &avaliable();
QString titleKey(AvaliablePaymentMethods method);
// The icon's path below "assets/icons/", without ".svg".
QString icon(AvaliablePaymentMethods method);
QString key(AvaliablePaymentMethods method);
} // namespace AvaliablePaymentMethodsEx

// What the journey's screens need of records and lists as plain values.
class JourneyTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The offered methods as [{key, title, icon}], titles in the current language.
    Q_INVOKABLE QVariantList paymentMethods() const;
    // A machine as the JSON text the router carries to the starting-mode screen.
    Q_INVOKABLE static QString machineJson(const DeviceSerial &machine) { return machine.toJson(); }
    // The completion screen's countdown: as long as the wait before the automatic start.
    Q_INVOKABLE static int countdownMs();
    // Text from outside (the backend, a customer) made safe to set inside our own styled text:
    // its "<" and "&" show as themselves instead of becoming markup.
    Q_INVOKABLE static QString escaped(const QString &text) { return text.toHtmlEscaped(); }
    // What styled text reads as: the markup left out, escaped characters as themselves.
    Q_INVOKABLE static QString plainOf(const QString &styled);
};
