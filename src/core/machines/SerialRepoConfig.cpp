#include "machines/SerialRepoConfig.h"

#include "app/PreferenceStore.h"

QCoro::Task<std::optional<SerialLauncherConfig>> SerialRepoConfig::loadConfig() const
{
    const std::optional<QString> stored = preferences().getString(kPreferenceKey);
    if (!stored)
        co_return std::nullopt;
    co_return SerialLauncherConfig::fromJson(*stored);
}

QCoro::Task<void> SerialRepoConfig::saveConfig(SerialLauncherConfig config) const
{
    preferences().setString(kPreferenceKey, config.toJson());
    co_return;
}
