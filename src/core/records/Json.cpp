/*
 * Parses JSON text under a nesting bound and reads typed members out of the resulting map.
 * parseJsonBounded counts brackets before it runs the parser, so text that nests too deep is never
 * built into a value. The member readers look a key up through member, which makes a missing key
 * and a null one the same, and then check the type before converting. A mismatch ends in
 * wrongType, whose exception carries the key.
 */
#include "records/Json.h"

#include <cmath>
#include <limits>

bool jsonNestsDeeperThan(const char *begin, const char *end, int limit)
{
    int depth = 0;
    bool inString = false;
    for (const char *at = begin; at != end; ++at) {
        const char c = *at;
        if (inString) {
            // The bound check keeps a backslash that ends the text from moving the pointer past
            // end, where the loop's test would miss it.
            if (c == '\\' && at + 1 != end)
                ++at; // the escaped character, a quote among them, stays inside the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 64 the 64th open bracket passes and the 65th ends the scan.
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

Json parseJsonBounded(const char *begin, const char *end)
{
    if (jsonNestsDeeperThan(begin, end))
        return Json(Json::value_t::discarded);
    return Json::parse(begin, end, nullptr, false);
}

namespace json_read {

void wrongType(const char *key, const char *expected)
{
    throw DecodeError(std::string("member \"") + key + "\" is not " + expected);
}

const Json &object(const Json &value, const char *what)
{
    if (!value.is_object())
        throw DecodeError(std::string(what) + " is not a JSON object");
    return value;
}

const Json *member(const Json &map, const char *key)
{
    auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return nullptr;
    // Points into the map, so it is valid only while the map lives and keeps this element.
    return &*it;
}

QString text(const Json &map, const char *key)
{
    return optionalText(map, key).value_or(QString());
}

std::optional<QString> optionalText(const Json &map, const char *key)
{
    const Json *value = member(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        wrongType(key, "a text");
    return fromStd(value->get<std::string>());
}

bool boolean(const Json &map, const char *key)
{
    const Json *value = member(map, key);
    if (!value)
        return false;
    if (!value->is_boolean())
        wrongType(key, "a boolean");
    return value->get<bool>();
}

std::optional<qint64> optionalInteger(const Json &map, const char *key)
{
    const Json *value = member(map, key);
    if (!value)
        return std::nullopt;
    // Must come before the signed read: is_number_integer is also true for unsigned values, and
    // 2^63 does not fit a qint64.
    if (value->is_number_unsigned() && value->get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        wrongType(key, "a number in the integer range");
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_number_float()) {
        // A fraction outside the 64-bit range has no integer to truncate to: the cast would be undefined.
        const double truncated = std::trunc(value->get<double>());
        constexpr double kLimit = 9223372036854775808.0; // 2^63
        // Written as a negated range so that NaN, which fails both comparisons, is refused too;
        // -2^63 fits and 2^63 does not.
        if (!(truncated >= -kLimit && truncated < kLimit))
            wrongType(key, "a number in the integer range");
        return static_cast<qint64>(truncated);
    }
    wrongType(key, "a number");
}

qint64 integer(const Json &map, const char *key)
{
    return optionalInteger(map, key).value_or(0);
}

double number(const Json &map, const char *key)
{
    const Json *value = member(map, key);
    if (!value)
        return 0;
    if (!value->is_number())
        wrongType(key, "a number");
    return value->get<double>();
}

} // namespace json_read
