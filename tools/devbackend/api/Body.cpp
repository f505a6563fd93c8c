/*
 * Turns a request body into checked JSON and typed values for the route handlers. A handler calls
 * object first, usually checkKinds next, and only then reads single members. Failures leave as
 * exceptions, so a handler has no error results to test and can treat what it gets back as valid.
 */
#include "api/Body.h"

#include "Messages.h"
#include "api/ClientError.h"

#include <cmath>

namespace body {

Json object(const HttpRequest &request)
{
    // The last argument turns parser exceptions off: bad text, an empty body included, comes back
    // as a discarded value instead.
    Json parsed = Json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false);
    if (parsed.is_discarded())
        badRequest(msg::notJson());
    if (!parsed.is_object())
        badRequest(msg::notObject());
    return parsed;
}

void checkKinds(const Json &map, std::initializer_list<std::pair<const char *, Kind>> members)
{
    // The values read here are dropped; the calls are made for the error they raise on a wrong
    // type.
    for (const auto &[key, kind] : members) {
        switch (kind) {
        case Kind::text: json_read::optionalText(map, key); break;
        case Kind::boolean: json_read::boolean(map, key); break;
        case Kind::number: json_read::number(map, key); break;
        case Kind::array:
            if (const Json *value = json_read::member(map, key); value && !value->is_array())
                json_read::wrongType(key, "a list");
            break;
        }
    }
}

const Json &required(const Json &map, const char *key)
{
    const Json *value = json_read::member(map, key);
    if (!value)
        badRequest(msg::missingMember(QString::fromLatin1(key)));
    return *value;
}

QString requiredText(const Json &map, const char *key)
{
    required(map, key);
    return json_read::text(map, key);
}

std::optional<qint64> optionalInteger(const Json &map, const char *key)
{
    const Json *value = json_read::member(map, key);
    // Converting a double outside the qint64 range is undefined, so the limit sits just under
    // 2^63, about 9.22e18. 1e19 is refused and 2.7 goes on; the negated comparison would catch NaN
    // too.
    if (value && value->is_number_float() && !(std::fabs(value->get<double>()) < 9.2e18))
        badRequest(msg::numberTooLarge(QString::fromLatin1(key)));
    return json_read::optionalInteger(map, key);
}

Json modes(const Json &map)
{
    const Json &list = required(map, "modes");
    if (!list.is_array())
        json_read::wrongType("modes", "a list");
    Json result = Json::array();
    for (const Json &mode : list) {
        json_read::object(mode, "a starting mode");
        const Json &names = required(mode, "name");
        if (!names.is_array())
            json_read::wrongType("name", "a list");
        Json namesOut = Json::array();
        for (const Json &name : names) {
            json_read::object(name, "a starting mode name");
            namesOut.push_back({{"name", toStd(json_read::text(name, "name"))},
                                {"language", toStd(json_read::text(name, "language"))}});
        }
        // A mode sent without a starting value is stored with 0, so an order for "0" matches it.
        result.push_back({{"name", namesOut}, {"startingValue", optionalInteger(mode, "startingValue").value_or(0)}});
    }
    return result;
}

} // namespace body
