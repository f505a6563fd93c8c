#include "SerailExtRepo.h"

#include <libserialport.h>

QStringList SerailExtRepo::getAllAvailablePorts()
{
    sp_port **ports = nullptr;
    if (sp_list_ports(&ports) != SP_OK) {
        const int code = sp_last_error_code();
        if (code == 0)
            return {};
        char *text = sp_last_error_message();
        const QString message = QString::fromLocal8Bit(text);
        sp_free_error_message(text);
        throw SerialPortListError(code, message);
    }
    QStringList names;
    for (sp_port **port = ports; *port; ++port) {
        if (const char *name = sp_get_port_name(*port))
            names.append(QString::fromLocal8Bit(name));
    }
    sp_free_port_list(ports);
    return names;
}

std::unique_ptr<FlSerial> SerailExtRepo::open(const QString &portName)
{
    auto wrapper = std::make_unique<FlSerial>();
    wrapper->init();
    wrapper->openPort(portName);
    try {
        wrapper->setByteSize8();
        wrapper->setBitParityNone();
        wrapper->setStopBits1();
        wrapper->setFlowControlNone();
    } catch (...) {
        wrapper->close(); // no port stays open half-configured
        throw;
    }
    return wrapper;
}
