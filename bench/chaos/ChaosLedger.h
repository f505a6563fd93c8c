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
// value after it was paid; each start answers for one order only, the latest paid before it
// (a start follows its payment: an older order on the same machine and value waiting since
// then was left behind). The first start after an operator's press on that order's machine and
// value is the press's. The line cannot tell two orders of one machine and value apart, so a
// doubled start may hide a lost one: the lost count is a floor. A paid order that did not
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

    // The operator pressed Start on a listed order and the console answered started.
    struct OperatorStart
    {
        QString orderId;
        qint64 atMs = 0;
    };

    QList<PaidOrder> paidOrders;
    QList<LineStart> starts;
    // The paid-order journal: outcome word by order id (readJournal).
    QHash<QString, QString> journalOutcomes;
    QList<OperatorStart> operatorStarts;

    struct Figures
    {
        int paidOrders = 0;
        int starts = 0;
        int startedOrders = 0;   // paid orders a start answered for
        int listedOrders = 0;    // paid orders not started and listed for the operator
        int lost = 0;            // paid orders neither started nor listed
        int unpaidStarts = 0;    // starts no paid order of that machine and value came before
        int doubledStarts = 0;   // further starts of a machine and value whose paid orders had theirs
        int doubledByOperator = 0; // of those, the operator's presses on orders that had started
        QStringList lostOrders;  // their ids, for the report
    };
    Figures count() const;

    // Reads a paid-order journal without knowing its version: every line that is a JSON object
    // with an order id ("order":{"id"} or "orderId") and an "outcome" word counts; the rest is
    // skipped. A later line of the same order wins.
    static QHash<QString, QString> readJournal(const QByteArray &bytes);
};
