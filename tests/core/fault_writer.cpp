// Writes preferences or the idle report journal in a loop, one generation after another,
// printing each generation's number once its write has returned, until it is killed.
// tst_faults_survived kills it with SIGKILL at random moments and checks what is left.
//
//   fault_writer preferences <ini file> <first generation>
//   fault_writer journal <journal file> <first generation>
#include "FaultGenerations.h"
#include "base/PreferenceStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 64;
    const QByteArray mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    const qint64 first = QByteArray(argv[3]).toLongLong();
    SettingsPreferenceStore store(path);
    const IdleReportJournal journal(path);
    for (qint64 n = first;; ++n) {
        const bool written = mode == "preferences"
                                 ? store.setString(QStringLiteral("faultProbe"), fault_generations::preferenceText(n))
                                 : journal.save(fault_generations::journalReports(n));
        if (!written)
            return 2;
        std::printf("%lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}
