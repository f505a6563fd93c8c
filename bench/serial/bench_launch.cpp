// One in-app machine start on a pseudo-terminal, measured two ways against the same open,
// configure 9600 8N1, write, drain and close done directly in C, and against a plain write(2)
// of the same bytes on a terminal already open:
// - the port access alone (open, configure 8N1, write the digits, drain, close);
// - the whole start as the start button runs it (launchSerial, which hands the write to a worker
//   thread and delivers the result on the event loop), from the call until the bytes arrive at
//   the other end of the line.
#include "FlSerialPortAccess.h"
#include "machines/SerialLaunch.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
// What the in-app launch does, written straight against the system: the yardstick for its cost.
bool directWrite(const char *path, const QByteArray &bytes)
{
    const int fd = open(path, O_RDWR | O_NOCTTY);
    if (fd < 0)
        return false;
    termios line{};
    tcgetattr(fd, &line);
    cfmakeraw(&line);
    cfsetspeed(&line, B9600);
    line.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    tcsetattr(fd, TCSANOW, &line);
    const bool written = write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    tcdrain(fd);
    return close(fd) == 0 && written;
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
    // Keep the terminal drained so neither side ever waits on a full line, and note when bytes come.
    std::atomic<bool> stop{false};
    std::atomic<qint64> arrivals{0};
    std::atomic<qint64> lastArrivalNs{0};
    std::thread reader([&] {
        char buffer[256];
        fcntl(master, F_SETFL, O_NONBLOCK);
        while (!stop) {
            if (read(master, buffer, sizeof buffer) > 0) {
                lastArrivalNs = nowNs();
                ++arrivals;
            } else {
                usleep(20);
            }
        }
    });

    auto owned = std::make_unique<FlSerialPortAccess>();
    FlSerialPortAccess &access = *owned;
    setSerialPortAccess(std::move(owned));
    const QString port = QString::fromLocal8Bit(name);
    const QByteArray bytes("12");
    std::vector<double> launch, start, plain, direct;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        if (access.writeToPort(port, bytes) != bytes.size()) {
            std::fprintf(stderr, "launch %d failed\n", i);
            return 1;
        }
        launch.push_back(timer.nsecsElapsed() / 1000.0);
        timer.start();
        if (write(slave, bytes.constData(), bytes.size()) != bytes.size())
            return 1;
        plain.push_back(timer.nsecsElapsed() / 1000.0);
        timer.start();
        if (!directWrite(name, bytes))
            return 1;
        direct.push_back(timer.nsecsElapsed() / 1000.0);
    }

    SerialLauncherConfig inApp;
    inApp.mode = SerialConnectionMode::inApp;
    DeviceSerial machine = DeviceSerial::generateFromSerialPort(port);
    const SerialStartingMode mode{{}, 12};
    const int starts = std::max(1, runs / 4);
    for (int i = 0; i < starts; ++i) {
        while (arrivals != 0) { // let earlier bytes be counted before this start's clock runs
            arrivals = 0;
            usleep(200);
        }
        const qint64 begin = nowNs();
        if (QCoro::waitFor(launchSerial(inApp, mode, machine)) != 2) {
            std::fprintf(stderr, "start %d failed\n", i);
            return 1;
        }
        while (arrivals == 0)
            usleep(20);
        start.push_back((lastArrivalNs - begin) / 1000.0);
    }
    stop = true;
    reader.join();
    setSerialPortAccess(nullptr);

    const double launchMedian = median(launch), plainMedian = median(plain), startMedian = median(start);
    const double directMedian = median(direct);
    std::printf("in-app launch on a pseudo-terminal: median %.1f us over %d runs\n", launchMedian, runs);
    std::printf("open, configure, write, drain, close in C: median %.1f us (ratio launch / C %.2f)\n", directMedian,
                launchMedian / directMedian);
    std::printf("plain write(2) on an open terminal: median %.1f us\n", plainMedian);
    std::printf("ratio launch / write: %.1f\n", launchMedian / plainMedian);
    std::printf("start (launchSerial) to bytes on the line: median %.1f us, worst %.1f us over %d starts (goal 50000 us)\n",
                startMedian, *std::max_element(start.begin(), start.end()), starts);
    // The figures bench/run collects (bench/README.md).
    std::printf("launch_us=%.1f\ndirect_c_us=%.1f\nlaunch_ratio_direct_c=%.2f\nplain_write_us=%.1f\n"
                "launch_ratio_plain_write=%.2f\nstart_to_bytes_us=%.1f\n",
                launchMedian, directMedian, launchMedian / directMedian, plainMedian, launchMedian / plainMedian,
                startMedian);
    return 0;
}
