#include "auth/AuthRepo.h"

#include "http/Answer.h"
#include "http/HttpManager.h"

// Paths are built before the co_await: g++ 12 cannot compile QStringLiteral inside a
// co_await expression ("array used as initializer").

QCoro::Task<QString> AuthRepo::authApp(QString deviceId, QString code)
{
    const QString path =
        buildPath(QStringLiteral("/devices/:deviceId/auth?code="), {{QStringLiteral(":deviceId"), deviceId}}, code);
    const HttpResponse response = co_await m_http.get(path);
    co_return answer::text(response.body, "the access code answer");
}
