#include "machines/LaunchActivity.h"

LaunchActivity &LaunchActivity::instance()
{
    static LaunchActivity activity;
    return activity;
}

LaunchActivity::Guard::Guard()
{
    ++instance().m_inFlight;
    emit instance().inFlightChanged();
}

LaunchActivity::Guard::~Guard()
{
    --instance().m_inFlight;
    emit instance().inFlightChanged();
}
