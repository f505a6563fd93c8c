#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>

// What must outlive a crash, kept on disk as JSON objects, one a line, oldest first; the whole
// file is replaced atomically at each change (writeFileAtomically), so a kill at any moment
// leaves the old file or the new one.
//
// A line that reads as a JSON object but not as an entry of this build (one a newer build
// wrote, with an outcome or member this build does not know) is kept as it stands and written
// back after this build's lines: a roll-back must not erase what the newer build still owes.
// A line that is not a JSON object at all is damage and goes at the next write.
class JsonLinesJournal
{
public:
    // A journal is read up to this size, its newest lines (the end) first: a file grown past
    // it by damage must not exhaust the memory at every start.
    static constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;

    // No path: nothing is kept (a preference store without a folder). `title` names the
    // journal in the debug console ("paid order journal").
    explicit JsonLinesJournal(QString path = {}, QString title = {});

    const QString &path() const { return m_path; }

    struct Counts
    {
        int read = 0;
        int kept = 0;    // objects this build cannot read, kept for the build that can
        int damaged = 0; // not an object: dropped at the next write
    };

    // Hands every line to `read`, which throws when the line is not an entry it can read (it
    // must parse with the bounded parser: a line may nest without end).
    // Forgets the lines kept from an earlier load.
    template<class Read>
    Counts load(Read read)
    {
        Counts counts;
        m_kept.clear();
        for (const QByteArray &line : readLines()) {
            try {
                read(line);
                ++counts.read;
            } catch (const std::exception &) {
                if (isObject(line)) {
                    m_kept.append(line);
                    ++counts.kept;
                } else {
                    ++counts.damaged;
                }
            }
        }
        report(counts);
        return counts;
    }

    // Replaces the file by `lines` (each newline-ended, oldest first) and the kept lines.
    // False when it could not be written; the old file then stands.
    bool save(const QByteArray &lines) const;

    const QList<QByteArray> &keptLines() const { return m_kept; }

private:
    QList<QByteArray> readLines() const;
    static bool isObject(const QByteArray &line);
    void report(const Counts &counts) const;

    QString m_path;
    QString m_title;
    QList<QByteArray> m_kept;
};

// The path of a journal file beside the preference file of the process; empty when the store
// has no folder.
QString journalPathBesidePreferences(const char *fileName);
