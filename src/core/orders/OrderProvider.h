#pragma once

#include "orders/JourneyServices.h"
#include "orders/OrderRepo.h"
#include "records/DeviceSerial.h"
#include "records/OrderObject.h"
#include "records/PriceCategory.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QVariantList>

#include <memory>
#include <optional>

class Router;

// The order in progress of one customer journey: the machine, the chosen mode, the order at
// the backend and the machine's price. One per visit of the starting-mode screen; while that
// screen lives it is the registered OrderProvider that the contact, door and payment screens
// read. Every failure is an error toast titled by its step, the cause under it (the debug
// console only once this holder is gone); the flags fall whatever the outcome.
class OrderProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(DeviceSerial serial READ serialOrEmpty NOTIFY serialChanged)
    Q_PROPERTY(bool hasStartingMode READ hasStartingMode NOTIFY startingModeChanged)
    Q_PROPERTY(SerialStartingMode startingMode READ startingModeOrEmpty NOTIFY startingModeChanged)
    Q_PROPERTY(bool hasOrder READ hasOrder NOTIFY orderChanged)
    Q_PROPERTY(OrderObject order READ orderOrEmpty NOTIFY orderChanged)
    Q_PROPERTY(bool hasPriceCategory READ hasPriceCategory NOTIFY priceCategoryChanged)
    Q_PROPERTY(PriceCategory priceCategory READ priceCategoryOrEmpty NOTIFY priceCategoryChanged)
    Q_PROPERTY(bool isLoadingPrice READ isLoadingPrice NOTIFY isLoadingPriceChanged)
    Q_PROPERTY(bool isCreatingOrder READ isCreatingOrder NOTIFY isCreatingOrderChanged)
    Q_PROPERTY(bool isUpdatingContact READ isUpdatingContact NOTIFY isUpdatingContactChanged)
    Q_PROPERTY(bool isLoadingUserNumber READ isLoadingUserNumber NOTIFY isLoadingUserNumberChanged)

    // Ready-made texts for the screens, numbers always in Western digits.
    // The machine's modes as tiles: [{index, title, startingValue}], in list order, titled in
    // the chosen language (see startingModeTitle).
    Q_PROPERTY(QVariantList modeTiles READ modeTiles NOTIFY modeTilesChanged)
    Q_PROPERTY(QString startingModeTitle READ startingModeTitle NOTIFY startingModeTitleChanged)
    // The category's price as the customer's language writes an amount, or the catalogue's
    // "FREE" without a category.
    Q_PROPERTY(QString priceText READ priceText NOTIFY priceCategoryChanged)
    // What the payment QR code encodes; empty without an order.
    Q_PROPERTY(QString qrCodeData READ qrCodeData NOTIFY orderChanged)
    // The payment method buttons are enabled.
    Q_PROPERTY(bool canPay READ canPay NOTIFY canPayChanged)

public:
    // `router`: where choosing a mode opens the contact screen.
    OrderProvider(DeviceSerial serial, Router &router, JourneyServices services, QObject *parent = nullptr);
    ~OrderProvider() override;

    const std::optional<DeviceSerial> &serial() const { return m_serial; }
    const std::optional<SerialStartingMode> &startingMode() const { return m_startingMode; }
    const std::optional<PriceCategory> &priceCategory() const { return m_priceCategory; }
    // The held order, shared with the payment follow-up so that what it learns is seen here
    // and it outlives this holder; null until a creation has succeeded.
    std::shared_ptr<OrderObject> orderPtr() const { return m_order; }
    bool hasOrder() const { return m_order != nullptr; }
    bool hasStartingMode() const { return m_startingMode.has_value(); }
    bool hasPriceCategory() const { return m_priceCategory.has_value(); }
    bool isLoadingPrice() const { return m_isLoadingPrice; }
    bool isCreatingOrder() const { return m_isCreatingOrder; }
    bool isUpdatingContact() const { return m_isUpdatingContact; }
    bool isLoadingUserNumber() const { return m_isLoadingUserNumber; }
    bool isContactSavePending() const { return m_contactUpdateTimer.isActive(); }

    DeviceSerial serialOrEmpty() const { return m_serial.value_or(DeviceSerial{}); }
    SerialStartingMode startingModeOrEmpty() const { return m_startingMode.value_or(SerialStartingMode{}); }
    OrderObject orderOrEmpty() const { return m_order ? *m_order : OrderObject{}; }
    PriceCategory priceCategoryOrEmpty() const { return m_priceCategory.value_or(PriceCategory{}); }
    QVariantList modeTiles() const;
    QString startingModeTitle() const;
    QString priceText() const;
    QString qrCodeData() const;
    bool canPay() const { return !m_isLoadingPrice && m_startingMode.has_value(); }

    void setStartingMode(const SerialStartingMode &mode);

    // Creates the order for the machine and the chosen mode. The held order is let go at once
    // (it was made for an earlier choice); the latest creation wins: an answer to an earlier
    // one is dropped, and isCreatingOrder follows the latest only.
    QCoro::Task<void> generateOrder();
    // Debounced: the values that stood still for the delay are written into the held order
    // and sent; isUpdatingContact is true from this call until that send has finished. A save
    // still pending when the screens change runs to its end.
    Q_INVOKABLE void updateContactInfo(const QString &email, const QString &fullName, const QString &phone);
    // Attaches the customer account with that user number; the order becomes the backend's.
    QCoro::Task<void> setUserFromNumber(QString userNumber);
    QCoro::Task<void> getPriceCategory(QString deviceId);

    // For screens, which call without waiting.
    Q_INVOKABLE void createOrder();
    // The price for the device this console is registered as.
    Q_INVOKABLE void loadPrice();
    // Records the mode of that tile and opens the contact screen.
    Q_INVOKABLE void chooseMode(int index);
    // The contact screen's user number flow: isLoadingUserNumber while the backend attaches
    // the account, then contactFilled with the order's name, phone and email (not when there
    // is no order: the fields keep what the customer typed). Field changes made while
    // isLoadingUserNumber is true must not call updateContactInfo.
    Q_INVOKABLE void applyUserNumber(const QString &userNumber);

    OrderRepo repo;

signals:
    void serialChanged();
    void startingModeChanged();
    void orderChanged();
    void priceCategoryChanged();
    void isLoadingPriceChanged();
    void isCreatingOrderChanged();
    void isUpdatingContactChanged();
    void isLoadingUserNumberChanged();
    void modeTilesChanged();
    void startingModeTitleChanged();
    void canPayChanged();
    void contactFilled(const QString &fullName, const QString &phone, const QString &email);

private:
    QCoro::Task<void> _sendContact(QString email, QString fullName, QString phone);
    QCoro::Task<void> _applyUserNumber(QString userNumber);
    void setOrder(const OrderObject &order);
    void setPriceCategory(const PriceCategory &category);
    void setLoadingPrice(bool loading);
    void setCreatingOrder(bool creating);
    void setUpdatingContact(bool updating);
    void setLoadingUserNumber(bool loading);
    // The customer's language for the names of the modes; "en" without a language holder.
    QString languageCode() const;

    JourneyServices m_services;
    Router &m_router;
    std::optional<DeviceSerial> m_serial;
    std::optional<SerialStartingMode> m_startingMode;
    std::optional<PriceCategory> m_priceCategory;
    std::shared_ptr<OrderObject> m_order;
    bool m_isLoadingPrice = false;
    bool m_isCreatingOrder = false;
    bool m_isUpdatingContact = false;
    bool m_isLoadingUserNumber = false;
    QTimer m_contactUpdateTimer;
    int m_contactSendsInFlight = 0;
    quint64 m_latestCreation = 0; // the number of the latest generateOrder

    QString m_pendingEmail;
    QString m_pendingFullName;
    QString m_pendingPhone;
};
