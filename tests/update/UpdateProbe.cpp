// A stand-in console for the self-update and launcher tests: the real update holder, component,
// health report and service-manager notifier, without a window, so that packages differing only
// in their version are a copy of this program and a VERSION file rather than two full builds of
// the console.
//
// Its folder (ROOT/versions/V) holds VERSION and, when the test asks for them:
//   UPDATES        the description address and trusted keys, read as the console reads its own
//                  (no file: the build-time settings, which in tests trust no key: no self-update)
//   NEVER_HEALTHY  the build never comes up
//   SLOW_START     a file path: the build comes up only once that file exists (a slow start)
//   CRASH_WHEN_UP  the build ends with exit status 3 a moment after it came up
// Coming up is what the console does when its screens show: the healthy marker, then READY=1 and
// the watchdog pings.
#include "app/AppProvider.h"
#include "base/Async.h"
#include "base/SystemdNotifier.h"
#include "http/HttpManager.h"
#include "update/SelfUpdateSetup.h"
#include "update/UpdateProvider.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdlib>

namespace {
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDir tree(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    QCoreApplication::setApplicationVersion(readText(tree.filePath(QStringLiteral("VERSION"))));
    qDebug().noquote() << "Probe build" << QCoreApplication::applicationVersion()
                       << "started, process" << QCoreApplication::applicationPid();

    HttpManager http;
    AppProvider appProvider(http, std::make_unique<UpdateProvider>(makeSelfUpdater()));
    appProvider.updateProvider().setHealthyStart(healthyStartOfRunningBuild());
    SystemdNotifier serviceManager;
    const auto comeUp = [&] {
        qDebug().noquote() << "Probe build" << QCoreApplication::applicationVersion() << "is up";
        appProvider.updateProvider().healthyStart().report();
        serviceManager.notifyReady();
        if (QFile::exists(tree.filePath(QStringLiteral("CRASH_WHEN_UP"))))
            QTimer::singleShot(200, [] { std::_Exit(3); });
    };
    const QString startsWhen = readText(tree.filePath(QStringLiteral("SLOW_START")));
    QTimer slowStart;
    if (QFile::exists(tree.filePath(QStringLiteral("NEVER_HEALTHY")))) {
        // never comes up
    } else if (startsWhen.isEmpty()) {
        comeUp();
    } else {
        slowStart.setInterval(20);
        QObject::connect(&slowStart, &QTimer::timeout, &app, [&] {
            if (QFile::exists(startsWhen)) {
                slowStart.stop();
                comeUp();
            }
        });
        slowStart.start();
    }
    startDetached(appProvider.init(), "checking for updates");
    return QCoreApplication::exec();
}
