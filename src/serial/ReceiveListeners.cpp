#include "ReceiveListeners.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <mutex>

namespace receive_listeners {
namespace {
struct Entry
{
    const void *owner = nullptr;
    Listener listener;
};

// Launches open and close their wrappers on worker threads while reports run on the main loop.
// Recursive: a listener may drop a wrapper, which removes its entry while the report runs.
std::recursive_mutex &tableLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Wrappers that share a port share its handle: each of them hears it.
QMultiHash<int, Entry> &entries()
{
    static QMultiHash<int, Entry> table;
    return table;
}

bool listens(int handle, const void *owner)
{
    const auto [first, last] = entries().equal_range(handle);
    return std::any_of(first, last, [owner](const Entry &entry) { return entry.owner == owner; });
}

void deliver(unsigned int handle, unsigned int count)
{
    // A listener may drop wrappers: work from a copy, and skip any wrapper gone meanwhile. The
    // lock stays held while a listener runs, so its wrapper cannot go away on another thread.
    const std::lock_guard guard(tableLock());
    const QList<Entry> listeners = entries().values(int(handle));
    for (const Entry &entry : listeners) {
        if (listens(int(handle), entry.owner))
            entry.listener(handle, count);
    }
}

void onNativeReceive(unsigned int handle, unsigned int count)
{
    // Runs on the library's reader thread: only queue, never touch the table here.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [handle, count] { deliver(handle, count); }, Qt::QueuedConnection);
}
} // namespace

void removeOwner(const void *owner)
{
    const std::lock_guard guard(tableLock());
    entries().removeIf([owner](const QMultiHash<int, Entry>::iterator &it) { return it->owner == owner; });
}

void set(int handle, const void *owner, Listener listener)
{
    const std::lock_guard guard(tableLock());
    removeOwner(owner); // a wrapper listens on the one port it opened last
    entries().insert(handle, Entry{owner, std::move(listener)});
}

fl_callback nativeCallback() { return &onNativeReceive; }
} // namespace receive_listeners
