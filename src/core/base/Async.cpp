#include "base/Async.h"

#include <stdexcept>

QString describeError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

namespace {
int running = 0; // tasks run on the one event loop's thread
} // namespace

int detachedTasksRunning() { return running; }

namespace async_detail {
void detachedStarted() { ++running; }
void detachedEnded() { --running; }

void reportUncaught(const char *what, std::exception_ptr error)
{
    qWarning().noquote() << "Unhandled asynchronous error in" << what << ":" << describeError(error);
}
} // namespace async_detail
