#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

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

// What a small state file may be read of. The whole file when it is no larger than `maxBytes`: a
// file grown by damage must not take the console's memory at every start. A larger one is left
// unread, or, for a file of lines whose newest come last (`lastLinesOfLarger`), read for the
// whole lines within its last `maxBytes`; either is said in the log, with `what` naming the file.
// Nothing when it is missing or cannot be read. The file itself is left as it is.
std::optional<QByteArray> readSmallFile(const QString &path, qint64 maxBytes, const char *what,
                                        bool lastLinesOfLarger = false);
