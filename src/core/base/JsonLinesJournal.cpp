#include "base/JsonLinesJournal.h"

#include "base/AtomicFile.h"
#include "base/PreferenceStore.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

JsonLinesJournal::JsonLinesJournal(QString path, QString title) : m_path(std::move(path)), m_title(std::move(title))
{
}

QList<QByteArray> JsonLinesJournal::readLines() const
{
    if (m_path.isEmpty())
        return {};
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (file.exists())
            qWarning().noquote() << "The" << m_title << m_path << "cannot be read:" << file.errorString();
        return {};
    }
    QByteArray bytes;
    if (file.size() > kMaxBytes) {
        qWarning().noquote() << "The" << m_title << m_path << "holds" << file.size() << "bytes; only its last"
                             << kMaxBytes << "are read";
        file.seek(file.size() - kMaxBytes);
        bytes = file.read(kMaxBytes);
        bytes.remove(0, bytes.indexOf('\n') + 1); // the first line was cut
    } else {
        bytes = file.readAll();
    }
    QList<QByteArray> lines;
    for (const QByteArray &line : bytes.split('\n')) {
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    return lines;
}

bool JsonLinesJournal::isObject(const QByteArray &line)
{
    // Qt's parser refuses nesting past its own limit instead of recursing without end.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

void JsonLinesJournal::report(const Counts &counts) const
{
    if (counts.kept)
        qWarning().noquote() << "The" << m_title << m_path << "has" << counts.kept
                             << "lines this build cannot read; they are kept for the build that wrote them";
    if (counts.damaged)
        qWarning().noquote() << "The" << m_title << m_path << "has" << counts.damaged << "damaged lines; kept the"
                             << counts.read << "that read";
}

bool JsonLinesJournal::save(const QByteArray &lines) const
{
    if (m_path.isEmpty())
        return true;
    QByteArray bytes = lines;
    for (const QByteArray &kept : m_kept)
        bytes += kept + '\n';
    // On a fresh kiosk the folder beside the preferences is made by the first preference
    // written; a journal may come first.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString error;
    if (writeFileAtomically(m_path, bytes, &error))
        return true;
    // A journal that cannot be written costs the restart safety only; the reason is logged.
    qWarning().noquote() << "The" << m_title << m_path << "could not be written:" << error;
    return false;
}

QString journalPathBesidePreferences(const char *fileName)
{
    const QString folder = preferences().folder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(fileName));
}
