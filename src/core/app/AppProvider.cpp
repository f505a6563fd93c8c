#include "app/AppProvider.h"

#include "http/HttpManager.h"
#include "update/UpdateProvider.h"

AppProvider::AppProvider(HttpManager &http, std::unique_ptr<UpdateProvider> updateProvider, QObject *parent)
    : QObject(parent), m_http(http), m_updateProvider(std::move(updateProvider))
{
}

AppProvider::~AppProvider() = default;

QCoro::Task<void> AppProvider::init()
{
    setUpHttp();
    co_await m_updateProvider->checkForUpdates();
}

void AppProvider::setUpHttp() { m_http.setUpBaseHostUrl(); }
