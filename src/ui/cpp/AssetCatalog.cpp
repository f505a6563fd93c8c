#include "AssetCatalog.h"

#include <QDebug>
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

const QStringList &AssetCatalog::required()
{
    static const QStringList paths{
        QStringLiteral("images/background_blurred.jpg"),
        QStringLiteral("icons/settings.svg"),
        QStringLiteral("icons/back.svg"),
        QStringLiteral("icons/success.svg"),
        QStringLiteral("icons/error.svg"),
        QStringLiteral("icons/info.svg"),
        QStringLiteral("icons/warning.svg"),
        QStringLiteral("icons/copy.svg"),
        QStringLiteral("icons/delete.svg"),
        QStringLiteral("icons/terminal.svg"),
        QStringLiteral("icons/usb.svg"),
        QStringLiteral("lottie/empty.json"),
        QStringLiteral("lottie/info.json"),
        QStringLiteral("lottie/congratulations.json"),
        QStringLiteral("lottie/washing_machine.json"),
        QStringLiteral("sound/success.wav"),
        QStringLiteral("sound/error.wav"),
        QStringLiteral("fonts/Montserrat-Regular.ttf"),
        QStringLiteral("fonts/Montserrat-Medium.ttf"),
        QStringLiteral("fonts/Montserrat-SemiBold.ttf"),
        QStringLiteral("fonts/Montserrat-Bold.ttf"),
        QStringLiteral("fonts/NotoSansArabic-Regular.ttf"),
        QStringLiteral("fonts/NotoSansArabic-Medium.ttf"),
        QStringLiteral("fonts/NotoSansArabic-SemiBold.ttf"),
        QStringLiteral("fonts/NotoSansArabic-Bold.ttf"),
    };
    return paths;
}

QStringList AssetCatalog::warnMissing(const QStringList &paths)
{
    QStringList missing;
    for (const QString &path : paths) {
        if (!exists(path)) {
            missing << path;
            qWarning().noquote() << QStringLiteral("Asset missing: assets/%1 (its view shows a text instead)").arg(path);
        }
    }
    return missing;
}
