#pragma once

#include "server/HttpServer.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The values a request put in the placeholders of its route.
struct RouteContext
{
    const HttpRequest &request;
    QHash<QString, QString> params;

    QString param(const QString &name) const { return params.value(name); }
};

using RouteHandler = std::function<HttpReply(const RouteContext &)>;

struct Route
{
    QByteArray method;
    QString pathTemplate; // "/devices/:deviceId/serials"; a last segment "*rest" takes the remainder
    RouteHandler handler;
    bool faultable = true; // operator and test controls are never disturbed by injected faults

    QString key() const { return QString::fromLatin1(method) + u' ' + pathTemplate; }
};

// Matches whole decoded segments against route templates.
class ApiRouter
{
public:
    void add(const QByteArray &method, const QString &pathTemplate, RouteHandler handler, bool faultable = true);

    struct Match
    {
        const Route *route = nullptr;
        QHash<QString, QString> params;
        bool pathKnown = false; // some route has this path, with another method
    };
    Match match(const HttpRequest &request) const;
    const Route *find(const QString &key) const;
    QStringList faultableKeys() const;

private:
    QList<Route> m_routes;
};
