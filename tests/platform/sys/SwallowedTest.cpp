// An error the program lives on with is logged with where it happened and
// what was thrown, and fails the test that caused it unless the test expects it.
#include "platform/sys/Swallowed.h"
#include "support/SwallowedErrors.h"

#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

void Swallow(const char* where, const std::function<void()>& fail)
{
    try {
        fail();
    } catch (...) {
        sys::LogSwallowed(where);
    }
}

TEST(Swallowed, LogsWhereAndWhatWasThrown)
{
    testsupport::ExpectSwallowed expected;
    Swallow("drawing", [] { throw std::runtime_error("no skin"); });
    Swallow("counting", [] { throw 42; });
    Swallow("growing", [] { throw std::bad_alloc(); });
    EXPECT_EQ(expected.Logged(), (QStringList{"drawing: no skin", "counting: an error of unknown kind",
                                              "growing: out of memory"}));
}

TEST(Swallowed, FailsTheTestThatDidNotExpectIt)
{
    EXPECT_NONFATAL_FAILURE(Swallow("drawing", [] { throw std::runtime_error("no skin"); }),
                            "an error was swallowed: drawing: no skin");
}

} // namespace
