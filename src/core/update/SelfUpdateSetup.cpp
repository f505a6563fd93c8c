/*
 * Works out from the executable's place on disk whether the console runs in a kiosk folder, and
 * builds the updater and the healthy marker to match. Address and keys come from the build's own
 * settings file or, without one, from the compiled-in settings. Missing or broken settings end in
 * an updater that does nothing, with the reason logged, so the console starts all the same.
 */
#include "update/SelfUpdateSetup.h"

#include "update/BuildSettings.h"
#include "update/InstallLayout.h"
#include "update/NoUpdateSource.h"
#include "update/SignedUpdater.h"
#include "update/UpdateSettings.h"
#include "update/UpdateError.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Callers get a working object here as well and need no test for null.
std::unique_ptr<SelfUpdater> off(const QString &why)
{
    qDebug().noquote() << QStringLiteral("Self-update off: ") + why;
    return std::make_unique<NoUpdateSource>();
}

// ROOT/versions/V/bin -> V
QString runningFolderVersion()
{
    // Means something only once installRootOfRunningBuild() has found a root. Links are resolved
    // first, so a path through `current` still gives V.
    return QFileInfo(QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath()).dir().dirName();
}

} // namespace

std::optional<QString> installRootOfRunningBuild()
{
    QDir dir(QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath()); // ROOT/versions/V/bin
    // Each cdUp() moves `dir`, so the order of the tests is the walk itself: from
    // /k/versions/1.4.2/bin past 1.4.2 to versions, and last to /k.
    if (dir.dirName() != u"bin" || !dir.cdUp() || !dir.cdUp() || dir.dirName() != QLatin1String(install_layout::kVersions)
        || !dir.cdUp())
        return std::nullopt;
    // Folder names alone are not enough: without the `current` link there is nothing an update
    // could switch.
    if (!QFileInfo(dir.filePath(QLatin1String(install_layout::kCurrent))).isSymLink())
        return std::nullopt;
    return dir.absolutePath();
}

std::unique_ptr<SelfUpdater> makeSelfUpdater(const QString &descriptionAddress, const QStringList &publicKeys)
{
    if (descriptionAddress.isEmpty())
        return off(QStringLiteral("no build description address"));
    if (publicKeys.isEmpty())
        return off(QStringLiteral("no trusted public key"));
    const std::optional<QString> root = installRootOfRunningBuild();
    if (!root)
        return off(QStringLiteral("not started from an installed tree (ROOT/versions/VERSION/bin)"));
    SignedUpdaterSettings settings;
    settings.descriptionUrl = QUrl(descriptionAddress);
    settings.installRoot = *root;
    settings.runningVersion = QCoreApplication::applicationVersion();
    try {
        // One key that does not parse turns updates off altogether; the keys read before it are
        // not used alone.
        for (const QString &key : publicKeys)
            settings.trustedKeys << MinisignPublicKey::parse(key.toLatin1());
    } catch (const UpdateError &error) {
        return off(QString::fromUtf8(error.what()));
    }
    return std::make_unique<SignedUpdater>(std::move(settings));
}

std::unique_ptr<SelfUpdater> makeSelfUpdater()
{
    // One level above bin is the version's folder, so each build brings its own settings.
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/../") + QLatin1String(kUpdatesFile);
    if (!QFileInfo::exists(file))
        return makeSelfUpdater(updateDescriptionAddress(), updatePublicKeys());
    // A file that is there but cannot be read turns updates off; the compiled-in settings are not
    // used in its place.
    try {
        const UpdateSettings settings = UpdateSettings::read(file);
        return makeSelfUpdater(settings.url, settings.keys);
    } catch (const UpdateError &error) {
        return off(QString::fromUtf8(error.what()));
    }
}

std::unique_ptr<HealthyStart> healthyStartOfRunningBuild()
{
    const std::optional<QString> root = installRootOfRunningBuild();
    // With an empty marker isHealthy() is true at once and report() writes nothing.
    if (!root)
        return std::make_unique<HealthyStart>();
    // Both paths use the folder's name, not applicationVersion(): /k/versions/1.4.2 gives
    // /k/state/healthy/1.4.2 and /k/state/tries/1.4.2.
    const QString version = runningFolderVersion();
    return std::make_unique<HealthyStart>(*root + u'/' + QLatin1String(install_layout::kHealthy) + u'/' + version,
                                          *root + u'/' + QLatin1String(install_layout::kTries) + u'/' + version);
}
