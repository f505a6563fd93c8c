#include "base/ServiceRegistry.h"

#include <QtGlobal>

ServiceRegistry &ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

void ServiceRegistry::clear()
{
    // Destroy in reverse order of keys without leaving dangling entries during destruction.
    auto objects = std::move(m_objects);
    m_objects.clear();
    objects.clear();
}

void ServiceRegistry::notRegistered(const char *typeName)
{
    qFatal("ServiceRegistry: no instance registered for %s", typeName);
}
