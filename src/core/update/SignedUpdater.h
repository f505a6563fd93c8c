#pragma once

#include "update/BuildDescription.h"
#include "update/Minisign.h"
#include "update/SelfUpdater.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

struct SignedUpdaterSettings
{
    // The build description; its minisign signature is read from the same address + ".minisig".
    QUrl descriptionUrl;
    QList<MinisignPublicKey> trustedKeys;
    // The kiosk's folder (see InstallLayout.h).
    QString installRoot;
    // The running build, a.b.c+d.
    QString runningVersion;
    qint64 maxDescriptionBytes = 64 * 1024;
    qint64 maxSignatureBytes = 4 * 1024;
    int transferTimeoutMs = 60000;
    // Whole-transfer limits: a server sending a byte now and then holds no check for long. The
    // description gets the first; the package that plus its signed size at the slowest rate.
    int wholeTransferBaseMs = 5 * 60 * 1000;
    qint64 slowestBytesPerSecond = 16 * 1024;
    // The kiosk's clock, for the age of a description.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
    // Left free on the kiosk's disk beyond the package and the most it may unpack to.
    qint64 keepFreeBytes = 64 * 1024 * 1024;
};

// Installs signed builds side by side, one updater at a time on a kiosk's folder (a console
// started by hand skips its check while the unit's is at work): the description is believed only once its signature
// checks out against a key built into the console and it is not older than the newest one
// this kiosk accepted, the package only once its size and SHA-256 match the description, and
// the switch to it is one rename of the `current` link.
// Every refusal throws UpdateError with the reason; the running build is left as it was.
class SignedUpdater : public SelfUpdater
{
public:
    explicit SignedUpdater(SignedUpdaterSettings settings);
    ~SignedUpdater() override;

    QCoro::Task<void> checkPublishedVersion() override;
    std::optional<QString> publishedVersion() const override;
    // Downloads, checks and unpacks into versions/<version>, ready for the switch.
    QCoro::Task<void> downloadUpdate() override;
    // Switches `current` to the downloaded build and ends the process; the launcher starts
    // what `current` now points to. Throws UpdateError (and stays) when the switch fails.
    void restartApplication() override;
    // The switch alone.
    void switchToDownloaded();

    // Versions the launcher rolled back on this kiosk.
    QStringList badVersions() const;

private:
    QString path(const char *relative) const;
    bool lockFolder();
    void unlockFolder();
    void acceptSerial(const BuildDescription &build);
    void acceptPublicationTime(const BuildDescription &build);
    QCoro::Task<QByteArray> fetchSmall(QUrl url, qint64 cap, QString what);
    QCoro::Task<void> downloadPackage(const BuildDescription &build, QString file);

    SignedUpdaterSettings m_settings;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::optional<BuildDescription> m_found;
    std::optional<MinisignPublicKey> m_signer; // the key that signed m_found
    std::optional<QString> m_placed; // downloaded into versions/, not switched to yet
    // ROOT/state/update-lock, held from the check to the switch (or to the end of an attempt).
    int m_lock = -1;
};
