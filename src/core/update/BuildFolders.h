#pragma once

#include "update/TarGzUnpacker.h"

#include <QString>

#include <functional>

// The steps that change a kiosk's folder (see InstallLayout.h). Each leaves it, at any power
// cut, with the running build whole and the new one either whole or absent; each throws
// UpdateError with the reason.

// Unpacks `archive` into ROOT/staging/unpacked and moves it, complete and on disk, to
// ROOT/versions/VERSION, ready for the switch. `accept`, given the unpacked tree before the
// move, may refuse it by throwing.
void placeBuild(const QString &root, const QString &version, const QString &archive, const UnpackLimits &limits,
                const std::function<void(const QString &tree)> &accept = {});

// `previous` to the build `current` names, then `current` to VERSION, each with one rename
// made durable before the next step; then removes builds other than those two.
void switchCurrentTo(const QString &root, const QString &version);

// A file, a link or a whole folder, whichever `path` is.
void removeTree(const QString &path);
