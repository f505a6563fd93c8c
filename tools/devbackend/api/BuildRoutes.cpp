/*
 * Serves files from the configured builds folder. The requested path is resolved to a real file,
 * compared with the folder's own real path, and read whole into the reply.
 */
#include "Backend.h"
#include "Messages.h"
#include "api/ClientError.h"
#include "api/Routes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray contentTypeOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"json")
        return "application/json";
    if (suffix == u"txt" || suffix == u"minisig" || suffix == u"sig")
        return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

} // namespace

// The published builds the self-update reads: files of one folder, never anything outside it.
void addBuildRoutes(Backend &b, ApiRouter &router)
{
    router.add("GET", QStringLiteral("/builds/*path"), [&b](const RouteContext &c) {
        const QString root = QFileInfo(b.options().buildsDir).canonicalFilePath();
        // canonicalFilePath resolves ".." and symbolic links, and is empty for a path that does
        // not exist.
        const QString wanted = QFileInfo(QDir(root).filePath(c.param(QStringLiteral("path")))).canonicalFilePath();
        // The added slash matters: without it, /srv/builds-old would count as lying inside
        // /srv/builds.
        if (root.isEmpty() || wanted.isEmpty() || !wanted.startsWith(root + u'/') || !QFileInfo(wanted).isFile())
            notFound(msg::noSuchFile());
        QFile file(wanted);
        if (!file.open(QIODevice::ReadOnly))
            notFound(msg::noSuchFile());
        return HttpReply{200, contentTypeOf(wanted), file.readAll()};
    });
}
