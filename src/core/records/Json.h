#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>
#include <stdexcept>
#include <QtGlobal>
#include <string>

// Every form we write keeps its keys in the order we put them: stored and sent texts depend on it.
using Json = nlohmann::ordered_json;

// A record's JSON that has a present value of the wrong type, or misses a required member.
class DecodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The deepest nesting of arrays and objects taken from a text. Copying, comparing and writing
// a JSON value recurse once per level, so a text of a million "[" would exhaust the stack.
constexpr int kJsonDepthLimit = 64;

// Whether the JSON text nests arrays and objects deeper than `limit`. Counts brackets outside
// strings in one pass; says nothing about whether the text is valid JSON.
bool jsonNestsDeeperThan(const char *begin, const char *end, int limit = kJsonDepthLimit);
// The JSON value of the text; a discarded value when it is no JSON or nests deeper than
// kJsonDepthLimit. Never throws.
Json parseJsonBounded(const char *begin, const char *end);
inline Json parseJsonBounded(const std::string &text) { return parseJsonBounded(text.data(), text.data() + text.size()); }

inline std::string toStd(const QString &text) { return text.toStdString(); }
inline QString fromStd(const std::string &text) { return QString::fromStdString(text); }

// Strict member readers shared by the record codecs: a missing or null member gives the
// empty value, a present member of another JSON type throws DecodeError.
namespace json_read {
const Json *member(const Json &map, const char *key);
QString text(const Json &map, const char *key);
std::optional<QString> optionalText(const Json &map, const char *key);
bool boolean(const Json &map, const char *key);
// Any JSON number, truncated towards zero.
qint64 integer(const Json &map, const char *key);
std::optional<qint64> optionalInteger(const Json &map, const char *key);
double number(const Json &map, const char *key);
const Json &object(const Json &value, const char *what);
[[noreturn]] void wrongType(const char *key, const char *expected);
} // namespace json_read
