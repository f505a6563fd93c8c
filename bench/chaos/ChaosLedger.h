#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The account at the end of a chaos run (ChaosRig.h), from what the backend, the machines'
// lines and the console's journal say, not from what the console believes it did.
//
// A paid order counts as started when a start reached its machine's line with its starting
// value after it was paid; each start answers for one order only. A paid order that did not
// start is still accounted for when the console's paid-order journal lists it for the operator
// with any outcome but "started". Neither is a lost payment.
struct ChaosLedger
{
    struct PaidOrder
    {
        QString id;
        QString machineId;
        qint64 value = 0;
        qint64 paidAtMs = 0; // when the customer paid (the rig's clock); a start cannot come before
    };
    struct LineStart
    {
        QString machineId;
        qint64 value = 0;
        qint64 atMs = 0; // when the line reported it (the rig's clock)
    };

    QList<PaidOrder> paidOrders;
    QList<LineStart> starts;
    // The paid-order journal: outcome word by order id (readJournal).
    QHash<QString, QString> journalOutcomes;
    // Orders whose start the operator asked for by hand and the console answered started.
    QStringList operatorStarts;

    struct Figures
    {
        int paidOrders = 0;
        int starts = 0;
        int startedOrders = 0;   // paid orders a start answered for
        int listedOrders = 0;    // paid orders not started and listed for the operator
        int lost = 0;            // paid orders neither started nor listed
        int unpaidStarts = 0;    // starts no paid order of that machine and value came before
        int doubledStarts = 0;   // further starts of a machine and value whose paid orders had theirs
        int doubledByOperator = 0; // of those, as many as the operator asked for on that machine and value
        QStringList lostOrders;  // their ids, for the report
    };
    Figures count() const;

    // Reads a paid-order journal without knowing its version: every line that is a JSON object
    // with an order id ("order":{"id"} or "orderId") and an "outcome" word counts; the rest is
    // skipped. A later line of the same order wins.
    static QHash<QString, QString> readJournal(const QByteArray &bytes);
};
