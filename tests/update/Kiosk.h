#pragma once

// A kiosk's folder for the launcher tests (see InstallLayout.h): builds made of the stand-in
// console (UpdateProbe) and the launcher, and the launcher run as the unit runs it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace kiosk {

inline bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString launcherBinary() { return qEnvironmentVariable("QUILLOMAT_LAUNCHER"); }

// The unit's command line, with %h (the kiosk user's home) replaced.
inline QStringList unitCommand(const QString &home)
{
    const QString unit = QString::fromUtf8(
        readFile(qEnvironmentVariable("QUILLOMAT_SOURCE_DIR") + QStringLiteral("/deploy/quillomat.service")));
    const QRegularExpressionMatch line
        = QRegularExpression(QStringLiteral("^ExecStart=(.*)$"), QRegularExpression::MultilineOption).match(unit);
    return line.captured(1).replace(QStringLiteral("%h"), home).split(u' ', Qt::SkipEmptyParts);
}

// What a build's tree holds beside the stand-in console and the launcher.
struct Build
{
    QString version;
    bool neverHealthy = false;
    QString slowStartUntil;   // comes up only once this file exists
    QByteArray launcher = {}; // the build's launcher; empty: the one under test
    bool knownHealthy = false; // already came up on this kiosk
    bool crashWhenUp = false;  // ends a moment after it came up
};

class Folder
{
public:
    // ROOT is HOME/quillomat, where the unit expects it.
    Folder() : m_home(m_dir.filePath(QStringLiteral("home"))), m_root(m_home + QStringLiteral("/quillomat")) {}

    QString root() const { return m_root; }
    QString path(const QString &relative) const { return m_root + u'/' + relative; }
    QString scratch(const QString &name) const { return m_dir.filePath(name); }
    QString versionFolder(const QString &version) const { return path(QStringLiteral("versions/") + version); }
    QString currentLink() const { return QFile::symLinkTarget(path(QStringLiteral("current"))); }

    bool add(const Build &build) const
    {
        const QString tree = versionFolder(build.version);
        const QString bin = tree + QStringLiteral("/bin");
        if (!QDir().mkpath(bin)
            || !QFile::copy(qEnvironmentVariable("QUILLOMAT_UPDATE_PROBE"), bin + QStringLiteral("/quillomat"))
            || !writeFile(tree + QStringLiteral("/VERSION"), build.version.toUtf8() + '\n'))
            return false;
        const QString launcher = bin + QStringLiteral("/quillomat-launch");
        if (build.launcher.isEmpty() ? !QFile::copy(launcherBinary(), launcher)
                                     : !writeFile(launcher, build.launcher)
                                           || !QFile::setPermissions(launcher, QFile::permissions(launcherBinary())))
            return false;
        if (build.neverHealthy && !writeFile(tree + QStringLiteral("/NEVER_HEALTHY"), {}))
            return false;
        if (!build.slowStartUntil.isEmpty() && !writeFile(tree + QStringLiteral("/SLOW_START"), build.slowStartUntil.toUtf8()))
            return false;
        if (build.crashWhenUp && !writeFile(tree + QStringLiteral("/CRASH_WHEN_UP"), {}))
            return false;
        return !build.knownHealthy
               || (QDir().mkpath(path(QStringLiteral("state/healthy")))
                   && writeFile(path(QStringLiteral("state/healthy/")) + build.version, {}));
    }

    bool link(const QString &name, const QString &version) const { return linkAs(name, QStringLiteral("versions/") + version); }
    // A link whose text is written as it stands.
    bool linkAs(const QString &name, const QString &text) const
    {
        QFile::remove(path(name));
        return QFile::link(text, path(name));
    }

    // The launcher where the unit runs it, as a first install puts it there.
    bool installLauncher() const
    {
        return QDir().mkpath(path(QStringLiteral("bin")))
               && QFile::copy(launcherBinary(), path(QStringLiteral("bin/quillomat-launch")));
    }

    // The unit's command with a probation short enough for a test, then `extra` arguments
    // (later ones win).
    void startUnit(QProcess &process, const QStringList &extra = {},
                   const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) const
    {
        QStringList arguments = unitCommand(m_home) + QStringList{"--probation", "0.3"} + extra;
        const QString program = arguments.takeFirst();
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
    }

private:
    QTemporaryDir m_dir;
    QString m_home;
    QString m_root;
};

// The launcher and console output of a running unit, gathered as it arrives.
class Log : public QObject
{
public:
    explicit Log(QProcess &process) : m_process(process)
    {
        connect(&process, &QProcess::readyRead, this, [this] { m_text += QString::fromUtf8(m_process.readAll()); });
    }
    const QString &text() const { return m_text; }
    bool says(const QString &line) const { return m_text.contains(line); }
    qsizetype count(const QString &line) const { return m_text.count(line); }

private:
    QProcess &m_process;
    QString m_text;
};

inline void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(15000))
        process.kill();
    process.waitForFinished(5000);
}

} // namespace kiosk
