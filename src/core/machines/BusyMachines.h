#pragma once

#include <QObject>
#include <QSet>
#include <QString>

// The machines the console itself holds busy: it started them, or may have, and the backend has
// not yet taken their "idle". The backend's list may say otherwise (a "running" it never got, a
// list sent before the "idle"); the console's word wins until it is settled.
class BusyMachines : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The ids of the machines held busy now.
    virtual QSet<QString> busySerialIds() const = 0;

signals:
    // The set of busy machines may have changed.
    void busyMachinesChanged();
    // The backend has taken a start: its list now shows the machine running.
    void startTaken();
};
