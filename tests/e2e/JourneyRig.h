#pragma once

#include "Backend.h"
#include "PtyPair.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <memory>

// Everything a customer journey needs, set up once per process as at a real kiosk: the
// development backend on a free loopback port with one device and one machine whose serial
// port is a pseudo-terminal, the console started by its own start-up sequence against that
// backend, and its window. It also plays the customer: it finds items by object name or
// accessible name and clicks them with mouse events on the real window.
class JourneyRig
{
public:
    static constexpr qint64 kStartingValue = 42;
    static constexpr const char *kMachineName = "Lavadora 7";
    static constexpr const char *kSpanishMode = "Lavado rápido";
    // The machine's other mode, for a customer who changes their mind.
    static constexpr qint64 kOtherStartingValue = 43;
    static constexpr const char *kOtherSpanishMode = "Lavado largo";
    static constexpr double kPrice = 35.5;
    // Shortened for the test: a slow answer counts as failed after this long.
    static constexpr int kHttpTimeoutMs = 1500;

    // One request the backend saw, with the time it arrived.
    struct Seen
    {
        QByteArray method;
        QString path; // percent-decoded
        QByteArray body;
        qint64 atMs = 0; // on clock()
    };

    JourneyRig();
    ~JourneyRig();

    Backend &backend() { return *m_backend; }
    PtyPair &pty() { return m_pty; }
    QQuickWindow *window() const { return m_window; }
    const QElapsedTimer &clock() const { return m_clock; }
    QString machineId() const { return m_machineId; }
    QString baseUrl() const { return m_backend->baseUrl(); }

    // Requests seen since the last forgetRequests(), optionally only one method and path prefix.
    QList<Seen> requests(const QByteArray &method = {}, const QString &pathPart = {}) const;
    void forgetRequests() { m_seen.clear(); }

    // Visible items by object name, window and dialogs together.
    QList<QQuickItem *> items(const QString &objectName) const;
    QQuickItem *item(const QString &objectName) const;
    // The visible item of that object name whose "text" (or accessible name) is `text`.
    QQuickItem *itemWithText(const QString &objectName, const QString &text) const;
    // The texts of the visible items of that object name, for failure messages.
    QStringList texts(const QString &objectName) const;
    // Whether the item shows whole: it and every item around it at full opacity and size
    // (a page still coming in is neither), and enabled.
    static bool fullyShown(const QQuickItem *item);
    // Waits until the item exists and is fully shown, as a customer would before a tap.
    QQuickItem *waitFor(const QString &objectName, int timeoutMs = 10000) const;
    // A press and release at the item's centre, as a finger would.
    void click(QQuickItem *item) const;
    // Taps the field and types into it; false when the tap gave it no keyboard focus.
    // `lastKeyAt` gets the time of the last keystroke on clock().
    bool type(QQuickItem *field, const QString &text, qint64 *lastKeyAt = nullptr) const;
    // The window's pixels in a PNG file under the rig's folder.
    QString screenshot(const QString &name) const;

    // Runs a program to its end without blocking the event loop (the backend shares it).
    struct Outcome
    {
        int exitCode = -1;
        QByteArray out;
    };
    static Outcome run(const QString &program, const QStringList &arguments, int timeoutMs = 15000);

    // Everything the machine's line has received since the last call, once it has been quiet
    // for `quietMs`; the event loop runs meanwhile.
    QByteArray lineReceived(int quietMs = 300);

private:
    void seed();

    QTemporaryDir m_dir;
    PtyPair m_pty;
    std::unique_ptr<Backend> m_backend;
    QList<Seen> m_seen;
    QElapsedTimer m_clock;
    QString m_machineId;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
};
