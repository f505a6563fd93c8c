#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A package's UPDATES file, beside VERSION at its root: where the build it holds looks for
// updates and the minisign keys it trusts, so that the installer, scripts/publish and the kiosk
// about to switch to it can tell whether that build could ever update again:
//   url http://updates.example/builds/quillomat.json
//   key RWQ...            (one line per trusted key, the base64 line of its .pub file)
inline constexpr const char *kUpdatesFile = "UPDATES";

struct UpdateSettings
{
    QString url;
    QStringList keys;

    // Throws UpdateError for a file that cannot be read, is too large or holds another line.
    static UpdateSettings parse(const QByteArray &text);
    static UpdateSettings read(const QString &path);
};
