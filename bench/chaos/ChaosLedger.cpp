#include "ChaosLedger.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <utility>

namespace {
using Key = std::pair<QString, qint64>; // machine and starting value
}

ChaosLedger::Figures ChaosLedger::count() const
{
    Figures figures;
    figures.paidOrders = int(paidOrders.size());
    figures.starts = int(starts.size());

    std::map<Key, QList<const PaidOrder *>> ordersOf;
    for (const PaidOrder &order : paidOrders)
        ordersOf[{order.machineId, order.value}].append(&order);
    for (auto &[key, orders] : ordersOf)
        std::stable_sort(orders.begin(), orders.end(),
                         [](const PaidOrder *a, const PaidOrder *b) { return a->paidAtMs < b->paidAtMs; });
    std::map<Key, int> operatorAsked;
    for (const PaidOrder &order : paidOrders)
        operatorAsked[{order.machineId, order.value}] += int(operatorStarts.count(order.id));

    QList<LineStart> inTime = starts;
    std::stable_sort(inTime.begin(), inTime.end(), [](const LineStart &a, const LineStart &b) { return a.atMs < b.atMs; });
    QHash<QString, bool> started;
    for (const LineStart &start : inTime) {
        const Key key{start.machineId, start.value};
        const QList<const PaidOrder *> &orders = ordersOf[key];
        // The oldest payment still waiting for its start: every order's window stays open to
        // the end of the run, so the oldest first never leaves a later one without its start.
        const auto waiting = std::find_if(orders.begin(), orders.end(), [&](const PaidOrder *order) {
            return order->paidAtMs <= start.atMs && !started.value(order->id);
        });
        if (waiting != orders.end()) {
            started.insert((*waiting)->id, true);
            continue;
        }
        const bool paidBefore = std::any_of(orders.begin(), orders.end(),
                                            [&](const PaidOrder *order) { return order->paidAtMs <= start.atMs; });
        if (!paidBefore) {
            ++figures.unpaidStarts;
            continue;
        }
        ++figures.doubledStarts;
        if (operatorAsked[key] > 0) {
            --operatorAsked[key];
            ++figures.doubledByOperator;
        }
    }

    for (const PaidOrder &order : paidOrders) {
        if (started.value(order.id)) {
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
