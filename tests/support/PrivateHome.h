#pragma once
#include <QString>

namespace testsupport {

// Points HOME, every XDG folder, the temporary folder, the shared system
// folders and the settings store into `home`, so that a program running
// there reads and changes nothing of the user's own files or settings.
void PointStoresInto(const QString& home);

// The editor's settings of a user who has used it before, with the library
// folder `library`, last on shelf `folder`: the editor starts without
// first-run questions and without the welcome page.
void SettingsOfAReturningUser(const QString& library, const QString& folder);

} // namespace testsupport
