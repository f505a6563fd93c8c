#include "orders/OrderProvider.h"

#include "base/Async.h"
#include "navigation/Router.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "l10n/LanguageProvider.h"
#include "l10n/S.h"
#include "notify/Notifier.h"
#include "orders/OrderExt.h"
#include "records/FormatPrice.h"
#include "orders/StartingModeTitle.h"

#include <QDebug>
#include <QPointer>
#include <QScopeGuard>
#include <QVariantMap>

#include <stdexcept>

namespace {
// Sends the order with the contact values written in; touches no holder, so it can run on
// after the holder is gone. A failure is shown while `onScreen` lives, and otherwise only
// reaches the debug console.
QCoro::Task<void> saveContact(JourneyServices services, std::shared_ptr<OrderObject> order, QString email,
                              QString fullName, QString phone, QPointer<QObject> onScreen)
{
    try {
        if (!order)
            throw std::runtime_error(S::current().orderNotCreated().toStdString());
        // Written into the held order in place, without a notification.
        order->userFullName = fullName;
        order->phone = phone;
        order->email = email;
        co_await OrderRepo(services.http).updateContactInfo(*order);
    } catch (...) {
        if (onScreen)
            services.notifier.logError(std::current_exception());
        else
            logQuietly(QStringLiteral("Saving the contact details of a left order failed"), std::current_exception());
    }
}
} // namespace

OrderProvider::OrderProvider(DeviceSerial serial, Router &router, JourneyServices services, QObject *parent)
    : QObject(parent)
    , repo(services.http)
    , m_services(services)
    , m_router(router)
    , m_serial(std::move(serial))
{
    m_contactUpdateTimer.setSingleShot(true);
    // A coarse timer may fire 5 % early; the customer is promised the full pause after the last key.
    m_contactUpdateTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_contactUpdateTimer, &QTimer::timeout, this, [this] {
        startDetached(_sendContact(m_pendingEmail, m_pendingFullName, m_pendingPhone), "OrderProvider.updateContactInfo");
    });
    if (auto *language = m_services.language) {
        connect(language, &LanguageProvider::changed, this, &OrderProvider::modeTilesChanged);
        connect(language, &LanguageProvider::changed, this, &OrderProvider::startingModeTitleChanged);
    }
}

OrderProvider::~OrderProvider()
{
    // The customer left the journey within the delay: the last values still reach the order.
    if (m_contactUpdateTimer.isActive())
        startDetached(saveContact(m_services, m_order, m_pendingEmail, m_pendingFullName, m_pendingPhone, nullptr),
                      "OrderProvider.updateContactInfo");
}

QVariantList OrderProvider::modeTiles() const
{
    QVariantList tiles;
    if (!m_serial)
        return tiles;
    for (qsizetype i = 0; i < m_serial->modes.size(); ++i) {
        const SerialStartingMode &mode = m_serial->modes[i];
        tiles.append(QVariantMap{{QStringLiteral("index"), int(i)},
                                 {QStringLiteral("title"), ::startingModeTitle(mode, languageCode())},
                                 {QStringLiteral("startingValue"), QString::number(mode.startingValue)}});
    }
    return tiles;
}

QString OrderProvider::languageCode() const
{
    return m_services.language ? m_services.language->languageCode() : QStringLiteral("en");
}

QString OrderProvider::startingModeTitle() const
{
    return m_startingMode ? ::startingModeTitle(*m_startingMode, languageCode()) : QString();
}

QString OrderProvider::priceText() const
{
    return m_priceCategory ? formatPrice(m_priceCategory->price, languageCode()) : S::current().priceFree();
}

QString OrderProvider::qrCodeData() const
{
    return m_order ? OrderExt::qrCodeData(m_services.http.baseUrl(), *m_order) : QString();
}

void OrderProvider::setStartingMode(const SerialStartingMode &mode)
{
    if (m_startingMode == mode)
        return;
    const bool couldPay = canPay();
    m_startingMode = mode;
    emit startingModeChanged();
    emit startingModeTitleChanged();
    if (couldPay != canPay())
        emit canPayChanged();
}

QCoro::Task<void> OrderProvider::generateOrder()
{
    QPointer<OrderProvider> self(this);
    // The latest creation wins: an answer to an earlier one finds another number here.
    const quint64 creation = ++m_latestCreation;
    // Details typed for the held order still reach it, now, before it is let go.
    if (m_contactUpdateTimer.isActive()) {
        m_contactUpdateTimer.stop();
        startDetached(_sendContact(m_pendingEmail, m_pendingFullName, m_pendingPhone), "OrderProvider.updateContactInfo");
    }
    // The held order was made for an earlier choice; the screens wait for this one.
    if (m_order) {
        m_order.reset();
        emit orderChanged();
    }
    setCreatingOrder(true);
    const auto isLatest = [self, creation] { return self && self->m_latestCreation == creation; };
    const auto done = qScopeGuard([self, isLatest] {
        if (isLatest())
            self->setCreatingOrder(false);
    });
    try {
        if (!m_serial || !m_startingMode)
            throw std::runtime_error(S::current().chooseStartingModeFirst().toStdString());
        const OrderObject created = co_await repo.createOrder(*m_serial, *m_startingMode);
        if (!isLatest()) {
            qDebug().noquote() << "Dropped order" << created.id << "from a creation that is no longer the latest";
            co_return;
        }
        setOrder(created);
    } catch (...) {
        if (isLatest())
            m_services.notifier.logError(S::current().orderCreationFailed(), std::current_exception());
        else
            logQuietly(QStringLiteral("An order creation that is no longer the latest failed"), std::current_exception());
    }
}

void OrderProvider::updateContactInfo(const QString &email, const QString &fullName, const QString &phone)
{
    setUpdatingContact(true);
    m_pendingEmail = email;
    m_pendingFullName = fullName;
    m_pendingPhone = phone;
    // start() on a running timer cancels the pending save and schedules a new one.
    m_contactUpdateTimer.start(m_services.waits().contactSaveDelayMs);
}

QCoro::Task<void> OrderProvider::_sendContact(QString email, QString fullName, QString phone)
{
    QPointer<OrderProvider> self(this);
    ++m_contactSendsInFlight;
    const auto done = qScopeGuard([self] {
        if (!self)
            return;
        // A newer change still waiting, or another save still on the wire, keeps the flag up.
        if (--self->m_contactSendsInFlight == 0 && !self->m_contactUpdateTimer.isActive())
            self->setUpdatingContact(false);
    });
    co_await saveContact(m_services, m_order, email, fullName, phone, this);
}

QCoro::Task<void> OrderProvider::setUserFromNumber(QString userNumber)
{
    QPointer<OrderProvider> self(this);
    try {
        if (!m_order)
            throw std::runtime_error(S::current().orderNotCreated().toStdString());
        const QString orderId = m_order->id;
        const OrderObject attached = co_await repo.setUserContactByUserNumber(m_order->deviceId, orderId, userNumber);
        // Only onto the order it was asked for: a newer order keeps its own customer.
        if (!self || !m_order || m_order->id != orderId) {
            qDebug().noquote() << "Dropped the user number answer of order" << orderId << ": it is no longer held";
            co_return;
        }
        setOrder(attached);
    } catch (...) {
        if (self)
            m_services.notifier.logError(S::current().userNumberNotApplied(), std::current_exception());
        else
            logQuietly(QStringLiteral("Attaching a user number to a left order failed"), std::current_exception());
    }
}

QCoro::Task<void> OrderProvider::getPriceCategory(QString deviceId)
{
    QPointer<OrderProvider> self(this);
    setLoadingPrice(true);
    const auto done = qScopeGuard([self] {
        if (self)
            self->setLoadingPrice(false);
    });
    try {
        if (!m_serial)
            throw std::runtime_error(S::current().chooseStartingModeFirst().toStdString());
        const PriceCategory category = co_await repo.getPriceCategory(m_serial->id, deviceId);
        if (self)
            setPriceCategory(category);
    } catch (...) {
        if (self)
            m_services.notifier.logError(S::current().priceNotLoaded(), std::current_exception());
        else
            logQuietly(QStringLiteral("The price for a left journey failed"), std::current_exception());
    }
}

void OrderProvider::createOrder() { startDetached(generateOrder(), "OrderProvider.generateOrder"); }

void OrderProvider::loadPrice()
{
    const DeviceProvider *devices = m_services.devices;
    if (!devices || !devices->device()) {
        m_services.notifier.show(ToastType::error, S::current().priceNotLoaded(), S::current().deviceNotRegistered());
        return;
    }
    startDetached(getPriceCategory(devices->device()->id), "OrderProvider.getPriceCategory");
}

void OrderProvider::chooseMode(int index)
{
    if (!m_serial || index < 0 || index >= m_serial->modes.size())
        return;
    setStartingMode(m_serial->modes[index]);
    m_router.toContact();
}

void OrderProvider::applyUserNumber(const QString &userNumber)
{
    startDetached(_applyUserNumber(userNumber), "OrderProvider.applyUserNumber");
}

QCoro::Task<void> OrderProvider::_applyUserNumber(QString userNumber)
{
    QPointer<OrderProvider> self(this);
    setLoadingUserNumber(true);
    const auto done = qScopeGuard([self] {
        if (self)
            self->setLoadingUserNumber(false);
    });
    co_await setUserFromNumber(userNumber);
    // Without an order there is nothing to fill from: what the customer typed stays.
    if (self && m_order)
        emit contactFilled(m_order->userFullName, m_order->phone, m_order->email);
}

void OrderProvider::setOrder(const OrderObject &order)
{
    // A new object, not an edit: a payment follow-up of the previous order keeps its own.
    m_order = std::make_shared<OrderObject>(order);
    emit orderChanged();
}

void OrderProvider::setPriceCategory(const PriceCategory &category)
{
    if (m_priceCategory == category)
        return;
    m_priceCategory = category;
    emit priceCategoryChanged();
}

void OrderProvider::setLoadingPrice(bool loading)
{
    if (m_isLoadingPrice == loading)
        return;
    m_isLoadingPrice = loading;
    emit isLoadingPriceChanged();
    emit canPayChanged();
}

void OrderProvider::setCreatingOrder(bool creating)
{
    if (m_isCreatingOrder == creating)
        return;
    m_isCreatingOrder = creating;
    emit isCreatingOrderChanged();
}

void OrderProvider::setUpdatingContact(bool updating)
{
    if (m_isUpdatingContact == updating)
        return;
    m_isUpdatingContact = updating;
    emit isUpdatingContactChanged();
}

void OrderProvider::setLoadingUserNumber(bool loading)
{
    if (m_isLoadingUserNumber == loading)
        return;
    m_isLoadingUserNumber = loading;
    emit isLoadingUserNumberChanged();
}
