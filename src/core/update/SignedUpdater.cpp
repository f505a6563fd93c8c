#include "update/SignedUpdater.h"

#include "base/AtomicFile.h"
#include "http/DeleteLater.h"
#include "update/BuildFolders.h"
#include "update/InstallLayout.h"
#include "update/UpdateError.h"
#include "update/UpdateSettings.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <exception>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr qint64 kReadBufferBytes = 256 * 1024;
// The publication time (seconds since 1970 UTC) of the newest description this kiosk accepted,
// kept across builds so that none of them takes an older one.
constexpr const char *kNewestDescription = "state/newest-description";
constexpr const char *kUpdateLock = "state/update-lock";
// The serial number of the newest description this kiosk accepted, shared by all its builds.
constexpr const char *kNewestSerial = "state/newest-serial";
// A description this old is still taken, but the kiosk says that newer ones may be withheld.
constexpr qint64 kStaleDescriptionDays = 30;

QString utcText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

// One GET whose body goes to `sink` as it arrives and is cut off at `cap` bytes: neither a
// Content-Length nor the bytes that arrive may go past it, and the whole of it must arrive
// within `deadlineMs`, however steadily it trickles. Throws UpdateError.
QCoro::Task<qint64> fetch(QNetworkAccessManager &network, QUrl url, qint64 cap, int timeoutMs, qint64 deadlineMs,
                          QString what, std::function<void(const QByteArray &)> sink)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(network.get(request));
    QTimer deadline;
    deadline.setSingleShot(true);
    qint64 received = 0;
    QString refusal;
    // Aborted from the event loop, not from inside readyRead: the abort finishes the reply,
    // which resumes this coroutine, and that must not happen under the signal's feet.
    const auto refuse = [&](const QString &why) {
        refusal = why;
        QMetaObject::invokeMethod(reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
    };
    const auto drain = [&] {
        if (!refusal.isEmpty())
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return;
        // Redirects are followed by the network layer; any other answer but 200 ends the transfer
        // at once, whatever body it comes with.
        if (status.toInt() != 200) {
            if (status.toInt() < 300 || status.toInt() >= 400)
                refuse(QStringLiteral("could not be read: HTTP %1").arg(status.toInt()));
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap)
            return refuse(QStringLiteral("announces %1 bytes, more than the %2 allowed").arg(length.toLongLong()).arg(cap));
        const QByteArray chunk = reply->read(cap - received + 1);
        received += chunk.size();
        if (received > cap)
            return refuse(QStringLiteral("is longer than the %1 bytes allowed").arg(cap));
        sink(chunk);
    };
    // What is not read yet waits in the socket, not in an ever-growing buffer.
    reply->setReadBufferSize(kReadBufferBytes);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), drain);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        if (refusal.isEmpty())
            refuse(QStringLiteral("did not arrive within %1 s").arg(double(deadlineMs) / 1000.0));
    });
    deadline.start(std::chrono::milliseconds(deadlineMs));
    co_await reply.get();
    deadline.stop();
    drain();
    if (!refusal.isEmpty())
        throw UpdateError(QStringLiteral("%1 (%2) %3").arg(what, url.toString(), refusal));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        throw UpdateError(QStringLiteral("%1 (%2) could not be read: HTTP %3, %4")
                              .arg(what, url.toString())
                              .arg(status)
                              .arg(reply->errorString()));
    co_return received;
}

// The trusted key whose id a verified signature names.
MinisignPublicKey signerOf(const QByteArray &signature, const QList<MinisignPublicKey> &trusted)
{
    const QByteArray raw = QByteArray::fromBase64(signature.split('\n').value(1).trimmed());
    for (const MinisignPublicKey &key : trusted) {
        if (raw.size() >= 10 && std::memcmp(key.keyId.data(), raw.constData() + 2, key.keyId.size()) == 0)
            return key;
    }
    throw UpdateError(QStringLiteral("signature: no trusted key has its key id"));
}

// A build that names no update address, or does not trust the key that signed it, could never
// update again: the kiosk would be stuck with it until someone drove there.
void acceptUpdateSettings(const QString &tree, const QString &version, const MinisignPublicKey &signer)
{
    const QString file = tree + u'/' + QLatin1String(kUpdatesFile);
    if (!QFileInfo::exists(file))
        throw UpdateError(QStringLiteral("build %1 has no %2 file: it could not update again")
                              .arg(version, QLatin1String(kUpdatesFile)));
    const UpdateSettings settings = UpdateSettings::read(file);
    const QUrl url(settings.url, QUrl::StrictMode);
    if (settings.url.isEmpty() || !url.isValid() || !(url.scheme() == u"http" || url.scheme() == u"https"))
        throw UpdateError(QStringLiteral("build %1 names no update address: it could not update again").arg(version));
    for (const QString &text : settings.keys) {
        try {
            const MinisignPublicKey key = MinisignPublicKey::parse(text.toLatin1());
            if (key.keyId == signer.keyId && key.key == signer.key)
                return;
        } catch (const UpdateError &) {
            // not a key: it trusts nothing
        }
    }
    throw UpdateError(QStringLiteral("build %1 does not trust the key that signed it (key id %2): it could not update "
                                     "again")
                          .arg(version, QString::fromLatin1(signer.keyIdHex())));
}

} // namespace

SignedUpdater::SignedUpdater(SignedUpdaterSettings settings) : m_settings(std::move(settings)) {}

SignedUpdater::~SignedUpdater() { unlockFolder(); }

QString SignedUpdater::path(const char *relative) const
{
    return m_settings.installRoot + u'/' + QString::fromLatin1(relative);
}

QStringList SignedUpdater::badVersions() const
{
    // One short line per rolled back build: far less than this in any kiosk's life.
    constexpr qint64 kMaxBadVersionsBytes = 64 * 1024;
    // The newest come last: a list grown past its size is read for those.
    const std::optional<QByteArray> bytes = readSmallFile(path(install_layout::kBadVersions), kMaxBadVersionsBytes,
                                                          "list of rolled back builds", true);
    if (!bytes)
        return {};
    QStringList versions;
    for (const QByteArray &line : bytes->split('\n')) {
        if (!line.trimmed().isEmpty())
            versions << QString::fromUtf8(line.trimmed());
    }
    return versions;
}

QCoro::Task<QByteArray> SignedUpdater::fetchSmall(QUrl url, qint64 cap, QString what)
{
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QByteArray body;
    co_await fetch(*m_network, url, cap, m_settings.transferTimeoutMs, m_settings.wholeTransferBaseMs, what,
                   [&body](const QByteArray &chunk) { body += chunk; });
    co_return body;
}

// An exclusive lock on the kiosk's folder: two consoles (the unit's and one started by hand)
// would share staging/ and could remove the build the other just switched to.
bool SignedUpdater::lockFolder()
{
    if (m_lock >= 0)
        return true;
    QDir().mkpath(path(install_layout::kState));
    m_lock = ::open(QFile::encodeName(path(kUpdateLock)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_lock >= 0 && ::flock(m_lock, LOCK_EX | LOCK_NB) == 0)
        return true;
    const int error = errno;
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
    if (error == EWOULDBLOCK)
        qDebug().noquote() << QStringLiteral("Another console is updating %1: this one skips its check")
                                  .arg(m_settings.installRoot);
    else
        qWarning().noquote() << QStringLiteral("Cannot lock %1 (%2): skipping the check")
                                    .arg(path(kUpdateLock), QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

void SignedUpdater::unlockFolder()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
}

QCoro::Task<void> SignedUpdater::checkPublishedVersion()
{
    m_found.reset();
    if (!lockFolder())
        co_return;
    // Held on only while there is something to install.
    auto release = qScopeGuard([this] {
        if (!m_found && !m_placed)
            unlockFolder();
    });
    const QUrl descriptionUrl = m_settings.descriptionUrl;
    const QUrl signatureUrl(descriptionUrl.toString() + QStringLiteral(".minisig"));
    const QByteArray description
        = co_await fetchSmall(descriptionUrl, m_settings.maxDescriptionBytes, QStringLiteral("build description"));
    const QByteArray signature
        = co_await fetchSmall(signatureUrl, m_settings.maxSignatureBytes, QStringLiteral("signature"));
    // Nothing of the description is read before this line passes.
    verifyMinisign(description, signature, m_settings.trustedKeys);
    const MinisignPublicKey signer = signerOf(signature, m_settings.trustedKeys);
    BuildDescription build = BuildDescription::parse(description, descriptionUrl);
    if (build.serial)
        acceptSerial(build);
    else
        acceptPublicationTime(build);

    const MyAppVersion running = MyAppVersion::fromString(m_settings.runningVersion);
    if (badVersions().contains(build.version)) {
        qDebug().noquote() << QStringLiteral("Published build %1 was rolled back on this kiosk; not installing it again")
                                  .arg(build.version);
        co_return;
    }
    if (!publishedIsNewer(build.parsedVersion, running)) {
        qDebug().noquote() << QStringLiteral("Published build %1 is not newer than the running %2")
                                  .arg(build.version, m_settings.runningVersion);
        co_return;
    }
    qDebug().noquote() << QStringLiteral("Published build %1 found (running %2)").arg(build.version, m_settings.runningVersion);
    m_found = std::move(build);
    m_signer = signer;
}

// A lower serial number is a replay; so is a description without one once this kiosk took one.
// The publication time is not compared: a description signed on a computer whose clock ran fast
// would otherwise hold back every later one until that time. Equal is fine, as every start reads
// the same description again.
void SignedUpdater::acceptSerial(const BuildDescription &build)
{
    const QString serialFile = path(kNewestSerial);
    bool known = false;
    const qint64 newest = readSmallFile(serialFile, 64, "serial number of the newest build description")
                              .value_or(QByteArray())
                              .trimmed()
                              .toLongLong(&known);
    if (known && *build.serial < newest)
        throw UpdateError(QStringLiteral("build description serial %1 is lower than the %2 this kiosk accepted: "
                                         "refused as a replay")
                              .arg(*build.serial)
                              .arg(newest));
    const qint64 now = m_settings.clock().toSecsSinceEpoch();
    if (now >= *build.expires)
        throw UpdateError(QStringLiteral("build description serial %1 expired on %2: publish it again to renew it")
                              .arg(*build.serial)
                              .arg(utcText(*build.expires)));
    if (!known || *build.serial > newest) {
        QString error;
        if (!QDir().mkpath(path(install_layout::kState))
            || !writeFileAtomically(serialFile, QByteArray::number(*build.serial) + '\n', &error))
            qWarning().noquote() << "Cannot remember the build description's serial number:" << error;
    }
}

// Descriptions from before serial numbers. An older description, however well signed, is a replay: it could bring back a build that a
// newer description replaced. Equal is fine, as every start reads the same description again.
void SignedUpdater::acceptPublicationTime(const BuildDescription &build)
{
    if (QFileInfo::exists(path(kNewestSerial)))
        throw UpdateError(QStringLiteral("build description has no serial number, and this kiosk took one: refused as "
                                         "a replay"));
    const QString newestFile = path(kNewestDescription);
    bool known = false;
    // A number of seconds and a line end.
    const qint64 newest = readSmallFile(newestFile, 64, "publication time of the newest build description")
                              .value_or(QByteArray())
                              .trimmed()
                              .toLongLong(&known);
    if (known && build.published < newest)
        throw UpdateError(QStringLiteral("build description published %1 is older than the newest this kiosk accepted "
                                         "(published %2): refused as a replay")
                              .arg(utcText(build.published), utcText(newest)));
    if (!known || build.published > newest) {
        QString error;
        if (!QDir().mkpath(path(install_layout::kState))
            || !writeFileAtomically(newestFile, QByteArray::number(build.published) + '\n', &error))
            qWarning().noquote() << "Cannot remember the build description's publication time:" << error;
    }
    const qint64 ageDays = (m_settings.clock().toSecsSinceEpoch() - build.published) / (24 * 3600);
    if (ageDays > kStaleDescriptionDays)
        qWarning().noquote() << QStringLiteral("The build description at %1 was published %2 days ago (%3): if a newer "
                                               "build was published since, this kiosk is not being shown it")
                                    .arg(m_settings.descriptionUrl.toString())
                                    .arg(ageDays)
                                    .arg(utcText(build.published));
}

std::optional<QString> SignedUpdater::publishedVersion() const
{
    return m_found ? std::optional(m_found->version) : std::nullopt;
}

QCoro::Task<void> SignedUpdater::downloadPackage(const BuildDescription &build, QString file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw UpdateError(QStringLiteral("cannot write %1").arg(file));
    QCryptographicHash sha256(QCryptographicHash::Sha256);
    bool written = true;
    const qint64 deadlineMs = m_settings.wholeTransferBaseMs + build.size * 1000 / m_settings.slowestBytesPerSecond;
    const qint64 received
        = co_await fetch(*m_network, build.url, build.size, m_settings.transferTimeoutMs, deadlineMs,
                         QStringLiteral("package"),
                         [&](const QByteArray &chunk) {
                             sha256.addData(chunk);
                             written = written && out.write(chunk) == chunk.size();
                         });
    if (!out.flush() || !written)
        throw UpdateError(QStringLiteral("cannot write %1 (disk full?)").arg(file));
    out.close();
    if (received != build.size)
        throw UpdateError(QStringLiteral("package (%1) is truncated: %2 of the %3 signed bytes arrived")
                              .arg(build.url.toString())
                              .arg(received)
                              .arg(build.size));
    if (sha256.result() != build.sha256)
        throw UpdateError(QStringLiteral("package (%1) does not match the signed SHA-256").arg(build.url.toString()));
}

QCoro::Task<void> SignedUpdater::downloadUpdate()
{
    if (!m_found || m_lock < 0)
        throw UpdateError(QStringLiteral("no published build to download"));
    auto release = qScopeGuard([this] {
        if (!m_placed)
            unlockFolder();
    });
    const BuildDescription build = *m_found;
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();

    // The staging folder is ours alone: whatever an earlier attempt left there goes.
    const QString staging = path(install_layout::kStaging);
    removeTree(staging);
    if (!QDir().mkpath(staging) || !QFile::setPermissions(staging, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                       | QFileDevice::ExeOwner))
        throw UpdateError(QStringLiteral("cannot create the staging folder %1").arg(staging));
    const UnpackLimits limits = UnpackLimits::forPackage(build.size);
    // Room for the package and the most it may unpack to, with the margin the kiosk keeps:
    // an update never fills the disk the running build writes its journals to.
    const QStorageInfo disk(staging);
    const qint64 needed = build.size + limits.maxBytes + m_settings.keepFreeBytes;
    if (disk.isValid() && disk.bytesAvailable() < needed) {
        removeTree(staging);
        throw UpdateError(QStringLiteral("not enough free space for build %1: %2 bytes needed, %3 available")
                              .arg(build.version)
                              .arg(needed)
                              .arg(disk.bytesAvailable()));
    }
    const QString archive = staging + QStringLiteral("/package.tar.gz");
    qDebug().noquote() << QStringLiteral("Downloading build %1 from %2").arg(build.version, build.url.toString());
    try {
        co_await downloadPackage(build, archive);
        // Unpacking and writing a build to disk takes seconds: off the thread the screens run on.
        QFuture<std::exception_ptr> placing
            = QtConcurrent::run([root = m_settings.installRoot, version = build.version, archive, limits,
                                 signer = *m_signer] {
                  try {
                      placeBuild(root, version, archive, limits, [&](const QString &tree) {
                          acceptUpdateSettings(tree, version, signer);
                      });
                      return std::exception_ptr();
                  } catch (...) {
                      return std::current_exception();
                  }
              });
        const std::exception_ptr failure = co_await placing;
        if (failure)
            std::rethrow_exception(failure);
    } catch (...) {
        removeTree(staging);
        throw;
    }
    removeTree(staging);
    m_placed = build.version;
}

void SignedUpdater::switchToDownloaded()
{
    auto release = qScopeGuard([this] { unlockFolder(); });
    if (m_placed)
        switchCurrentTo(m_settings.installRoot, *m_placed);
    m_placed.reset();
}

void SignedUpdater::restartApplication()
{
    switchToDownloaded();
    qDebug() << "Restarting into the new build";
    QCoreApplication::exit(0);
}
