// The device record the backend answers registration and renaming with.
#include "RecordRoundTrip.h"

#include "records/Device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkRecordRoundTrip<Device>(fuzzText(data, size));
    return 0;
}
