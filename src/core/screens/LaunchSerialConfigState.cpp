#include "screens/LaunchSerialConfigState.h"

#include "machines/SerialConnectionModeEx.h"
#include "machines/SerialProvider.h"

#include <QVariantMap>

LaunchSerialConfigState::LaunchSerialConfigState(SerialProvider &serials, QObject *parent)
    : QObject(parent), m_serials(serials)
{
    connect(&m_serials, &SerialProvider::launcherConfigChanged, this, [this] {
        setTextPath(m_serials.launcherConfig().scriptPath);
        emit configChanged();
    });
    setTextPath(m_serials.launcherConfig().scriptPath);
}

bool LaunchSerialConfigState::scriptMode() const
{
    return m_serials.launcherConfig().mode == SerialConnectionMode::script;
}

QString LaunchSerialConfigState::scriptLauncher() const { return m_serials.launcherConfig().scriptLauncher; }

bool LaunchSerialConfigState::showsUsage() const
{
    const SerialLauncherConfig &config = m_serials.launcherConfig();
    return !config.scriptLauncher.isEmpty() && !config.scriptPath.isEmpty();
}

QString LaunchSerialConfigState::usageText() const
{
    return SerialConnectionModeEX::usage(m_serials.launcherConfig().mode, m_serials.launcherConfig());
}

QVariantList LaunchSerialConfigState::methods() const
{
    QVariantList cards;
    for (SerialConnectionMode mode : {SerialConnectionMode::script, SerialConnectionMode::inApp})
        cards.append(QVariantMap{{QStringLiteral("script"), mode == SerialConnectionMode::script},
                                 {QStringLiteral("title"), SerialConnectionModeEX::title(mode)},
                                 {QStringLiteral("description"), SerialConnectionModeEX::description(mode)}});
    return cards;
}

void LaunchSerialConfigState::chooseScript() { m_serials.setConnectionMode(SerialConnectionMode::script); }
void LaunchSerialConfigState::chooseInApp() { m_serials.setConnectionMode(SerialConnectionMode::inApp); }

void LaunchSerialConfigState::setCommand(const QString &command) { m_serials.updateScriptLauncher(command); }

void LaunchSerialConfigState::onSelect(const QString &path)
{
    setTextPath(path);
    m_serials.updateScriptPath(path);
}

void LaunchSerialConfigState::onSelectFile(const QUrl &file)
{
    if (file.isLocalFile())
        onSelect(file.toLocalFile());
}

void LaunchSerialConfigState::setTextPath(const QString &path)
{
    if (path == m_textPath)
        return;
    m_textPath = path;
    emit textPathChanged();
}
