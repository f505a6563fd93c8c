#pragma once

#include <QString>

// The order state the console itself writes once the payment reads paid.
enum class OrderStatus { checkedIn };

inline QString orderStatusName(OrderStatus) { return QStringLiteral("checkedIn"); }

// In wire order: the word of each value is its name.
enum class PaymentStatus { pending, paid, refunded, failed };

QString paymentStatusName(PaymentStatus status);
// Exact words only; any other text, the empty one included, is still pending.
PaymentStatus paymentStatusFromName(const QString &word);
