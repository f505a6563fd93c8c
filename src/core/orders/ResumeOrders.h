#pragma once

#include "records/OrderObject.h"

#include <QList>

class IdleReports;
class PaidOrders;
class PendingOrders;

// Start-up: takes up what the journals kept, the owed reports first. A launch the stop cut
// short counts as started when its reports were owed; otherwise its outcome is unknown and the
// backend hears "running", then "idle", so the machine is not sold while it may run. Orders
// whose code was shown and whose payment had not settled are followed again. Returns the paid
// orders to offer to whoever is at the screen, newest first.
QList<OrderObject> resumeOrders(IdleReports &reports, PaidOrders &paid, PendingOrders &pending);
