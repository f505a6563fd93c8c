#pragma once

#include "records/Json.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <optional>

// A blocking client of a running development backend, for the command line and the machine
// simulator: one request at a time, answered before the next line runs.
class DevClient
{
public:
    struct Reply
    {
        bool reached = false; // false: no answer at all
        int status = 0;
        QByteArray contentType;
        QByteArray location;
        QByteArray body;
        QString error;

        bool ok() const { return reached && status >= 200 && status < 300; }
        Json json() const;
    };

    explicit DevClient(quint16 port);
    QUrl baseUrl() const { return m_base; }
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    Reply send(const QByteArray &method, const QString &path, const std::optional<Json> &body = std::nullopt,
               const Headers &headers = {});
    // Any bytes as the body, well-formed or not. Redirects are not followed.
    Reply sendBytes(const QByteArray &method, const QString &path, const QByteArray &body,
                    const QByteArray &contentType, const Headers &headers = {});

    // One path segment, percent-encoded.
    static QString segment(const QString &value);

private:
    QNetworkAccessManager m_client;
    QUrl m_base;
};
