#include "machines/SerialRepoConfig.h"

#include "base/PreferenceStore.h"

#include <stdexcept>

QCoro::Task<std::optional<SerialLauncherConfig>> SerialRepoConfig::loadConfig() const
{
    const std::optional<QString> stored = preferences().getString(kPreferenceKey);
    if (!stored)
        co_return std::nullopt;
    co_return SerialLauncherConfig::fromJson(*stored);
}

QCoro::Task<void> SerialRepoConfig::saveConfig(SerialLauncherConfig config) const
{
    if (!preferences().setString(kPreferenceKey, config.toJson()))
        throw std::runtime_error("the launch configuration could not be written to the preferences");
    co_return;
}
