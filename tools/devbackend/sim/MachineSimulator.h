#pragma once

#include "cli/DevClient.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QSocketNotifier;

// Stands in for the machines' controllers: one pseudo-terminal per machine of the backend,
// its terminal path put in the machine's "serialPort", and every starting value that arrives
// printed with the name of its mode.
class MachineSimulator : public QObject
{
public:
    explicit MachineSimulator(quint16 backendPort, QObject *parent = nullptr);
    ~MachineSimulator() override;

    // Makes the lines; false, with the reason printed, when the backend cannot be reached.
    bool start();
    // Writes the lines' terminal paths, colon-separated, in one step (a reader never sees half
    // of them): the console's port listing does not find pseudo-terminals by itself.
    bool writeLinesFile(const QString &path) const;

    // Bytes that arrive within this time of each other are one starting value.
    static constexpr int kQuietMs = 150;

private:
    struct Line
    {
        QString machineId;
        QString machineName;
        int controller = -1; // the end the simulator reads
        int terminal = -1;   // the console's end, held open so reads never fail between starts
        QByteArray pending;
        std::unique_ptr<QSocketNotifier> notifier;
        std::unique_ptr<QTimer> quiet;
    };
    void read(Line &line);
    void report(Line &line);

    DevClient m_client;
    QList<std::shared_ptr<Line>> m_lines;
};
