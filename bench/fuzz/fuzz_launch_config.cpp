// The launch configuration as stored in the preferences: an operator, a half-written file or an
// older build may have left anything there.
#include "RecordRoundTrip.h"

#include "machines/SerialLauncherConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzzText(data, size);
    checkRecordRoundTrip<SerialLauncherConfig>(text);
    try {
        const SerialLauncherConfig config = SerialLauncherConfig::fromJson(text);
        // The command /bin/sh runs: every flag stays one quoted word, whatever the stored texts.
        const QString line = config.scriptCommandLine({QStringLiteral("--port=/dev/ttyUSB0")});
        FUZZ_CHECK(line.endsWith(QLatin1String("'--port=/dev/ttyUSB0'")));
    } catch (const DecodeError &) {
    }
    return 0;
}
