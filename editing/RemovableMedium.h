#pragma once
// Where the removable medium that holds a path is mounted.

#include <QString>

namespace modKorvi {

// The place a removable medium holding Path is (or would be) mounted at,
// empty when Path lies on a fixed disk; the medium's name in VolumeName. A
// mounted volume decides by its flag; a path below the system's mount places
// for removable media (/media/<user>/<label>, /media/<label>,
// /run/media/<user>/<label>) counts as a medium that is not inserted.
QString RemovableMediumOf(const QString& Path, QString& VolumeName);

} // namespace modKorvi
