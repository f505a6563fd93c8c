// Error answers of the backend as logError shows them. The first byte picks the declared content
// type; the rest is the body exactly as it came over the wire.
#include "FuzzTarget.h"

#include "http/ResponseDecoding.h"
#include "notify/Notifier.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const QByteArray kContentTypes[] = {"application/json", "application/json; charset=utf-8",
                                               "text/plain", "application/problem+json", ""};
    const QByteArray &contentType = kContentTypes[data[0] % std::size(kContentTypes)];
    const QByteArray body = fuzzBytes(data + 1, size - 1);

    static Notifier notifier;
    notifier.takePending();
    notifier.logError(HttpError(decodeHttpResponse(400 + data[0] % 200, contentType, body), QStringLiteral("failed")));
    // One toast, or two for a JSON error body sent as text (its message first); each with a title.
    const QList<Toast> shown = notifier.takePending();
    FUZZ_CHECK(shown.size() == 1 || shown.size() == 2);
    for (const Toast &toast : shown)
        FUZZ_CHECK(toast.type == ToastType::error);
    return 0;
}
