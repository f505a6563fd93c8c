#pragma once

#include <QCoroTask>
#include <QString>

// The access code check of the settings screen. Stateless; catches nothing.
class AuthRepo
{
public:
    // GET /devices/<deviceId>/auth?code=<code>. The whole answer must be a text: the bearer
    // token (an empty text is returned as it is; the caller treats it as a refusal).
    QCoro::Task<QString> authApp(QString deviceId, QString code);
};
