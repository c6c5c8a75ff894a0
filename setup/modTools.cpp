/*
 * Does small file-system and registry chores for the setup: making folder paths, cleaning names,
 * setting file times, fetching icons and counting the users of shared files. The shared-file
 * counts live in the registry, where AddSharedFileRef raises what ReleaseSharedFileRef later
 * lowers. A release only answers whether the file may go; it does not delete the file.
 */
#include "setup/modTools.h"

#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "platform/shell/FileTypes.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/PendingRenames.h"
#include "platform/sys/SingleFiles.h"

using registry::HKEY_LOCAL_MACHINE;

namespace modTools {

bool IsNT = true;

void ReadWindowsVersion()
{
    IsNT = true;
}

QString GetShortPath(const QString& path)
{
    return !path.isEmpty() && sys::PathExists(path) ? path : QString();
}

QStringList CreatePath(const QString& path)
{
    QStringList created;
    const QStringList parts = QString(path).replace(u'\\', u'/').split(u'/');
    QString prefix;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        prefix = i == 0 ? parts[0] : prefix + u'/' + parts[i];
        // For "C:\A\B" the prefixes are "C:", "C:/A" and "C:/A/B"; the drive and the empty parts
        // from leading, doubled or trailing slashes are skipped.
        if (prefix.isEmpty() || parts[i].isEmpty() || prefix.endsWith(u':') || sys::PathExists(prefix))
            continue;
        // A level that cannot be made is left out of the result, and the loop still tries the
        // deeper ones.
        if (sys::CreateFolder(prefix))
            created.append(prefix);
    }
    return created;
}

QString RemoveInvalidFileNameChars(const QString& text)
{
    QString result = text;
    for (const QChar c : QStringLiteral("*/\\:?\"<>|"))
        result.remove(c);
    return result;
}

void SetFileTimeStamp(const QString& path, const QDateTime& time, int32_t which)
{
    if (which >= 1 && which <= 3)
        sys::SetFileTimeOf(path, time, sys::FileTimeKind(which));
}

GetIconModule::HICON GetFileIcon(const QString& path, bool small, bool /*useAttributes*/)
{
    QString file = path;
    file.remove(u'"');
    return GetIconModule::CreateIcon(shell::FileIcon(file, small ? 16 : 32));
}

bool RestartWindows()
{
    sys::RunPendingRenames();
    return true;
}

void AddSharedFileRef(const QString& path, bool existedBefore)
{
    const int32_t count = modRegTools::GetLong(SharedDllsKey, path, 0, HKEY_LOCAL_MACHINE);
    // Without a count, a file that was already there starts at 2, so one release leaves 1 and the
    // file stays.
    modRegTools::SaveLong(SharedDllsKey, path, count > 0 ? count + 1 : (existedBefore ? 2 : 1),
                          HKEY_LOCAL_MACHINE);
}

bool ReleaseSharedFileRef(const QString& path)
{
    if (path.isEmpty())
        return false;
    // A count kept under the path written with other separators counts too.
    QString name = path;
    // The default -1 tells a missing count from a stored 0; only a negative result leads to the
    // second spelling.
    int32_t count = modRegTools::GetLong(SharedDllsKey, name, -1, HKEY_LOCAL_MACHINE);
    if (count < 0) {
        name = modKorvi::ComparablePath(path);
        count = modRegTools::GetLong(SharedDllsKey, name, -1, HKEY_LOCAL_MACHINE);
    }
    if (count == 1) {
        modRegTools::DeleteValue(SharedDllsKey, name, HKEY_LOCAL_MACHINE);
        modRegTools::DeleteEmptyKeys(SharedDllsKey, HKEY_LOCAL_MACHINE);
        return true;
    }
    if (count > 1)
        modRegTools::SaveLong(SharedDllsKey, name, count - 1, HKEY_LOCAL_MACHINE);
    return false;
}

} // namespace modTools
