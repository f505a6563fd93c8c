#include "FocusReleaser.h"

#include <QMouseEvent>
#include <QTimer>

namespace {
bool editsText(const QQuickItem *item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

// Whether a shown part of `item` lies under the point; parts may stand outside their parent.
bool shownAt(const QQuickItem *item, const QPointF &scenePoint)
{
    if (!item || !item->isVisible())
        return false;
    if (item->contains(item->mapFromScene(scenePoint)))
        return true;
    const auto children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(), [&](const QQuickItem *child) { return shownAt(child, scenePoint); });
}
} // namespace

void FocusReleaser::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    emit windowChanged();
}

bool FocusReleaser::eventFilter(QObject *watched, QEvent *event)
{
    // A finger on the kiosk's touch screen, or a mouse.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin;
    if (watched == m_window && press) {
        QQuickItem *focused = m_window->activeFocusItem();
        const auto *pointer = static_cast<QPointerEvent *>(event);
        const QPointF where = pointer->points().isEmpty() ? QPointF() : pointer->points().first().scenePosition();
        if (editsText(focused) && !pointer->points().isEmpty() && !focused->contains(focused->mapFromScene(where))
            && !shownAt(m_keyboard, where)) {
            // Decide once the press has been delivered: whatever took the focus keeps it.
            QTimer::singleShot(0, this, [this, field = QPointer<QQuickItem>(focused)] { releaseIfUnchanged(field); });
        }
    }
    return false;
}

void FocusReleaser::setKeyboard(QQuickItem *keyboard)
{
    if (m_keyboard == keyboard)
        return;
    m_keyboard = keyboard;
    emit keyboardChanged();
}

void FocusReleaser::release()
{
    if (m_window && editsText(m_window->activeFocusItem()))
        m_window->activeFocusItem()->setFocus(false);
}

void FocusReleaser::releaseIfUnchanged(QPointer<QQuickItem> field)
{
    // Focus scopes would hand the focus straight back to the field if an ancestor were given
    // it, so the field itself lets go.
    if (m_window && field && m_window->activeFocusItem() == field)
        field->setFocus(false);
}
