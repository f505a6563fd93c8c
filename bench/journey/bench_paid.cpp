// The backend marks an order paid at a random moment of the poll period; we measure until the
// completion page is on the router's stack (the views follow stackChanged). The payment page
// polls through the console's own HTTP client against a server on 127.0.0.1.
#include "FakeHttpServer.h"
#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "http/HttpManager.h"
#include "orders/JourneyTimings.h"
#include "orders/OrderProvider.h"
#include "screens/PageStates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// The fake server answers each POST with this order. Its id must stay "o1", because the scripted
// payment-status path names it, and its device, serial and mode repeat those of machine().
OrderObject order()
{
    OrderObject created;
    created.id = QStringLiteral("o1");
    created.deviceId = QStringLiteral("d-42");
    created.serialId = QStringLiteral("s1");
    created.startingModeValue = 12;
    created.paymentStatus = QStringLiteral("pending");
    return created;
}

// A single mode, of value 12, so chooseMode(0) can only pick the mode the order carries.
DeviceSerial machine()
{
    DeviceSerial serial;
    serial.id = QStringLiteral("s1");
    serial.deviceId = QStringLiteral("d-42");
    serial.serialName = QStringLiteral("Machine 1");
    serial.active = true;
    serial.modes = {SerialStartingMode{{LanguageObject{QStringLiteral("Cold"), QStringLiteral("en")}}, 12}};
    return serial;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    const int periodMs = argc > 2 ? std::atoi(argv[2]) : JourneyTimings::kPaymentPollMs;
    JourneyTimings timings;
    timings.paymentPollMs = periodMs;
    timings.autoStartMs = 24 * 3600 * 1000; // the start is not measured here
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false")); // the poll lines would swamp the figures

    FakeHttpServer server;
    ServiceRegistry registry;
    registry.findOrMake<HttpManager>().setBaseUrl(server.baseUrl());
    // Shared by reference between the server's answers and the timer below; one run sets it, the
    // next clears it.
    bool paid = false;
    server.setFallback([&](const RecordedRequest &request) {
        // The method is tested first, so a POST to whatever path creates the order.
        if (request.method == "POST")
            return ScriptedAnswer::json(201, order().toMap());
        if (request.path == "/orders/o1/payment-status")
            return ScriptedAnswer::json(200, Json{{"status", paid ? "paid" : "pending"}});
        return ScriptedAnswer::json(404, Json{{"message", "not scripted"}});
    });

    Router router;
    PageStates states(router, registry, timings);
    std::vector<double> delays;
    for (int run = 0; run < runs; ++run) {
        // Cleared before the new page is pushed, or the first poll would still see the previous
        // run's payment.
        paid = false;
        router.reset();
        router.push(locationWithJson(Routes::MachineStartingMode, kDeviceSerialParameter, machine().toJson(),
                                     QueryEncoding::component));
        OrderProvider &provider = registry.get<OrderProvider>();
        provider.chooseMode(0);
        QEventLoop created;
        // Connected after chooseMode, so a change raised by the choice cannot end the wait, and
        // before the request goes out.
        QObject::connect(&provider, &OrderProvider::orderChanged, &created, &QEventLoop::quit);
        provider.createOrder();
        created.exec();
        router.toCloseTheDoor();
        router.toPayment();

        // Marked paid somewhere in the period, after the first poll has gone out.
        const int markAt = periodMs / 2 + int(QRandomGenerator::global()->bounded(periodMs));
        QElapsedTimer clock;
        QEventLoop done;
        // With a period of 1000 ms the mark falls 500 to 1499 ms from here. The clock starts
        // together with the flag, so the random wait is not part of the figure.
        QTimer::singleShot(markAt, &done, [&] {
            paid = true;
            clock.start();
        });
        const auto connection = QObject::connect(&router, &Router::stackChanged, &done, [&] {
            // The stack changes for other pages too; only the arrival of the completion page ends
            // the run.
            if (router.locationRouterOriginal() == RoutesEx::getRoute(Routes::PaymentCompletePage)) {
                delays.push_back(clock.nsecsElapsed() / 1e6);
                done.quit();
            }
        });
        done.exec();
        // The router outlives this run, while the handler holds references to the run's own clock
        // and loop.
        QObject::disconnect(connection);
    }
    router.reset();

    // Sorted, so 20 runs give the eleventh smallest as the median and the last as the worst.
    std::sort(delays.begin(), delays.end());
    const double median = delays[delays.size() / 2];
    const double worst = delays.back();
    std::printf("paid -> completion page, %d runs, poll period %d ms\n", runs, periodMs);
    std::printf("  median %.1f ms (%.2f of the period), worst %.1f ms (%.2f of the period)\n", median,
                median / periodMs, worst, worst / periodMs);
    // A payment marked just after a poll waits almost a full period for the next one; the 100 ms
    // on top are for the answer and the page change. A period of 1000 ms allows 1100 ms.
    std::printf("  goal: worst within one period + 100 ms (%d ms): %s\n", periodMs + 100,
                worst <= periodMs + 100 ? "met" : "missed");
    // The figures bench/run collects (bench/README.md).
    std::printf("paid_to_page_ms=%.1f\npaid_to_page_worst_ms=%.1f\npaid_to_page_ratio_poll_period=%.2f\n", median,
                worst, median / periodMs);
    // A missed goal is only printed and leaves the exit status at 0.
    return 0;
}
