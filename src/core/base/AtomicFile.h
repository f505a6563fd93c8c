#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` by `bytes` so that a crash or power cut at any moment leaves
// either the old file or the new one, never a part of each: QSaveFile writes a temporary file in
// the same folder, which is flushed to the disk and renamed over the old one, and then the
// folder itself is flushed so the rename survives a power cut too. The folder must exist.
//
// True once the new file has replaced the old one. False (with the reason in `error`) when a
// step before the replacement failed; the old file is then untouched. A folder that cannot be
// flushed after the replacement does not undo it: the new file stands and is what any reader
// sees, so that is true, with a warning in the log that a power cut may still bring the old
// file back.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);
