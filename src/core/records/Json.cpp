#include "records/Json.h"

#include <cmath>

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
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_number_float())
        return static_cast<qint64>(std::trunc(value->get<double>()));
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
