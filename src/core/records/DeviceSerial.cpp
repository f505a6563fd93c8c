#include "records/DeviceSerial.h"

#include <QDateTime>

namespace {
QString localNowText() { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs); }
} // namespace

SerialMachineStatus DeviceSerial::statusEnum() const
{
    return status == serialMachineStatusName(SerialMachineStatus::running) ? SerialMachineStatus::running
                                                                          : SerialMachineStatus::idle;
}

DeviceSerial DeviceSerial::copyWith(const DeviceSerialChanges &changes) const
{
    DeviceSerial copy = *this;
    copy.bude = changes.bude.value_or(bude);
    copy.modes = changes.modes.value_or(modes);
    copy.serialName = changes.serialName.value_or(serialName);
    copy.status = changes.status.value_or(status);
    return copy;
}

DeviceSerial DeviceSerial::generateFromSerialPort(const QString &port)
{
    DeviceSerial serial;
    serial.createdDate = localNowText();
    serial.updatedDate = localNowText();
    serial.bude = QStringLiteral("9600");
    serial.serialPort = port;
    return serial;
}

QList<DeviceSerial> DeviceSerial::listFromMap(const Json &list)
{
    if (!list.is_array())
        throw DecodeError("the machine list is not a JSON list");
    const qsizetype sent = qsizetype(list.size());
    if (sent > kMaxMachines)
        record_codec::logCutList("machines", kMaxMachines, sent);
    QList<DeviceSerial> machines;
    for (auto item = list.begin(); item != list.end() && machines.size() < kMaxMachines; ++item)
        machines.append(fromMap(*item));
    return machines;
}
