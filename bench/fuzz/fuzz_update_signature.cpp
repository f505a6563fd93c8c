// A .minisig file (and a public key line) as downloaded beside the build description: the
// signature check must refuse anything but a good signature by the trusted key, and never crash.
#include "FuzzTarget.h"

#include "update/Minisign.h"
#include "update/UpdateError.h"

namespace {
// A key made for this target only (minisign -G -W), and the description it signed
// (corpus/update_signature/good.minisig).
const QByteArray kPublicKey = "RWSG5GJ/v+YB4i9sTz3xEZiEBeWueLDbDQAipdCpw1dQ2Ne56lbWiVUv";
const QByteArray kSigned = R"({"version":"1.2.0+3","url":"quillomat-1.2.0+3.tar.gz","size":1234,)"
                           R"("sha256":"2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881"})";
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QList<MinisignPublicKey> kTrusted{MinisignPublicKey::parse(kPublicKey)};
    const QByteArray input = fuzzBytes(data, size);

    try {
        verifyMinisign(kSigned, input, kTrusted);
    } catch (const UpdateError &) {
    }
    // The same file checked against another message: only the signed bytes may pass.
    bool forged = true;
    try {
        verifyMinisign(kSigned + ' ', input, kTrusted);
    } catch (const UpdateError &) {
        forged = false;
    }
    FUZZ_CHECK(!forged);

    try {
        (void)MinisignPublicKey::parse(input);
    } catch (const UpdateError &) {
    }
    return 0;
}
