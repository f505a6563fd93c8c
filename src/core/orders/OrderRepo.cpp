#include "orders/OrderRepo.h"

#include "http/HttpManager.h"

// Paths are built outside the coroutines: g++ 12 miscompiles brace-initialized lists inside them.
namespace {
const QString kDeviceId = QStringLiteral(":deviceId");
const QString kOrderId = QStringLiteral(":orderId");

QString ordersPath(const QString &deviceId)
{
    return buildPath(QStringLiteral("/devices/:deviceId/orders"), {{kDeviceId, deviceId}});
}

QString orderPath(const OrderObject &order)
{
    return buildPath(QStringLiteral("/devices/:deviceId/orders/:orderId"),
                     {{kDeviceId, order.deviceId}, {kOrderId, order.id}});
}

QString setUserPath(const QString &deviceId, const QString &orderId, const QString &userNumberCode)
{
    return buildPath(QStringLiteral("/devices/:deviceId/orders/:orderId/setuser/:userNumberCode"),
                     {{kOrderId, orderId}, {QStringLiteral(":userNumberCode"), userNumberCode}, {kDeviceId, deviceId}});
}

QString pricePath(const QString &serialId, const QString &deviceId)
{
    return buildPath(QStringLiteral("/devices/:deviceId/get-price/:serialId"),
                     {{QStringLiteral(":serialId"), serialId}, {kDeviceId, deviceId}});
}

Json createOrderBody(const DeviceSerial &serial, const SerialStartingMode &mode)
{
    // The backend takes both members as texts, the starting value written in decimal.
    Json body = Json::object();
    body["startingModeValue"] = std::to_string(mode.startingValue);
    body["serialId"] = toStd(serial.id);
    return body;
}
} // namespace

QCoro::Task<OrderObject> OrderRepo::createOrder(DeviceSerial serial, SerialStartingMode mode) const
{
    const HttpResponse response =
        co_await m_http.post(ordersPath(serial.deviceId), createOrderBody(serial, mode));
    co_return OrderObject::fromMap(response.body);
}

QCoro::Task<void> OrderRepo::updateContactInfo(OrderObject order) const
{
    co_await m_http.put(orderPath(order), order.toMap());
}

QCoro::Task<OrderObject> OrderRepo::setUserContactByUserNumber(QString deviceId, QString orderId,
                                                               QString userNumberCode) const
{
    const HttpResponse response =
        co_await m_http.put(setUserPath(deviceId, orderId, userNumberCode));
    co_return OrderObject::fromMap(response.body);
}

QCoro::Task<PriceCategory> OrderRepo::getPriceCategory(QString serialId, QString deviceId) const
{
    const HttpResponse response = co_await m_http.get(pricePath(serialId, deviceId));
    co_return PriceCategory::fromMap(response.body);
}
