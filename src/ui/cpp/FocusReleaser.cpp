#include "FocusReleaser.h"

#include <QMouseEvent>
#include <QTimer>

namespace {
bool editsText(const QQuickItem *item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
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
    if (watched == m_window && event->type() == QEvent::MouseButtonPress) {
        QQuickItem *focused = m_window->activeFocusItem();
        const auto *press = static_cast<QMouseEvent *>(event);
        if (editsText(focused) && !focused->contains(focused->mapFromScene(press->scenePosition()))) {
            // Decide once the press has been delivered: whatever took the focus keeps it.
            QTimer::singleShot(0, this, [this, field = QPointer<QQuickItem>(focused)] { releaseIfUnchanged(field); });
        }
    }
    return false;
}

void FocusReleaser::releaseIfUnchanged(QPointer<QQuickItem> field)
{
    // Focus scopes would hand the focus straight back to the field if an ancestor were given
    // it, so the field itself lets go.
    if (m_window && field && m_window->activeFocusItem() == field)
        field->setFocus(false);
}
