#include "orders/PaidOrderJournal.h"

#include "records/Json.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<PaidOrderOutcome, const char *>, 5> kOutcomeNames{{
    {PaidOrderOutcome::notStarted, "notStarted"},
    {PaidOrderOutcome::launching, "launching"},
    {PaidOrderOutcome::started, "started"},
    {PaidOrderOutcome::startFailed, "startFailed"},
    {PaidOrderOutcome::unknown, "unknown"},
}};

PaidOrderOutcome outcomeFromName(const QString &name)
{
    for (const auto &[outcome, text] : kOutcomeNames) {
        if (name == QLatin1String(text))
            return outcome;
    }
    throw DecodeError("unknown outcome");
}
} // namespace

QString paidOrderOutcomeName(PaidOrderOutcome outcome)
{
    for (const auto &[value, text] : kOutcomeNames) {
        if (value == outcome)
            return QString::fromLatin1(text);
    }
    return {};
}

QByteArray PaidOrderJournal::encodeOrder(const OrderObject &order)
{
    return QByteArray::fromStdString(order.toMap().dump());
}

OrderObject PaidOrderJournal::decodeOrder(const QByteArray &orderJson)
{
    return OrderObject::fromMap(parseJsonBounded(orderJson.cbegin(), orderJson.cend()));
}

QByteArray PaidOrderJournal::encodeLine(qint64 paidAtMs, PaidOrderOutcome outcome, const QByteArray &orderJson)
{
    // The line as a JSON object of the three members would print, made without re-encoding
    // the order at every write.
    return "{\"paidAtMs\":" + QByteArray::number(paidAtMs) + ",\"outcome\":\""
           + paidOrderOutcomeName(outcome).toLatin1() + "\",\"order\":" + orderJson + '}';
}

QByteArray PaidOrderJournal::encode(const QList<PaidOrderEntry> &entries)
{
    QByteArray bytes;
    for (const PaidOrderEntry &entry : entries)
        bytes += encodeLine(entry.paidAtMs, entry.outcome, encodeOrder(entry.order)) + '\n';
    return bytes;
}

PaidOrderEntry PaidOrderJournal::decodeLine(const QByteArray &line)
{
    const Json map = json_read::object(parseJsonBounded(line.cbegin(), line.cend()), "paid order");
    const Json *order = json_read::member(map, "order");
    if (!order)
        throw DecodeError("no order");
    PaidOrderEntry entry{OrderObject::fromMap(*order), json_read::integer(map, "paidAtMs"),
                         outcomeFromName(json_read::text(map, "outcome"))};
    if (entry.order.id.isEmpty())
        throw DecodeError("no order id");
    return entry;
}

PaidOrderJournal::Contents PaidOrderJournal::load()
{
    Contents contents;
    const JsonLinesJournal::Counts counts =
        m_file.load([&](const QByteArray &line) { contents.entries.append(decodeLine(line)); });
    contents.unreadableLines = counts.damaged;
    return contents;
}

bool PaidOrderJournal::save(const QList<PaidOrderEntry> &entries) const
{
    return saveEncoded(encode(entries));
}

bool PaidOrderJournal::saveEncoded(const QByteArray &bytes) const { return m_file.save(bytes); }

PaidOrderJournal paidOrderJournalBesidePreferences()
{
    return PaidOrderJournal(journalPathBesidePreferences(PaidOrderJournal::kFileName));
}
