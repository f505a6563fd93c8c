#pragma once

#include "base/JsonLinesJournal.h"
#include "records/OrderObject.h"

#include <QByteArray>
#include <QList>
#include <QString>

// What became of a paid order's start. `launching` on disk means a launch was under way when
// the console stopped; `unknown` that a launch ended without saying (a script stopped at its
// time limit). Either way the machine may be running: only an operator starts it again.
enum class PaidOrderOutcome { notStarted, launching, started, startFailed, unknown };

QString paidOrderOutcomeName(PaidOrderOutcome outcome);

// A paid order as the console saw it: the order, when it was seen paid (UTC, milliseconds
// since the epoch) and the outcome of its start.
struct PaidOrderEntry
{
    OrderObject order;
    qint64 paidAtMs = 0;
    PaidOrderOutcome outcome = PaidOrderOutcome::notStarted;

    bool operator==(const PaidOrderEntry &) const = default;
};

// The paid orders kept on disk, so that a restart between "paid" and the start loses no paid
// order, and an operator can find one later. One JSON object a line
// ({"paidAtMs":…,"outcome":…,"order":{…}}), oldest first; the whole file is replaced
// atomically at each change. Reading keeps every line that parses, and a newer build's lines
// for that build.
class PaidOrderJournal
{
public:
    static constexpr const char *kFileName = "paid-orders.jsonl";

    // No path: nothing is kept (a preference store without a folder).
    explicit PaidOrderJournal(QString path = {}) : m_file(std::move(path), QStringLiteral("paid order journal")) {}

    struct Contents
    {
        QList<PaidOrderEntry> entries;
        int unreadableLines = 0;
    };

    const QString &path() const { return m_file.path(); }
    Contents load();
    // False when the file could not be written; the old file then stands.
    bool save(const QList<PaidOrderEntry> &entries) const;
    // The same for lines already encoded (encodeLine), newline-ended, oldest first.
    bool saveEncoded(const QByteArray &bytes) const;

    static QByteArray encode(const QList<PaidOrderEntry> &entries);
    // One line without its newline; `orderJson` is the order as encodeOrder gives it.
    static QByteArray encodeLine(qint64 paidAtMs, PaidOrderOutcome outcome, const QByteArray &orderJson);
    static QByteArray encodeOrder(const OrderObject &order);
    static OrderObject decodeOrder(const QByteArray &orderJson);
    // Throws DecodeError when the line is not a paid order this build reads.
    static PaidOrderEntry decodeLine(const QByteArray &line);

private:
    JsonLinesJournal m_file;
};

// The journal beside the preference file of the process; none when the store has no folder.
PaidOrderJournal paidOrderJournalBesidePreferences();
