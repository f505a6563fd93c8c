#pragma once

// Core types as QML sees them. Core links no QML library, so their QML names live here.

#include "app/Router.h"
#include "app/ServiceRegistry.h"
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
