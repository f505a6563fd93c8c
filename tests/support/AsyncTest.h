#pragma once

#include "base/Async.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// QCoro::waitFor (0.8) never returns when the task fails: the error is swallowed and its
// event loop is never quit. These run a task to its end on a nested event loop and hand
// back its result or rethrow its error.
namespace async_test_detail {
template<class T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> &result,
                        std::exception_ptr &error, bool &done, QEventLoop &loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            result = true;
        } else {
            result = co_await std::move(task);
        }
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}
} // namespace async_test_detail

// Waits for the task (at most `timeoutMs`, then the test process stops: a hung task is a bug).
template<class T>
T waitForTask(QCoro::Task<T> task, int timeoutMs = 20000)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    async_test_detail::drive(std::move(task), result, error, done, loop);
    if (!done) {
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            if (!done)
                qFatal("waitForTask: the task did not finish within %d ms", timeoutMs);
        });
        timer.start(timeoutMs);
        loop.exec();
    }
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// The error of type E that the task failed with, or nothing when it succeeded. An error of
// another type passes through.
template<class E, class T>
std::optional<E> waitForError(QCoro::Task<T> task)
{
    try {
        waitForTask(std::move(task));
    } catch (const E &error) {
        return error;
    }
    return std::nullopt;
}

// The error the task failed with; null when it succeeded.
template<class T>
std::exception_ptr waitForAnyError(QCoro::Task<T> task)
{
    try {
        waitForTask(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Waits until every task started without waiting has ended, a polling or retry loop asleep
// between its rounds included, and lets the holders released meanwhile go: from then on
// nothing more is sent, written or shown unless the test starts it. False when a task is
// still running after `timeoutMs`.
[[nodiscard]] inline bool tasksEnded(int timeoutMs = 10000)
{
    const bool ended = QTest::qWaitFor([] { return detachedTasksRunning() == 0; }, timeoutMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ended;
}
