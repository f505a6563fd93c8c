// The soak: the console's core against the development backend for the equivalent of days at
// a kiosk (SoakRig.h), with its figures for bench/run. Built a second time with the console's
// window (QUILLOMAT_SOAK_WINDOW): the same journeys, each page built by the views as they follow
// the router, for the memory of the whole console after them.
#include "SoakRig.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

#ifdef QUILLOMAT_SOAK_WINDOW
#include "MemoryUpkeep.h"
#include "UiEngine.h"
#include "navigation/Router.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuillomatPlugin)
#endif

int main(int argc, char **argv)
{
#ifdef QUILLOMAT_SOAK_WINDOW
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
#else
    QCoreApplication app(argc, argv);
#endif
    QCommandLineParser args;
    args.addHelpOption();
    args.addOptions({{"backend", "quillomat-devbackend executable", "path"},
                     {"hours", "Simulated hours the run lasts at least", "h", "72"},
                     {"journeys", "Complete customer journeys", "n", "1000"},
                     {"settings", "Settings screen openings", "n", "1000"},
                     {"warm-up", "Journeys after which the memory should stay flat", "n", "100"}});
    args.process(app);

    SoakOptions options;
    options.backendProgram = args.value("backend");
    options.simulatedHours = args.value("hours").toDouble();
    options.journeys = args.value("journeys").toInt();
    options.settingsOpenings = args.value("settings").toInt();
    options.warmUpJourneys = args.value("warm-up").toInt();
    options.progress = true;
    std::printf("soak: %.0f simulated hours (%.0f s; a simulated hour is %d s: port listing and payment polling "
                "every %d ms, the machine reload every %d ms), %d journeys, %d settings openings\n",
                options.simulatedHours, options.simulatedHours * 3600 / SoakOptions::kTimeScale,
                3600 / SoakOptions::kTimeScale, 3000 / SoakOptions::kTimeScale, SoakOptions::kMachineReloadMs,
                options.journeys, options.settingsOpenings);
    std::fflush(stdout);

    SoakRig rig(options);
    if (!rig.start()) {
        std::fprintf(stderr, "soak: %s\n", qPrintable(rig.failure()));
        return 1;
    }
#ifdef QUILLOMAT_SOAK_WINDOW
    // The window as the console's main() makes it, after the start-up sequence.
    QQmlApplicationEngine engine;
    prepareUiEngine(engine);
    engine.load(appMainWidgetUrl());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) {
        std::fprintf(stderr, "soak: the console's window did not load\n");
        return 1;
    }
    window->showFullScreen();
    // Its quiet time at home shortened like every other wait of the run.
    MemoryUpkeep upkeep(engine, mainRouter(), MemoryUpkeep::kQuietMs / SoakOptions::kTimeScale);
#endif
    const SoakFigures figures = QCoro::waitFor(rig.run());
    std::printf("%s", qPrintable(SoakRig::figureLines(figures)));
    for (const QString &error : figures.firstErrors)
        std::printf("error toast: %s\n", qPrintable(error));
    if (!figures.failure.isEmpty()) {
        std::fprintf(stderr, "soak: %s\n", qPrintable(figures.failure));
        return 1;
    }
    std::printf("starts %s payments; descriptors %d -> %d; memory %.1f -> %.1f MiB, slope %.4f MiB per simulated hour\n",
                figures.starts == figures.payments ? "==" : "!=", figures.descriptorsStart, figures.descriptorsEnd,
                figures.memoryStartMiB, figures.memoryEndMiB, figures.memorySlopeMiBPerHour);
    return figures.starts == figures.payments ? 0 : 1;
}
