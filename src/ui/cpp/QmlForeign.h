#pragma once

// Core types as QML sees them. Core links no QML library, so their QML names live here.

#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "l10n/LanguageProvider.h"
#include "l10n/Languages.h"
#include "machines/SerialProvider.h"

#include <QJSEngine>
#include <QQmlEngine>

// The registered holders stay owned by C++: QML must never delete them.
template<class T>
T *cppOwned(T *object)
{
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

struct RouterForeign
{
    Q_GADGET
    QML_FOREIGN(Router)
    QML_NAMED_ELEMENT(Router)
    QML_SINGLETON
public:
    static Router *create(QQmlEngine *, QJSEngine *) { return cppOwned(&mainRouter()); }
};

struct LanguageProviderForeign
{
    Q_GADGET
    QML_FOREIGN(LanguageProvider)
    QML_NAMED_ELEMENT(LanguageProvider)
    QML_SINGLETON
public:
    static LanguageProvider *create(QQmlEngine *, QJSEngine *)
    {
        return cppOwned(&ServiceRegistry::instance().get<LanguageProvider>());
    }
};

struct SerialProviderForeign
{
    Q_GADGET
    QML_FOREIGN(SerialProvider)
    QML_NAMED_ELEMENT(SerialProvider)
    QML_SINGLETON
public:
    static SerialProvider *create(QQmlEngine *, QJSEngine *)
    {
        return cppOwned(&ServiceRegistry::instance().get<SerialProvider>());
    }
};

// The customer journey: page holders reached through PageStates, which lives for the process;
// the holders themselves live with their pages and are never created or owned by QML.
#include "orders/OrderPaymentCompleteProvider.h"
#include "orders/OrderPaymentProvider.h"
#include "orders/OrderProvider.h"
#include "screens/CountdownTimer.h"
#include "screens/PageStates.h"

struct PageStatesForeign
{
    Q_GADGET
    QML_FOREIGN(PageStates)
    QML_NAMED_ELEMENT(PageStates)
    QML_SINGLETON
public:
    static PageStates *create(QQmlEngine *, QJSEngine *) { return cppOwned(&pageStates()); }
};

struct OrderProviderForeign
{
    Q_GADGET
    QML_FOREIGN(OrderProvider)
    QML_NAMED_ELEMENT(OrderProvider)
    QML_UNCREATABLE("an OrderProvider belongs to its starting-mode page")
};

struct OrderPaymentProviderForeign
{
    Q_GADGET
    QML_FOREIGN(OrderPaymentProvider)
    QML_NAMED_ELEMENT(OrderPaymentProvider)
    QML_UNCREATABLE("an OrderPaymentProvider belongs to its payment page")
};

struct OrderPaymentCompleteProviderForeign
{
    Q_GADGET
    QML_FOREIGN(OrderPaymentCompleteProvider)
    QML_NAMED_ELEMENT(OrderPaymentCompleteProvider)
    QML_UNCREATABLE("an OrderPaymentCompleteProvider belongs to its completion page")
};

struct CountdownTimerForeign
{
    Q_GADGET
    QML_FOREIGN(CountdownTimer)
    QML_NAMED_ELEMENT(CountdownTimer)
};

// Records the holders hand out, read field by field.
struct DeviceSerialForeign
{
    Q_GADGET
    QML_FOREIGN(DeviceSerial)
    QML_VALUE_TYPE(deviceSerial)
};
struct SerialStartingModeForeign
{
    Q_GADGET
    QML_FOREIGN(SerialStartingMode)
    QML_VALUE_TYPE(serialStartingMode)
};
struct OrderObjectForeign
{
    Q_GADGET
    QML_FOREIGN(OrderObject)
    QML_VALUE_TYPE(orderObject)
};
struct PriceCategoryForeign
{
    Q_GADGET
    QML_FOREIGN(PriceCategory)
    QML_VALUE_TYPE(priceCategory)
};
// Routes.Machines, Navigator.Home, Languages.Arabic: routes, navigators and languages as QML
// writes them, never as paths or numbers.
namespace RoutesForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(RoutesNs)
QML_NAMED_ELEMENT(Routes)
} // namespace RoutesForeign

namespace NavigatorForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(NavigatorNs)
QML_NAMED_ELEMENT(Navigator)
} // namespace NavigatorForeign

namespace LanguagesForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(LanguagesNs)
QML_NAMED_ELEMENT(Languages)
} // namespace LanguagesForeign
