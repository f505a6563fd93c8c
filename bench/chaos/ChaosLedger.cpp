#include "ChaosLedger.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <map>
#include <utility>

namespace {
using Key = std::pair<QString, qint64>; // machine and starting value

// What the console's journal says of an order whose start may have reached its line. A word
// this rig does not know counts as launched: the console may have written it.
bool mayHaveRun(const QString &outcome)
{
    return outcome != QLatin1String("notStarted") && outcome != QLatin1String("startFailed") && !outcome.isEmpty();
}
}

ChaosLedger::Figures ChaosLedger::count() const
{
    Figures figures;
    figures.paidOrders = int(paidOrders.size());
    figures.starts = int(starts.size());

    QHash<QString, const PaidOrder *> byId;
    std::map<Key, QList<const PaidOrder *>> ordersOf;
    for (const PaidOrder &order : paidOrders) {
        byId.insert(order.id, &order);
        ordersOf[{order.machineId, order.value}].append(&order);
    }
    QList<LineStart> inTime = starts;
    std::stable_sort(inTime.begin(), inTime.end(), [](const LineStart &a, const LineStart &b) { return a.atMs < b.atMs; });

    // The operator's starts first: each takes the first start of its order's machine and value
    // after the press.
    QList<const PaidOrder *> pressedFor(inTime.size(), nullptr);
    for (const OperatorStart &press : operatorStarts) {
        const PaidOrder *order = byId.value(press.orderId);
        if (!order)
            continue;
        for (qsizetype i = 0; i < inTime.size(); ++i) {
            if (!pressedFor[i] && inTime[i].atMs >= press.atMs && inTime[i].machineId == order->machineId
                && inTime[i].value == order->value) {
                pressedFor[i] = order;
                break;
            }
        }
    }

    QSet<QString> started;
    for (qsizetype i = 0; i < inTime.size(); ++i) {
        if (pressedFor[i])
            continue;
        const LineStart &start = inTime[i];
        const QList<const PaidOrder *> &orders = ordersOf[{start.machineId, start.value}];
        // The line cannot tell two orders of the same machine and value apart: the start goes to
        // the latest paid before it that the console says it launched, and only when none did,
        // to the latest paid before it at all. A late order the console left for the operator
        // must not take the start of the order it did launch.
        const PaidOrder *latest = nullptr;
        bool latestLaunched = false;
        bool paidBefore = false;
        for (const PaidOrder *order : orders) {
            if (order->paidAtMs > start.atMs)
                continue;
            paidBefore = true;
            if (started.contains(order->id))
                continue;
            const bool launched = mayHaveRun(journalOutcomes.value(order->id));
            if (!latest || (launched && !latestLaunched)
                || (launched == latestLaunched && order->paidAtMs >= latest->paidAtMs)) {
                latest = order;
                latestLaunched = launched;
            }
        }
        if (latest)
            started.insert(latest->id);
        else if (paidBefore)
            ++figures.doubledStarts;
        else
            ++figures.unpaidStarts;
    }
    for (const PaidOrder *order : pressedFor) {
        if (!order)
            continue;
        if (started.contains(order->id)) {
            ++figures.doubledStarts;
            ++figures.doubledByOperator;
        }
        started.insert(order->id);
    }

    for (const PaidOrder &order : paidOrders) {
        if (started.contains(order.id)) {
            ++figures.startedOrders;
            continue;
        }
        const auto outcome = journalOutcomes.constFind(order.id);
        if (outcome != journalOutcomes.cend() && *outcome != QLatin1String("started")) {
            ++figures.listedOrders;
            continue;
        }
        ++figures.lost;
        figures.lostOrders << order.id;
    }
    return figures;
}

QHash<QString, QString> ChaosLedger::readJournal(const QByteArray &bytes)
{
    QHash<QString, QString> outcomes;
    for (const QByteArray &line : bytes.split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        QString id = entry.value(QLatin1String("order")).toObject().value(QLatin1String("id")).toString();
        if (id.isEmpty())
            id = entry.value(QLatin1String("orderId")).toString();
        const QString outcome = entry.value(QLatin1String("outcome")).toString();
        if (!id.isEmpty() && !outcome.isEmpty())
            outcomes.insert(id, outcome);
    }
    return outcomes;
}
