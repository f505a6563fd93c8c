#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QVariantList>

class PaidOrders;
class SerialProvider;
struct PaidOrderEntry;

// The operator's "Recent orders" section: the paid orders of the last days, newest first, each
// with its time, number, machine, mode and what became of its start; a paid order that has not
// started can be started from here, through the same one-payment-one-start guard as the
// completion screen. Works from the console's own journal, also while the backend is down.
class LanguageProvider;
class Notifier;
class RecentOrdersState : public QObject
{
    Q_OBJECT
    // One map a row: orderId, time, orderNumber, machine, mode, outcomeKey (the catalogue key of
    // the outcome's text), canStart.
    Q_PROPERTY(QVariantList orders READ orders NOTIFY ordersChanged)

public:
    // Mode names read in `language`'s language (English without one). A start that fails is
    // told through the notifier, which outlives this holder.
    RecentOrdersState(PaidOrders &paidOrders, SerialProvider *serials, LanguageProvider *language, Notifier &notifier,
                      QObject *parent = nullptr);

    QVariantList orders() const { return m_orders; }

    // The operator confirmed: starts the order's machine unless it started already or a start
    // is under way. Resolves true when the machine runs.
    QCoro::Task<bool> startOrder(QString orderId);
    Q_INVOKABLE void start(const QString &orderId);

signals:
    void ordersChanged();

private:
    void refresh();
    QVariantMap row(const PaidOrderEntry &entry) const;
    QString modeName(const QString &serialId, qint64 startingValue) const;

    PaidOrders &m_paidOrders;
    SerialProvider *m_serials;
    LanguageProvider *m_language;
    Notifier &m_notifier;
    QVariantList m_orders;
};
