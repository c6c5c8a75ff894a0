#pragma once
// What stands for drive letters: the home folder, the documents folder and
// the mounted volumes.
#include <QList>
#include <QString>
#include <functional>

namespace shell {

enum class DriveType { Home, Documents, Fixed, Removable, CdRom, Network };

struct Drive {
    QString root;       // folder path
    QString volumeName; // the volume's label, empty when it has none
    QString caption;    // what to show: label, or the folder's name
    DriveType type = DriveType::Fixed;
    bool removable = false;
    bool ready = true;
};

// One line of the mount table.
struct MountEntry {
    QString device;
    QString mountPoint;
    QString fileSystem;
    QString label;
    bool ready = true;
};

// Home first, then documents (when it is another folder), then the real
// volumes in mount order; pseudo file systems and system places (/boot, /proc,
// /sys, /dev, /run apart from /run/media, /snap) are left out.
QList<Drive> DrivesFrom(const QList<MountEntry>& mounts, const QString& home, const QString& documents,
                        const std::function<bool(const QString& device)>& removableDevice);

// The list for this computer (mounted volumes from the system's mount table,
// removable flags from /sys/block).
QList<Drive> Drives();

} // namespace shell
