/*
 * Turns path-list strings and switches into shell file operations and reduces each outcome to one
 * bool. Copy, move and delete split the list, refuse an empty one before the shell is called, and
 * let Done judge the result. TrashReplacedAlbum goes by what is left on disk instead.
 */
#include "library/modKorviFiles.h"

#include "core/modKorviPaths.h"
#include "platform/shell/FileOps.h"

#include <cstdint>

namespace modKorvi {

namespace {

int32_t Flags(bool noConfirmation, bool silent, bool noErrorDialogs)
{
    int32_t flags = 0;
    if (noConfirmation)
        flags |= shell::FOF_NOCONFIRMATION;
    if (silent)
        flags |= shell::FOF_SILENT;
    if (noErrorDialogs)
        flags |= shell::FOF_NOERRORUI;
    return flags;
}

bool Done(const shell::FileOpResult& result)
{
    // An operation can be Ok() and still have had items aborted, so a partly done one counts as
    // failed.
    return result.Ok() && !result.anyAborted;
}

} // namespace

bool CopyFiles(QWidget* hWnd, const QString& Source, const QString& Target, bool NoConfirmation, bool Silent,
               bool NoErrorDialogs)
{
    const QStringList sources = shell::SplitPathList(Source);
    if (sources.isEmpty() || Target.isEmpty())
        return false;
    return Done(shell::CopyFiles(sources, Target, Flags(NoConfirmation, Silent, NoErrorDialogs), hWnd));
}

bool CopyFolderAs(QWidget* hWnd, const QString& Source, const QString& Target)
{
    // An existing Target takes Source's content through "*", so that Source does not end up as a
    // subfolder inside it.
    if (DirExists(Target))
        return CopyFiles(hWnd, CombinePath(Source, QStringLiteral("*")), Target, false, false, false);
    return CopyFiles(hWnd, Source, Target, false, false, false);
}

bool MoveFiles(QWidget* hWnd, const QString& Source, const QString& Target, bool NoConfirmation, bool Silent,
               bool NoErrorDialogs)
{
    const QStringList sources = shell::SplitPathList(Source);
    if (sources.isEmpty() || Target.isEmpty())
        return false;
    return Done(shell::MoveFiles(sources, Target, Flags(NoConfirmation, Silent, NoErrorDialogs), hWnd));
}

bool DeleteFiles(QWidget* hWnd, const QString& Paths, bool ToRecycleBin, bool NoConfirmation, bool Silent,
                 bool NoErrorDialogs)
{
    const QStringList paths = shell::SplitPathList(Paths);
    if (paths.isEmpty())
        return false;
    int32_t flags = Flags(NoConfirmation, Silent, NoErrorDialogs);
    // Without this flag the files are deleted for good.
    if (ToRecycleBin)
        flags |= shell::FOF_ALLOWUNDO;
    return Done(shell::DeleteFiles(paths, flags, hWnd));
}

bool TrashReplacedAlbum(QWidget* hWnd, const QStringList& Paths)
{
    // The shell's result is not used: the loop below decides, so a file already gone counts as
    // trashed and an empty list gives true.
    if (!Paths.isEmpty())
        shell::DeleteFiles(Paths, shell::FOF_ALLOWUNDO | shell::FOF_NOCONFIRMATION, hWnd);
    for (const QString& path : Paths)
        if (FileExists(path))
            return false;
    return true;
}

} // namespace modKorvi
