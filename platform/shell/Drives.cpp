/*
 * Builds the list of places that stand in for drives and keeps one question about removable drives
 * running in the background. Drives() copies Qt's mounted volumes into MountEntry records and
 * passes them to DrivesFrom, which filters, classifies and captions them, with the removable test
 * handed in as a callback. The removable drives come from a replaceable source guarded by
 * sourceMutex, or from a filter over Drives() when none is set. RequestRemovableDrives makes the
 * same choice on a worker, with the atomic pending marking the open question.
 */
#include "platform/shell/Drives.h"

#include "platform/sys/Background.h"
#include "platform/sys/PathInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStringList>

#include <atomic>
#include <mutex>

namespace shell {

namespace {

// The comparison is exact and case-sensitive, so "fuse.portal" is dropped while other FUSE types
// such as "fuse.sshfs" pass and count as real volumes.
bool IsPseudo(const QString& fs)
{
    static const QStringList pseudo = {QStringLiteral("proc"),
                                       QStringLiteral("sysfs"),
                                       QStringLiteral("tmpfs"),
                                       QStringLiteral("devtmpfs"),
                                       QStringLiteral("devpts"),
                                       QStringLiteral("cgroup"),
                                       QStringLiteral("cgroup2"),
                                       QStringLiteral("securityfs"),
                                       QStringLiteral("pstore"),
                                       QStringLiteral("bpf"),
                                       QStringLiteral("tracefs"),
                                       QStringLiteral("debugfs"),
                                       QStringLiteral("mqueue"),
                                       QStringLiteral("hugetlbfs"),
                                       QStringLiteral("configfs"),
                                       QStringLiteral("fusectl"),
                                       QStringLiteral("autofs"),
                                       QStringLiteral("overlay"),
                                       QStringLiteral("squashfs"),
                                       QStringLiteral("binfmt_misc"),
                                       QStringLiteral("efivarfs"),
                                       QStringLiteral("ramfs"),
                                       QStringLiteral("nsfs"),
                                       QStringLiteral("rpc_pipefs"),
                                       QStringLiteral("fuse.gvfsd-fuse"),
                                       QStringLiteral("fuse.portal"),
                                       QStringLiteral("swap")};
    return pseudo.contains(fs);
}

bool IsSystemPlace(const QString& mountPoint)
{
    // This must come before the loop, which rejects everything inside /run: /run/media/x/STICK
    // stays a drive, /run/user/1000 does not.
    if (sys::IsInsideFolder(mountPoint, QStringLiteral("/run/media"), true))
        return false;
    for (const char* place : {"/boot", "/efi", "/proc", "/sys", "/dev", "/run", "/snap", "/var/lib"})
        if (sys::IsInsideFolder(mountPoint, QLatin1String(place), true))
            return true;
    return false;
}

bool IsNetwork(const QString& fs)
{
    // The prefix takes "nfs" and "nfs4" alike; the other types must match whole.
    return fs.startsWith(QLatin1String("nfs")) || fs == QLatin1String("cifs") ||
           fs == QLatin1String("smb3") || fs == QLatin1String("fuse.sshfs") || fs == QLatin1String("9p");
}

// Reads the kernel's removable flag for a device from sysfs. Whatever cannot be resolved or read
// counts as not removable.
bool SysRemovable(const QString& device)
{
    // Network sources such as "server:/share" have no block device to look up.
    if (!device.startsWith(QLatin1String("/dev/")))
        return false;
    // A device path may be a link, as under /dev/mapper, while sysfs lists the real name. For a
    // device that does not exist the canonical path is empty, and so is the name.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return false;
    // The entry is itself a link into the device tree. Resolved, sdb1 lies in the folder of sdb,
    // so for a partition the parent folder below is its disk.
    QString block = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (block.isEmpty())
        return false;
    // A partition's removable flag lives on its disk.
    if (QFileInfo::exists(block + QStringLiteral("/partition")))
        block = QFileInfo(block).absolutePath();
    QFile flag(block + QStringLiteral("/removable"));
    // The kernel ends the value with a newline, hence the trimming.
    return flag.open(QIODevice::ReadOnly) && flag.readAll().trimmed() == "1";
}

} // namespace

QList<Drive> DrivesFrom(const QList<MountEntry>& mounts, const QString& home, const QString& documents,
                        const std::function<bool(const QString& device)>& removableDevice)
{
    QList<Drive> result;
    Drive h;
    h.root = home;
    h.caption = QStringLiteral("Persönlicher Ordner");
    h.type = DriveType::Home;
    result << h;
    // Both paths are cleaned first, so "/home/x/" and "/home/x" count as one folder and give no
    // second entry.
    if (!documents.isEmpty() && QDir::cleanPath(documents) != QDir::cleanPath(home)) {
        Drive d;
        d.root = documents;
        // The folder's own name: "Dokumente" on a German desktop, "Documents"
        // where the home's folders kept their English names.
        d.caption = QFileInfo(QDir::cleanPath(documents)).fileName();
        d.type = DriveType::Documents;
        result << d;
    }
    // The first accepted entry of a mount point wins. Skipped entries are not noted here, so an
    // autofs line for /mnt/nas does not hide the nfs line that follows for the same folder.
    QStringList seen;
    for (const MountEntry& m : mounts) {
        if (m.mountPoint.isEmpty() || IsPseudo(m.fileSystem) || IsSystemPlace(m.mountPoint) ||
            seen.contains(m.mountPoint))
            continue;
        seen << m.mountPoint;
        Drive d;
        d.root = m.mountPoint;
        d.volumeName = m.label;
        d.ready = m.ready;
        const bool optical = m.fileSystem == QLatin1String("iso9660") || m.fileSystem == QLatin1String("udf");
        // The device is asked last, when neither file system nor place has decided. An empty
        // callback is allowed and counts as not removable.
        d.removable = optical || sys::IsInsideFolder(m.mountPoint, QStringLiteral("/media"), true) ||
                      sys::IsInsideFolder(m.mountPoint, QStringLiteral("/run/media"), true) ||
                      (removableDevice && removableDevice(m.device));
        // The order decides mixed cases: an nfs share under /media becomes Network, although its
        // removable member stays true.
        d.type = optical                   ? DriveType::CdRom
                 : IsNetwork(m.fileSystem) ? DriveType::Network
                 : d.removable             ? DriveType::Removable
                                           : DriveType::Fixed;
        // The label goes first. "/" needs a caption of its own because its file name is empty;
        // /mnt/data without a label becomes "data".
        if (!d.volumeName.isEmpty())
            d.caption = d.volumeName;
        else if (m.mountPoint == QLatin1String("/"))
            d.caption = QStringLiteral("Dateisystem");
        else
            d.caption = QFileInfo(m.mountPoint).fileName();
        result << d;
    }
    return result;
}

// The result points into drives, so it is valid only while that list lives unchanged.
const Drive* DriveHolding(const QList<Drive>& drives, const QString& path)
{
    const Drive* best = nullptr;
    for (const Drive& drive : drives) {
        const QString root = QDir::cleanPath(drive.root);
        const bool holds = sys::IsInsideFolder(path, root, true);
        // Roots that hold the same path lie inside one another, so the longer one is the deeper.
        // With "/" and "/home/x", the file /home/x/a.txt goes to "/home/x". On equal length the
        // earlier drive stays, so a home folder that is also a mount point remains the Home entry.
        if (holds && (!best || root.size() > QDir::cleanPath(best->root).size()))
            best = &drive;
    }
    return best;
}

QList<Drive> Drives()
{
    QList<MountEntry> mounts;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        MountEntry m;
        m.device = QString::fromLocal8Bit(s.device());
        m.mountPoint = s.rootPath();
        m.fileSystem = QString::fromLatin1(s.fileSystemType());
        m.label = s.name();
        m.ready = s.isReady();
        mounts << m;
    }
    return DrivesFrom(mounts, QDir::homePath(),
                      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), SysRemovable);
}

namespace {

std::mutex sourceMutex;
// Hands out a reference to the shared source, so callers must hold sourceMutex while they use it.
RemovableDriveSource& Source()
{
    static RemovableDriveSource source;
    return source;
}
std::atomic<bool> pending{false};

// Returns a copy, so the lock is released before the source runs and a slow source does not block
// SetRemovableDriveSource.
RemovableDriveSource CurrentSource()
{
    std::lock_guard<std::mutex> lock(sourceMutex);
    return Source();
}

// Home and documents drop out here, as DrivesFrom leaves their removable member false.
QList<Drive> SystemRemovableDrives()
{
    QList<Drive> result;
    for (const Drive& d : Drives())
        if (d.removable)
            result << d;
    return result;
}

} // namespace

// QStorageInfo finds the volume that contains path, so its root equals path only at the mount
// point itself.
bool IsDriveTop(const QString& path)
{
    const QStorageInfo storage(path);
    return storage.isValid() && QDir::cleanPath(storage.rootPath()) == QDir::cleanPath(path);
}

QList<Drive> RemovableDrives()
{
    const RemovableDriveSource source = CurrentSource();
    return source ? source() : SystemRemovableDrives();
}

void SetRemovableDriveSource(RemovableDriveSource source)
{
    std::lock_guard<std::mutex> lock(sourceMutex);
    Source() = std::move(source);
}

// The source is copied when the question is asked; replacing it later does not affect a question
// already on its way.
bool RequestRemovableDrives(std::weak_ptr<void> alive, std::function<void(const QList<Drive>&)> done)
{
    // Testing and setting in one step keeps two callers from both getting through.
    if (pending.exchange(true))
        return false;
    const RemovableDriveSource source = CurrentSource();
    // Shared by both lambdas: the worker fills the list and the answer reads it afterwards.
    auto found = std::make_shared<QList<Drive>>();
    // The answer is handed over even when the asker is gone, so that the
    // next question can be asked.
    auto always = std::make_shared<int>(0);
    sys::RunInBackground([source, found] { *found = source ? source() : SystemRemovableDrives(); }, always,
                         [found, alive, done = std::move(done), always] {
                             // Cleared before done runs, so that done may ask the next question
                             // itself.
                             pending = false;
                             if (!alive.expired() && done)
                                 done(*found);
                         });
    return true;
}

bool RemovableDrivesPending()
{
    return pending;
}

} // namespace shell
