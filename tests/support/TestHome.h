#pragma once
#include <QString>

namespace testsupport {

// The temporary home of the running test: HOME and every XDG folder point
// into it, so nothing a test does reaches the user's files or another test's.
QString HomeDir();

// Sets up a fresh home (called before each test) and removes it afterwards.
void EnterFreshHome(const QString& testName);
void LeaveHome();

// The build folder, where tests may leave pictures for people to look at.
QString BuildDir();

} // namespace testsupport
