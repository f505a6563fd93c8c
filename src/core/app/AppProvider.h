#pragma once

#include <QCoroTask>
#include <QObject>

class HttpManager;
class UpdateProvider;

// Application-level set-up: the backend address, then the check for a newer build.
class AppProvider : public QObject
{
    Q_OBJECT
public:
    // Holds the update holder for the life of the process; it is reachable only through here.
    // The client is the one whose backend address init() sets; it outlives this holder.
    AppProvider(HttpManager &http, std::unique_ptr<UpdateProvider> updateProvider, QObject *parent = nullptr);
    ~AppProvider() override;

    UpdateProvider &updateProvider() const { return *m_updateProvider; }

    // Sets the base address synchronously, then waits for the update check.
    QCoro::Task<void> init();
    void setUpHttp();

private:
    HttpManager &m_http;
    std::unique_ptr<UpdateProvider> m_updateProvider;
};

// Theme mode holder: the console is always light; kept so screens have one place to ask.
class MyThemeModeProvider : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};
