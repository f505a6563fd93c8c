/*
 * Does the parts of the record codec that need no template: capping texts, logging cuts, writing
 * doubles, checking required lists and converting whole JSON texts. The templates call the helpers
 * key by key, and input of the wrong shape surfaces as DecodeError.
 */
#include "records/RecordCodec.h"

#include <QDebug>

#include <cmath>

namespace record_codec {

QString capped(QString text, const char *key)
{
    if (text.size() > kMaxTextLength) {
        // Logged before the cut, while size() still gives the original length.
        qWarning().noquote() << QStringLiteral("Kept the first %1 of %2 characters of \"%3\"")
                                    .arg(kMaxTextLength)
                                    .arg(text.size())
                                    .arg(QLatin1String(key));
        text.truncate(kMaxTextLength);
    }
    return text;
}

void logCutList(const char *key, qsizetype kept, qsizetype sent)
{
    qWarning().noquote() << QStringLiteral("Kept the first %1 of %2 items of \"%3\"").arg(kept).arg(sent).arg(QLatin1String(key));
}

Json write(double value)
{
    // Within 2^53 a whole double is exactly the integer it prints as.
    constexpr double kExactLimit = 9007199254740992.0;
    // 25.0 becomes 25 and 25.5 stays a double. NaN fails the first test and infinity the second,
    // so neither reaches the cast.
    if (std::trunc(value) == value && std::fabs(value) <= kExactLimit)
        return static_cast<qint64>(value);
    return value;
}

void read(const Json &map, const char *key, std::optional<double> &out)
{
    // Cleared first, so a missing member leaves no earlier value behind.
    out.reset();
    if (json_read::member(map, key))
        out = json_read::number(map, key);
}

const Json &requiredArray(const Json &map, const char *key)
{
    const Json *value = json_read::member(map, key);
    // Null counts as missing here; an empty list passes.
    if (!value)
        throw DecodeError(std::string("member \"") + key + "\" is required");
    if (!value->is_array())
        json_read::wrongType(key, "a list");
    return *value;
}

} // namespace record_codec

QString jsonText(const Json &map) { return fromStd(map.dump()); }

Json parseJsonText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    Json parsed = parseJsonBounded(utf8.constBegin(), utf8.constEnd());
    if (parsed.is_discarded())
        throw DecodeError("the text is not JSON or nests too deep");
    return parsed;
}
