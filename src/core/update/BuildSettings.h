#pragma once

#include <QString>
#include <QStringList>

// Build-time settings (CMake cache variables QUILLOMAT_VERSION, QUILLOMAT_UPDATE_URL and
// QUILLOMAT_UPDATE_PUBLIC_KEYS), compiled into one generated file so that changing the
// version rebuilds one file, not the whole console.
QString buildVersionText();
QString updateDescriptionAddress();
// minisign public keys (the base64 line of each .pub file).
QStringList updatePublicKeys();
