#include "MemoryUpkeep.h"

#include "navigation/Router.h"

#include <QQmlEngine>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
bool atHome(const Router &router)
{
    return router.locationRouterOriginal() == QLatin1String(Router::kInitialLocation);
}
} // namespace

MemoryUpkeep::MemoryUpkeep(QQmlEngine &engine, Router &router, int quietMs, QObject *parent)
    : QObject(parent), m_engine(engine), m_router(router)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, &MemoryUpkeep::keepUp);
    connect(&router, &Router::stackChanged, this, &MemoryUpkeep::routeChanged);
    routeChanged();
}

void MemoryUpkeep::routeChanged()
{
    if (atHome(m_router))
        m_quiet.start();
    else
        m_quiet.stop();
}

void MemoryUpkeep::keepUp()
{
    if (!atHome(m_router))
        return;
    // Script objects first: they hold the components of the pages they were made for.
    m_engine.collectGarbage();
    m_engine.trimComponentCache();
#ifdef __GLIBC__
    // glibc keeps freed pages of its heaps mapped; hand them back to the system.
    malloc_trim(0);
#endif
    emit keptUp();
}
