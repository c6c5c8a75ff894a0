#pragma once

namespace sys {

// Notes an error the program lives on with (a drawing left half done, a
// command that found nothing to work on) where a developer sees it: called
// in a catch block, it logs where it happened and what was thrown under the
// logging category "korvi.swallowed". Users see nothing; the test programs
// fail the test that caused it.
void LogSwallowed(const char* where) noexcept;

// The logging category's name.
inline constexpr char kSwallowedCategory[] = "korvi.swallowed";

} // namespace sys
