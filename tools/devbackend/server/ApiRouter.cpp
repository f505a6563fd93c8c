/*
 * Keeps an ordered list of routes and finds the one that fits a request's method and decoded path
 * segments. Placeholder values are collected during the match and handed back with the route.
 * Routes can also be looked up by their "METHOD /template" key.
 */
#include "server/ApiRouter.h"

namespace {

std::optional<QHash<QString, QString>> matchPath(const QString &pathTemplate, const QStringList &segments)
{
    const QStringList pattern = pathTemplate.split(u'/', Qt::SkipEmptyParts);
    QHash<QString, QString> params;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QString &part = pattern[i];
        if (part.startsWith(u'*') && i == pattern.size() - 1) {
            if (i >= segments.size())
                return std::nullopt;
            params.insert(part.mid(1), segments.mid(i).join(u'/'));
            return params;
        }
        if (i >= segments.size())
            return std::nullopt;
        if (part.startsWith(u':'))
            params.insert(part.mid(1), segments[i]);
        else if (part != segments[i])
            return std::nullopt;
    }
    // Rejects a path that is longer than the template.
    if (pattern.size() != segments.size())
        return std::nullopt;
    return params;
}

} // namespace

void ApiRouter::add(const QByteArray &method, const QString &pathTemplate, RouteHandler handler, bool faultable)
{
    m_routes.append(Route{method, pathTemplate, std::move(handler), faultable});
}

// The first route added that fits both path and method wins, so a fixed path must be added before
// a placeholder that would also accept it. When only the method differs, route stays null and
// pathKnown is true.
ApiRouter::Match ApiRouter::match(const HttpRequest &request) const
{
    Match result;
    for (const Route &route : m_routes) {
        auto params = matchPath(route.pathTemplate, request.segments);
        if (!params)
            continue;
        if (route.method != request.method) {
            result.pathKnown = true;
            continue;
        }
        // Points into m_routes, so it must not be kept across a later add.
        result.route = &route;
        result.params = std::move(*params);
        return result;
    }
    return result;
}

const Route *ApiRouter::find(const QString &key) const
{
    for (const Route &route : m_routes)
        if (route.key() == key)
            return &route;
    return nullptr;
}

QStringList ApiRouter::faultableKeys() const
{
    QStringList keys;
    for (const Route &route : m_routes)
        if (route.faultable)
            keys << route.key();
    return keys;
}
