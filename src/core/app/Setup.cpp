#include "app/Setup.h"

#include "machines/SerialPortAccess.h"

#include <QStringList>

QCoro::Task<void> setupApp()
{
    co_return;
}

QStringList startupPortNames()
{
    SerialPortAccess *access = serialPortAccess();
    return access ? access->getAllAvailablePorts() : QStringList();
}
