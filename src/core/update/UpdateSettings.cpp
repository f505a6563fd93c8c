#include "update/UpdateSettings.h"

#include "update/UpdateError.h"

#include <QFile>

UpdateSettings UpdateSettings::parse(const QByteArray &text)
{
    UpdateSettings settings;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith("url ") && settings.url.isEmpty())
            settings.url = QString::fromUtf8(line.mid(4).trimmed());
        else if (line.startsWith("key "))
            settings.keys << QString::fromLatin1(line.mid(4).trimmed());
        else
            throw UpdateError(QStringLiteral("%1: unexpected line \"%2\"").arg(QLatin1String(kUpdatesFile),
                                                                               QString::fromUtf8(line.left(80))));
    }
    return settings;
}

UpdateSettings UpdateSettings::read(const QString &path)
{
    // An address and a few keys: far less than this.
    constexpr qint64 kMaxBytes = 16 * 1024;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes)
        throw UpdateError(QStringLiteral("cannot read %1 (at most %2 bytes)").arg(path).arg(kMaxBytes));
    return parse(file.readAll());
}
