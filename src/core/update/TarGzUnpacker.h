#pragma once

#include <QString>

class QIODevice;

// Unpacks a .tar.gz release archive into `destination` (created here, must not exist yet).
//
// Our own reader rather than the `tar` tool: every entry is checked as it is written, so no
// listing can differ from what is extracted, and nothing depends on which tar a kiosk has
// (GNU on Linux, bsdtar on macOS). It takes what GNU tar and CMake's packager write: ustar
// headers, pax ("x") and GNU long-name ("L", "K") extensions; regular files and folders.
// It refuses, with the reason in the thrown UpdateError: absolute names, ".." steps, symbolic
// and hard links (`make package` writes none), devices and other special entries, and damaged
// headers.
void unpackTarGz(const QString &archive, const QString &destination);
// The same from an open device (the fuzz target feeds bytes from memory).
void unpackTarGz(QIODevice &archive, const QString &destination);
