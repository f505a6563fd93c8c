#pragma once

#include "Backend.h"
#include "cli/DevClient.h"

#include <QTemporaryDir>

#include <memory>

// A development backend on a free loopback port over a database in a fresh folder, and a
// client for it. restart() closes the server and its database and opens them again on the
// same file, as a new process would.
class BackendFixture
{
public:
    explicit BackendFixture(BackendOptions options = {});

    Backend &backend() { return *m_backend; }
    DevClient &client() { return *m_client; }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("backend.sqlite")); }
    QString folder() const { return m_dir.path(); }
    void restart();

    // Shortcuts through the client.
    DevClient::Reply get(const QString &path, const DevClient::Headers &headers = {});
    DevClient::Reply send(const QByteArray &method, const QString &path, const Json &body,
                          const DevClient::Headers &headers = {});

    // The seeded demo, claimed by a console with this mac: its device and machines as answered.
    struct Demo
    {
        Json device;
        QString accessCode;
        Json machines;
    };
    Demo seedAndRegister(const QString &mac = QStringLiteral("console-mac-1"));
    // A pending order on the first demo machine in its first mode.
    Json createOrder(const Demo &demo);
    // "Authorization: Bearer <token>" after a right access code.
    DevClient::Headers unlock(const Demo &demo);

private:
    void start();

    QTemporaryDir m_dir;
    BackendOptions m_options;
    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<DevClient> m_client;
};

// One path segment, percent-encoded.
QString seg(const std::string &value);
QString seg(const Json &value);

// Compares two JSON values and shows both when they differ.
#define COMPARE_JSON(actual, expected)                                                                    \
    do {                                                                                                  \
        const Json actual_ = (actual);                                                                    \
        const Json expected_ = (expected);                                                                \
        QVERIFY2(actual_ == expected_, qPrintable(QString::fromStdString(actual_.dump() + " != " + expected_.dump()))); \
    } while (false)
