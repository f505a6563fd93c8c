#pragma once

#include "base/JsonLinesJournal.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The machine status reports the backend is still owed for one started order: "running"
// while `runningOwed` (no definite answer yet), then "idle" at `dueAtMs` (UTC, milliseconds
// since the epoch).
//
// The wall clock may be set days either way while the machine runs, so the due time is also
// kept on the steady clock of the boot that started the order (`steadyDueAtMs`, read only by
// that boot, `bootId`), and the order's running time bounds the wait after a reboot, when only
// the wall due time is left. Entries an older build wrote have neither (empty boot, no
// running time) and wait for `dueAtMs` as before.
struct PendingIdleReport
{
    QString orderId;
    QString serialId;
    qint64 dueAtMs = 0;
    bool runningOwed = false;
    qint64 steadyDueAtMs = 0;
    QByteArray bootId;
    std::optional<qint64> runningMs;

    bool operator==(const PendingIdleReport &) const = default;
};

// The idle reports kept on disk, so that a restart between "running" and "idle" does not
// leave the machine busy at the backend for ever. One JSON object a line
// ({"orderId":…,"serialId":…,"dueAtMs":…,"runningOwed":…,"steadyDueAtMs":…,"bootId":…,"runningMs":…});
// the whole file is replaced atomically at each change. A line without "runningOwed" owes "idle"
// only; one without the last three (an older build's) is read as that build meant it. Reading keeps every line that parses:
// a damaged file costs the damaged lines only; a newer build's lines are kept for that build.
class IdleReportJournal
{
public:
    static constexpr const char *kFileName = "idle-reports.jsonl";

    // No path: nothing is kept (a preference store without a folder).
    explicit IdleReportJournal(QString path = {}) : m_file(std::move(path), QStringLiteral("idle report journal")) {}

    struct Contents
    {
        QList<PendingIdleReport> reports;
        int unreadableLines = 0;
    };

    const QString &path() const { return m_file.path(); }
    Contents load();
    // False when the file could not be written (full disk, unwritable folder); the old
    // file then stands.
    bool save(const QList<PendingIdleReport> &reports) const;

    static QByteArray encode(const QList<PendingIdleReport> &reports);
    // Throws DecodeError when the line is not a report this build reads.
    static PendingIdleReport decodeLine(const QByteArray &line);

private:
    JsonLinesJournal m_file;
};

// The journal beside the preference file of the process; none when the store has no folder.
IdleReportJournal idleReportJournalBesidePreferences();
