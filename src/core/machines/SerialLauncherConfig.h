#pragma once

#include "records/DeviceSerial.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <optional>

namespace SerialConnectionModeNs {
Q_NAMESPACE
// How a machine is started; the index is the stored form, so the order is fixed.
enum class SerialConnectionMode {
    script = 0, // run the operator's script with the port, baud and value as flags
    inApp = 1,  // write the starting value to the port ourselves
};
Q_ENUM_NS(SerialConnectionMode)
} // namespace SerialConnectionModeNs
using SerialConnectionMode = SerialConnectionModeNs::SerialConnectionMode;

// {"mode": index}
Json serialConnectionModeToMap(SerialConnectionMode mode);
// Fails unless "mode" holds the integer index of a value.
SerialConnectionMode serialConnectionModeFromMap(const Json &map);
// "SerialConnectionMode.inApp"
QString serialConnectionModeText(SerialConnectionMode mode);

// What copyWith may change; a member left empty keeps its value.
struct SerialLauncherConfigChanges
{
    std::optional<SerialConnectionMode> mode;
    std::optional<QString> scriptPath;
    std::optional<QString> scriptLauncher;
};

// How this console starts its machines. Kept on the kiosk only, never sent to the backend.
struct SerialLauncherConfig
{
    Q_GADGET
    Q_PROPERTY(SerialConnectionModeNs::SerialConnectionMode mode MEMBER mode CONSTANT)
    Q_PROPERTY(QString scriptPath MEMBER scriptPath CONSTANT)
    Q_PROPERTY(QString scriptLauncher MEMBER scriptLauncher CONSTANT)
public:
    SerialConnectionMode mode = SerialConnectionMode::inApp;
    QString scriptPath;
    QString scriptLauncher; // the program that runs the script; may be empty

    bool operator==(const SerialLauncherConfig &) const = default;

    Json toMap() const;
    static SerialLauncherConfig fromMap(const Json &map);
    // The stored form: keys mode, scriptPath, scriptLauncher, no spaces.
    QString toJson() const;
    static SerialLauncherConfig fromJson(const QString &text);
    SerialLauncherConfig copyWith(const SerialLauncherConfigChanges &changes) const;
    QString toString() const;

    // The command as the settings screen shows it: launcher, path and flags, space separated.
    QString getLaunchCommand(const QStringList &flags) const;
    // What /bin/sh -c runs: launcher and path as the operator wrote them (the shell splits
    // them), then each flag single-quoted so it arrives as one literal argument.
    QString scriptCommandLine(const QStringList &flags) const;

    // Runs the script with the flags and returns its exit status; 0 when the shell could not
    // run it at all (its statuses 126 and 127). Fails when a flag holds a control character,
    // and when the script outlives the time limit (it is stopped with all it started).
    // (The launch itself, which comes here for a script, is in machines/SerialLaunch.h.)
    QCoro::Task<int> launchScript(QStringList flags) const;

    // How long a launch script may run: the build's setting (QUILLOMAT_SCRIPT_TIMEOUT_S, 60 s
    // unless set) until changed; 0 waits for ever.
    static int buildScriptTimeLimitMs();
    static int scriptTimeLimitMs();
    static void setScriptTimeLimitMs(int milliseconds);
};

size_t qHash(const SerialLauncherConfig &config, size_t seed = 0);

// Refuses a text that becomes part of a launch (`what` names it in the error) when it holds a
// control character: a NUL cuts the shell's text or the port's path short, a line break or an
// escape makes it another command or device.
void refuseLaunchControlCharacters(const QString &what, const QString &text);
