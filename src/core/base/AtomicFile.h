#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` by `bytes` so that a crash or power cut at any moment leaves
// either the old file or the new one, never a part of each: the bytes go to a temporary file
// in the same folder, which is flushed to the disk and renamed over the old one, and then the
// folder itself is flushed so the rename survives too. False (with the reason in `error`)
// when any step failed; the old file is then untouched.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);
