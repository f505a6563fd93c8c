#include "orders/OrderPaymentRepo.h"

#include "http/Answer.h"
#include "http/HttpManager.h"

QCoro::Task<QString> OrderPaymentRepo::getPaymentStatus(QString orderId)
{
    const QString path =
        buildPath(QStringLiteral("/orders/:orderId/payment-status"), {{QStringLiteral(":orderId"), orderId}});
    const HttpResponse response = co_await m_http.get(path);
    co_return answer::textMember(response.body, "status");
}
