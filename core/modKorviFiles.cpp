#include "core/modKorviFiles.h"

#include "core/modKorviPaths.h"

#include <cstdint>

namespace modKorvi {

namespace {

int32_t Flags(bool noConfirmation, bool silent, bool noErrorDialogs)
{
    int32_t flags = 0;
    if (noConfirmation)
        flags |= sys::FOF_NOCONFIRMATION;
    if (silent)
        flags |= sys::FOF_SILENT;
    if (noErrorDialogs)
        flags |= sys::FOF_NOERRORUI;
    return flags;
}

bool Done(const sys::FileOpResult& result)
{
    return result.Ok() && !result.anyAborted;
}

} // namespace

bool CopyFiles(sys::FileOpsUi* ui, const QString& Source, const QString& Target, bool NoConfirmation,
               bool Silent, bool NoErrorDialogs)
{
    const QStringList sources = sys::SplitPathList(Source);
    if (sources.isEmpty() || Target.isEmpty())
        return false;
    return Done(sys::CopyFiles(sources, Target, Flags(NoConfirmation, Silent, NoErrorDialogs), ui));
}

bool CopyFolderAs(sys::FileOpsUi* ui, const QString& Source, const QString& Target)
{
    if (DirExists(Target))
        return CopyFiles(ui, CombinePath(Source, QStringLiteral("*")), Target, false, false, false);
    return CopyFiles(ui, Source, Target, false, false, false);
}

bool MoveFiles(sys::FileOpsUi* ui, const QString& Source, const QString& Target, bool NoConfirmation,
               bool Silent, bool NoErrorDialogs)
{
    const QStringList sources = sys::SplitPathList(Source);
    if (sources.isEmpty() || Target.isEmpty())
        return false;
    return Done(sys::MoveFiles(sources, Target, Flags(NoConfirmation, Silent, NoErrorDialogs), ui));
}

bool DeleteFiles(sys::FileOpsUi* ui, const QString& Paths, bool ToRecycleBin, bool NoConfirmation,
                 bool Silent, bool NoErrorDialogs)
{
    const QStringList paths = sys::SplitPathList(Paths);
    if (paths.isEmpty())
        return false;
    int32_t flags = Flags(NoConfirmation, Silent, NoErrorDialogs);
    if (ToRecycleBin)
        flags |= sys::FOF_ALLOWUNDO;
    return Done(sys::DeleteFiles(paths, flags, ui));
}

bool TrashReplacedAlbum(sys::FileOpsUi* ui, const QStringList& Paths)
{
    if (!Paths.isEmpty())
        sys::DeleteFiles(Paths, sys::FOF_ALLOWUNDO | sys::FOF_NOCONFIRMATION, ui);
    for (const QString& path : Paths)
        if (FileExists(path))
            return false;
    return true;
}

} // namespace modKorvi
