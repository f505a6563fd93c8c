#pragma once

#include "records/DeviceSerial.h"
#include "records/OrderObject.h"
#include "records/PriceCategory.h"

#include <QCoroTask>

class HttpManager;

// Order requests of the customer journey. Stateless; lets every failure through.
class OrderRepo
{
public:
    // Sends through that client, which outlives this repository.
    explicit OrderRepo(HttpManager &http) : m_http(http) {}

    QCoro::Task<OrderObject> createOrder(DeviceSerial serial, SerialStartingMode mode) const;
    // Sends the whole order; the answer is not read.
    QCoro::Task<void> updateContactInfo(OrderObject order) const;
    QCoro::Task<OrderObject> setUserContactByUserNumber(QString deviceId, QString orderId,
                                                        QString userNumberCode) const;
    QCoro::Task<PriceCategory> getPriceCategory(QString serialId, QString deviceId) const;

private:
    HttpManager &m_http;
};
