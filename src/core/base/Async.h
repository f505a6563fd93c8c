#pragma once

#include <QCoroTask>
#include <QDebug>
#include <QString>

#include <exception>
#include <utility>

// The text of an error for the debug console.
QString describeError(std::exception_ptr error);

// Starts a task without waiting for it. QCoro tasks are eager and keep their frame
// alive until they finish, so the caller may drop the handle. An error that escapes
// the task is printed to the debug console, as an unhandled asynchronous error.
namespace async_detail {
void reportUncaught(const char *what, std::exception_ptr error);
void detachedStarted();
void detachedEnded();

template<class T>
QCoro::Task<void> guard(QCoro::Task<T> task, const char *what)
{
    detachedStarted();
    struct Ended
    {
        ~Ended() { detachedEnded(); }
    } ended;
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaught(what, std::current_exception());
    }
}
} // namespace async_detail

// How many tasks started without waiting have not ended yet, a loop asleep between its rounds
// included. Tests wait for it to fall to zero: then nothing more can be sent or written.
int detachedTasksRunning();

template<class T>
void startDetached(QCoro::Task<T> &&task, const char *what = "task")
{
    async_detail::guard(std::move(task), what);
}
