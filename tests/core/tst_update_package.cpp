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

const QUrl kDescriptionUrl(QStringLiteral("http://127.0.0.1:8081/builds/quillomat.json"));
const QByteArray kSha = QByteArray(64, 'a');

QByteArray description(const QByteArray &version, const QByteArray &url, const QByteArray &size, const QByteArray &sha)
{
    return "{\"version\":" + version + ",\"url\":" + url + ",\"size\":" + size + ",\"sha256\":" + sha + "}";
}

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
        QCOMPARE(build.parsedVersion.featuerNumber, 10);
        // Relative to the description, so a folder of builds can move as a whole.
        QCOMPARE(build.url, QUrl(QStringLiteral("http://127.0.0.1:8081/builds/quillomat-1.10.0+7.tar.gz")));
        QCOMPARE(build.size, 1234);
        QCOMPARE(build.sha256, QByteArray(32, char(0xaa)));
    }

    void refusesADescription_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");
        const QByteArray v = "\"1.2.0+3\"", u = "\"p.tar.gz\"", s = "10", h = '"' + kSha + '"';
        QTest::newRow("not JSON") << QByteArray("version 1.2.0") << "not a JSON object";
        QTest::newRow("an array") << QByteArray("[]") << "not a JSON object";
        QTest::newRow("no build number") << description("\"1.2.0\"", u, s, h) << "not of the form a.b.c+d";
        QTest::newRow("two numbers") << description("\"1.2+3\"", u, s, h) << "not of the form a.b.c+d";
        QTest::newRow("a path in the version") << description("\"1.2.0+3/../x\"", u, s, h) << "not of the form a.b.c+d";
        QTest::newRow("version a number") << description("1.2", u, s, h) << "\"version\" is missing";
        QTest::newRow("no url") << QByteArray("{\"version\":\"1.2.0+3\",\"size\":10,\"sha256\":" + h + "}") << "\"url\" is missing";
        QTest::newRow("file url") << description(v, "\"file:///etc/passwd\"", s, h) << "not an http(s) address";
        QTest::newRow("size zero") << description(v, u, "0", h) << "positive number";
        QTest::newRow("size negative") << description(v, u, "-5", h) << "positive number";
        QTest::newRow("size fractional") << description(v, u, "10.5", h) << "\"size\" is missing";
        QTest::newRow("size as text") << description(v, u, "\"10\"", h) << "\"size\" is missing";
        QTest::newRow("short sha") << description(v, u, s, "\"abcd\"") << "64 hexadecimal digits";
        QTest::newRow("sha not hex") << description(v, u, s, '"' + QByteArray(64, 'g') + '"') << "64 hexadecimal digits";
    }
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
        QVERIFY(publishedIsNewer(v("1.4.2+30"), v("1.4.2+5")));
        QVERIFY(publishedIsNewer(v("1.10.0+0"), v("1.9.7+9")));
        QVERIFY(!publishedIsNewer(v("1.4.2+5"), v("1.4.2+5")));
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
        const QString deep = QStringLiteral("lib/") + folder.repeated(4) + QStringLiteral("file.txt");
        QVERIFY(writeFile(tree + QStringLiteral("/bin/quillomat"), "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(tree + QStringLiteral("/bin/quillomat"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(writeFile(tree + u'/' + deep, QByteArray(70000, 'x')));
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/empty")));
        const QString archive = dir.filePath(QStringLiteral("p.tar.gz"));
        QVERIFY(tar({"--format=" + format, "-czf", archive, "-C", tree, "."}));

        const QString out = dir.filePath(QStringLiteral("out"));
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
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/lib")) && QDir().mkpath(tree + QStringLiteral("/a")));
        for (const QString &link : links) {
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
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("is a link")), error.what());
        }
    }

    void refusesBrokenArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not gzip") << QByteArray("plain text, not an archive") << "damaged compressed data";
        QTest::newRow("empty") << QByteArray() << "no end marker";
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

    void refusesAnArchiveCutShort()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("tree/big")), QByteArray(200000, 'b')));
        const QString archive = dir.filePath(QStringLiteral("p.tar.gz"));
        QVERIFY(tar({"-czf", archive, "-C", dir.filePath(QStringLiteral("tree")), "."}));
        QFile file(archive);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 2));
        file.close();
        QVERIFY_THROWS_EXCEPTION(UpdateError, unpackTarGz(archive, dir.filePath(QStringLiteral("out"))));
    }
};

QTEST_GUILESS_MAIN(TestUpdatePackage)
#include "tst_update_package.moc"
