#pragma once

#include <QString>
#include <QtGlobal>

#include <limits>

class QIODevice;

// What one package may unpack to. A gzip stream of zeros unpacks to a thousand times its size
// and a tar of empty files to millions of entries; a kiosk's disk and inodes must survive both.
struct UnpackLimits
{
    // The uncompressed tar stream, headers included.
    qint64 maxBytes = std::numeric_limits<qint64>::max();
    // Headers of any kind, extension headers included.
    qint64 maxEntries = std::numeric_limits<qint64>::max();

    // Compiled programs shrink to a third or a quarter; 16 leaves room for what squeezes better
    // and still stops a bomb. Small packages may always reach the floors.
    static constexpr qint64 kRatio = 16;
    static constexpr qint64 kMinBytes = 16 * 1024 * 1024;
    static constexpr qint64 kMinEntries = 1000;
    static constexpr qint64 kPackageBytesPerEntry = 1024;
    // The limits for a package of this many bytes (its signed size).
    static UnpackLimits forPackage(qint64 packageBytes);
};

// Unpacks a .tar.gz release archive into `destination` (created here, must not exist yet).
//
// Our own reader rather than the `tar` tool: every entry is checked as it is written, so no
// listing can differ from what is extracted, and nothing depends on which tar a kiosk has
// (GNU on Linux, bsdtar on macOS). It takes what GNU tar and CMake's packager write: ustar
// headers, pax ("x") and GNU long-name ("L", "K") extensions; regular files and folders.
// It refuses, with the reason in the thrown UpdateError: absolute names, ".." steps, symbolic
// and hard links (`make package` writes none), devices and other special entries, and damaged
// headers.
void unpackTarGz(const QString &archive, const QString &destination, const UnpackLimits &limits = {});
// The same from an open device (the fuzz target feeds bytes from memory).
void unpackTarGz(QIODevice &archive, const QString &destination, const UnpackLimits &limits = {});
