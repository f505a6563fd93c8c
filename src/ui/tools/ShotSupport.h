#pragma once

// What every scene of the screenshot tool needs: let the window settle, then save it.
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethod>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "machines/SerialPortAccess.h"

#include <stdexcept>

namespace shots {

// Lists the ports it is given and refuses every write: a picture never sends a byte anywhere.
class PictureOnlyPorts : public SerialPortAccess
{
public:
    explicit PictureOnlyPorts(QStringList ports = {}) : m_ports(std::move(ports)) {}
    QStringList getAllAvailablePorts() override { return m_ports; }
    int writeToPort(const QString &, const QByteArray &) override { throw std::runtime_error("not while taking pictures"); }

private:
    QStringList m_ports;
};

// Turns the event loop for `ms`: animations run and answers arrive meanwhile.
inline void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline bool save(QQuickWindow *window, const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = window->grabWindow().save(path);
    qInfo().noquote() << (ok ? "wrote" : "FAILED") << path;
    return ok;
}

// The part of the window inside `area` (window coordinates).
inline bool saveArea(QQuickWindow *window, const QRectF &area, const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const QImage whole = window->grabWindow();
    const qreal ratio = whole.devicePixelRatio();
    const QRect cut = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect() & whole.rect();
    const bool ok = !cut.isEmpty() && whole.copy(cut).save(path);
    qInfo().noquote() << (ok ? "wrote" : "FAILED") << path;
    return ok;
}

// The first visible item of that name in the visual tree under `root`.
inline QQuickItem *findVisible(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name && root->isVisible())
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findVisible(child, name))
            return found;
    return nullptr;
}

// Searches from the window's topmost item: dialogs live in the overlay beside the content item
// (which has no parent item in some windows).
inline QQuickItem *findVisible(QQuickWindow *window, const QString &name)
{
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    return findVisible(root, name);
}

// Takes a picture of the window with the on-screen keyboard up for the text field shown by that
// name (a labelled field holds it as `field`), as a tap on it raises it, then puts it away.
inline bool saveWithKeyboard(QQuickWindow *window, const QString &fieldName, const QString &folder, const QString &name)
{
    QQuickItem *shown = findVisible(window, fieldName);
    if (!shown) {
        qWarning().noquote() << "No field" << fieldName << "for" << name;
        return false;
    }
    auto *field = shown->property("field").value<QQuickItem *>();
    if (!field)
        field = shown;
    // Xvfb has no window manager to give the window the focus a tap would.
    window->requestActivate();
    field->forceActiveFocus();
    QGuiApplication::inputMethod()->show();
    wait(1200);
    const bool ok = save(window, folder, name);
    field->setFocus(false);
    wait(600);
    return ok;
}

} // namespace shots
