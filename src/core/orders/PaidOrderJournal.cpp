#include "orders/PaidOrderJournal.h"

#include "base/AtomicFile.h"
#include "base/PreferenceStore.h"
#include "records/Json.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<PaidOrderOutcome, const char *>, 4> kOutcomeNames{{
    {PaidOrderOutcome::notStarted, "notStarted"},
    {PaidOrderOutcome::launching, "launching"},
    {PaidOrderOutcome::started, "started"},
    {PaidOrderOutcome::startFailed, "startFailed"},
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
    return OrderObject::fromMap(Json::parse(orderJson.cbegin(), orderJson.cend()));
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

PaidOrderJournal::Contents PaidOrderJournal::decode(const QByteArray &bytes)
{
    Contents contents;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        try {
            const Json map = json_read::object(Json::parse(line.toStdString()), "paid order");
            const Json *order = json_read::member(map, "order");
            if (!order)
                throw DecodeError("no order");
            PaidOrderEntry entry{OrderObject::fromMap(*order), json_read::integer(map, "paidAtMs"),
                                 outcomeFromName(json_read::text(map, "outcome"))};
            if (entry.order.id.isEmpty())
                throw DecodeError("no order id");
            contents.entries.append(std::move(entry));
        } catch (const std::exception &) {
            ++contents.unreadableLines;
        }
    }
    return contents;
}

PaidOrderJournal::Contents PaidOrderJournal::load() const
{
    if (m_path.isEmpty())
        return {};
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            qWarning().noquote() << "The paid order journal" << m_path << "cannot be read:" << file.errorString();
        return {};
    }
    Contents contents = decode(file.readAll());
    if (contents.unreadableLines)
        qWarning().noquote() << "The paid order journal" << m_path << "has" << contents.unreadableLines
                             << "damaged lines; kept the" << contents.entries.size() << "that read";
    return contents;
}

bool PaidOrderJournal::save(const QList<PaidOrderEntry> &entries) const
{
    return saveEncoded(encode(entries));
}

bool PaidOrderJournal::saveEncoded(const QByteArray &bytes) const
{
    if (m_path.isEmpty())
        return true;
    // On a fresh kiosk the folder beside the preferences is made by the first preference
    // written; the journal may come first.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString error;
    if (writeFileAtomically(m_path, bytes, &error))
        return true;
    qWarning().noquote() << "The paid order journal" << m_path << "could not be written:" << error;
    return false;
}

PaidOrderJournal paidOrderJournalBesidePreferences()
{
    const QString folder = preferences().folder();
    if (folder.isEmpty())
        return PaidOrderJournal();
    return PaidOrderJournal(QDir(folder).filePath(QString::fromLatin1(PaidOrderJournal::kFileName)));
}
