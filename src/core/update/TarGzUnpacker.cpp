#include "update/TarGzUnpacker.h"

#include "update/UpdateError.h"

#include <QFile>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kBlock = 512;
// Extension records (pax, GNU long names) are small; anything bigger is a damaged archive.
constexpr qint64 kMaxExtensionBytes = 64 * 1024;
// What a header's 11 octal digits can say; larger sizes are damage.
constexpr qint64 kMaxEntryBytes = qint64(1) << 33;

[[noreturn]] void refuse(const QString &why) { throw UpdateError(QStringLiteral("archive refused: ") + why); }
[[noreturn]] void refuseEntry(const std::string &name, const char *why)
{
    refuse(QStringLiteral("entry \"%1\" %2").arg(QString::fromStdString(name), QLatin1String(why)));
}

// The gzip stream as exact reads of the uncompressed bytes.
class GzipReader
{
public:
    GzipReader(QIODevice &input, qint64 maxBytes) : m_input(input), m_left(maxBytes)
    {
        if (inflateInit2(&m_z, 15 + 16) != Z_OK)
            refuse(QStringLiteral("cannot start decompression"));
    }
    ~GzipReader() { inflateEnd(&m_z); }

    // Fills `out` completely, or returns false at a clean end of the stream before any byte.
    bool read(char *out, size_t bytes)
    {
        if (qint64(bytes) > m_left)
            refuseSize();
        m_left -= qint64(bytes);
        m_z.next_out = reinterpret_cast<Bytef *>(out);
        m_z.avail_out = uInt(bytes);
        while (m_z.avail_out > 0) {
            if (m_ended) {
                if (m_z.avail_out == bytes)
                    return false;
                refuse(QStringLiteral("the archive ends inside an entry"));
            }
            if (m_z.avail_in == 0 && !fill()) {
                m_ended = true;
                continue;
            }
            inflateChecked();
        }
        return true;
    }

    // After the tar end marker: the rest of the stream (the tar's padding) and gzip's trailer,
    // whose CRC-32 and length cover every byte unpacked, and nothing after it. What was written
    // is what was compressed, or the package is refused.
    void finish()
    {
        std::array<char, 4096> sink{};
        while (!m_streamEnd) {
            if (m_left <= 0)
                refuseSize();
            m_z.next_out = reinterpret_cast<Bytef *>(sink.data());
            m_z.avail_out = uInt(std::min<qint64>(qint64(sink.size()), m_left));
            const uInt room = m_z.avail_out;
            if (m_z.avail_in == 0 && !fill())
                refuse(QStringLiteral("the archive ends before its gzip trailer"));
            inflateChecked();
            m_left -= qint64(room - m_z.avail_out);
        }
        char extra = 0;
        if (m_z.avail_in > 0 || m_input.read(&extra, 1) > 0)
            refuse(QStringLiteral("the archive has bytes after its compressed stream"));
    }

    // Refuses an entry that announces more than is left, before any byte of it is written.
    void reserve(qint64 bytes) const
    {
        if (bytes > m_left)
            refuseSize();
    }

private:
    // More compressed bytes; false at the end of the file.
    bool fill()
    {
        const qint64 got = m_input.read(m_in.data(), qint64(m_in.size()));
        if (got < 0)
            refuse(QStringLiteral("cannot read the archive"));
        m_z.next_in = reinterpret_cast<Bytef *>(m_in.data());
        m_z.avail_in = uInt(got);
        return got > 0;
    }

    void inflateChecked()
    {
        const int status = inflate(&m_z, Z_NO_FLUSH);
        if (status == Z_STREAM_END)
            m_ended = m_streamEnd = true;
        else if (status != Z_OK && status != Z_BUF_ERROR)
            refuse(QStringLiteral("damaged compressed data"));
    }

    [[noreturn]] void refuseSize() const
    {
        refuse(QStringLiteral("the package unpacks to more bytes than its size allows"));
    }

    QIODevice &m_input;
    qint64 m_left;
    z_stream m_z{};
    std::array<char, 64 * 1024> m_in{};
    bool m_ended = false;
    bool m_streamEnd = false; // the trailer was read and matched
};

std::string field(const char *header, int offset, int length)
{
    const char *start = header + offset;
    return std::string(start, strnlen(start, size_t(length)));
}

qint64 octal(const char *header, int offset, int length, const char *what)
{
    qint64 value = 0;
    bool digits = false;
    for (int i = 0; i < length; ++i) {
        const char c = header[offset + i];
        if (c == ' ' && !digits)
            continue;
        if (c == '\0' || c == ' ')
            break;
        if (c < '0' || c > '7' || value > (qint64(1) << 40))
            refuse(QStringLiteral("damaged header (%1)").arg(QLatin1String(what)));
        value = value * 8 + (c - '0');
        digits = true;
    }
    return value;
}

void checkHeaderSum(const char *header)
{
    qint64 sum = 0;
    for (int i = 0; i < kBlock; ++i)
        sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[i]);
    if (sum != octal(header, 148, 8, "checksum"))
        refuse(QStringLiteral("damaged header (checksum)"));
}

// "./a//b/" -> "a/b"; refuses absolute names and ".." steps. Empty for the archive's own top.
std::string cleanName(const std::string &name)
{
    if (name.empty() || name.front() == '/')
        refuseEntry(name, "has an absolute path");
    std::string clean;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..")
            refuseEntry(name, "steps out with \"..\"");
        if (!part.empty() && part != ".")
            clean += (clean.empty() ? "" : "/") + part;
        start = end + 1;
    }
    return clean;
}

// A plain decimal number of at most `limit`: no sign, no spaces, nothing after it.
std::optional<qint64> decimal(std::string_view text, qint64 limit)
{
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || value > (limit - (c - '0')) / 10)
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return text.empty() ? std::nullopt : std::optional(value);
}

// pax records: "LEN key=value\n"..., LEN counting the whole record.
void readPax(const std::string &data, std::optional<std::string> &path, std::optional<qint64> &size)
{
    const auto damaged = [] { refuse(QStringLiteral("damaged pax header")); };
    size_t at = 0;
    while (at < data.size()) {
        const size_t space = data.find(' ', at);
        if (space == std::string::npos)
            damaged();
        // Bounded by what is left, so `at + length` stays inside the data.
        const std::optional<qint64> length = decimal(std::string_view(data).substr(at, space - at), qint64(data.size() - at));
        if (!length || size_t(*length) <= space - at + 1 || data[at + size_t(*length) - 1] != '\n')
            damaged();
        const std::string_view record = std::string_view(data).substr(space + 1, at + size_t(*length) - space - 2);
        const size_t equals = record.find('=');
        if (equals == std::string_view::npos)
            damaged();
        const std::string_view key = record.substr(0, equals);
        const std::string_view value = record.substr(equals + 1);
        if (key == "path") {
            path = std::string(value);
        } else if (key == "size") {
            size = decimal(value, kMaxEntryBytes);
            if (!size)
                refuse(QStringLiteral("damaged pax header (size)"));
        }
        at += size_t(*length);
    }
}

class Extractor
{
public:
    Extractor(QIODevice &archive, const QString &destination, const UnpackLimits &limits)
        : m_gzip(archive, limits.maxBytes), m_entriesLeft(limits.maxEntries), m_root(QFile::encodeName(destination).toStdString())
    {
        if (::mkdir(m_root.c_str(), 0755) != 0)
            refuse(QStringLiteral("cannot create %1").arg(destination));
        m_folders.push_back(m_root);
    }

    void run()
    {
        std::optional<std::string> longName, paxPath;
        std::optional<qint64> paxSize;
        std::array<char, kBlock> header{};
        int zeroBlocks = 0;
        while (m_gzip.read(header.data(), kBlock)) {
            if (std::all_of(header.begin(), header.end(), [](char c) { return c == 0; })) {
                if (++zeroBlocks == 2) {
                    m_gzip.finish();
                    return syncFolders();
                }
                continue;
            }
            zeroBlocks = 0;
            if (--m_entriesLeft < 0)
                refuse(QStringLiteral("the package has more entries than its size allows"));
            checkHeaderSum(header.data());
            const char type = header[156];
            const qint64 headerSize = octal(header.data(), 124, 12, "size");
            if (type == 'x' || type == 'g' || type == 'L' || type == 'K') {
                // A pax size belongs to the entry these extensions describe, never to another
                // extension header on the way to it.
                const qint64 size = headerSize;
                if (size > kMaxExtensionBytes)
                    refuse(QStringLiteral("an extension header is too large"));
                std::string data = readData(size);
                if (type == 'x')
                    readPax(data, paxPath, paxSize);
                else if (type == 'L')
                    longName = std::string(data.c_str());
                continue; // 'g' (global pax) and 'K' (a long link name) carry nothing we use
            }
            std::string name = field(header.data(), 0, 100);
            if (std::memcmp(header.data() + 257, "ustar", 5) == 0 && header[345] != '\0')
                name = field(header.data(), 345, 155) + "/" + name;
            name = paxPath.value_or(longName.value_or(name));
            const int mode = int(octal(header.data(), 100, 8, "mode"));
            const qint64 size = paxSize.value_or(headerSize);
            longName.reset(), paxPath.reset(), paxSize.reset();
            extract(type, name, mode, size);
        }
        refuse(QStringLiteral("the archive has no end marker"));
    }

private:
    std::string readData(qint64 size)
    {
        std::string data(size_t(size), '\0');
        if (size > 0 && !m_gzip.read(data.data(), data.size()))
            refuse(QStringLiteral("the archive ends inside an entry"));
        skipPadding(size);
        return data;
    }
    void skipPadding(qint64 size)
    {
        std::array<char, kBlock> pad{};
        const qint64 rest = (kBlock - size % kBlock) % kBlock;
        if (rest > 0 && !m_gzip.read(pad.data(), size_t(rest)))
            refuse(QStringLiteral("the archive ends inside an entry"));
    }

    // Every folder on the way must be a real folder made by this archive: nothing is
    // written through a link, even one that points inside.
    void makeParents(const std::string &name)
    {
        size_t slash = 0;
        while ((slash = name.find('/', slash)) != std::string::npos) {
            makeFolder(name, name.substr(0, slash));
            ++slash;
        }
    }
    void makeFolder(const std::string &entry, const std::string &folder)
    {
        const std::string path = m_root + "/" + folder;
        struct stat st{};
        if (::lstat(path.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                refuseEntry(entry, "would be written through a link or a file");
            return;
        }
        if (::mkdir(path.c_str(), 0755) != 0)
            refuseEntry(entry, "cannot be created");
        m_folders.push_back(path);
    }

    // The names in each folder are on disk as well as the files' bytes.
    void syncFolders() const
    {
        for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder) {
            const int fd = ::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool synced = fd >= 0 && ::fsync(fd) == 0;
            if (fd >= 0)
                ::close(fd);
            if (!synced)
                refuse(QStringLiteral("cannot write %1 to disk").arg(QString::fromStdString(*folder)));
        }
    }

    void extract(char type, const std::string &rawName, int mode, qint64 size)
    {
        const std::string name = cleanName(rawName);
        const bool hasData = type == '0' || type == '\0' || type == '7';
        if (name.empty()) { // the archive's "./" itself
            if (type != '5')
                refuseEntry(rawName, "has no name");
            return;
        }
        makeParents(name);
        const std::string path = m_root + "/" + name;
        switch (type) {
        case '5':
            makeFolder(rawName, name);
            return;
        case '1':
        case '2':
            // A link's target is only resolved later, through whatever other links the tree
            // holds by then: no check of its text alone can keep it inside. Packages have none.
            refuseEntry(rawName, "is a link (a package holds no links)");
        default:
            if (!hasData)
                refuseEntry(rawName, "is a device or another special file");
        }
        writeFile(rawName, path, mode, size);
    }

    void writeFile(const std::string &rawName, const std::string &path, int mode, qint64 size)
    {
        m_gzip.reserve(size);
        // O_EXCL and O_NOFOLLOW: never reuse or follow what an earlier entry left there.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, (mode & 0755) | 0600);
        if (fd < 0)
            refuseEntry(rawName, "cannot be created (duplicate?)");
        std::array<char, 64 * 1024> buffer{};
        qint64 left = size;
        bool written = true;
        while (left > 0 && written) {
            const size_t chunk = size_t(std::min<qint64>(left, qint64(buffer.size())));
            if (!m_gzip.read(buffer.data(), chunk)) {
                ::close(fd);
                refuse(QStringLiteral("the archive ends inside an entry"));
            }
            written = ::write(fd, buffer.data(), chunk) == ssize_t(chunk);
            left -= qint64(chunk);
        }
        // On disk before anyone renames the folder into place: after a power cut a build is whole
        // or absent, never a zero-length executable that fails its starts.
        written = written && ::fsync(fd) == 0;
        if (::close(fd) != 0 || !written)
            refuseEntry(rawName, "could not be written (disk full?)");
        skipPadding(size);
    }

    GzipReader m_gzip;
    qint64 m_entriesLeft;
    std::string m_root;
    std::vector<std::string> m_folders; // made here, the root first
};

} // namespace

UnpackLimits UnpackLimits::forPackage(qint64 packageBytes)
{
    const qint64 bytes = std::clamp<qint64>(packageBytes, 0, std::numeric_limits<qint64>::max() / kRatio);
    return {std::max(kMinBytes, bytes * kRatio), std::max(kMinEntries, bytes / kPackageBytesPerEntry)};
}

void unpackTarGz(QIODevice &archive, const QString &destination, const UnpackLimits &limits)
{
    Extractor(archive, destination, limits).run();
}

void unpackTarGz(const QString &archive, const QString &destination, const UnpackLimits &limits)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("cannot open %1").arg(archive));
    unpackTarGz(file, destination, limits);
}
