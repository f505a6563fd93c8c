#pragma once

#include <QString>

#include <stdexcept>

// The error of every wrapper operation; its message is its text wherever it is shown.
class FlSerialException : public std::runtime_error
{
public:
    explicit FlSerialException(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
