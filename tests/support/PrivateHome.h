#pragma once
#include <QString>

namespace testsupport {

// Points HOME, every XDG folder, the temporary folder, the shared system
// folders and the settings store into `home`, so that a program running
// there reads and changes nothing of the user's own files or settings.
void PointStoresInto(const QString& home);

} // namespace testsupport
