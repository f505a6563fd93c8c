#pragma once

#include "records/DeviceSerial.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <optional>

class Notifier;
class SerialProvider;

// The machine editor: the name and baud texts and the list of starting modes as the operator
// edits them, saved together at the backend. Everything else of the record stays as it was
// when the editor opened, its id included, so a second save updates the same machine.
class SerialEditorState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString serialPort READ serialPort NOTIFY machineChanged)
    Q_PROPERTY(QString serialName READ serialName WRITE setSerialName NOTIFY serialNameChanged)
    Q_PROPERTY(QString serialPortBudRate READ serialPortBudRate WRITE setSerialPortBudRate NOTIFY serialPortBudRateChanged)
    // One entry per mode, in order: {named, title, startingValueText}.
    Q_PROPERTY(QVariantList modeTiles READ modeTiles NOTIFY modesStateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    // Both outlive this holder.
    SerialEditorState(SerialProvider &serials, Notifier &notifier, QObject *parent = nullptr);

    // The machine configured on the port, or a new unsaved one for it.
    Q_INVOKABLE void openForPort(const QString &port);
    void setMachine(const DeviceSerial &machine);
    const DeviceSerial &machine() const { return m_machine; }

    QString serialPort() const { return m_machine.serialPort; }
    QString serialName() const { return m_serialName; }
    void setSerialName(const QString &name);
    QString serialPortBudRate() const { return m_serialPortBudRate; }
    void setSerialPortBudRate(const QString &baud);
    const QList<SerialStartingMode> &modesState() const { return m_modesState; }
    QVariantList modeTiles() const;
    bool saving() const { return m_saving; }

    // A new mode without names and with starting value 1, at the end.
    Q_INVOKABLE void addMode();
    // A mode replaces the one at the position; nothing removes it. Out of range: no change.
    void changeMode(int index, std::optional<SerialStartingMode> mode);
    Q_INVOKABLE void deleteMode(int index) { changeMode(index, std::nullopt); }

    // Sends the edited machine; the outcome is shown by the machine holder. Without a device
    // record it fails before sending, and `saving` stays up until the editor opens again.
    QCoro::Task<void> save();
    // Starts the machine as saved (its port and baud, not the edited fields) in the mode at
    // the position by the current launch method, and shows the outcome.
    QCoro::Task<void> startMachine(int index);

    Q_INVOKABLE void saveChanges();
    Q_INVOKABLE void testStart(int index);

signals:
    void machineChanged();
    void serialNameChanged();
    void serialPortBudRateChanged();
    void modesStateChanged();
    void savingChanged();

private:
    void setSaving(bool saving);

    SerialProvider &m_serials;
    Notifier &m_notifier;
    DeviceSerial m_machine;
    QString m_serialName;
    QString m_serialPortBudRate;
    QList<SerialStartingMode> m_modesState;
    bool m_saving = false;
};

// The mode dialog: the name of one mode in the language picked from the drop-down, and its
// starting value. Every change goes straight into the editor's mode; there is no save here.
class SerialModeEditorState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SerialEditorState *editor READ editor WRITE setEditor NOTIFY modeChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY modeChanged)
    // The drop-down's entries, each language in its own name.
    Q_PROPERTY(QStringList languageNames READ languageNames CONSTANT)
    Q_PROPERTY(int selectedLanguageIndex READ selectedLanguageIndex WRITE setSelectedLanguageIndex NOTIFY selectedLanguageChanged)
    // Read afresh when the language changes (and only then, so typing never resets the field).
    Q_PROPERTY(QString nameText READ nameText NOTIFY selectedLanguageChanged)
    Q_PROPERTY(QString startingValueText READ startingValueText NOTIFY modeChanged)

public:
    explicit SerialModeEditorState(QObject *parent = nullptr);

    SerialEditorState *editor() const { return m_editor; }
    void setEditor(SerialEditorState *editor);
    int index() const { return m_index; }
    void setIndex(int index);

    QStringList languageNames() const;
    int selectedLanguageIndex() const;
    void setSelectedLanguageIndex(int index);
    QString nameText() const;
    QString startingValueText() const;

    // Replaces the name in the selected language, which moves it to the end of the names.
    Q_INVOKABLE void setName(const QString &text);
    // A decimal integer sets the starting value; any other text leaves it.
    Q_INVOKABLE void setStartingValueText(const QString &text);

signals:
    void modeChanged();
    void selectedLanguageChanged();

private:
    std::optional<SerialStartingMode> mode() const;
    void store(const SerialStartingMode &mode);

    QPointer<SerialEditorState> m_editor;
    int m_index = -1;
    int m_languageIndex;
};
