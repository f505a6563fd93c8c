#include "machines/SerialLauncherConfig.h"

#include "base/ShellCommand.h"
#include "machines/LaunchOutcomeUnknown.h"

#include <QDebug>
#include <QMetaEnum>

#include <stdexcept>

namespace {
// The shell's own statuses for a command it could not run: found but not executable, not found.
constexpr int kShellCannotExecute = 126;
constexpr int kShellNotFound = 127;

int g_scriptTimeLimitMs = QUILLOMAT_SCRIPT_TIMEOUT_S * 1000;
} // namespace

Json serialConnectionModeToMap(SerialConnectionMode mode)
{
    Json map = Json::object();
    map["mode"] = static_cast<int>(mode);
    return map;
}

SerialConnectionMode serialConnectionModeFromMap(const Json &value)
{
    const Json &map = json_read::object(value, "connection mode");
    const Json *index = json_read::member(map, "mode");
    if (!index || !index->is_number_integer())
        json_read::wrongType("mode", "an integer");
    const qint64 number = index->get<qint64>();
    if (number != static_cast<int>(SerialConnectionMode::script) && number != static_cast<int>(SerialConnectionMode::inApp))
        throw DecodeError("connection mode index " + std::to_string(number) + " is out of range");
    return static_cast<SerialConnectionMode>(number);
}

QString serialConnectionModeText(SerialConnectionMode mode)
{
    const QMetaEnum names = QMetaEnum::fromType<SerialConnectionMode>();
    return QStringLiteral("SerialConnectionMode.") + QString::fromLatin1(names.valueToKey(static_cast<int>(mode)));
}

Json SerialLauncherConfig::toMap() const
{
    Json map = Json::object();
    map["mode"] = serialConnectionModeToMap(mode);
    map["scriptPath"] = toStd(scriptPath);
    map["scriptLauncher"] = toStd(scriptLauncher);
    return map;
}

SerialLauncherConfig SerialLauncherConfig::fromMap(const Json &value)
{
    const Json &map = json_read::object(value, "launch configuration");
    const Json *mode = json_read::member(map, "mode");
    if (!mode)
        throw DecodeError("member \"mode\" is required");
    return SerialLauncherConfig{serialConnectionModeFromMap(*mode), json_read::text(map, "scriptPath"),
                                json_read::text(map, "scriptLauncher")};
}

QString SerialLauncherConfig::toJson() const { return jsonText(toMap()); }

SerialLauncherConfig SerialLauncherConfig::fromJson(const QString &text)
{
    return recordFromJson<SerialLauncherConfig>(text);
}

SerialLauncherConfig SerialLauncherConfig::copyWith(const SerialLauncherConfigChanges &changes) const
{
    return SerialLauncherConfig{changes.mode.value_or(mode), changes.scriptPath.value_or(scriptPath),
                                changes.scriptLauncher.value_or(scriptLauncher)};
}

QString SerialLauncherConfig::toString() const
{
    return QStringLiteral("SerialLauncherConfig(mode: %1, scriptPath: %2, scriptLauncher: %3)")
        .arg(serialConnectionModeText(mode), scriptPath, scriptLauncher);
}

QString SerialLauncherConfig::getLaunchCommand(const QStringList &flags) const
{
    return scriptLauncher + ' ' + scriptPath + ' ' + flags.join(' ');
}

QString SerialLauncherConfig::scriptCommandLine(const QStringList &flags) const
{
    QString command = scriptLauncher + ' ' + scriptPath;
    for (const QString &flag : flags) {
        QString quoted = flag;
        // Close the quote, add a double-quoted single quote, reopen: the only escape a
        // single-quoted shell word needs.
        quoted.replace(QLatin1Char('\''), QStringLiteral("'\"'\"'"));
        command += QStringLiteral(" '") + quoted + QLatin1Char('\'');
    }
    return command;
}

size_t qHash(const SerialLauncherConfig &config, size_t seed)
{
    return qHash(static_cast<int>(config.mode), seed) ^ qHash(config.scriptPath, seed)
           ^ qHash(config.scriptLauncher, seed);
}

void refuseLaunchControlCharacters(const QString &what, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).category() == QChar::Other_Control)
            throw std::invalid_argument(QStringLiteral("The launch was refused: %1 holds the control character "
                                                       "U+%2 at position %3")
                                            .arg(what)
                                            .arg(text.at(i).unicode(), 4, 16, QLatin1Char('0'))
                                            .arg(i)
                                            .toStdString());
    }
}

int SerialLauncherConfig::buildScriptTimeLimitMs() { return QUILLOMAT_SCRIPT_TIMEOUT_S * 1000; }
int SerialLauncherConfig::scriptTimeLimitMs() { return g_scriptTimeLimitMs; }
void SerialLauncherConfig::setScriptTimeLimitMs(int milliseconds) { g_scriptTimeLimitMs = milliseconds; }

QCoro::Task<int> SerialLauncherConfig::launchScript(QStringList flags) const
{
    for (const QString &flag : flags)
        refuseLaunchControlCharacters(QStringLiteral("the script argument ") + flag.section(QLatin1Char('='), 0, 0), flag);
    // Everything from `this` is read before the first suspension: the caller's record may go.
    // The output is drained as it comes and dropped.
    const ShellCommand command{scriptCommandLine(flags), g_scriptTimeLimitMs, 0};
    const ShellRun run = co_await runShell(command);
    // A hung script would keep the customer waiting for ever: it is stopped, with all it
    // started. It may have started the machine before it hung, so the outcome is unknown.
    if (run.timedOut)
        throw LaunchOutcomeUnknown(QStringLiteral("The launch script did not finish within %1 ms and was stopped")
                                     .arg(command.timeoutMs)
                                     .toStdString());
    // A shell that was killed reports no status of its own; any non-zero value counts as started.
    if (run.exitStatus != QProcess::NormalExit)
        co_return -1;
    // The script never ran (a wrong path or launcher, a file without execute permission): that
    // started nothing, whatever the rule for the statuses of scripts that did run.
    if (run.exitCode == kShellCannotExecute || run.exitCode == kShellNotFound) {
        qDebug().noquote() << "The launch script did not run, shell status" << run.exitCode;
        co_return 0;
    }
    co_return run.exitCode;
}
