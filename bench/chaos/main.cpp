// The chaos run: customers, kills and backend faults against the console, and the ledger of
// every paid order at the end (ChaosRig.h), with its figures for bench/run. Exits non-zero when
// a paid order was lost, a machine started without payment or stayed running at the backend.
#include "ChaosRig.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.addHelpOption();
    args.addOptions({{"backend", "quillomat-devbackend executable", "path"},
                     {"console", "chaos_console executable", "path"},
                     {"journeys", "Customer journeys", "n", "1000"},
                     {"kills", "SIGKILLs of the console, at least", "n", "200"},
                     {"seed", "Seed of the customers, kills and faults", "n", "1"},
                     {"keep", "Keep the run's folder (backend database, journals, console log)"}});
    args.process(app);

    ChaosOptions options;
    options.backendProgram = args.value("backend");
    options.consoleProgram = args.value("console");
    options.journeys = args.value("journeys").toInt();
    options.kills = args.value("kills").toInt();
    options.seed = args.value("seed").toUInt();
    options.progress = true;
    std::printf("chaos: %d journeys, %d kills, seed %u\n", options.journeys, options.kills, options.seed);
    std::fflush(stdout);

    ChaosRig rig(options);
    if (!rig.start()) {
        std::fprintf(stderr, "chaos: %s\n", qPrintable(rig.failure()));
        return 1;
    }
    const ChaosFigures figures = QCoro::waitFor(rig.run());
    std::printf("%s", qPrintable(figures.lines()));
    for (const QString &id : figures.ledger.lostOrders)
        std::printf("lost: order %s\n", qPrintable(id));
    if (args.isSet("keep"))
        std::printf("the run's folder: %s\n", qPrintable(rig.keepFolder()));
    if (!figures.failure.isEmpty()) {
        std::fprintf(stderr, "chaos: %s\n", qPrintable(figures.failure));
        return 1;
    }
    return figures.ok() ? 0 : 1;
}
