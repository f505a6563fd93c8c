#pragma once

#include <QCoroTask>
#include <QString>

class HttpManager;

// The access code check of the settings screen. Stateless; catches nothing.
class AuthRepo
{
public:
    // Sends through that client, which outlives this repository.
    explicit AuthRepo(HttpManager &http) : m_http(http) {}

    // GET /devices/<deviceId>/auth?code=<code>. The whole answer must be a text: the bearer
    // token (an empty text is returned as it is; the caller treats it as a refusal).
    QCoro::Task<QString> authApp(QString deviceId, QString code);

private:
    HttpManager &m_http;
};
