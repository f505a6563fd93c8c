/*
 * Derives quietness from the router, the pages and the launches, and connects their change signals
 * to mayBeQuiet. The answer is not stored: isQuiet asks the three objects afresh, so they must
 * outlive its use.
 */
#include "screens/ConsoleQuiet.h"

#include "navigation/Router.h"
#include "navigation/Routes.h"
#include "machines/LaunchActivity.h"
#include "screens/PageStates.h"

ConsoleQuiet::ConsoleQuiet(Router &router, PageStates &pages, LaunchActivity &launches, QObject *parent)
    : QuietShop(parent), m_router(router), m_pages(pages), m_launches(launches)
{
    connect(&router, &Router::stackChanged, this, &QuietShop::mayBeQuiet);
    connect(&pages, &PageStates::backgroundFollowUpChanged, this, &QuietShop::mayBeQuiet);
    connect(&launches, &LaunchActivity::inFlightChanged, this, &QuietShop::mayBeQuiet);
}

bool ConsoleQuiet::isQuiet() const
{
    // The depth does not tell which page is open, so the route is compared as well.
    return m_router.depth() == 1 && m_router.locationRouter() == RoutesEx::getRoute(Routes::Home)
           && !m_pages.isFollowingInBackground() && m_launches.inFlight() == 0;
}
