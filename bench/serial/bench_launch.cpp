// One in-app machine start (open, configure 8N1, write the digits, drain, close) on a
// pseudo-terminal, against a plain write(2) of the same bytes on a terminal already open.
#include "FlSerialPortAccess.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 2000;

    int master = -1, slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        std::perror("openpty");
        return 1;
    }
    // Keep the terminal drained so neither side ever waits on a full line.
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        char buffer[256];
        fcntl(master, F_SETFL, O_NONBLOCK);
        while (!stop) {
            if (read(master, buffer, sizeof buffer) <= 0)
                usleep(50);
        }
    });

    FlSerialPortAccess access;
    const QByteArray bytes("12");
    std::vector<double> launch, plain;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        if (access.writeToPort(QString::fromLocal8Bit(name), bytes) != bytes.size()) {
            std::fprintf(stderr, "launch %d failed\n", i);
            return 1;
        }
        launch.push_back(timer.nsecsElapsed() / 1000.0);
        timer.start();
        if (write(slave, bytes.constData(), bytes.size()) != bytes.size())
            return 1;
        plain.push_back(timer.nsecsElapsed() / 1000.0);
    }
    stop = true;
    reader.join();

    const double launchMedian = median(launch), plainMedian = median(plain);
    std::printf("in-app launch on a pseudo-terminal: median %.1f us over %d runs\n", launchMedian, runs);
    std::printf("plain write(2) on an open terminal: median %.1f us\n", plainMedian);
    std::printf("ratio launch / write: %.1f\n", launchMedian / plainMedian);
    // The figures bench/run collects (bench/README.md).
    std::printf("launch_us=%.1f\nplain_write_us=%.1f\nlaunch_ratio_plain_write=%.2f\n", launchMedian, plainMedian,
                launchMedian / plainMedian);
    return 0;
}
