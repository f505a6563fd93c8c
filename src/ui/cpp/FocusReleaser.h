#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Takes the input focus from a text field when a press lands outside it and nothing it lands
// on takes the focus itself: a tap on empty space ends typing (and closes an on-screen
// keyboard); a tap on a control acts on the control, and a tap on the on-screen keyboard types.
// It watches the window's presses without taking them.
class FocusReleaser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // The on-screen keyboard: presses on it (its popups above it included) leave the focus be.
    Q_PROPERTY(QQuickItem *keyboard READ keyboard WRITE setKeyboard NOTIFY keyboardChanged)
public:
    using QObject::QObject;

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    QQuickItem *keyboard() const { return m_keyboard; }
    void setKeyboard(QQuickItem *keyboard);

    // Takes the focus from the text field that has it now, if one has: the screen it was on
    // has gone.
    Q_INVOKABLE void release();

signals:
    void windowChanged();
    void keyboardChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void releaseIfUnchanged(QPointer<QQuickItem> field);

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_keyboard;
};
