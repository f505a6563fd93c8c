#pragma once

#include "update/HealthyStart.h"
#include "update/SelfUpdater.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The kiosk folder the running executable lives in (ROOT/versions/V/bin/), or none when the
// console runs from a build tree: then there is nothing to update and no launcher to tell.
std::optional<QString> installRootOfRunningBuild();

// The signed self-update for this address and these minisign public keys, or the stand-in
// that finds nothing when the address, the keys or the kiosk folder is missing (said on the
// debug console, with the reason).
std::unique_ptr<SelfUpdater> makeSelfUpdater(const QString &descriptionAddress, const QStringList &publicKeys);
// The same with the running build's UPDATES file (see UpdateSettings.h), or the build-time
// settings when its tree has none.
std::unique_ptr<SelfUpdater> makeSelfUpdater();

// The healthy marker of the running build (ROOT/state/healthy/V), or one with nothing to guard
// when the console runs outside a kiosk folder. Reported once the screens show.
std::unique_ptr<HealthyStart> healthyStartOfRunningBuild();
