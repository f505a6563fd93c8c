#include "ScreensShown.h"

#include <QQuickWindow>

namespace {
constexpr int kLoaderReady = 1; // Loader.Ready
}

ScreensShown::ScreensShown(QQuickWindow *window)
    : QObject(window)
    , m_window(window)
    , m_tree(window ? window->findChild<QObject *>(QStringLiteral("screenTree")) : nullptr)
{
    if (m_window && m_tree)
        m_frames = connect(m_window, &QQuickWindow::frameSwapped, this, &ScreensShown::onFrameSwapped);
}

void ScreensShown::onFrameSwapped()
{
    if (!m_loaded) {
        // The frame just swapped may have been prepared before the tree finished: wait for the
        // next one, and ask for it, since a still scene draws no more frames.
        m_loaded = m_tree && m_tree->property("status").toInt() == kLoaderReady
                   && m_tree->property("item").value<QObject *>() != nullptr;
        if (m_loaded)
            m_window->update();
        return;
    }
    disconnect(m_frames);
    emit shown();
}
