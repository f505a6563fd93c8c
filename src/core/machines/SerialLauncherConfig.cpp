#include "machines/SerialLauncherConfig.h"

#include <QMetaEnum>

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
