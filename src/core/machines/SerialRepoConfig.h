#pragma once

#include "machines/SerialLauncherConfig.h"

#include <QCoroTask>

#include <optional>

// The launch configuration in the preference store, as its JSON text.
class SerialRepoConfig
{
public:
    static inline const QString kPreferenceKey = QStringLiteral("serialLauncherConfig");

    // None when nothing is stored. A stored text of another shape fails and is left as it is.
    QCoro::Task<std::optional<SerialLauncherConfig>> loadConfig() const;
    // Fails when the preference store cannot write it.
    QCoro::Task<void> saveConfig(SerialLauncherConfig config) const;
};
