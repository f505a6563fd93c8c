#include "base/AtomicFile.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Flushes the folder's entries, the rename among them, to the disk; the error text when it failed.
QString syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("open folder: ") + QString::fromLocal8Bit(std::strerror(errno));
    const bool synced = ::fsync(fd) == 0;
    const int code = errno;
    ::close(fd);
    return synced ? QString() : QStringLiteral("sync folder: ") + QString::fromLocal8Bit(std::strerror(code));
}
} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    auto fail = [&](const QString &step, const QString &reason) {
        if (error)
            *error = step + QStringLiteral(": ") + reason;
        return false;
    };

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("open"), file.errorString());
    // Only the console reads these files.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QSaveFile's commit flushes the file to the disk but takes no notice of a failure to; a
    // file that may not be on the disk must not replace one that is, so the flush is checked here.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(QStringLiteral("write"), file.errorString());
    if (::fsync(file.handle()) != 0) {
        const int code = errno;
        file.cancelWriting();
        return fail(QStringLiteral("write"), QString::fromLocal8Bit(std::strerror(code)));
    }
    if (!file.commit())
        return fail(QStringLiteral("rename"), file.errorString());

    const QString folderError = syncFolder(QFileInfo(path).absolutePath());
    if (!folderError.isEmpty())
        qWarning().noquote() << "The new" << path << "is in place, but a power cut may still bring the old one back:"
                             << folderError;
    return true;
}

std::optional<QByteArray> readSmallFile(const QString &path, qint64 maxBytes, const char *what, bool lastLinesOfLarger)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            qWarning().noquote() << "The" << what << path << "cannot be read:" << file.errorString();
        return std::nullopt;
    }
    if (file.size() <= maxBytes)
        return file.read(maxBytes); // read(), not readAll(): a file growing meanwhile still stops here
    if (!lastLinesOfLarger) {
        qWarning().noquote() << "The" << what << path << "holds" << file.size() << "bytes, more than the" << maxBytes
                             << "it may; it is left unread";
        return std::nullopt;
    }
    qWarning().noquote() << "The" << what << path << "holds" << file.size() << "bytes; only its last" << maxBytes
                         << "are read";
    file.seek(file.size() - maxBytes);
    QByteArray tail = file.read(maxBytes);
    tail.remove(0, tail.indexOf('\n') + 1); // the first line was cut
    return tail;
}
