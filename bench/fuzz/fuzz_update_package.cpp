// The release archive's reader. A package is unpacked only once its signed SHA-256 matched, yet
// the reader is the last guard of the kiosk's folder against a faulty packer or a stolen key:
// whatever the bytes, it refuses with an UpdateError or writes plain files and folders inside
// its destination, and nothing else.
#include "FuzzTarget.h"

#include "update/TarGzUnpacker.h"
#include "update/UpdateError.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <zlib.h>

#include <filesystem>

namespace {

// Mutations seldom survive deflate and the gzip check sum: an input that is not gzip is taken
// as the tar stream and compressed here, so the tar layer gets the mutations; a gzip input (a
// real package among the seeds) goes in as it is, so the gzip layer gets some too.
QByteArray asGzip(const QByteArray &input)
{
    if (input.startsWith("\x1f\x8b"))
        return input;
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&z, uLong(input.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
    z.avail_in = uInt(input.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    FUZZ_CHECK(deflate(&z, Z_FINISH) == Z_STREAM_END);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    namespace fs = std::filesystem;
    // In memory where the system offers it: every input writes files and syncs them.
    static QTemporaryDir scratch(QDir(QStringLiteral("/dev/shm")).exists()
                                     ? QStringLiteral("/dev/shm/fuzz_update_package-XXXXXX")
                                     : QDir::tempPath() + QStringLiteral("/fuzz_update_package-XXXXXX"));
    const fs::path out = fs::path(scratch.filePath(QStringLiteral("out")).toStdString());
    QByteArray bytes = asGzip(fuzzBytes(data, size));
    QBuffer archive(&bytes);
    archive.open(QIODevice::ReadOnly);
    try {
        unpackTarGz(archive, QString::fromStdString(out.string()), UnpackLimits::forPackage(bytes.size()));
    } catch (const UpdateError &) {
        // Refused: what was written before the refusal must still be harmless.
    }
    for (const auto &entry : fs::recursive_directory_iterator(out)) {
        FUZZ_CHECK(!entry.is_symlink());
        FUZZ_CHECK(entry.is_directory() || (entry.is_regular_file() && entry.hard_link_count() == 1));
    }
    // Nothing beside the destination.
    FUZZ_CHECK(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
               == QStringList{QStringLiteral("out")});
    fs::remove_all(out);
    return 0;
}
