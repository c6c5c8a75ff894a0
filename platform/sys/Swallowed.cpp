/*
 * Turns the exception being handled into one logged warning, rethrowing it locally to sort it by
 * type and letting no second one out.
 */
#include "platform/sys/Swallowed.h"

#include <QLoggingCategory>
#include <cstdio>
#include <exception>
#include <new>

namespace sys {

namespace {
Q_LOGGING_CATEGORY(swallowed, kSwallowedCategory, QtWarningMsg)
}

void LogSwallowed(const char* where) noexcept
{
    // The text is copied: the exception is gone after its catch block.
    char what[256] = "an error of unknown kind";
    try {
        if (const std::exception_ptr error = std::current_exception())
            std::rethrow_exception(error);
        std::snprintf(what, sizeof what, "%s", "no error");
    } catch (const std::bad_alloc&) {
        std::snprintf(what, sizeof what, "%s", "out of memory");
    } catch (const std::exception& e) {
        std::snprintf(what, sizeof what, "%s", e.what());
    } catch (...) {
    }
    // Logging may itself throw, for instance when memory is short; an exception leaving this
    // noexcept function would end the program.
    try {
        qCWarning(swallowed, "%s: %s", where ? where : "?", what);
    } catch (...) {
    }
}

} // namespace sys
