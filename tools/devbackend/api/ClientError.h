#pragma once

#include <QString>

#include <stdexcept>

// A request the backend refuses because of what the client sent: answered with its status and
// a JSON body holding "message" and "error", never as a server failure.
class ClientError : public std::runtime_error
{
public:
    ClientError(int status, const QString &message)
        : std::runtime_error(message.toStdString()), m_status(status), m_message(message)
    {
    }
    int status() const { return m_status; }
    const QString &message() const { return m_message; }

private:
    int m_status;
    QString m_message;
};

[[noreturn]] inline void badRequest(const QString &message) { throw ClientError(400, message); }
[[noreturn]] inline void unauthorized(const QString &message) { throw ClientError(401, message); }
[[noreturn]] inline void notFound(const QString &message) { throw ClientError(404, message); }
[[noreturn]] inline void conflict(const QString &message) { throw ClientError(409, message); }
