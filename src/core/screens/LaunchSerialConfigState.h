#pragma once

#include "machines/SerialLauncherConfig.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>

class SerialProvider;

// The launch method section: the method cards, the script's Command and Path fields and the
// example line. Edits reach the machine holder, which stores them 2 s after the last one.
class LaunchSerialConfigState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool scriptMode READ scriptMode NOTIFY configChanged)
    Q_PROPERTY(QString scriptLauncher READ scriptLauncher NOTIFY configChanged)
    // The Path field: the picked file at once, the stored path again on every rebuild.
    Q_PROPERTY(QString textPath READ textPath NOTIFY textPathChanged)
    // Shown only once both the launcher and the path are set.
    Q_PROPERTY(bool showsUsage READ showsUsage NOTIFY configChanged)
    Q_PROPERTY(QString usageText READ usageText NOTIFY configChanged)
    // The two method cards, script first: {script, title, description}.
    Q_PROPERTY(QVariantList methods READ methods CONSTANT)

public:
    explicit LaunchSerialConfigState(SerialProvider &serials, QObject *parent = nullptr);

    bool scriptMode() const;
    QString scriptLauncher() const;
    QString textPath() const { return m_textPath; }
    bool showsUsage() const;
    QString usageText() const;
    QVariantList methods() const;

    Q_INVOKABLE void chooseScript();
    Q_INVOKABLE void chooseInApp();
    Q_INVOKABLE void setCommand(const QString &command);
    // A file picked in the chooser, as a local path.
    Q_INVOKABLE void onSelect(const QString &path);
    // The file chooser's answer; anything but a local file is ignored.
    Q_INVOKABLE void onSelectFile(const QUrl &file);

signals:
    void configChanged();
    void textPathChanged();

private:
    void setTextPath(const QString &path);

    SerialProvider &m_serials;
    QString m_textPath;
};
