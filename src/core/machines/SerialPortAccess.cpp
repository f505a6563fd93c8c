#include "machines/SerialPortAccess.h"

namespace {
std::unique_ptr<SerialPortAccess> &accessSlot()
{
    static std::unique_ptr<SerialPortAccess> access;
    return access;
}
} // namespace

SerialPortAccess *serialPortAccess() { return accessSlot().get(); }

void setSerialPortAccess(std::unique_ptr<SerialPortAccess> access) { accessSlot() = std::move(access); }
