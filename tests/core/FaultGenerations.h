#pragma once

// What fault_writer writes, generation after generation, and how tst_faults_survived tells a
// whole generation from a torn one.
#include "orders/IdleReportJournal.h"

#include <QString>

#include <optional>

namespace fault_generations {

constexpr int kJournalReports = 24;
constexpr int kPreferencePadding = 48 * 1024; // large enough that one write takes a while

// The preference text of generation `n`: its number at both ends around a long middle.
inline QString preferenceText(qint64 n)
{
    return QStringLiteral("gen=%1;").arg(n) + QString(kPreferencePadding, QLatin1Char('x'))
           + QStringLiteral(";end=%1").arg(n);
}

// The generation of a whole preference text; nothing for a torn or foreign one.
inline std::optional<qint64> preferenceGeneration(const QString &text)
{
    const int head = text.indexOf(QLatin1Char(';'));
    const int tail = text.lastIndexOf(QLatin1Char(';'));
    if (!text.startsWith(QStringLiteral("gen=")) || head < 0 || tail <= head)
        return std::nullopt;
    bool ok = false;
    const qint64 n = text.mid(4, head - 4).toLongLong(&ok);
    if (!ok || text != preferenceText(n))
        return std::nullopt;
    return n;
}

// The journal of generation `n`: every report already due (a past time), all of this generation.
inline QList<PendingIdleReport> journalReports(qint64 n)
{
    QList<PendingIdleReport> reports;
    for (int i = 0; i < kJournalReports; ++i)
        reports.append(PendingIdleReport{QStringLiteral("g%1-o%2").arg(n).arg(i), QStringLiteral("s%1").arg(i), 1000 + i});
    return reports;
}

} // namespace fault_generations
