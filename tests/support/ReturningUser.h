#pragma once
#include <QString>

namespace testsupport {

// The editor's settings of a user who has used it before, with the library
// folder `library`, last on shelf `folder`: the editor starts without
// first-run questions and without the welcome page.
void SettingsOfAReturningUser(const QString& library, const QString& folder);

} // namespace testsupport
