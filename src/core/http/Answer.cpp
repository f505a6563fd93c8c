/*
 * Checks the shape of an answer before reading it, so that a mismatch becomes a DecodeError
 * instead of a default value. Both member readers go through one lookup, then check the type
 * themselves.
 */
#include "http/Answer.h"

namespace answer {

namespace {
const Json &requiredMember(const Json &body, const char *key)
{
    json_read::object(body, "the answer");
    const Json *value = json_read::member(body, key);
    if (!value)
        throw DecodeError(std::string("the answer has no member \"") + key + "\"");
    return *value;
}
} // namespace

QString text(const Json &body, const char *what)
{
    if (!body.is_string())
        throw DecodeError(std::string(what) + " is not a text");
    return fromStd(body.get<std::string>());
}

QString textMember(const Json &body, const char *key)
{
    const Json &value = requiredMember(body, key);
    if (!value.is_string())
        json_read::wrongType(key, "a text");
    return fromStd(value.get<std::string>());
}

bool booleanMember(const Json &body, const char *key)
{
    const Json &value = requiredMember(body, key);
    // Nothing is converted: a number 1 or the text "true" is refused too.
    if (!value.is_boolean())
        json_read::wrongType(key, "a boolean");
    return value.get<bool>();
}

} // namespace answer
