#include "core/modKorviFiles.h"

#include "core/modKorviPaths.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"

#include <cerrno>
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

void CreatedPaths::Note(const QString& Path)
{
    if (!Path.isEmpty() && !FileExists(Path) && !paths_.contains(Path))
        paths_ << Path;
}

void CreatedPaths::RemoveAll()
{
    QStringList there;
    for (auto path = paths_.crbegin(); path != paths_.crend(); ++path)
        if (FileExists(*path))
            there << *path;
    paths_.clear();
    if (!there.isEmpty())
        sys::DeleteFiles(there, sys::FOF_SILENT | sys::FOF_NOCONFIRMATION | sys::FOF_NOERRORUI);
}

ReplacedAlbum::~ReplacedAlbum()
{
    GiveUp();
}

bool ReplacedAlbum::SetAside(const QStringList& Paths, sys::FileOpsUi* ui)
{
    if (Paths.isEmpty())
        return true;
    // One hidden folder beside them takes them under their own names, the
    // names they have in the trash later.
    const QString folder = GetFolderPart(Paths.front());
    folder_ = CombinePath(
        folder, sys::FreeName(folder, u'.' + GetFilePart(Paths.front()) + QStringLiteral(".ersetzt")));
    if (!sys::CreateFolder(folder_)) {
        const int error = errno;
        if (ui)
            ui->ShowError(QStringLiteral("Das vorhandene Album konnte nicht beiseitegelegt werden:\r\n    ") +
                              folder_ + QStringLiteral("\r\n") + sys::ErrorText(error),
                          QStringLiteral("Fehler beim Verschieben"));
        folder_.clear();
        return false;
    }
    for (const QString& path : Paths) {
        const QString aside = CombinePath(folder_, GetFilePart(path));
        if (!sys::RenameFile(path, aside, 0, ui).Ok()) {
            GiveUp();
            return false;
        }
        aside_.append({aside, path});
    }
    return true;
}

bool ReplacedAlbum::Finish(sys::FileOpsUi* ui)
{
    if (!folder_.isEmpty()) {
        QStringList aside;
        for (const auto& [path, place] : aside_)
            aside << path;
        if (!TrashReplacedAlbum(ui, aside)) {
            GiveUp();
            return false;
        }
        aside_.clear();
        sys::RemoveEmptyFolder(folder_);
        folder_.clear();
    }
    *written_ = CreatedPaths();
    return true;
}

void ReplacedAlbum::GiveUp()
{
    if (folder_.isEmpty())
        return;
    written_->RemoveAll();
    // Back in the order they went, each where it was; whatever went into the
    // trash already comes back from there by the user's hand.
    for (const auto& [path, place] : aside_)
        if (FileExists(path))
            sys::RenameFile(path, place, sys::FOF_NOERRORUI);
    aside_.clear();
    sys::RemoveEmptyFolder(folder_);
    folder_.clear();
}

} // namespace modKorvi
