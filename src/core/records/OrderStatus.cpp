/*
 * Converts payment states to their words and back; the reverse lookup runs through
 * paymentStatusName, so each word is spelt in one place.
 */
#include "records/OrderStatus.h"

#include <array>

namespace {
// A state missing from this list would never be found by its word and would read as pending.
const std::array<PaymentStatus, 4> kPaymentStatuses{PaymentStatus::pending, PaymentStatus::paid,
                                                    PaymentStatus::refunded, PaymentStatus::failed};
} // namespace

QString paymentStatusName(PaymentStatus status)
{
    switch (status) {
    case PaymentStatus::paid:
        return QStringLiteral("paid");
    case PaymentStatus::refunded:
        return QStringLiteral("refunded");
    case PaymentStatus::failed:
        return QStringLiteral("failed");
    case PaymentStatus::pending:
        break;
    }
    return QStringLiteral("pending");
}

PaymentStatus paymentStatusFromName(const QString &word)
{
    for (PaymentStatus status : kPaymentStatuses) {
        if (paymentStatusName(status) == word)
            return status;
    }
    return PaymentStatus::pending;
}
