#pragma once

#include "navigation/Routes.h"
#include "l10n/Languages.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class LanguageProvider;
struct DeviceSerial;
struct OrderObject;

// Percent-encoding of the query arguments that carry records as JSON text.
namespace QueryText {
// UTF-8, percent escapes, a space as "+" (form encoding): keeps letters, digits and "-_.*".
QString encodeQueryComponent(const QString &text);
// UTF-8, percent escapes, a space as "%20": keeps letters, digits and "-_.!~*'()".
QString encodeUriComponent(const QString &text);
// Decodes either form: "+" is a space, then percent escapes as UTF-8.
QString decodeQueryComponent(const QString &text);
// "a=1&b=x+y" -> {a: "1", b: "x y"}; the first "=" splits name from value.
QMap<QString, QString> parseQuery(const QString &query);
} // namespace QueryText

// The stack of pages of one console, its locations read against the route table (Routes.h).
// The views (the root and the frame's StackView) follow `stackChanged`; screens and tests
// read the stack directly.
//
// Screens move through the named calls below, never by writing a path. QML sees the
// application's router, `mainRouter()`; a holder that moves screens is handed its router
// where it is made.
class Router : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canPop READ canPop NOTIFY stackChanged)
    Q_PROPERTY(QString location READ locationRouter NOTIFY stackChanged)
    Q_PROPERTY(QString locationOriginal READ locationRouterOriginal NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    // The customer screen on top of the frame's navigator, whatever lies above the frame
    // (settings): the frame takes its shape from it.
    Q_PROPERTY(RoutesNs::Routes frameRoute READ frameRoute NOTIFY stackChanged)

public:
    static constexpr const char *kInitialLocation = "/";

    struct Page
    {
        quint64 key = 0; // tells apart two pages of the same location
        QString location; // as requested, query included
        QString path; // without the query
        std::optional<Routes> route; // none: the location matches no route (error page)
        QMap<QString, QString> query; // decoded parameters
        Navigator navigator = Navigator::Main;
    };

    explicit Router(QObject *parent = nullptr);

    // By location, for C++ (the navigation functions, tests); QML moves by the named calls only.
    void push(const QString &location);
    // Replaces the whole stack by the page of `location`.
    void go(const QString &location);
    // Replaces the customer pages by the page of `location`, keeping the settings pages that
    // lie above them (same pages, unchanged) on top: what the settings screen hides moves on
    // underneath it.
    void goBelowSettings(const QString &location);
    // Removes the top page; refused (false) when it is the only one.
    bool pop();

    bool canPop() const { return m_stack.size() > 1; }
    int depth() const { return int(m_stack.size()); }
    const QList<Page> &stack() const { return m_stack; }

    // Location of the top page with its query; "/" when it matches no route.
    QString locationRouter() const;
    // Route path of the top page without the query; empty when it matches no route.
    QString locationRouterOriginal() const;
    // A decoded query parameter of the top page.
    Q_INVOKABLE QString queryParameter(const QString &name) const;

    // The pages one navigator shows, bottom first, as maps for the views: key, location, path,
    // route (a Routes value, NoRoute for the error page), screen (its QML file below qml/,
    // from the route table; empty for the error page), query.
    Q_INVOKABLE QVariantList pages(NavigatorNs::Navigator navigator) const;
    Routes frameRoute() const;

    // Named moves for the screens. Records travel as JSON text in one query parameter,
    // encoded once here and decoded once by the router.

    // The holder a language button's choice goes to; none: the choice only moves the screen.
    // The console hands it in once it has made it, after the router.
    void setLanguageProvider(LanguageProvider *languages);
    // Starts the language change without waiting for it and opens the machine list at once.
    Q_INVOKABLE void toMachines(LanguagesNs::Languages language);
    // The machine as its JSON text; false (and nowhere) when the text is no machine.
    Q_INVOKABLE bool toStartingModes(const QString &machineJson);
    void toStartingModes(const DeviceSerial &machine);
    void toContact();
    Q_INVOKABLE void toCloseTheDoor();
    Q_INVOKABLE void toPayment();
    // The order as its JSON text; false (and nowhere) when the text is no order. Replaces the
    // whole stack: the completed order stands alone, nothing to go back to.
    Q_INVOKABLE bool toOrderComplete(const QString &orderJson);
    void toOrderComplete(const OrderObject &order);
    // A paid order from before a restart, offered to whoever is at the screen; it replaces the
    // stack and goes home when nobody touches it.
    void toPaidOrderAgain(const OrderObject &order);
    Q_INVOKABLE void toSettings();
    // The back arrow: the top page goes, unless it is the only one.
    Q_INVOKABLE bool back() { return pop(); }
    // A fresh start on the home screen.
    Q_INVOKABLE void home() { go(QString::fromLatin1(kInitialLocation)); }

    // Back to the initial location (a fresh process, for tests).
    void reset();

signals:
    // Sent just before stackChanged, for the page holders that screens read. A QML handler of
    // a signal runs before every C++ slot connected to it, whatever the order of connecting,
    // so the holders cannot follow stackChanged itself: a page built by a view would look for
    // a holder that did not exist yet. No view handles this one.
    void stackAboutToChange();
    void stackChanged();

private:
    Page pageFor(const QString &location);
    QPointer<LanguageProvider> m_languages;
    void announceStack();

    QList<Page> m_stack;
    quint64 m_nextKey = 1;
};

// The application's router: created at first use, lives for the process, outlives any rebuild
// of the screens. Only the application's wiring reaches for it (set-up, the QML singleton, the
// executables); everything else is handed a router.
Router &mainRouter();

enum class QueryEncoding { component /* space as "+" */, uri /* space as "%20" */ };
QString locationWithJson(Routes route, const char *parameter, const QString &jsonText, QueryEncoding encoding);
