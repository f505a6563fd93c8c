#include "FlserialBindings.h"

#include "FlSerialException.h"

#include <QCoreApplication>
#include <QDir>

#include <dlfcn.h>
#include <stdexcept>

namespace {
QString &configuredPath()
{
    static QString path = QString::fromLatin1(FlserialBindings::kDefaultLibraryPath);
    return path;
}
bool &loaded()
{
    static bool value = false;
    return value;
}
} // namespace

FlserialBindings &FlserialBindings::instance()
{
    static FlserialBindings bindings;
    return bindings;
}

void FlserialBindings::setLibraryPath(const QString &path)
{
    if (loaded())
        throw std::logic_error("the native serial library is already loaded");
    configuredPath() = path;
}

QString FlserialBindings::resolvedLibraryPath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(configuredPath());
}

void *FlserialBindings::symbol(const char *name)
{
    std::lock_guard lock(m_loadLock);
    if (!m_library) {
        const QByteArray path = QFile::encodeName(resolvedLibraryPath());
        m_library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!m_library)
            throw FlSerialException(QStringLiteral("Serial library not loaded: %1").arg(QString::fromLocal8Bit(dlerror())));
        loaded() = true;
    }
    void *address = dlsym(m_library, name);
    if (!address)
        throw FlSerialException(QStringLiteral("Serial library has no %1").arg(QLatin1String(name)));
    return address;
}

int FlserialBindings::fl_init(int revision) { return resolve(m_init, "fl_init")(revision); }

int FlserialBindings::fl_open(int handle, const char *port, int baud) { return resolve(m_open, "fl_open")(handle, port, baud); }

int FlserialBindings::fl_ctrl(int handle, qint32 code, int value) { return resolve(m_ctrl, "fl_ctrl")(handle, code, value); }

int FlserialBindings::fl_write(int handle, int length, const char *data)
{
    return resolve(m_write, "fl_write")(handle, length, data);
}

int FlserialBindings::fl_close(int handle) { return resolve(m_close, "fl_close")(handle); }

int FlserialBindings::fl_set_callback(int handle, fl_callback callback)
{
    return resolve(m_setCallback, "fl_set_callback")(handle, callback);
}
