#pragma once

#include "records/Json.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>
#include <string>

// A failed backend request: an answer outside 200..299, or no answer at all.
struct HttpResponse
{
    int status = 0;
    QByteArray contentType;
    // Decoded as JSON when declared as JSON, otherwise the body as a JSON text value.
    Json body;
    QByteArray raw;
};

class HttpError : public std::exception
{
public:
    HttpError(std::optional<HttpResponse> response, QString message)
        : m_response(std::move(response)), m_message(std::move(message)), m_what(m_message.toStdString())
    {
    }

    // Absent for a transport failure (refused connection, time-out).
    const std::optional<HttpResponse> &response() const { return m_response; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    std::optional<HttpResponse> m_response;
    QString m_message;
    std::string m_what;
};
