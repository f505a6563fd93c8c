/*
 * Reads faults from JSON, keeps them in one queue per route and turns them into replies. fromJson
 * checks and builds a fault, add puts it at the end of its route's queue, and take uses up one
 * count of the first. A fault leaves the queue when its count reaches zero. reply is meant for the
 * kinds that replace the answer.
 */
#include "Faults.h"

#include "Messages.h"
#include "api/Body.h"
#include "api/ClientError.h"

#include <algorithm>

namespace {

// Must stay in the order of Fault::Kind: toJson indexes it by kind, and fromJson casts the
// position back, so "malformed" at index 2 is Kind::malformed.
const char *const kKindWords[] = {"delay", "status", "malformed", "close"};
// Bounds that keep the numbers inside an int; a test never needs more.
constexpr qint64 kMaxCount = 1000000;
// Ten minutes.
constexpr qint64 kMaxDelayMs = 600000;

} // namespace

HttpReply Fault::reply() const
{
    switch (kind) {
    case Kind::status: return HttpReply{status, contentType, body};
    // Declared as JSON but cut short, so a client's decoder fails on it.
    case Kind::malformed: return HttpReply{200, "application/json", "{\"status\": \"pen"};
    case Kind::close: return HttpReply::drop();
    case Kind::delay: break;
    }
    // Reached for a delay, which has no answer of its own; replacesAnswer tells callers
    // beforehand.
    return {};
}

Json Fault::toJson(const QString &route) const
{
    // The count is what is left, not what was first asked for.
    Json json{{"route", toStd(route)}, {"kind", kKindWords[int(kind)]}, {"count", remaining}};
    if (kind == Kind::delay)
        json["delayMs"] = delayMs;
    if (kind == Kind::status) {
        json["status"] = status;
        json["contentType"] = contentType.toStdString();
        json["body"] = body.toStdString();
    }
    return json;
}

Fault Fault::fromJson(const Json &map)
{
    // Types are checked before any value is read.
    body::checkKinds(map, {{"kind", body::Kind::text}, {"count", body::Kind::number},
                           {"delayMs", body::Kind::number}, {"status", body::Kind::number}});
    Fault fault;
    const QString kind = body::requiredText(map, "kind");
    const auto word = std::find(std::begin(kKindWords), std::end(kKindWords), kind.toStdString());
    if (word == std::end(kKindWords))
        badRequest(msg::faultKind());
    fault.kind = Kind(word - std::begin(kKindWords));
    const qint64 count = body::optionalInteger(map, "count").value_or(1);
    // Checked as qint64, before the cast to int could cut it. A missing count means one use.
    if (count < 1 || count > kMaxCount)
        badRequest(msg::notPositive(QStringLiteral("count")));
    fault.remaining = int(count);
    if (fault.kind == Kind::delay) {
        const qint64 delay = body::optionalInteger(map, "delayMs").value_or(0);
        // The default of 0 fails this check, so a delay fault has to name its delayMs.
        if (delay < 1 || delay > kMaxDelayMs)
            badRequest(msg::notPositive(QStringLiteral("delayMs")));
        fault.delayMs = int(delay);
    }
    if (fault.kind == Kind::status) {
        const qint64 status = body::optionalInteger(map, "status").value_or(500);
        if (status < 100 || status > 599)
            badRequest(msg::faultStatus());
        fault.status = int(status);
        // A JSON value is answered as JSON; a text as plain text, so both error forms can be tried.
        const Json *answer = json_read::member(map, "body");
        // A text is sent as it is, without the quotes dump would add; a missing body becomes "{}".
        if (answer && answer->is_string()) {
            fault.contentType = "text/plain; charset=utf-8";
            fault.body = QByteArray::fromStdString(answer->get<std::string>());
        } else {
            fault.contentType = "application/json";
            fault.body = answer ? QByteArray::fromStdString(answer->dump()) : QByteArray("{}");
        }
    }
    return fault;
}

void Faults::add(const QString &route, const Fault &fault) { m_waiting[route].append(fault); }

std::optional<Fault> Faults::take(const QString &route)
{
    auto it = m_waiting.find(route);
    if (it == m_waiting.end() || it->isEmpty())
        return std::nullopt;
    // Copied before the count drops, since removeFirst may destroy the original. A fault with
    // count 2 serves two requests and is removed by the second.
    Fault fault = it->first();
    if (--it->first().remaining == 0)
        it->removeFirst();
    // Drops the emptied queue, so the hash keeps only routes with something waiting.
    if (it->isEmpty())
        m_waiting.erase(it);
    return fault;
}

Json Faults::toJson() const
{
    Json list = Json::array();
    // Faults of one route come oldest first; the routes themselves follow the hash and have no
    // fixed order.
    for (auto it = m_waiting.cbegin(); it != m_waiting.cend(); ++it)
        for (const Fault &fault : it.value())
            list.push_back(fault.toJson(it.key()));
    return list;
}
