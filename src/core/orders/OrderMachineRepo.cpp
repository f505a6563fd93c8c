#include "orders/OrderMachineRepo.h"

#include "http/HttpManager.h"

QCoro::Task<void> OrderMachineRepo::setDeviceSerialStatus(QString orderId, SerialMachineStatus status)
{
    // Built before the co_await: g++ 12 cannot compile QStringLiteral or a braced JSON
    // initialiser inside a co_await expression ("array used as initializer").
    const QString path =
        buildPath(QStringLiteral("/orders/:orderId/machine-status"), {{QStringLiteral(":orderId"), orderId}});
    const Json body{{"orderMachineStatus", toStd(serialMachineStatusName(status))}};
    co_await m_http.patch(path, body);
}
