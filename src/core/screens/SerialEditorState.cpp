#include "screens/SerialEditorState.h"

#include "base/Async.h"
#include "l10n/Languages.h"
#include "l10n/S.h"
#include "machines/SerialExt.h"
#include "machines/SerialLaunch.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"

#include <QPointer>
#include <QVariantMap>

SerialEditorState::SerialEditorState(SerialProvider &serials, Notifier &notifier, QObject *parent)
    : QObject(parent), m_serials(serials), m_notifier(notifier)
{
}

void SerialEditorState::openForPort(const QString &port)
{
    setMachine(m_serials.isSerialSet(port) ? m_serials.getSerial(port) : DeviceSerial::generateFromSerialPort(port));
}

void SerialEditorState::setMachine(const DeviceSerial &machine)
{
    m_machine = machine;
    m_serialName = machine.serialName;
    m_serialPortBudRate = machine.bude;
    m_modesState = machine.modes;
    setSaving(false);
    emit machineChanged();
    emit serialNameChanged();
    emit serialPortBudRateChanged();
    emit modesStateChanged();
}

void SerialEditorState::setSerialName(const QString &name)
{
    if (name == m_serialName)
        return;
    m_serialName = name;
    emit serialNameChanged();
}

void SerialEditorState::setSerialPortBudRate(const QString &baud)
{
    if (baud == m_serialPortBudRate)
        return;
    m_serialPortBudRate = baud;
    emit serialPortBudRateChanged();
}

QVariantList SerialEditorState::modeTiles() const
{
    QVariantList tiles;
    for (const SerialStartingMode &mode : m_modesState) {
        // The first entry whatever its language: the tile is the operator's, not the customer's.
        tiles.append(QVariantMap{
            {QStringLiteral("named"), !mode.name.isEmpty()},
            {QStringLiteral("title"), mode.name.isEmpty() ? S::current().clickToEdit() : mode.name.first().name},
            {QStringLiteral("startingValueText"),
             S::current().startingValueLine(QString::number(mode.startingValue))},
        });
    }
    return tiles;
}

void SerialEditorState::addMode()
{
    m_modesState.append(SerialStartingMode{{}, 1});
    emit modesStateChanged();
}

void SerialEditorState::changeMode(int index, std::optional<SerialStartingMode> mode)
{
    if (index < 0 || index >= m_modesState.size())
        return;
    if (mode)
        m_modesState[index] = std::move(*mode);
    else
        m_modesState.removeAt(index);
    emit modesStateChanged();
}

QCoro::Task<void> SerialEditorState::save()
{
    setSaving(true);
    const DeviceSerial edited =
        m_machine.copyWith({.bude = m_serialPortBudRate, .modes = m_modesState, .serialName = m_serialName});
    QPointer<SerialEditorState> self(this);
    co_await m_serials.saveSerial(edited);
    if (self)
        setSaving(false);
}

QCoro::Task<void> SerialEditorState::startMachine(int index)
{
    if (index < 0 || index >= m_modesState.size())
        co_return;
    // Copies first: the editor may close while the machine starts.
    const SerialStartingMode mode = m_modesState[index];
    const DeviceSerial machine = m_machine;
    const SerialLauncherConfig config = m_serials.launcherConfig();
    Notifier &notifier = m_notifier;
    try {
        const int result = co_await launchSerial(config, mode, machine);
        notifier.showText(ToastType::success, S::current().machineStartedWith(QString::number(result)));
    } catch (...) {
        notifier.logError(std::current_exception());
    }
}

void SerialEditorState::saveChanges() { startDetached(save(), "SerialEditor.save"); }

void SerialEditorState::testStart(int index) { startDetached(startMachine(index), "SerialEditor.startMachine"); }

void SerialEditorState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit savingChanged();
}

SerialModeEditorState::SerialModeEditorState(QObject *parent)
    : QObject(parent), m_languageIndex(int(LanguagesEx::values().indexOf(Languages::Arabic)))
{
}

void SerialModeEditorState::setEditor(SerialEditorState *editor)
{
    if (editor == m_editor)
        return;
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (m_editor)
        connect(m_editor, &SerialEditorState::modesStateChanged, this, &SerialModeEditorState::modeChanged);
    emit modeChanged();
    emit selectedLanguageChanged();
}

void SerialModeEditorState::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit modeChanged();
    emit selectedLanguageChanged();
}

QStringList SerialModeEditorState::languageNames() const
{
    QStringList names;
    for (Languages language : LanguagesEx::values())
        names.append(LanguagesEx::name(language));
    return names;
}

int SerialModeEditorState::selectedLanguageIndex() const { return m_languageIndex; }

void SerialModeEditorState::setSelectedLanguageIndex(int index)
{
    if (index == m_languageIndex || index < 0 || index >= LanguagesEx::values().size())
        return;
    m_languageIndex = index;
    emit selectedLanguageChanged();
}

QString SerialModeEditorState::nameText() const
{
    const auto current = mode();
    if (!current)
        return QString();
    return ConsoleSerialExt::getForLanguage(*current, LanguagesEx::code(LanguagesEx::values()[m_languageIndex])).name;
}

QString SerialModeEditorState::startingValueText() const
{
    const auto current = mode();
    return current ? QString::number(current->startingValue) : QString();
}

void SerialModeEditorState::setName(const QString &text)
{
    auto current = mode();
    if (!current)
        return;
    current->updateName(LanguagesEx::code(LanguagesEx::values()[m_languageIndex]), text);
    store(*current);
}

void SerialModeEditorState::setStartingValueText(const QString &text)
{
    auto current = mode();
    bool isNumber = false;
    const qint64 value = text.toLongLong(&isNumber, 10);
    if (!current || !isNumber || value == current->startingValue)
        return;
    current->startingValue = value;
    store(*current);
}

std::optional<SerialStartingMode> SerialModeEditorState::mode() const
{
    if (!m_editor || m_index < 0 || m_index >= m_editor->modesState().size())
        return std::nullopt;
    return m_editor->modesState()[m_index];
}

void SerialModeEditorState::store(const SerialStartingMode &mode) { m_editor->changeMode(m_index, mode); }
