// An order as the backend answers its creation, its updates and the payment polls.
#include "RecordRoundTrip.h"

#include "records/OrderObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    checkRecordRoundTrip<OrderObject>(text);
    // The poll reads the payment word of whatever order came back.
    try {
        const OrderObject order = OrderObject::fromJson(text);
        FUZZ_CHECK(paymentStatusName(order.paymentStatusEnum()) == order.paymentStatus
                   || order.paymentStatusEnum() == PaymentStatus::pending);
    } catch (const DecodeError &) {
    }
    return 0;
}
