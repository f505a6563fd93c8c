#pragma once

#include "records/Json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>
#include <tuple>

// Records describe their members once, as (key, member) pairs in wire order; encoding,
// decoding and hashing all walk that one table, so a key cannot be spelt two ways.
template<class R, class M>
struct Member
{
    const char *key;
    M R::*member;
};
template<class R, class M>
Member(const char *, M R::*) -> Member<R, M>;

namespace record_codec {

inline Json write(const QString &value) { return toStd(value); }
inline Json write(bool value) { return value; }
inline Json write(qint64 value) { return value; }
// Whole amounts go back out as integers, so a price that came in as 25 is not sent as 25.0.
Json write(double value);

template<class T>
Json write(const QList<T> &items)
{
    Json list = Json::array();
    for (const T &item : items)
        list.push_back(item.toMap());
    return list;
}

// What one record keeps of what it is sent. The backend's answers may be up to 1 MiB: without
// these, one machine could carry thousands of modes (a tile each) or a name of a million letters.
// More than that is cut, and the cut is logged.
inline constexpr qsizetype kMaxListItems = 64;     // modes of a machine, names of a mode
inline constexpr qsizetype kMaxTextLength = 1024;  // characters of any text member

// The text, cut to kMaxTextLength characters.
QString capped(QString text, const char *key);
void logCutList(const char *key, qsizetype kept, qsizetype sent);

inline void read(const Json &map, const char *key, QString &out) { out = capped(json_read::text(map, key), key); }
inline void read(const Json &map, const char *key, bool &out) { out = json_read::boolean(map, key); }
inline void read(const Json &map, const char *key, qint64 &out) { out = json_read::integer(map, key); }
inline void read(const Json &map, const char *key, double &out) { out = json_read::number(map, key); }
inline void read(const Json &map, const char *key, std::optional<QString> &out)
{
    out = json_read::optionalText(map, key);
    if (out)
        out = capped(std::move(*out), key);
}
void read(const Json &map, const char *key, std::optional<double> &out);

// A list member is required: without it the record has no meaning ("modes", "name").
const Json &requiredArray(const Json &map, const char *key);

template<class T>
void read(const Json &map, const char *key, QList<T> &out)
{
    out.clear();
    const Json &items = requiredArray(map, key);
    const qsizetype sent = qsizetype(items.size());
    if (sent > kMaxListItems)
        logCutList(key, kMaxListItems, sent);
    for (auto item = items.begin(); item != items.end() && out.size() < kMaxListItems; ++item)
        out.append(T::fromMap(*item));
}

template<class T>
void put(Json &map, const char *key, const T &value)
{
    map[key] = write(value);
}

// An absent optional member leaves no key behind.
template<class T>
void put(Json &map, const char *key, const std::optional<T> &value)
{
    if (value)
        map[key] = write(*value);
}

template<class T>
size_t hashOf(const T &value, size_t seed)
{
    return qHash(value, seed);
}

template<class T>
size_t hashOf(const std::optional<T> &value, size_t seed)
{
    return value ? qHash(*value, seed) : seed;
}

} // namespace record_codec

template<class R, class... M>
Json encodeMembers(const R &record, const std::tuple<Member<R, M>...> &members)
{
    Json map = Json::object();
    std::apply([&](const auto &...m) { (record_codec::put(map, m.key, record.*(m.member)), ...); }, members);
    return map;
}

template<class R, class... M>
R decodeMembers(const Json &value, const char *what, const std::tuple<Member<R, M>...> &members)
{
    const Json &map = json_read::object(value, what);
    R record;
    std::apply([&](const auto &...m) { (record_codec::read(map, m.key, record.*(m.member)), ...); }, members);
    return record;
}

// The members' hashes combined by exclusive or.
template<class R, class... M>
size_t hashMembers(const R &record, const std::tuple<Member<R, M>...> &members, size_t seed)
{
    return std::apply(
        [&](const auto &...m) { return (size_t(0) ^ ... ^ record_codec::hashOf(record.*(m.member), seed)); },
        members);
}

// The JSON text of a map, and back; a text that is no JSON at all fails like a wrong member.
QString jsonText(const Json &map);
Json parseJsonText(const QString &text);

template<class R>
R recordFromJson(const QString &text)
{
    return R::fromMap(parseJsonText(text));
}

// The codec and hash every record derives from its members() table; `what` names the
// record in decoding errors.
#define QUILLOMAT_RECORD_CODECS(R, what)                                                                    \
    Json toMap() const { return encodeMembers(*this, members()); }                                         \
    static R fromMap(const Json &map) { return decodeMembers(map, what, members()); }                      \
    QString toJson() const { return jsonText(toMap()); }                                                   \
    static R fromJson(const QString &text) { return recordFromJson<R>(text); }                             \
    friend size_t qHash(const R &value, size_t seed = 0) { return hashMembers(value, members(), seed); }

// List members as QML reads them.
template<class T>
QVariantList toVariantList(const QList<T> &items)
{
    QVariantList list;
    for (const T &item : items)
        list.append(QVariant::fromValue(item));
    return list;
}
