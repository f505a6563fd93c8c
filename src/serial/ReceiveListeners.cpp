#include "ReceiveListeners.h"

#include <QCoreApplication>
#include <QHash>

namespace receive_listeners {
namespace {
struct Entry
{
    const void *owner = nullptr;
    Listener listener;
};

QHash<int, Entry> &entries()
{
    static QHash<int, Entry> table;
    return table;
}

void deliver(unsigned int handle, unsigned int count)
{
    const auto found = entries().constFind(int(handle));
    if (found == entries().cend())
        return; // its wrapper is gone
    const Listener listener = found->listener; // the listener may replace its own entry
    listener(handle, count);
}

void onNativeReceive(unsigned int handle, unsigned int count)
{
    // Runs on the library's reader thread: only queue, never touch the table here.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [handle, count] { deliver(handle, count); }, Qt::QueuedConnection);
}
} // namespace

void set(int handle, const void *owner, Listener listener) { entries().insert(handle, Entry{owner, std::move(listener)}); }

void removeOwner(const void *owner)
{
    entries().removeIf([owner](const QHash<int, Entry>::iterator &it) { return it->owner == owner; });
}

fl_callback nativeCallback() { return &onNativeReceive; }
} // namespace receive_listeners
