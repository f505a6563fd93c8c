#pragma once

#include "update/MyAppVersion.h"
#include "update/SelfUpdater.h"

#include <QObject>

#include <memory>
#include <optional>

// Compares the running build with the newest published one at start-up and, when the
// published one is newer in its first three numbers, installs it and restarts.
class UpdateProvider : public QObject
{
    Q_OBJECT
public:
    explicit UpdateProvider(std::unique_ptr<SelfUpdater> updater, QObject *parent = nullptr);
    ~UpdateProvider() override;

    const std::optional<MyAppVersion> &localVersion() const { return m_localVersion; }
    const std::optional<MyAppVersion> &remoteVersion() const { return m_remoteVersion; }
    bool needUpdate() const;

    void getLocalVersion();
    QCoro::Task<void> checkForUpdates();
    QCoro::Task<void> updateApp();

signals:
    void localVersionChanged();
    void remoteVersionChanged();

private:
    std::unique_ptr<SelfUpdater> m_updater;
    std::optional<MyAppVersion> m_localVersion;
    std::optional<MyAppVersion> m_remoteVersion;
};
