#pragma once

#include "AsyncTest.h"
#include "MachineFixtures.h"
#include "navigation/Router.h"
#include "orders/JourneyTimings.h"
#include "records/OrderObject.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

// Journey waits short enough for tests, long enough to tell the steps apart on a loaded machine.
inline JourneyTimings shortJourneyTimings()
{
    JourneyTimings timings;
    timings.contactSaveDelayMs = 150;
    timings.paymentPollMs = 120;
    timings.autoStartMs = 600;
    timings.startFailureNoticeMs = 200;
    timings.followUpLimitMs = 60000;
    timings.minuteMs = 100;
    return timings;
}

// The same waits for the whole console, for tests that run it as start-up wires it.
inline void useShortJourneyTimings() { JourneyTimings::current() = shortJourneyTimings(); }

inline LanguageObject named(const char *name, const char *language)
{
    return LanguageObject{QString::fromUtf8(name), QString::fromLatin1(language)};
}

// The machine "s1" of device "d-42" on `port`, with two modes.
inline DeviceSerial journeyMachine(const QString &port)
{
    return storedMachine(QStringLiteral("s1"), port, true, QStringLiteral("idle"),
                         {SerialStartingMode{{named("Cold", "en"), named("Fría", "es")}, 12},
                          SerialStartingMode{{named("Hot", "en")}, 40}});
}

// The order the backend answers for the machine "s1" in mode 12.
inline OrderObject createdOrder(const QString &id = QStringLiteral("o1"))
{
    OrderObject order;
    order.id = id;
    order.deviceId = QStringLiteral("d-42");
    order.serialId = QStringLiteral("s1");
    order.startingModeValue = 12;
    order.orderNumber = QStringLiteral("N-") + id;
    order.paymentStatus = QStringLiteral("pending");
    order.expectedTimeToBeReadyInMinutes = 1;
    return order;
}

inline OrderObject paidOrder(const QString &id = QStringLiteral("o1"))
{
    OrderObject order = createdOrder(id);
    order.paymentStatus = QStringLiteral("paid");
    order.status = QStringLiteral("checkedIn");
    return order;
}

inline QByteArray statusPath(const QString &orderId)
{
    return "/orders/" + orderId.toUtf8() + "/payment-status";
}

inline ScriptedAnswer statusAnswer(const char *word) { return ScriptedAnswer::json(200, Json{{"status", word}}); }

// The requests with this method and path so far.
inline int countRequests(const FakeHttpServer &server, const QByteArray &method, const QByteArray &path)
{
    int count = 0;
    for (const RecordedRequest &request : server.requests())
        count += request.method == method && request.path == path ? 1 : 0;
    return count;
}

// The titles of the error toasts the notifier raised so far, taken from its queue.
inline QStringList takeErrorToasts(Notifier &notifier)
{
    QStringList titles;
    for (const Toast &toast : notifier.takePending()) {
        if (toast.type == ToastType::error)
            titles.append(toast.title);
    }
    return titles;
}

// The error toasts the notifier raised so far as "title: description", taken from its queue.
inline QStringList takeErrorToastsWithCause(Notifier &notifier)
{
    QStringList texts;
    for (const Toast &toast : notifier.takePending()) {
        if (toast.type == ToastType::error)
            texts.append(toast.title + QStringLiteral(": ") + toast.description);
    }
    return texts;
}


inline QString startingModeLocation(const DeviceSerial &machine)
{
    return locationWithJson(Routes::MachineStartingMode, kDeviceSerialParameter, machine.toJson(), QueryEncoding::component);
}
