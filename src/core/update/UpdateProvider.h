#pragma once

#include "update/HealthyStart.h"
#include "update/MyAppVersion.h"
#include "update/QuietShop.h"
#include "update/SelfUpdater.h"

#include <QObject>

#include <memory>
#include <optional>

// Compares the running build with the newest published one at start-up and, when the
// published one is newer in its first three numbers, downloads it and, once the shop is quiet
// (at once, or the next time the console comes home with nothing under way), switches to it
// and restarts.
class UpdateProvider : public QObject
{
    Q_OBJECT
public:
    explicit UpdateProvider(std::unique_ptr<SelfUpdater> updater, QObject *parent = nullptr);
    ~UpdateProvider() override;

    const std::optional<MyAppVersion> &localVersion() const { return m_localVersion; }
    const std::optional<MyAppVersion> &remoteVersion() const { return m_remoteVersion; }
    bool needUpdate() const;

    // What a restart must wait for; without it, any moment will do.
    void setQuietShop(std::unique_ptr<QuietShop> shop);

    void getLocalVersion();
    QCoro::Task<void> checkForUpdates();
    QCoro::Task<void> updateApp();

    // The running build's healthy marker. The check waits for it: the switch makes the running
    // build the one to go back to. Without one set, the build runs outside a kiosk folder and
    // counts as healthy.
    void setHealthyStart(std::unique_ptr<HealthyStart> healthyStart);
    HealthyStart &healthyStart() const { return *m_healthyStart; }

signals:
    void localVersionChanged();
    void remoteVersionChanged();

private:
    QCoro::Task<void> untilQuiet();

    std::unique_ptr<SelfUpdater> m_updater;
    std::unique_ptr<QuietShop> m_quiet;
    std::optional<MyAppVersion> m_localVersion;
    std::optional<MyAppVersion> m_remoteVersion;
    std::unique_ptr<HealthyStart> m_healthyStart = std::make_unique<HealthyStart>();
};
