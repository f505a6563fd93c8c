#include "update/BuildFolders.h"

#include "update/InstallLayout.h"
#include "update/UpdateError.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString under(const QString &root, const char *relative) { return root + u'/' + QLatin1String(relative); }

// A rename or a new link is on disk only once the folder holding it is.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        throw UpdateError(QStringLiteral("cannot write %1 to disk").arg(folder));
}

} // namespace

void removeTree(const QString &path)
{
    QFileInfo info(path);
    if (info.isSymLink() || info.isFile())
        QFile::remove(path);
    else if (info.isDir())
        QDir(path).removeRecursively();
}

void placeBuild(const QString &root, const QString &version, const QString &archive, const UnpackLimits &limits,
                const std::function<void(const QString &tree)> &accept)
{
    const QString staging = under(root, install_layout::kStaging);
    const QString unpacked = staging + QStringLiteral("/unpacked");
    unpackTarGz(archive, unpacked, limits);
    const QFileInfo console(unpacked + u'/' + QLatin1String(install_layout::kConsole));
    if (!console.isFile() || console.isSymLink() || !console.isExecutable())
        throw UpdateError(QStringLiteral("package has no executable %1").arg(QLatin1String(install_layout::kConsole)));
    if (accept)
        accept(unpacked);

    const QString versions = under(root, install_layout::kVersions);
    const QString folder = versions + u'/' + version;
    if (QFileInfo(under(root, install_layout::kCurrent)).symLinkTarget() == QFileInfo(folder).absoluteFilePath())
        throw UpdateError(QStringLiteral("build %1 is already the current one").arg(version));
    // A folder of the same version can only be left over from an attempt that never switched.
    removeTree(folder);
    if (!QDir().mkpath(versions) || ::rename(QFile::encodeName(unpacked), QFile::encodeName(folder)) != 0)
        throw UpdateError(QStringLiteral("cannot move the unpacked build to %1").arg(folder));
    syncFolder(versions);
    syncFolder(staging);
}

// `previous` first, then `current`: each link is replaced by one rename(2), so a crash at any
// point leaves both links whole, and the launcher finds either the old or the new build.
void switchCurrentTo(const QString &root, const QString &version)
{
    const auto replaceLink = [&root](const char *name, const QByteArray &target) {
        const QByteArray link = QFile::encodeName(under(root, name));
        const QByteArray fresh = link + ".new";
        ::unlink(fresh.constData());
        if (::symlink(target.constData(), fresh.constData()) != 0 || ::rename(fresh.constData(), link.constData()) != 0)
            throw UpdateError(QStringLiteral("cannot switch the link %1").arg(QFile::decodeName(link)));
        // `previous` must be on disk before `current` moves, and `current` before old builds go.
        syncFolder(root);
    };
    const QByteArray old = QFile::encodeName(QFile::symLinkTarget(under(root, install_layout::kCurrent)));
    const QString oldVersion = QFileInfo(QFile::decodeName(old)).fileName();
    if (!old.isEmpty())
        replaceLink(install_layout::kPrevious,
                    QByteArray::fromStdString(install_layout::versionLink(oldVersion.toStdString())));
    replaceLink(install_layout::kCurrent, QByteArray::fromStdString(install_layout::versionLink(version.toStdString())));
    // Two builds are enough: the new one and the one to go back to.
    const QDir versions(under(root, install_layout::kVersions));
    for (const QString &name : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (name != version && name != oldVersion)
            QDir(versions.filePath(name)).removeRecursively();
    }
    qDebug().noquote() << QStringLiteral("Switched to build %1; the previous build %2 is kept").arg(version, oldVersion);
}
