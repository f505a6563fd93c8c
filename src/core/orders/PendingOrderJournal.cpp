#include "orders/PendingOrderJournal.h"

#include "records/Json.h"

QByteArray PendingOrderJournal::encode(const QList<PendingOrderEntry> &entries)
{
    QByteArray bytes;
    for (const PendingOrderEntry &entry : entries) {
        const Json line{{"shownAtMs", entry.shownAtMs}, {"order", entry.order.toMap()}};
        bytes += QByteArray::fromStdString(line.dump()) + '\n';
    }
    return bytes;
}

PendingOrderEntry PendingOrderJournal::decodeLine(const QByteArray &line)
{
    const Json map = json_read::object(parseJsonBounded(line.cbegin(), line.cend()), "pending order");
    const Json *order = json_read::member(map, "order");
    if (!order)
        throw DecodeError("no order");
    PendingOrderEntry entry{OrderObject::fromMap(*order), json_read::integer(map, "shownAtMs")};
    if (entry.order.id.isEmpty())
        throw DecodeError("no order id");
    return entry;
}

PendingOrderJournal::Contents PendingOrderJournal::load()
{
    Contents contents;
    const JsonLinesJournal::Counts counts =
        m_file.load([&](const QByteArray &line) { contents.entries.append(decodeLine(line)); });
    contents.unreadableLines = counts.damaged;
    return contents;
}

bool PendingOrderJournal::save(const QList<PendingOrderEntry> &entries) const { return m_file.save(encode(entries)); }

PendingOrderJournal pendingOrderJournalBesidePreferences()
{
    return PendingOrderJournal(journalPathBesidePreferences(PendingOrderJournal::kFileName));
}
