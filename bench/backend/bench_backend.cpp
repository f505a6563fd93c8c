// Payment polling against the development backend, run as its own process on loopback.
#include "cli/DevClient.h"
#include "http/HttpManager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p / 100.0 * double(values.size())));
    return values[index];
}

// One console: polls its order, then waits the period after each answer, as the payment screen does.
class PollingConsole : public QObject
{
public:
    PollingConsole(QUrl url, int periodMs, std::vector<double> &latencies, int &failures)
        : m_request(std::move(url)), m_periodMs(periodMs), m_latencies(latencies), m_failures(failures)
    {
    }
    void start(int afterMs) { QTimer::singleShot(afterMs, this, [this] { poll(); }); }
    void stop() { m_stopped = true; }

private:
    void poll()
    {
        if (m_stopped)
            return;
        m_clock.start();
        QNetworkReply *reply = m_client.get(m_request);
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            const double ms = double(m_clock.nsecsElapsed()) / 1e6;
            if (reply->error() == QNetworkReply::NoError && reply->readAll().contains("\"status\""))
                m_latencies.push_back(ms);
            else
                ++m_failures;
            reply->deleteLater();
            QTimer::singleShot(m_periodMs, this, [this] { poll(); });
        });
    }

    QNetworkAccessManager m_client;
    QNetworkRequest m_request;
    int m_periodMs;
    std::vector<double> &m_latencies;
    int &m_failures;
    QElapsedTimer m_clock;
    bool m_stopped = false;
};

std::vector<double> curlTimes(const QString &url, int runs, bool reuseConnection)
{
    std::vector<double> times;
    // Each URL needs its own "-o": curl writes the bodies of the others to the timing output.
    const QStringList oneUrl{"-o", "/dev/null", url};
    QStringList args{"-s", "-w", "%{time_total}\n"};
    for (int i = 0; i < (reuseConnection ? runs + 1 : 1); ++i)
        args << oneUrl;
    for (int i = 0; i < (reuseConnection ? 1 : runs); ++i) {
        QProcess curl;
        curl.start("curl", args);
        curl.waitForFinished();
        const QList<QByteArray> lines = curl.readAllStandardOutput().trimmed().split('\n');
        for (qsizetype l = reuseConnection ? 1 : 0; l < lines.size(); ++l) // the first opens the connection
            times.push_back(lines[l].toDouble() * 1000.0);
    }
    return times;
}

struct Polling
{
    std::vector<double> latencies;
    int failures = 0;
    double answersPerSecond = 0;
};

// One console per address, each polling with `periodMs` after every answer for `seconds`.
Polling poll(QCoreApplication &app, const std::vector<QUrl> &urls, int periodMs, int seconds)
{
    Polling result;
    std::vector<std::unique_ptr<PollingConsole>> fleet;
    for (size_t i = 0; i < urls.size(); ++i) {
        fleet.push_back(std::make_unique<PollingConsole>(urls[i], periodMs, result.latencies, result.failures));
        fleet.back()->start(int(i) * periodMs / int(urls.size()));
    }
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, &app, [&] {
        for (auto &console : fleet)
            console->stop();
        QTimer::singleShot(500, &app, &QCoreApplication::quit);
    });
    app.exec();
    result.answersPerSecond = double(result.latencies.size()) / (double(wall.elapsed()) / 1000.0);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.addOptions({{"backend", "quillomat-devbackend executable", "path"},
                     {"seconds", "Polling time", "s", "60"},
                     {"consoles", "Consoles polling at once", "n", "100"},
                     {"period-ms", "Pause after each answer", "ms", "3000"},
                     {"runs", "Single polls compared with curl", "n", "200"},
                     {"throughput-seconds", "Polling without a pause", "s", "5"}});
    args.process(app);
    const int seconds = args.value("seconds").toInt();
    const int consoles = args.value("consoles").toInt();
    const int periodMs = args.value("period-ms").toInt();
    const int runs = args.value("runs").toInt();
    const int throughputSeconds = args.value("throughput-seconds").toInt();

    QTemporaryDir dir;
    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(args.value("backend"), {"serve", "--port", "0", "--db", dir.filePath("bench.sqlite"), "--seed-demo"});
    quint16 port = 0;
    const QRegularExpression listening("listening on http://127\\.0\\.0\\.1:(\\d+)");
    while (!port && server.waitForReadyRead(10000)) {
        const auto match = listening.match(QString::fromUtf8(server.readAllStandardOutput()));
        if (match.hasMatch())
            port = quint16(match.captured(1).toUInt());
    }
    if (!port) {
        fprintf(stderr, "the development backend did not start\n");
        return 1;
    }

    DevClient client(port);
    const Json device = client.send("POST", "/devices/register?mac=bench").json();
    const Json machine = client.send("GET", "/devices/" + DevClient::segment(QString::fromStdString(device["id"])) + "/serials").json()[0];
    std::vector<QString> orderIds;
    for (int i = 0; i < consoles; ++i) {
        const Json order = client.send("POST", "/devices/" + DevClient::segment(QString::fromStdString(device["id"])) + "/orders",
                                       Json{{"startingModeValue", "1"}, {"serialId", machine["id"]}}).json();
        orderIds.push_back(QString::fromStdString(order["id"]));
    }
    const QString base = client.baseUrl().toString();

    // Part 1: consoles polling at once, their first polls spread over one period.
    const std::vector<QUrl> urls = [&] {
        std::vector<QUrl> list;
        for (const QString &id : orderIds)
            list.emplace_back(base + "/orders/" + id + "/payment-status");
        return list;
    }();
    const Polling load = poll(app, urls, periodMs, seconds);
    printf("%d consoles polling every %d ms for %d s: %zu answers, %d failures, %.1f answers/s, "
           "latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
           consoles, periodMs, seconds, load.latencies.size(), load.failures, load.answersPerSecond,
           percentile(load.latencies, 50), percentile(load.latencies, 99), percentile(load.latencies, 100));
    // The figures bench/run collects (bench/README.md).
    printf("answers_per_s=%.1f\nfailures=%d\nlatency_p50_ms=%.2f\nlatency_p99_ms=%.2f\n", load.answersPerSecond,
           load.failures, percentile(load.latencies, 50), percentile(load.latencies, 99));

    // Then the backend's throughput: the same consoles asking again as soon as each answer is in.
    const Polling flat = poll(app, urls, 0, throughputSeconds);
    printf("%d consoles polling without a pause for %d s: %.1f answers/s, %d failures, latency p50 %.2f ms\n",
           consoles, throughputSeconds, flat.answersPerSecond, flat.failures, percentile(flat.latencies, 50));
    printf("throughput_answers_per_s=%.1f\nthroughput_failures=%d\n", flat.answersPerSecond, flat.failures);

    // Part 2: one poll through the console's client, against curl on the same endpoint.
    HttpManager http;
    http.setBaseUrl(QUrl(base));
    const QString path = "/orders/" + orderIds[0] + "/payment-status";
    QCoro::waitFor(http.get(path)); // opens the connection the later polls reuse
    std::vector<double> console;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(http.get(path));
        console.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    const double consoleMedian = percentile(console, 50);
    const double curlFresh = percentile(curlTimes(base + path, std::min(runs, 50), false), 50);
    const double curlReused = percentile(curlTimes(base + path, runs, true), 50);
    printf("one poll, median of %d: HttpManager %.3f ms; curl %.3f ms on a new connection (ratio %.2f), "
           "%.3f ms on a reused one (ratio %.2f)\n",
           runs, consoleMedian, curlFresh, consoleMedian / curlFresh, curlReused, consoleMedian / curlReused);
    printf("poll_ms=%.3f\npoll_curl_new_connection_ms=%.3f\npoll_curl_reused_ms=%.3f\n"
           "poll_ratio_curl_new_connection=%.2f\npoll_ratio_curl_reused=%.2f\n",
           consoleMedian, curlFresh, curlReused, consoleMedian / curlFresh, consoleMedian / curlReused);

    server.terminate();
    server.waitForFinished();
    return load.failures == 0 && flat.failures == 0 ? 0 : 1;
}
