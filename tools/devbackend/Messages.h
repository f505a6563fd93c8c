/*
 * Builds each message on call as a QString, with numbered markers filled from the arguments.
 * Backend and Fault pass many of these texts to error replies, and some go to the log. Several
 * describe limits or words that are checked elsewhere, so a change to such a check needs a change
 * here too. Where two or more texts are filled in, most functions pass them in one arg call, which
 * keeps a marker inside one value from being replaced by the next.
 */
#pragma once

#include <QString>

// Every text the development backend shows a person: error messages, the pay page, the
// terminal lines. Kept in one place so wording stays consistent between routes.
namespace msg {
inline QString notJson() { return QStringLiteral("The request body is not valid JSON"); }
inline QString notObject() { return QStringLiteral("The request body must be a JSON object"); }
inline QString missingMember(const QString &key) { return QStringLiteral("Member \"%1\" is missing").arg(key); }
inline QString missingQuery(const QString &key) { return QStringLiteral("Query value \"%1\" is missing").arg(key); }
// Goes with a 404, when no route has the path; wrongMethod goes with a 405, when the path exists
// under another method.
inline QString noRoute() { return QStringLiteral("No such route"); }
inline QString wrongMethod() { return QStringLiteral("This route does not take that method"); }
// Answers a Host header that names no loopback address, with a 403.
inline QString foreignHost() { return QStringLiteral("This backend answers to 127.0.0.1, localhost and [::1] only"); }
// Answers an Origin whose scheme, port or host is not this backend's, also with a 403.
inline QString foreignOrigin() { return QStringLiteral("Requests from another site's pages are refused"); }
// Goes with a 415, on the routes needsJson picks.
inline QString jsonRequired() { return QStringLiteral("This route takes application/json only"); }
// The value shown is whatever the caller looked up, which may be a mac as well as an id.
inline QString unknownDevice(const QString &id) { return QStringLiteral("Unknown device %1").arg(id); }
inline QString unknownMachine(const QString &id) { return QStringLiteral("Unknown machine %1").arg(id); }
// Likewise shows the key searched for, be it an id or an order number.
inline QString unknownOrder(const QString &id) { return QStringLiteral("Unknown order %1").arg(id); }
inline QString unknownUserNumber(const QString &n) { return QStringLiteral("Unknown user number %1").arg(n); }
inline QString unknownPriceCategory(const QString &id) { return QStringLiteral("Unknown price category %1").arg(id); }
inline QString noPriceCategory() { return QStringLiteral("This machine has no price category"); }
inline QString unknownStartingMode(const QString &v) { return QStringLiteral("The machine has no starting mode %1").arg(v); }
inline QString notDecimal(const QString &key) { return QStringLiteral("Member \"%1\" must be decimal digits").arg(key); }
inline QString wrongAccessCode() { return QStringLiteral("Wrong access code"); }
// Sent by requireUnlocked when the Authorization header holds no valid token for an active device.
inline QString tokenRequired() { return QStringLiteral("This device is active: unlock it with its access code first"); }
inline QString emptyAccessCode() { return QStringLiteral("An access code cannot be empty"); }
inline QString machineStatusWord() { return QStringLiteral("Member \"orderMachineStatus\" must be \"running\" or \"idle\""); }
inline QString notCurrentOrder(const QString &number, const QString &machine)
{
    return QStringLiteral("Order %1 is not the order running on %2").arg(number, machine);
}
// The order of arguments matters: from is the present status, to is the one refused.
inline QString cannotChangePayment(const QString &number, const QString &from, const QString &to)
{
    return QStringLiteral("Order %1 is %2 and cannot become %3").arg(number, from, to);
}
inline QString unknownFaultRoute(const QString &route) { return QStringLiteral("No route %1 to inject a fault into").arg(route); }
// The four words repeat kKindWords in Faults.cpp; a new kind has to be added in both.
inline QString faultKind() { return QStringLiteral("Member \"kind\" must be \"delay\", \"status\", \"malformed\" or \"close\""); }
// The range is the one Fault::fromJson checks, both ends included.
inline QString faultStatus() { return QStringLiteral("Member \"status\" must be an HTTP status from 100 to 599"); }
inline QString numberTooLarge(const QString &key) { return QStringLiteral("Member \"%1\" is too large").arg(key); }
// Also answers values that are too large, such as a count of 1000001, and a delay fault without
// its delayMs; hence "within bounds".
inline QString notPositive(const QString &key) { return QStringLiteral("Member \"%1\" must be a positive number within bounds").arg(key); }
inline QString noSuchFile() { return QStringLiteral("No such published file"); }
// Serves both as the body of a 500 and as the start of the log line; the exception's own text is
// added only in the log.
inline QString internalError() { return QStringLiteral("The development backend failed"); }

// Pay page.
inline QString pageTitle() { return QStringLiteral("Quillomat payment"); }
// The labels of the pay page take no arguments; values are put beside them by the caller.
inline QString orderNumber() { return QStringLiteral("Order number"); }
inline QString machine() { return QStringLiteral("Machine"); }
inline QString mode() { return QStringLiteral("Programme"); }
inline QString price() { return QStringLiteral("Price"); }
inline QString payButton() { return QStringLiteral("Pay"); }
inline QString paymentStatus() { return QStringLiteral("Payment"); }
inline QString paidNote() { return QStringLiteral("Paid, thank you. The console starts your machine now."); }

// Terminal.
inline QString listening(const QString &url) { return QStringLiteral("Development backend listening on %1").arg(url); }
inline QString cannotListen(int port) { return QStringLiteral("Cannot listen on 127.0.0.1:%1").arg(port); }
inline QString cannotOpenDatabase(const QString &path, const QString &why)
{
    // Both values go in at once, so a path that contains "%2" is shown unchanged.
    return QStringLiteral("Cannot open the database %1: %2").arg(path, why);
}
inline QString demoDevice(const QString &id, const QString &code)
{
    // The code is passed as text, not as a number, so leading zeros stay: "000042" is not
    // shortened to 42.
    return QStringLiteral("Demo device %1, access code %2").arg(id, code);
}
inline QString registered(const QString &id, const QString &mac, const QString &code)
{
    return QStringLiteral("Device %1 registered for %2, access code %3").arg(id, mac, code);
}
inline QString claimed(const QString &id, const QString &mac)
{
    return QStringLiteral("Demo device %1 now belongs to the console %2").arg(id, mac);
}
inline QString orderCreated(const QString &number, const QString &machine, const QString &url)
{
    // The address may hold percent escapes such as "%20"; a single arg call does not take those
    // for markers.
    return QStringLiteral("Order %1 for %2: pay at %3").arg(number, machine, url);
}
inline QString orderPaymentChanged(const QString &number, const QString &status)
{
    return QStringLiteral("Order %1 is now %2").arg(number, status);
}
inline QString machineStarted(const QString &machine, qint64 value, const QString &mode)
{
    // Chained calls each fill the lowest marker left, so the order has to be machine, value, mode:
    // "Washer: started in mode 3 (Cotton)".
    return QStringLiteral("%1: started in mode %2 (%3)").arg(machine).arg(value).arg(mode);
}
inline QString machineGotNoMode(const QString &machine, const QString &bytes)
{
    // The received bytes come as ready text and are quoted, so that blanks or an empty value can
    // be seen.
    return QStringLiteral("%1: received \"%2\", which starts no mode").arg(machine, bytes);
}
inline QString cannotWriteLinesFile(const QString &path)
{
    return QStringLiteral("cannot write the simulated lines to %1").arg(path);
}

inline QString machineLine(const QString &machine, const QString &port)
{
    return QStringLiteral("%1: serial line %2").arg(machine, port);
}
inline QString unknownMode() { return QStringLiteral("unnamed mode"); }
inline QString noMachines() { return QStringLiteral("The backend has no machines to simulate"); }
inline QString cannotReach(const QString &url, const QString &why)
{
    // As in cannotOpenDatabase, one call fills both, so escapes in the address cannot swallow the
    // reason.
    return QStringLiteral("Cannot reach the development backend at %1: %2").arg(url, why);
}
inline QString usage() { return QStringLiteral("Unknown command; see --help"); }
} // namespace msg
