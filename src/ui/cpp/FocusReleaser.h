#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Takes the input focus from a text field when a press lands outside it and nothing it lands
// on takes the focus itself: a tap on empty space ends typing (and closes an on-screen
// keyboard); a tap on a control acts on the control. It watches the window's presses without
// taking them.
class FocusReleaser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
public:
    using QObject::QObject;

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

signals:
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void releaseIfUnchanged(QPointer<QQuickItem> field);

    QPointer<QQuickWindow> m_window;
};
