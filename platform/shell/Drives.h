#pragma once
// What stands for drive letters: the home folder, the documents folder and
// the mounted volumes.
#include <QList>
#include <QString>
#include <functional>
#include <memory>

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

// The drive of drives whose root holds path (the deepest such root); null
// when none does.
const Drive* DriveHolding(const QList<Drive>& drives, const QString& path);

// True when path is the top folder of a mounted file system (its mount
// point), whatever kind of file system it is.
bool IsDriveTop(const QString& path);

// The removable drives: the mounted volumes of Drives() that are removable
// (USB sticks, card readers, cameras mounted as storage, optical discs), in
// mount order. Asks the volumes themselves, so it may wait on a slow mount.
QList<Drive> RemovableDrives();

// Where RemovableDrives() takes its list from: the system's mount table, or
// a source of a test's own (called on a worker thread). An empty source
// brings the system's back.
using RemovableDriveSource = std::function<QList<Drive>()>;
void SetRemovableDriveSource(RemovableDriveSource source);

// Asks RemovableDrives() on a worker thread; done gets the list later on the
// calling thread, from its event loop, unless alive has expired. While an
// earlier question still waits for its answer (a hung mount) no new one is
// asked and false comes back.
bool RequestRemovableDrives(std::weak_ptr<void> alive, std::function<void(const QList<Drive>&)> done);
// A question asked by RequestRemovableDrives has not been answered yet.
bool RemovableDrivesPending();

} // namespace shell
