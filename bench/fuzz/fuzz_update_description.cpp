// The published build description, as read once its signature checked out: a signed one may
// still have been written by a faulty publishing script, and it names a folder on disk.
#include "FuzzTarget.h"

#include "update/BuildDescription.h"
#include "update/UpdateError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QUrl kDescriptionUrl(QStringLiteral("http://127.0.0.1:8081/builds/quillomat.json"));
    BuildDescription build;
    try {
        build = BuildDescription::parse(fuzzBytes(data, size), kDescriptionUrl);
    } catch (const UpdateError &) {
        return 0;
    }
    // What was taken is safe to download and to unpack into versions/<version>.
    FUZZ_CHECK(build.url.scheme() == u"http" || build.url.scheme() == u"https");
    FUZZ_CHECK(build.size > 0);
    FUZZ_CHECK(build.sha256.size() == 32);
    FUZZ_CHECK(build.published > 0);
    FUZZ_CHECK(!build.version.contains(u'/') && build.version != u".." && build.version != u".");
    FUZZ_CHECK(!publishedIsNewer(build.parsedVersion, build.parsedVersion));
    return 0;
}
