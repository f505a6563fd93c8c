#pragma once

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
// The same with the build-time settings.
std::unique_ptr<SelfUpdater> makeSelfUpdater();

// Tells the launcher this build came up (window shown, start-up done): ROOT/state/healthy/V.
void reportHealthyStart();
