#pragma once

#include "base/JsonLinesJournal.h"
#include "records/OrderObject.h"

#include <QByteArray>
#include <QList>
#include <QString>

// An order whose payment QR code was shown and whose payment has not settled, with the time
// its code was first shown (UTC, milliseconds since the epoch).
struct PendingOrderEntry
{
    OrderObject order;
    qint64 shownAtMs = 0;

    bool operator==(const PendingOrderEntry &) const = default;
};

// The orders awaiting payment, kept on disk so that a customer who pays after leaving the
// screen, or after the console restarted, still gets the start. One JSON object a line
// ({"shownAtMs":…,"order":{…}}), oldest first, replaced atomically at each change.
class PendingOrderJournal
{
public:
    static constexpr const char *kFileName = "pending-orders.jsonl";

    // No path: nothing is kept (a preference store without a folder).
    explicit PendingOrderJournal(QString path = {})
        : m_file(std::move(path), QStringLiteral("pending order journal"))
    {
    }

    struct Contents
    {
        QList<PendingOrderEntry> entries;
        int unreadableLines = 0;
    };

    const QString &path() const { return m_file.path(); }
    Contents load();
    bool save(const QList<PendingOrderEntry> &entries) const;

    static QByteArray encode(const QList<PendingOrderEntry> &entries);
    // Throws DecodeError when the line is not a pending order this build reads.
    static PendingOrderEntry decodeLine(const QByteArray &line);

private:
    JsonLinesJournal m_file;
};

PendingOrderJournal pendingOrderJournalBesidePreferences();
