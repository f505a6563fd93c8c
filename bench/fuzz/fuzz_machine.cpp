// A machine as the backend lists it, with its starting modes and their names per language.
#include "RecordRoundTrip.h"

#include "records/DeviceSerial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkRecordRoundTrip<DeviceSerial>(fuzzText(data, size));
    return 0;
}
