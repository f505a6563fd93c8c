#include "app/Async.h"

#include <stdexcept>

namespace async_detail {
void reportUncaught(const char *what, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Unhandled asynchronous error in" << what << ":" << e.what();
    } catch (...) {
        qWarning().noquote() << "Unhandled asynchronous error in" << what;
    }
}
} // namespace async_detail
