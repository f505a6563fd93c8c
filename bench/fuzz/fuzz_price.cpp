// The price category the payment screen shows, and the price text made of it.
#include "RecordRoundTrip.h"

#include "records/FormatPrice.h"
#include "records/PriceCategory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    checkRecordRoundTrip<PriceCategory>(text);
    try {
        const PriceCategory price = PriceCategory::fromJson(text);
        FUZZ_CHECK(formatPrice(price.price).contains(QLatin1String("MAD")));
    } catch (const DecodeError &) {
    }
    return 0;
}
