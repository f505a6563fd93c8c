#pragma once

#include "Faults.h"
#include "server/HttpServer.h"
#include "server/ApiRouter.h"
#include "store/Store.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

struct BackendOptions
{
    QString databasePath;
    // Orders are paid this long after their creation; 0 leaves them for a payment.
    double autoPaySeconds = 0;
    // Files published under "/builds/"; empty publishes nothing.
    QString buildsDir;
};

// The development backend: the console's requests, the pay page and the operator controls
// over one SQLite database, served on 127.0.0.1.
class Backend : public QObject
{
public:
    // Opens the database; throws StoreError when it cannot.
    explicit Backend(const BackendOptions &options, QObject *parent = nullptr);
    ~Backend() override;

    // Port 0 picks a free one; returns the port, 0 when it cannot listen.
    quint16 listen(quint16 port);
    quint16 port() const { return m_port; }
    QString baseUrl() const;

    HttpReply handle(const HttpRequest &request);
    // Sees every request before it is answered (faults included), for tests that count what
    // the console sent; none by default.
    void setRequestObserver(std::function<void(const HttpRequest &)> observer) { m_observer = std::move(observer); }

    Store &store() { return *m_store; }
    Faults &faults() { return m_faults; }
    const ApiRouter &router() const { return m_router; }
    const BackendOptions &options() const { return m_options; }

    // Looks-ups that answer 404 for an unknown id.
    DeviceRow requireDevice(const QString &id) const;
    // A device by its id, else by its mac: operators know either.
    DeviceRow requireDeviceByIdOrMac(const QString &key) const;
    MachineRow requireMachine(const QString &id) const;
    OrderRow requireOrder(const QString &id) const;
    // An order by its id, else by its number: operators read numbers off the screen.
    OrderRow requireOrderByIdOrNumber(const QString &key) const;
    std::optional<PriceCategoryRow> priceCategory(const QString &id) const;

    // Bearer tokens handed out by a right access code; they live as long as the process.
    QString issueToken(const QString &deviceId);
    bool tokenValid(const QByteArray &authorization, const QString &deviceId) const;
    void revokeTokens(const QString &deviceId);

    // Device update and machine save of an active device need the token of a right access code.
    void requireUnlocked(const HttpRequest &request, const DeviceRow &device) const;

    // The forms the console decodes, with what they borrow from the device and price category.
    Json machineJson(const MachineRow &machine) const;
    Json orderJson(const OrderRow &order) const;

    // Starts the auto-pay countdown of a new order, when auto-pay is on.
    void orderCreated(const OrderRow &order);

    static QString now();
    static QString newId();
    // Six random digits.
    static QString newAccessCode();

private:
    HttpReply run(const Route &route, const RouteContext &context);

    // The answer to a request that a browser page may have sent behind the operator's back.
    std::optional<HttpReply> refusal(const HttpRequest &request) const;

    BackendOptions m_options;
    std::unique_ptr<Store> m_store;
    Faults m_faults;
    ApiRouter m_router;
    QHash<QString, QString> m_tokens; // token -> device id
    std::unique_ptr<DevHttpServer> m_server;
    std::function<void(const HttpRequest &)> m_observer;
    quint16 m_port = 0;
};
