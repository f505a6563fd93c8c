#include "base/ServiceRegistry.h"

#include <QtGlobal>

#include <algorithm>

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::clear()
{
    // One at a time, the last registered first, each out of the table before it dies: a
    // destructor that looks something up finds what is still alive, never a dying object.
    while (!m_order.empty()) {
        const std::type_index key = m_order.back();
        m_order.pop_back();
        auto it = m_objects.find(key);
        if (it == m_objects.end())
            continue;
        std::unique_ptr<QObject> dying = std::move(it->second);
        m_objects.erase(it);
    }
    m_objects.clear();
}

void ServiceRegistry::forget(Objects::iterator entry)
{
    const std::type_index key = entry->first;
    m_objects.erase(entry);
    m_order.erase(std::remove(m_order.begin(), m_order.end(), key), m_order.end());
}

void ServiceRegistry::notRegistered(const char *typeName)
{
    qFatal("ServiceRegistry: no instance registered for %s", typeName);
}
