#pragma once

#include "update/MyAppVersion.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// The published build description, read only after its signature checked out:
//   {"version": "1.2.0+7", "url": "quillomat-1.2.0+7.tar.gz", "size": 1234, "sha256": "<64 hex>",
//    "published": 1765800000, "serial": 12, "expires": 1768392000}
// "url" may be relative to the description's own address; "published" is when it was signed,
// in seconds since 1970 UTC. "serial" only grows from one publication to the next, so an older
// signed description cannot be served again in its place whatever the signing computer's clock
// said; "expires" (seconds since 1970 UTC) ends it, so a description withheld for long is not
// believed for ever. Descriptions from before serial numbers have neither.
struct BuildDescription
{
    static constexpr qint64 kMaxPackageBytes = qint64(4) << 30;

    QString version;
    MyAppVersion parsedVersion;
    QUrl url;
    qint64 size = 0;
    QByteArray sha256; // 32 raw bytes
    qint64 published = 0;
    std::optional<qint64> serial;
    std::optional<qint64> expires;

    // Throws UpdateError naming the member that is missing or wrong.
    static BuildDescription parse(const QByteArray &json, const QUrl &descriptionUrl);
};

// a.b.c+d including the build number, so 1.4.2+30 is newer than 1.4.2+5. Whether that is
// worth an update is UpdateProvider's decision, which ignores the build number.
bool publishedIsNewer(const MyAppVersion &published, const MyAppVersion &running);
