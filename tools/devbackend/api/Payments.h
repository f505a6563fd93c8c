#pragma once

#include "store/Rows.h"

class Backend;

// The payment status words the console compares with, and the order state words that go with them.
inline constexpr const char *kPending = "pending";
inline constexpr const char *kPaid = "paid";
inline constexpr const char *kRefunded = "refunded";
inline constexpr const char *kFailed = "failed";
inline constexpr const char *kOrderCreated = "created";
inline constexpr const char *kOrderCheckedIn = "checkedIn";
inline constexpr const char *kOrderCheckedOut = "checkedOut";
inline constexpr const char *kOrderRefunded = "refunded";
inline constexpr const char *kOrderCancelled = "cancelled";

enum class PaymentChange { pay, refund, fail };

// Moves an order's payment on and stores it: pending to paid or failed, paid to refunded.
// Any other move is a 409, so an order is never paid twice or refunded unpaid.
OrderRow changePayment(Backend &backend, OrderRow order, PaymentChange change);
