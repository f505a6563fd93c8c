/*
 * Reads version texts such as 1.4.2+17 into four numbers and writes them back as text or JSON.
 * Comparison and hashing use the first three numbers only, and these must stay in step with
 * operator== in the header.
 */
#include "update/MyAppVersion.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <stdexcept>
#include <tuple>

namespace {
int parsePiece(const QStringList &pieces, int index, const QString &text)
{
    bool ok = false;
    // `ok` stays false when the piece is missing, so "1.4" and "1.4.x" both end in the throw
    // below.
    const int value = index < pieces.size() ? pieces.at(index).toInt(&ok, 10) : 0;
    if (!ok)
        throw std::invalid_argument("not a version text: " + text.toStdString());
    return value;
}
} // namespace

MyAppVersion MyAppVersion::fromString(const QString &text)
{
    QString versionPart = text;
    MyAppVersion version;
    // Without a "+" the build number stays 0, so "1.4.2" is written back as "1.4.2+0".
    if (text.contains('+')) {
        const QStringList halves = text.split('+');
        versionPart = halves.at(0);
        version.buildNumber = parsePiece(halves, 1, text);
    }
    const QStringList pieces = versionPart.split('.');
    version.bugNumber = parsePiece(pieces, 2, text);
    version.featuerNumber = parsePiece(pieces, 1, text);
    version.mainVersion = parsePiece(pieces, 0, text);
    return version;
}

MyAppVersion MyAppVersion::getVersion()
{
    return fromString(QCoreApplication::applicationVersion());
}

QString MyAppVersion::toString() const
{
    return QStringLiteral("%1.%2.%3+%4").arg(mainVersion).arg(featuerNumber).arg(bugNumber).arg(buildNumber);
}

Json MyAppVersion::toMap() const
{
    return Json{{"mainVersion", mainVersion},
                {"bugNumber", bugNumber},
                {"featuerNumber", featuerNumber},
                {"buildNumber", buildNumber}};
}

QString MyAppVersion::toJson() const { return fromStd(toMap().dump()); }

bool MyAppVersion::operator>(const MyAppVersion &other) const
{
    // Compared from left to right as numbers: 1.10.0 is above 1.9.5, while 1.4.2+9 is not above
    // 1.4.2+3.
    return std::tie(mainVersion, featuerNumber, bugNumber)
           > std::tie(other.mainVersion, other.featuerNumber, other.bugNumber);
}

size_t qHash(const MyAppVersion &version, size_t seed)
{
    // Versions that are equal must hash alike, so the build number stays out here too.
    return ::qHash(version.mainVersion, seed) ^ ::qHash(version.bugNumber, seed) ^ ::qHash(version.featuerNumber, seed);
}
