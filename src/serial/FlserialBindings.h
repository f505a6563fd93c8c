#pragma once

#include "flserial.h"

#include <QString>

#include <mutex>

// The native library's six entry points, one table per process. The library is loaded and each
// entry point is looked up on its first call; both stay for the life of the process.
class FlserialBindings
{
public:
    static constexpr const char *kDefaultLibraryPath = "flserial.framework/flserial";

    static FlserialBindings &instance();

    // Loads another build of the library instead (a relative path is taken from the executable's
    // folder). Only before the first call; throws std::logic_error afterwards.
    static void setLibraryPath(const QString &path);
    // The file that is or will be loaded.
    static QString resolvedLibraryPath();

    int fl_init(int revision);
    int fl_open(int handle, const char *port, int baud);
    int fl_ctrl(int handle, qint32 code, int value);
    int fl_write(int handle, int length, const char *data);
    int fl_close(int handle);
    int fl_set_callback(int handle, fl_callback callback);

private:
    FlserialBindings() = default;
    void *symbol(const char *name);
    template<class Fn>
    Fn resolve(Fn &slot, const char *name)
    {
        if (!slot)
            slot = reinterpret_cast<Fn>(symbol(name));
        return slot;
    }

    std::mutex m_loadLock;
    void *m_library = nullptr;
    decltype(&::fl_init) m_init = nullptr;
    decltype(&::fl_open) m_open = nullptr;
    decltype(&::fl_ctrl) m_ctrl = nullptr;
    decltype(&::fl_write) m_write = nullptr;
    decltype(&::fl_close) m_close = nullptr;
    decltype(&::fl_set_callback) m_setCallback = nullptr;
};
