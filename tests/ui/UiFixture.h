#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class FakeHttpServer;

// One console window as the executable shows it: a language holder on a throw-away preference
// file, the device, machine and settings-lock holders talking to a backend on 127.0.0.1 (an
// inactive device "dev-1" without machines unless a test scripts otherwise), the router back
// home, the application object loaded. Every message of warning level or
// above printed meanwhile is collected, so a test can insist on none.
class UiFixture
{
public:
    // The application version the window shows.
    static constexpr const char *kVersion = "2.7.1+41";

    UiFixture();
    ~UiFixture();

    QQmlApplicationEngine &engine() { return *m_engine; }
    FakeHttpServer &backend() { return *m_backend; }
    QQuickWindow *window() const { return m_window; }
    // Items by object name, in the window or in its popups.
    QQuickItem *item(const QString &objectName) const;
    QList<QQuickItem *> items(const QString &objectName) const;

    // Every element of the window's accessibility tree that is not invisible, in tree order.
    QList<QAccessibleInterface *> accessibleTree() const;
    // The topmost item: the content and the popups' overlay beside it.
    QQuickItem *rootItem() const;
    // Accessible elements of the window with this role and name, in tree order.
    QList<QAccessibleInterface *> accessible(QAccessible::Role role, const QString &name) const;
    QAccessibleInterface *accessibleOne(QAccessible::Role role, const QString &name) const;
    // Every accessible element that a person can press (buttons), as "name".
    QStringList pressableNames() const;
    // Every name the accessibility tree of the window tells (empty ones left out).
    QStringList accessibleNames() const;
    static bool press(QAccessibleInterface *element);

    // The window stands still: no page changes (no StackView is busy), no transition runs and
    // no animation that ends is running (entrances, fades, slides, pulses).
    bool isStill() const;
    // Waits until the window stands still, then lets deferred deletions happen. False when it
    // still moves after `timeoutMs`.
    [[nodiscard]] bool waitStill(int timeoutMs = 10000) const;
    // Delivers what is pending now (posted events, deferred deletions) without waiting.
    static void runPending();

    // Opens the settings screen and sends its access code from the form, as the operator does
    // (every device asks for it); true once the sections show.
    [[nodiscard]] bool openSettingsUnlocked();

    // A view of the module made from QML text, with `parent` as its parent item.
    QQuickItem *create(const QByteArray &qml, QQuickItem *parent);

    static QStringList &warnings();
    static void clearWarnings() { warnings().clear(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FakeHttpServer> m_backend;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    bool m_exposed = false;
};

// One machine "Washer 3" with `modes` starting modes named "Quick wash" in each language of the
// console, as the router's query carries it.
QString machineJson(int modes = 1);

// Fails the running test when anything warned since the last clearWarnings().
#define QUILLOMAT_VERIFY_NO_WARNINGS() \
    QVERIFY2(UiFixture::warnings().isEmpty(), qPrintable(UiFixture::warnings().join(QLatin1Char('\n'))))
