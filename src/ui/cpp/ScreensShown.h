#pragma once

#include <QObject>
#include <QPointer>

class QQuickWindow;

// Tells once that the window shows its screens. The window's first frame comes before them: the
// screen tree (the Loader named "screenTree") is built in the background after the window shows.
// `shown` comes at the first frame swapped after the tree loaded; a tree that fails to load never
// tells, so a build whose screens are broken never counts as a healthy start.
class ScreensShown : public QObject
{
    Q_OBJECT
public:
    explicit ScreensShown(QQuickWindow *window);

signals:
    void shown();

private:
    void onFrameSwapped();

    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_tree;
    bool m_loaded = false;
    QMetaObject::Connection m_frames;
};
