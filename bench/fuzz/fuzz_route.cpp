// Locations pushed on the router: the journey carries records as JSON text in the query, so a
// location is outside input as far as its query goes.
#include "FuzzTarget.h"

#include "navigation/Router.h"
#include "records/DeviceSerial.h"
#include "records/OrderObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);

    Router router;
    router.push(text);
    FUZZ_CHECK(router.depth() == 2);
    (void)router.locationRouter();
    (void)router.locationRouterOriginal();
    for (int navigator = 0; navigator < 2; ++navigator)
        (void)router.pages(Navigator(navigator));
    // The screens decode their argument from the query; a bad one is refused, never a crash.
    try {
        (void)DeviceSerial::fromJson(router.queryParameter(QStringLiteral("deviceSerial")));
    } catch (const DecodeError &) {
    }
    try {
        (void)OrderObject::fromJson(router.queryParameter(QStringLiteral("order")));
    } catch (const DecodeError &) {
    }

    // Any text as an argument comes back unchanged through either encoding: encoded once by the
    // navigation, decoded once by the router.
    for (const QString &encoded : {QueryText::encodeQueryComponent(text), QueryText::encodeUriComponent(text)}) {
        router.push(QStringLiteral("/machine-starting-mode?deviceSerial=") + encoded);
        FUZZ_CHECK(router.queryParameter(QStringLiteral("deviceSerial")) == text);
    }
    return 0;
}
