// The version text: the running build's and the published one's.
#include "FuzzTarget.h"

#include "update/MyAppVersion.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MyAppVersion version;
    try {
        version = MyAppVersion::fromString(fuzzText(data, size));
    } catch (const std::invalid_argument &) {
        return 0;
    }
    // What we read we write back in the same form, and read again as the same version.
    const MyAppVersion again = MyAppVersion::fromString(version.toString());
    FUZZ_CHECK(again == version && again.buildNumber == version.buildNumber);
    FUZZ_CHECK(!(again > version) && !(version > again));
    return 0;
}
