// A stand-in console for the self-update tests: the real update holder, component and health
// report, without a window, so that packages differing only in their version are a copy of
// this program and a VERSION file rather than two full builds of the console.
//
// Its folder (ROOT/versions/V) holds VERSION, probe.conf (description address, then the
// trusted public key) and, for a build that never comes up, NEVER_HEALTHY.
#include "app/AppProvider.h"
#include "app/Async.h"
#include "update/SelfUpdateSetup.h"
#include "update/UpdateProvider.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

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
    const QStringList conf = readText(tree.filePath(QStringLiteral("probe.conf"))).split(u'\n');
    qDebug().noquote() << "Probe build" << QCoreApplication::applicationVersion() << "started";

    AppProvider appProvider(std::make_unique<UpdateProvider>(makeSelfUpdater(conf.value(0), conf.mid(1))));
    if (!QFile::exists(tree.filePath(QStringLiteral("NEVER_HEALTHY"))))
        reportHealthyStart();
    startDetached(appProvider.init(), "checking for updates");
    return QCoreApplication::exec();
}
