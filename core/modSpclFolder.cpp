/*
 * Finds the path of a special folder by its number. GetSpecialFolder asks the shell layer first,
 * then the registry through FromRegistry, and falls back to the caller's default;
 * ExistingSpecialFolder and the two fixed folders ask the shell layer alone and create nothing.
 */
#include "core/modSpclFolder.h"

#include "core/modRegTools.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/PathInfo.h"

namespace modSpclFolder {

namespace {

const QString ShellFoldersKey =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

struct FolderValue {
    int32_t id;
    const char16_t* name;
    bool common;              // read from HKEY_LOCAL_MACHINE
    const char16_t* userName; // the user's own folder when the common one is empty
};

// Rows 22 to 25 are the common folders. Their userName repeats the name of the user's own row: 22
// falls back to the name of 11, 23 to 2, 24 to 7 and 25 to 16. A new common row needs both names
// to get this fallback.
constexpr FolderValue Table[] = {
    {2, u"Programs", false, nullptr},
    {5, u"Personal", false, nullptr},
    {7, u"Startup", false, nullptr},
    {11, u"Start Menu", false, nullptr},
    {16, u"Desktop", false, nullptr},
    {20, u"Fonts", false, nullptr},
    {22, u"Common Start Menu", true, u"Start Menu"},
    {23, u"Common Programs", true, u"Programs"},
    {24, u"Common Startup", true, u"Startup"},
    {25, u"Common Desktop", true, u"Desktop"},
    {26, u"AppData", false, nullptr},
};

QString FromRegistry(int32_t id)
{
    using namespace registry;
    for (const FolderValue& entry : Table) {
        if (entry.id != id)
            continue;
        const HKEY root = entry.common ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        // The empty default makes a missing value and an empty one look alike, so both lead to the
        // user's folder. Number 23 reads "Common Programs" from the machine's root, then
        // "Programs" from the user's. A number outside the table gives an empty path.
        QString path =
            modRegTools::GetString(ShellFoldersKey, QString::fromUtf16(entry.name), QString(), root);
        if (path.isEmpty() && entry.userName)
            path = modRegTools::GetString(ShellFoldersKey, QString::fromUtf16(entry.userName), QString(),
                                          HKEY_CURRENT_USER);
        return path;
    }
    return QString();
}

} // namespace

QString GetSpecialFolder(intptr_t hWnd, int32_t FolderId, const QString& Default)
{
    Q_UNUSED(hWnd);
    QString path = sys::SpecialFolderPath(FolderId, true);
    if (path.isEmpty()) {
        path = FromRegistry(FolderId);
        if (path.isEmpty())
            path = Default;
    }
    // Runs for a path from any of the three sources, Default included. Each quote is tested by
    // itself, so a single one is removed too.
    if (path.startsWith(u'"'))
        path.remove(0, 1);
    if (path.endsWith(u'"'))
        path.chop(1);
    return path;
}

QString ExistingSpecialFolder(int32_t FolderId)
{
    const QString path = sys::SpecialFolderPath(FolderId, false);
    // The shell may name a folder that is not there, so the path is tested as well.
    return !path.isEmpty() && sys::IsFolder(path) ? path : QString();
}

QString GetWindowsDir()
{
    return sys::SpecialFolderPath(sys::CSIDL_WINDOWS, false);
}

QString GetSystemDir()
{
    return sys::SpecialFolderPath(sys::CSIDL_SYSTEM, false);
}

} // namespace modSpclFolder
