#pragma once

#include "records/Json.h"
#include "server/HttpServer.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Misbehaviour injected into the next requests of one route, so tests and operators can see
// how the console copes with a slow, failing or broken backend.
struct Fault
{
    enum class Kind { delay, status, malformed, close };
    Kind kind = Kind::delay;
    int remaining = 1;
    int delayMs = 0;
    int status = 500;
    QByteArray contentType;
    QByteArray body;

    // A delay answers normally, later; the other kinds answer instead of the route, which
    // then does nothing.
    bool replacesAnswer() const { return kind != Kind::delay; }
    HttpReply reply() const;
    Json toJson(const QString &route) const;
    // Reads {"kind", "count", "delayMs", "status", "body"}; throws ClientError.
    static Fault fromJson(const Json &map);
};

class Faults
{
public:
    void add(const QString &route, const Fault &fault);
    // Takes one use of the oldest fault waiting for this route.
    std::optional<Fault> take(const QString &route);
    void clear() { m_waiting.clear(); }
    Json toJson() const;

private:
    QHash<QString, QList<Fault>> m_waiting;
};
