#include "orders/IdleReportJournal.h"

#include "records/Json.h"

QByteArray IdleReportJournal::encode(const QList<PendingIdleReport> &reports)
{
    QByteArray bytes;
    for (const PendingIdleReport &report : reports) {
        Json line{{"orderId", toStd(report.orderId)},
                  {"serialId", toStd(report.serialId)},
                  {"dueAtMs", report.dueAtMs},
                  {"runningOwed", report.runningOwed}};
        // Only what is known is written: a missing member reads back as "not known".
        if (!report.bootId.isEmpty()) {
            line["steadyDueAtMs"] = report.steadyDueAtMs;
            line["bootId"] = report.bootId.toStdString();
        }
        if (report.runningMs)
            line["runningMs"] = *report.runningMs;
        bytes += QByteArray::fromStdString(line.dump()) + '\n';
    }
    return bytes;
}

PendingIdleReport IdleReportJournal::decodeLine(const QByteArray &line)
{
    const Json map = json_read::object(parseJsonBounded(line.cbegin(), line.cend()), "idle report");
    PendingIdleReport report{json_read::text(map, "orderId"),
                             json_read::text(map, "serialId"),
                             json_read::integer(map, "dueAtMs"),
                             json_read::boolean(map, "runningOwed"),
                             json_read::integer(map, "steadyDueAtMs"),
                             json_read::text(map, "bootId").toUtf8(),
                             json_read::optionalInteger(map, "runningMs")};
    // A steady time means nothing without the boot it counts from.
    if (report.bootId.isEmpty())
        report.steadyDueAtMs = 0;
    if (report.orderId.isEmpty())
        throw DecodeError("no order id");
    return report;
}

IdleReportJournal::Contents IdleReportJournal::load()
{
    Contents contents;
    const JsonLinesJournal::Counts counts =
        m_file.load([&](const QByteArray &line) { contents.reports.append(decodeLine(line)); });
    contents.unreadableLines = counts.damaged;
    return contents;
}

bool IdleReportJournal::save(const QList<PendingIdleReport> &reports) const { return m_file.save(encode(reports)); }

IdleReportJournal idleReportJournalBesidePreferences()
{
    return IdleReportJournal(journalPathBesidePreferences(IdleReportJournal::kFileName));
}
