#pragma once

// What every scene of the screenshot tool needs: let the window settle, then save it.
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QQuickWindow>
#include <QTimer>

namespace shots {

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

} // namespace shots
