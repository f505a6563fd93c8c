#include "update/UpdateProvider.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QDebug>
#include <QPointer>

#include <chrono>

UpdateProvider::UpdateProvider(std::unique_ptr<SelfUpdater> updater, QObject *parent)
    : QObject(parent), m_updater(std::move(updater))
{
}

UpdateProvider::~UpdateProvider() = default;

void UpdateProvider::setQuietShop(std::unique_ptr<QuietShop> shop) { m_quiet = std::move(shop); }

bool UpdateProvider::needUpdate() const
{
    return m_remoteVersion && m_localVersion && *m_remoteVersion > *m_localVersion;
}

void UpdateProvider::getLocalVersion()
{
    m_localVersion = MyAppVersion::getVersion();
    emit localVersionChanged();
}

void UpdateProvider::setHealthyStart(std::unique_ptr<HealthyStart> healthyStart)
{
    m_healthyStart = std::move(healthyStart);
}

QCoro::Task<void> UpdateProvider::checkForUpdates()
{
    if (!m_healthyStart->isHealthy()) {
        qDebug() << "Waiting until this build is proven before checking for updates";
        QPointer<UpdateProvider> guard(this);
        co_await m_healthyStart->untilHealthy();
        if (!guard)
            co_return;
    }
    qDebug() << "Checking for updates...";
    getLocalVersion();
    co_await m_updater->checkPublishedVersion();
    const std::optional<QString> published = m_updater->publishedVersion();
    if (!published)
        co_return;
    m_remoteVersion = MyAppVersion::fromString(*published);
    emit remoteVersionChanged();
    if (needUpdate()) {
        qDebug() << "Update available. Updating app...";
        co_await updateApp();
    } else {
        // Newer only in its build number: not worth a download and a restart.
        qDebug().noquote() << QStringLiteral("No update: published %1 is not newer than the running %2")
                                  .arg(m_remoteVersion->toString(), m_localVersion->toString());
    }
}

QCoro::Task<void> UpdateProvider::updateApp()
{
    if (!needUpdate())
        co_return;
    QPointer<UpdateProvider> guard(this);
    co_await m_updater->downloadUpdate();
    if (!guard)
        co_return;
    co_await untilQuiet();
    if (!guard)
        co_return;
    m_updater->restartApplication();
}

// A slow download ends in the middle of a customer's journey as often as not: the restart waits
// until the console is home with nothing under way, looking again each time something changes.
QCoro::Task<void> UpdateProvider::untilQuiet()
{
    QPointer<QuietShop> shop = m_quiet.get();
    if (!shop || shop->isQuiet())
        co_return;
    qDebug() << "Update ready: it is installed the next time the console is home with nothing under way";
    do {
        co_await qCoro(shop.data(), &QuietShop::mayBeQuiet);
        // After the change has run its course: "home" on the way to another page is not home.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    } while (shop && !shop->isQuiet());
}
