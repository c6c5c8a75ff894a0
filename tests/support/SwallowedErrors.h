#pragma once
// Errors the programs live on with (sys::LogSwallowed) fail the test that
// caused them, so no test passes over a drawing left half done or a command
// that failed without a word.
#include <QStringList>

namespace testsupport {

// Installs the check for the whole test program (called by the test mains).
void FailOnSwallowedErrors();

// While it lives, swallowed errors are collected instead: for a test that
// causes one on purpose and checks what was logged.
class ExpectSwallowed {
public:
    ExpectSwallowed();
    ~ExpectSwallowed();
    ExpectSwallowed(const ExpectSwallowed&) = delete;
    ExpectSwallowed& operator=(const ExpectSwallowed&) = delete;

    QStringList Logged() const;
};

} // namespace testsupport
