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
