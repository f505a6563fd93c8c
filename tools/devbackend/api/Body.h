#pragma once

#include "records/Json.h"
#include "server/HttpServer.h"

#include <initializer_list>
#include <utility>

// Reading request bodies: anything a client can get wrong ends in a 400 with a message.
namespace body {

enum class Kind { text, boolean, number, array };

// The body as a JSON object; 400 when it does not parse or is not an object.
Json object(const HttpRequest &request);

// Checks that every listed member that is present and not null has its kind, so a record
// with one wrong member is refused as a whole.
void checkKinds(const Json &map, std::initializer_list<std::pair<const char *, Kind>> members);

// A member that must be present and not null.
const Json &required(const Json &map, const char *key);
QString requiredText(const Json &map, const char *key);

// A whole number, truncated like the console does; 400 for a number beyond 64 bits, which
// could not be truncated to one.
std::optional<qint64> optionalInteger(const Json &map, const char *key);

// Starting modes in the shape the console decodes, rebuilt member by member.
Json modes(const Json &map);

} // namespace body
