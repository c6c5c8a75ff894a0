/*
 * Finds the mount place of the removable medium that holds a path. A mounted volume other than the
 * root decides first; only without one is the text of the path examined.
 */
#include "editing/RemovableMedium.h"

#include "platform/shell/Drives.h"
#include "platform/sys/System.h"

#include <QStringList>

namespace modKorvi {

QString RemovableMediumOf(const QString& Path, QString& VolumeName)
{
    const QList<shell::Drive> drives = shell::Drives();
    const shell::Drive* best = shell::DriveHolding(drives, Path);
    if (best && best->root != QLatin1String("/")) {
        VolumeName = best->volumeName;
        return best->removable ? best->root : QString();
    }
    const QStringList parts = Path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    int depth = 0;
    // With user u, /media/u/USB/x.jpg gives depth 3 and /media/USB/x.jpg depth 2, so both name the
    // medium USB.
    if (Path.startsWith(QLatin1String("/media/")))
        depth = parts.size() > 1 && parts.at(1) == sys::UserName() ? 3 : 2;
    else if (Path.startsWith(QLatin1String("/run/media/")))
        depth = 4;
    if (depth == 0 || parts.size() < depth)
        return QString();
    VolumeName = parts.at(depth - 1);
    return QLatin1Char('/') + parts.mid(0, depth).join(QLatin1Char('/'));
}

} // namespace modKorvi
