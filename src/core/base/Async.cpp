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

namespace async_detail {
void reportUncaught(const char *what, std::exception_ptr error)
{
    qWarning().noquote() << "Unhandled asynchronous error in" << what << ":" << describeError(error);
}
} // namespace async_detail
