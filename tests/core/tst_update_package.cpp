// What the console reads of a published build once its signature checked out: the build
// description, and the release archive with the reader that unpacks it.
#include "update/BuildDescription.h"
#include "update/TarGzUnpacker.h"
#include "update/UpdateError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Stands for the address the description was fetched from; a relative "url" in it is resolved
// against this.
const QUrl kDescriptionUrl(QStringLiteral("http://127.0.0.1:8081/builds/quillomat.json"));
const QByteArray kSha = QByteArray(64, 'a');

// The values are pasted in as raw JSON, so callers bring their own quotes and can pass a wrong
// type. Text after a value goes in as well: a `published` of 1765800000,"serial":3 adds a second
// member.
QByteArray description(const QByteArray &version, const QByteArray &url, const QByteArray &size, const QByteArray &sha,
                       const QByteArray &published = "1765800000")
{
    // A null `published` leaves the member out altogether, which is how the row without a
    // publication time is made.
    return "{\"version\":" + version + ",\"url\":" + url + ",\"size\":" + size + ",\"sha256\":" + sha
           + (published.isNull() ? "" : ",\"published\":" + published) + "}";
}

// Creates the parent folders too. A short write counts as failure, so a test does not go on with
// half a file.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool tar(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("tar"), arguments);
    return process.waitForFinished() && process.exitCode() == 0;
}

// With -n gzip stores neither name nor time. A failed run gives an empty array.
QByteArray gzipped(const QByteArray &bytes)
{
    QProcess process;
    process.start(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-n")});
    process.write(bytes);
    // gzip reads until its input ends. Without closing the channel it would wait for more, and
    // waitForFinished() would run into its timeout.
    process.closeWriteChannel();
    return process.waitForFinished() && process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

// Tar written by hand, for what no tar tool writes.
QByteArray padded(QByteArray data)
{
    // Tar data fills whole blocks of 512. Five bytes get 507 zeros; the outer % 512 keeps data
    // that already fits, or is empty, from getting a block of zeros too many.
    return data.append(QByteArray((512 - data.size() % 512) % 512, '\0'));
}

// Builds one ustar header block. Fields that are not set, such as owner and time, stay zero. The
// checksum covers the whole block, so it has to be written after everything else.
QByteArray tarHeader(const QByteArray &name, char type, qint64 size)
{
    QByteArray header(512, '\0');
    // Overwrites as many bytes as the text has, so the header keeps its 512 bytes and the later
    // offsets stay right.
    const auto put = [&header](int offset, const QByteArray &text) { header.replace(offset, text.size(), text); };
    put(0, name.left(100));
    put(100, "0000644");
    // Sizes are octal text: 8 becomes "00000000010". Eleven digits leave the twelfth byte of the
    // field zero as its end.
    put(124, QByteArray::number(size, 8).rightJustified(11, '0'));
    header[156] = type;
    // The literal is split because "\000" would be read as a single octal escape. The length is
    // given since the text contains a zero byte.
    put(257, QByteArray("ustar\0" "00", 8));
    // The checksum is defined over a header whose own checksum field holds eight spaces, so they
    // must be there before the sum is taken.
    put(148, QByteArray(8, ' '));
    int sum = 0;
    // Summed as unsigned bytes: where char is signed, a byte of 0x80 or more would otherwise lower
    // the sum.
    for (const char c : std::as_const(header))
        sum += static_cast<unsigned char>(c);
    put(148, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
    return header;
}

// `headerSize` lets the header state a size that differs from the data that follows. Left at -1,
// the header tells the true size.
QByteArray tarEntry(const QByteArray &name, char type, const QByteArray &data, qint64 headerSize = -1)
{
    return tarHeader(name, type, headerSize < 0 ? data.size() : headerSize) + padded(data);
}

// "LEN key=value\n", LEN counting itself.
QByteArray paxRecord(const QByteArray &key, const QByteArray &value)
{
    const QByteArray body = ' ' + key + '=' + value + '\n';
    // The number of digits depends on the length and the length on the digits, so it counts up
    // until both agree. For size=-1 the body has 9 bytes: 10 does not fit, as 2 + 9 = 11, and 11
    // does, giving "11 size=-1".
    qsizetype length = body.size() + 1;
    while (QByteArray::number(length).size() + body.size() != length)
        ++length;
    return QByteArray::number(length) + body;
}

// Two blocks of zeros, the end marker of a tar archive.
const QByteArray kTarEnd(1024, '\0');

} // namespace

class TestUpdatePackage : public QObject
{
    Q_OBJECT
private slots:
    void readsADescription()
    {
        const auto build = BuildDescription::parse(
            description("\"1.10.0+7\"", "\"quillomat-1.10.0+7.tar.gz\"", "1234", '"' + kSha + '"'), kDescriptionUrl);
        QCOMPARE(build.version, QStringLiteral("1.10.0+7"));
        // Compared as a number: the two digits of "1.10.0+7" have to be read together as 10.
        QCOMPARE(build.parsedVersion.featuerNumber, 10);
        // Relative to the description, so a folder of builds can move as a whole.
        QCOMPARE(build.url, QUrl(QStringLiteral("http://127.0.0.1:8081/builds/quillomat-1.10.0+7.tar.gz")));
        QCOMPARE(build.size, 1234);
        // The 64 hexadecimal digits arrive as 32 raw bytes, each "aa" pair becoming 0xaa.
        QCOMPARE(build.sha256, QByteArray(32, char(0xaa)));
        QCOMPARE(build.published, 1765800000);
    }

    // Each reason is a part of the expected message, so a row fails when the description is
    // refused for something other than what it gets wrong.
    void refusesADescription_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");
        // Valid values for the four members. A row replaces one of them, so the rest gives no
        // other ground for refusal.
        const QByteArray v = "\"1.2.0+3\"", u = "\"p.tar.gz\"", s = "10", h = '"' + kSha + '"';
        QTest::newRow("not JSON") << QByteArray("version 1.2.0") << "not a JSON object";
        QTest::newRow("an array") << QByteArray("[]") << "not a JSON object";
        QTest::newRow("no build number") << description("\"1.2.0\"", u, s, h) << "not of the form a.b.c+d";
        QTest::newRow("two numbers") << description("\"1.2+3\"", u, s, h) << "not of the form a.b.c+d";
        // The text begins with a valid version, so a check that looked at the beginning alone
        // would let it through.
        QTest::newRow("a path in the version") << description("\"1.2.0+3/../x\"", u, s, h) << "not of the form a.b.c+d";
        QTest::newRow("version a number") << description("1.2", u, s, h) << "\"version\" is missing";
        // Written out by hand, because description() puts in a "url" whatever it is given.
        QTest::newRow("no url") << QByteArray("{\"version\":\"1.2.0+3\",\"size\":10,\"sha256\":" + h + ",\"published\":1}")
                                << "\"url\" is missing";
        QTest::newRow("file url") << description(v, "\"file:///etc/passwd\"", s, h) << "not an http(s) address";
        QTest::newRow("size zero") << description(v, u, "0", h) << "positive number";
        QTest::newRow("size negative") << description(v, u, "-5", h) << "positive number";
        // This is 2^62, which still fits a signed 64-bit number: the refusal has to come from the
        // size limit, not from an overflow.
        QTest::newRow("size past any package") << description(v, u, "4611686018427387904", h) << "larger than the";
        QTest::newRow("size fractional") << description(v, u, "10.5", h) << "\"size\" is missing";
        QTest::newRow("size as text") << description(v, u, "\"10\"", h) << "\"size\" is missing";
        QTest::newRow("short sha") << description(v, u, s, "\"abcd\"") << "64 hexadecimal digits";
        QTest::newRow("no publication time") << description(v, u, s, h, QByteArray()) << "\"published\" is missing";
        QTest::newRow("publication time as text") << description(v, u, s, h, "\"2026-12-01\"") << "\"published\" is missing";
        QTest::newRow("publication time zero") << description(v, u, s, h, "0") << "\"published\" must be a positive";
        // This is 2^64 - 1, which no signed 64-bit number can hold. It must be refused, not
        // wrapped or cut to some acceptable time.
        QTest::newRow("publication time past 2^63") << description(v, u, s, h, "18446744073709551615")
                                                   << "\"published\" must be a positive";
        // Serial and expiry are optional as a pair. These rows append them behind the publication
        // time, one without the other first.
        QTest::newRow("serial without expiry") << description(v, u, s, h, "1765800000,\"serial\":3") << "come together";
        QTest::newRow("expiry without serial") << description(v, u, s, h, "1765800000,\"expires\":1768392000")
                                               << "come together";
        QTest::newRow("serial zero") << description(v, u, s, h, "1765800000,\"serial\":0,\"expires\":1768392000")
                                     << "must be positive";
        QTest::newRow("serial as text") << description(v, u, s, h, "1765800000,\"serial\":\"3\",\"expires\":1768392000")
                                        << "\"serial\" is missing or of the wrong type";
        // The length is right here, so this row reaches the check of the digits themselves, unlike
        // the short one above.
        QTest::newRow("sha not hex") << description(v, u, s, '"' + QByteArray(64, 'g') + '"') << "64 hexadecimal digits";
    }
    // Catches UpdateError alone, so a description that raises some other exception does not pass
    // as refused.
    void refusesADescription()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        try {
            BuildDescription::parse(json, kDescriptionUrl);
            QFAIL("the description was accepted");
        } catch (const UpdateError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(reason), error.what());
        }
    }

    void publishedNewerCountsTheBuildNumber()
    {
        const auto v = [](const char *text) { return MyAppVersion::fromString(QString::fromLatin1(text)); };
        // Compared as text, "5" would come after "30"; as numbers 30 is the newer build.
        QVERIFY(publishedIsNewer(v("1.4.2+30"), v("1.4.2+5")));
        QVERIFY(publishedIsNewer(v("1.10.0+0"), v("1.9.7+9")));
        // The same version is not newer, so a console that already runs it has nothing to fetch.
        QVERIFY(!publishedIsNewer(v("1.4.2+5"), v("1.4.2+5")));
        // The build number decides between equal versions alone: 99 does not lift 1.4.1 above
        // 1.4.2.
        QVERIFY(!publishedIsNewer(v("1.4.1+99"), v("1.4.2+0")));
    }

    // Archives as GNU tar writes them in each of its formats: the files, the folders and a long
    // name arrive.
    void unpacksWhatTarWrites_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("gnu") << "gnu";
        QTest::newRow("pax") << "pax";
        QTest::newRow("ustar") << "ustar";
    }
    void unpacksWhatTarWrites()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString tree = dir.filePath(QStringLiteral("tree"));
        // 175 characters in folders of 40: past the 100 of a plain name, so each format has to
        // say it its own way (ustar's prefix field, gnu's "L", pax's "x" records).
        const QString folder = QString(40, u'd') + u'/';
        // The slashes between the folders matter for ustar, which can store a long path only by
        // splitting it at one, into a prefix of at most 155 characters and a name of at most 100.
        const QString deep = QStringLiteral("lib/") + folder.repeated(4) + QStringLiteral("file.txt");
        QVERIFY(writeFile(tree + QStringLiteral("/bin/quillomat"), "#!/bin/sh\n"));
        // The execute bit has to be in the archive for the check after unpacking to mean anything.
        QVERIFY(QFile::setPermissions(tree + QStringLiteral("/bin/quillomat"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // 70000 bytes are 136 full blocks and 368 bytes, so the reader also has to drop 144 bytes
        // of padding at the end and not write them into the file.
        QVERIFY(writeFile(tree + u'/' + deep, QByteArray(70000, 'x')));
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/empty")));
        const QString archive = dir.filePath(QStringLiteral("p.tar.gz"));
        QVERIFY(tar({"--format=" + format, "-czf", archive, "-C", tree, "."}));

        const QString out = dir.filePath(QStringLiteral("out"));
        // Failure comes as an exception, which would end the test here; there is no result to
        // check.
        unpackTarGz(archive, out);
        QVERIFY(QFileInfo(out + QStringLiteral("/bin/quillomat")).isExecutable());
        QFile big(out + u'/' + deep);
        QVERIFY(big.open(QIODevice::ReadOnly));
        QCOMPARE(big.readAll(), QByteArray(70000, 'x'));
        QVERIFY(QFileInfo(out + QStringLiteral("/empty")).isDir());
    }

    // A link's text says nothing of where it leads once other links of the tree are followed
    // (a/l1 -> .. makes a/l1/a/l1/.. climb above the folder), so no link is taken, not even
    // one that looks harmless.
    void refusesLinks_data()
    {
        QTest::addColumn<QStringList>("links"); // "name>target" symbolic, "name=target" hard
        QTest::addColumn<QString>("format");
        QTest::newRow("symbolic link inside") << QStringList{"lib/console>../bin/quillomat"} << "gnu";
        // GNU tar stores the first name it meets of a file as the file and a further name of the
        // same inode as a link entry.
        QTest::newRow("hard link to an earlier file") << QStringList{"bin/again=bin/quillomat"} << "gnu";
        QTest::newRow("hard link, pax") << QStringList{"bin/again=bin/quillomat"} << "pax";
        QTest::newRow("links climbing through a link")
            << QStringList{"a/l1>..", "l4>a/l1/a/l1/a/l1/../../../../../../etc/hostname"} << "gnu";
    }
    void refusesLinks()
    {
        QFETCH(QStringList, links);
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString tree = dir.filePath(QStringLiteral("tree"));
        QVERIFY(writeFile(tree + QStringLiteral("/bin/quillomat"), "#!/bin/sh\n"));
        // The links of the rows are made inside these folders, which therefore have to exist
        // first.
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/lib")) && QDir().mkpath(tree + QStringLiteral("/a")));
        for (const QString &link : links) {
            // The separator tells the kind. A hard link needs an existing file, so its target is
            // taken inside the tree; a symbolic link keeps its target as plain text, whether or
            // not it leads anywhere.
            const bool hard = link.contains(u'=');
            const QStringList parts = link.split(hard ? u'=' : u'>');
            const QByteArray name = QFile::encodeName(tree + u'/' + parts[0]);
            if (hard)
                QCOMPARE(::link(QFile::encodeName(tree + u'/' + parts[1]), name), 0);
            else
                QCOMPARE(::symlink(QFile::encodeName(parts[1]), name), 0);
        }
        const QString archive = dir.filePath(QStringLiteral("p.tar.gz"));
        QVERIFY(tar({"--format=" + format, "-czf", archive, "-C", tree, "."}));
        try {
            unpackTarGz(archive, dir.filePath(QStringLiteral("out")));
            QFAIL("the archive was accepted");
        } catch (const UpdateError &error) {
            // The reason is checked because an archive refused for another fault would not show
            // that links are turned away.
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("is a link")), error.what());
        }
    }

    void refusesBrokenArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not gzip") << QByteArray("plain text, not an archive") << "damaged compressed data";
        QTest::newRow("empty") << QByteArray() << "no end marker";
        // What was unpacked is what was compressed: gzip's trailer is read and checked.
        // Padded to a whole record as tar writes it: the reader stops well before the trailer.
        const QByteArray whole = gzipped(tarEntry("VERSION", '0', "1.0.0+0\n") + kTarEnd + QByteArray(8 * 1024, '\0'));
        // Flips the lowest bit of one byte, counted from the end. A gzip stream closes with four
        // bytes of CRC-32 and four of length, lowest byte first: 8 from the end is the first byte
        // of the CRC, 1 is the highest byte of the length.
        const auto flipped = [&whole](qsizetype fromEnd) {
            QByteArray bytes = whole;
            bytes[bytes.size() - fromEnd] = char(bytes[bytes.size() - fromEnd] ^ 0x01);
            return bytes;
        };
        QTest::newRow("wrong CRC-32") << flipped(8) << "damaged compressed data";
        QTest::newRow("wrong length") << flipped(1) << "damaged compressed data";
        // Takes off exactly those eight bytes and leaves the compressed data whole, so unpacking
        // itself meets no damage.
        QTest::newRow("no trailer") << whole.chopped(8) << "ends before its gzip trailer";
        QTest::newRow("bytes after the stream") << whole + "more" << "bytes after its compressed stream";
    }
    void refusesBrokenArchives()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("p.tar.gz")), bytes));
        try {
            unpackTarGz(dir.filePath(QStringLiteral("p.tar.gz")), dir.filePath(QStringLiteral("out")));
            QFAIL("the archive was accepted");
        } catch (const UpdateError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(reason), error.what());
        }
    }

    // Damaged pax records end in an UpdateError like any other damage: no read past the
    // record, no endless loop, no other exception.
    void refusesDamagedPaxRecords_data()
    {
        QTest::addColumn<QByteArray>("pax");
        QTest::addColumn<QString>("reason");
        // At the second record, at + length comes round to 0 (a read before the data); at the
        // third, to the second record again (a loop without end).
        QTest::newRow("length wraps to before the data")
            << QByteArray("10 path=x\n" "18446744073709551606 a=b\n") << "damaged pax header";
        // The last length is 2^64 - 10. The third record starts at 20, so 20 + length wraps round
        // to 10, where the second record starts.
        QTest::newRow("length wraps to an earlier record")
            << QByteArray("10 path=x\n" "10 path=y\n" "18446744073709551606 a=b\n") << "damaged pax header";
        // Apart from the sign the record is sound: it is 8 bytes long. A reader that dropped the
        // sign would accept it.
        QTest::newRow("length with a sign") << QByteArray("-8 a=bc\n") << "damaged pax header";
        // The record has 7 bytes and claims 90; reading on would leave the data.
        QTest::newRow("length past the data") << QByteArray("90 a=b\n") << "damaged pax header";
        // Three bytes end at the "a", before the newline that has to close a record, and there is
        // no "=" either.
        QTest::newRow("length too short") << QByteArray("3 a\n") << "damaged pax header";
        // paxRecord() gives this and the next rows a correct length, so it is the value of "size"
        // that has to be refused.
        QTest::newRow("negative size") << paxRecord("size", "-1") << "damaged pax header (size)";
        // A parser that stops at the first character which is no digit would take this for 12.
        QTest::newRow("size with text after") << paxRecord("size", "12kB") << "damaged pax header (size)";
        // Twenty nines exceed even an unsigned 64-bit number, so the conversion itself has to
        // notice the overflow.
        QTest::newRow("size past what a header can say")
            << paxRecord("size", "99999999999999999999") << "damaged pax header (size)";
    }
    void refusesDamagedPaxRecords()
    {
        QFETCH(QByteArray, pax);
        QFETCH(QString, reason);
        // A long name after the pax header, as the pax size once reached it too.
        const QByteArray tar = tarEntry("PaxHeaders/f", 'x', pax) + tarEntry("././@LongLink", 'L', "lib/f")
                               + tarEntry("f", '0', "hello") + kTarEnd;
        QTemporaryDir dir;
        // The damaged tar is wrapped in a sound gzip stream, so that the refusal comes from the
        // pax records and not from the decompression.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("p.tar.gz")), gzipped(tar)));
        try {
            unpackTarGz(dir.filePath(QStringLiteral("p.tar.gz")), dir.filePath(QStringLiteral("out")));
            QFAIL("the archive was accepted");
        } catch (const UpdateError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(reason), error.what());
        }
    }

    // A pax size is the size of the entry the pax header describes: the extension headers
    // between them keep their own.
    void paxSizeReachesOnlyItsEntry()
    {
        // The pax header says 5, the long name brings 18 bytes of its own and the file's header
        // says 0. Were the 5 applied to the name, it would be cut to "lib/f"; were the 0 believed,
        // the block with "hello" would be read as the next header.
        const QByteArray tar = tarEntry("PaxHeaders/f", 'x', paxRecord("size", "5"))
                               + tarEntry("././@LongLink", 'L', "lib/from-long-name") + tarEntry("f", '0', "hello", 0)
                               + tarEntry("next", '0', "after") + kTarEnd;
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("p.tar.gz")), gzipped(tar)));
        unpackTarGz(dir.filePath(QStringLiteral("p.tar.gz")), dir.filePath(QStringLiteral("out")));
        QFile file(dir.filePath(QStringLiteral("out/lib/from-long-name")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("hello"));
        // The entry after it is found only if the reader moved on by the right number of blocks.
        QFile next(dir.filePath(QStringLiteral("out/next")));
        QVERIFY(next.open(QIODevice::ReadOnly));
        QCOMPARE(next.readAll(), QByteArray("after"));
    }

    // A package may unpack to 16 times its size (at least 16 MiB) and hold an entry per KiB
    // (at least 1000): a bomb is refused before its big file is written.
    void refusesAPackagePastItsLimits_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("bytesEach");
        QTest::addColumn<QString>("reason");
        // 17 MiB of zeros compress to a few KiB, so 16 times the package is far below 16 MiB and
        // the minimum applies: 17 is over it.
        QTest::newRow("bytes") << 1 << 17 * 1024 * 1024 << "unpacks to more bytes than its size allows";
        // The empty files and "./" make 1001 entries. Their archive is much smaller than 1000 KiB,
        // so the minimum of 1000 applies here too.
        QTest::newRow("entries") << 1000 << 0 << "has more entries than its size allows";
    }
    void refusesAPackagePastItsLimits()
    {
        QFETCH(int, files);
        QFETCH(int, bytesEach);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString tree = dir.filePath(QStringLiteral("tree"));
        for (int i = 0; i < files; ++i)
            QVERIFY(writeFile(tree + QStringLiteral("/f%1").arg(i), QByteArray(bytesEach, '\0')));
        // With "./" itself: one entry more than the files.
        const QString archive = dir.filePath(QStringLiteral("p.tar.gz"));
        QVERIFY(tar({"-czf", archive, "-C", tree, "."}));
        const QString out = dir.filePath(QStringLiteral("out"));
        try {
            // The limits come from the compressed size of the archive, so they are taken anew for
            // each archive.
            unpackTarGz(archive, out, UnpackLimits::forPackage(QFileInfo(archive).size()));
            QFAIL("the archive was accepted");
        } catch (const UpdateError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(reason), error.what());
        }
        // In the row about bytes not even the start of f0 may be on disk. In the row about entries
        // some files may have been unpacked before the count ran over, so there the check is
        // waived.
        QVERIFY(!QFileInfo::exists(out + QStringLiteral("/f0")) || bytesEach == 0);
        // One entry fewer fits.
        if (files > 1) {
            // 999 files and "./" are exactly 1000 entries, which shows that the limit itself is
            // still allowed.
            QVERIFY(QFile::remove(tree + QStringLiteral("/f0")));
            QVERIFY(tar({"-czf", archive, "-C", tree, "."}));
            // Unpacked into a folder of its own, as the refused attempt may have left files in the
            // first one.
            unpackTarGz(archive, dir.filePath(QStringLiteral("fits")), UnpackLimits::forPackage(QFileInfo(archive).size()));
        }
    }

    void refusesAnArchiveCutShort()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("tree/big")), QByteArray(200000, 'b')));
        const QString archive = dir.filePath(QStringLiteral("p.tar.gz"));
        QVERIFY(tar({"-czf", archive, "-C", dir.filePath(QStringLiteral("tree")), "."}));
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Half of the compressed bytes ends the stream in the middle of its data, without end
        // marker or trailer.
        QVERIFY(file.resize(file.size() / 2));
        file.close();
        // Which message appears is left open; what counts is that the cut ends in an UpdateError.
        QVERIFY_THROWS_EXCEPTION(UpdateError, unpackTarGz(archive, dir.filePath(QStringLiteral("out"))));
    }
};

QTEST_GUILESS_MAIN(TestUpdatePackage)
#include "tst_update_package.moc"
