/*
 * Runs a development backend and its client inside a test. The constructor and restart() both end
 * in start(), which builds the backend from the kept options and points a new client at its port.
 * The request helpers go through that client, and the demo helpers pass on ids from earlier
 * answers.
 */
#include "BackendFixture.h"

#include "Seed.h"

#include <QTest>

BackendFixture::BackendFixture(BackendOptions options) : m_options(std::move(options))
{
    // Overrides any path in the caller's options; restart() reopens the same file because
    // m_options keeps it.
    m_options.databasePath = databasePath();
    start();
}

void BackendFixture::start()
{
    m_backend = std::make_unique<Backend>(m_options);
    const quint16 port = m_backend->listen(0);
    if (!port)
        qFatal("the development backend cannot listen on 127.0.0.1");
    m_client = std::make_unique<DevClient>(port);
}

void BackendFixture::restart()
{
    // Assigning new objects straight away would leave two backends open on one database for a
    // moment, so the old ones go first.
    m_client.reset();
    m_backend.reset();
    start();
}

DevClient::Reply BackendFixture::get(const QString &path, const DevClient::Headers &headers)
{
    return m_client->send("GET", path, std::nullopt, headers);
}

DevClient::Reply BackendFixture::send(const QByteArray &method, const QString &path, const Json &body,
                                      const DevClient::Headers &headers)
{
    return m_client->send(method, path, body, headers);
}

BackendFixture::Demo BackendFixture::seedAndRegister(const QString &mac)
{
    Demo demo;
    demo.accessCode = seedDemo(*m_backend).accessCode;
    demo.device = m_client->send("POST", QStringLiteral("/devices/register?mac=") + DevClient::segment(mac)).json();
    demo.machines = get(QStringLiteral("/devices/%1/serials").arg(seg(demo.device["id"]))).json();
    return demo;
}

Json BackendFixture::createOrder(const Demo &demo)
{
    const Json &machine = demo.machines.at(0);
    // The starting value travels as decimal text, 1 as "1"; a JSON number is refused here.
    return send("POST", QStringLiteral("/devices/%1/orders").arg(seg(demo.device["id"])),
                Json{{"startingModeValue", std::to_string(machine["modes"][0]["startingValue"].get<int>())},
                     {"serialId", machine["id"]}})
        .json();
}

DevClient::Headers BackendFixture::unlock(const Demo &demo)
{
    const auto token = get(QStringLiteral("/devices/%1/auth?code=%2")
                               .arg(seg(demo.device["id"]), DevClient::segment(demo.accessCode)));
    return {{"Authorization", "Bearer " + token.body}};
}

QString seg(const std::string &value) { return DevClient::segment(QString::fromStdString(value)); }
QString seg(const Json &value) { return seg(value.get<std::string>()); }
