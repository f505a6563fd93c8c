#include "AssetCatalog.h"

#include <QFile>

namespace {
QString resourcePath(const QString &relativePath)
{
    return QStringLiteral(":/assets/") + relativePath;
}
} // namespace

bool AssetCatalog::exists(const QString &relativePath)
{
    return QFile::exists(resourcePath(relativePath));
}

QUrl AssetCatalog::url(const QString &relativePath)
{
    return exists(relativePath) ? QUrl(QStringLiteral("qrc") + resourcePath(relativePath)) : QUrl();
}
