#include "orders/IdleReportJournal.h"

#include "base/AtomicFile.h"
#include "base/PreferenceStore.h"
#include "records/Json.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QByteArray IdleReportJournal::encode(const QList<PendingIdleReport> &reports)
{
    QByteArray bytes;
    for (const PendingIdleReport &report : reports) {
        const Json line{{"orderId", toStd(report.orderId)},
                        {"serialId", toStd(report.serialId)},
                        {"dueAtMs", report.dueAtMs},
                        {"runningOwed", report.runningOwed}};
        bytes += QByteArray::fromStdString(line.dump()) + '\n';
    }
    return bytes;
}

IdleReportJournal::Contents IdleReportJournal::decode(const QByteArray &bytes)
{
    Contents contents;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        try {
            const Json map = json_read::object(Json::parse(line.toStdString()), "idle report");
            PendingIdleReport report{json_read::text(map, "orderId"), json_read::text(map, "serialId"),
                                     json_read::integer(map, "dueAtMs"), json_read::boolean(map, "runningOwed")};
            if (report.orderId.isEmpty())
                throw DecodeError("no order id");
            contents.reports.append(std::move(report));
        } catch (const std::exception &) {
            ++contents.unreadableLines;
        }
    }
    return contents;
}

IdleReportJournal::Contents IdleReportJournal::load() const
{
    if (m_path.isEmpty())
        return {};
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            qWarning().noquote() << "The idle report journal" << m_path << "cannot be read:" << file.errorString();
        return {};
    }
    Contents contents = decode(file.readAll());
    if (contents.unreadableLines)
        qWarning().noquote() << "The idle report journal" << m_path << "has" << contents.unreadableLines
                             << "damaged lines; kept the" << contents.reports.size() << "that read";
    return contents;
}

bool IdleReportJournal::save(const QList<PendingIdleReport> &reports) const
{
    if (m_path.isEmpty())
        return true;
    // On a fresh kiosk the folder beside the preferences is made by the first preference
    // written; the journal may come first.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString error;
    if (writeFileAtomically(m_path, encode(reports), &error))
        return true;
    qWarning().noquote() << "The idle report journal" << m_path << "could not be written:" << error;
    return false;
}

IdleReportJournal idleReportJournalBesidePreferences()
{
    const QString folder = preferences().folder();
    if (folder.isEmpty())
        return IdleReportJournal();
    return IdleReportJournal(QDir(folder).filePath(QString::fromLatin1(IdleReportJournal::kFileName)));
}
