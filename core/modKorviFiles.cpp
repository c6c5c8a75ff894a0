#include "core/modKorviFiles.h"

#include "core/modKorviPaths.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"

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

// The hidden folder of a replaced album ends so; inside it lie the record of
// what the new album wrote and the hold of the run that makes it.
const QString AsideEnding = QStringLiteral(".ersetzt");
const QString RecordName = QStringLiteral(".neu");
const QString HoldName = QStringLiteral(".arbeit");
// The record of what the road moved: for each move the line of where it
// came from, then the line of where it went.
const QString MovedName = QStringLiteral(".verschoben");

using Moves = QList<std::pair<QString, QString>>;

// Moves back, newest first, what was moved and is still where it went;
// nothing there is replaced (a folder half moved takes back what it lacks).
// True when each is back where it came from.
bool MoveBack(const Moves& moves)
{
    bool back = true;
    for (auto move = moves.crbegin(); move != moves.crend(); ++move) {
        const auto& [from, to] = *move;
        if (!FileExists(to))
            continue;
        sys::FileOperation(sys::FO_MOVE, {to}, {from},
                           sys::FOF_MULTIDESTFILES | sys::FOF_SILENT | sys::FOF_NOERRORUI, nullptr);
        back = !FileExists(to) && back;
    }
    return back;
}

// The moves a record holds whose target lies in Folder and that came from
// Folder or from another folder under the same name (a rename, a move onto
// another shelf): nothing else is taken from a record.
Moves MovesFromRecord(const QString& Record, const QString& Folder)
{
    Moves moves;
    QStringList lines;
    sys::ReadTextLines(Record, &lines);
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QString &from = lines[i], &to = lines[i + 1];
        if (sys::SamePath(GetFolderPart(to), Folder) && !GetFilePart(to).isEmpty() &&
            (sys::SamePath(GetFolderPart(from), Folder) || GetFilePart(from) == GetFilePart(to)))
            moves.append({from, to});
    }
    return moves;
}

// The files of an album that was replaced go into the trash, so that nothing
// of it is merged into the new one. True when none is left.
bool TrashReplacedAlbum(sys::FileOpsUi* ui, const QStringList& Paths)
{
    if (!Paths.isEmpty())
        sys::DeleteFiles(Paths, sys::FOF_ALLOWUNDO | sys::FOF_NOCONFIRMATION, ui);
    for (const QString& path : Paths)
        if (FileExists(path))
            return false;
    return true;
}

// Removes a file for good; true when it is not there afterwards.
bool RemoveQuietly(const QString& path)
{
    if (FileExists(path))
        sys::DeleteFiles({path}, sys::FOF_SILENT | sys::FOF_NOCONFIRMATION | sys::FOF_NOERRORUI);
    return !FileExists(path);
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

void CreatedPaths::Note(const QString& Path)
{
    if (!Path.isEmpty() && !FileExists(Path) && !paths_.contains(Path)) {
        paths_ << Path;
        Save();
    }
}

void CreatedPaths::RemoveAll()
{
    QStringList there;
    for (auto path = paths_.crbegin(); path != paths_.crend(); ++path)
        if (FileExists(*path))
            there << *path;
    if (!there.isEmpty())
        sys::DeleteFiles(there, sys::FOF_SILENT | sys::FOF_NOCONFIRMATION | sys::FOF_NOERRORUI);
    paths_.clear();
    Save();
}

bool CreatedPaths::RecordIn(const QString& Record)
{
    record_ = Record;
    return Save();
}

CreatedPaths CreatedPaths::FromRecord(const QString& Record, const QString& Folder)
{
    CreatedPaths made;
    sys::ReadTextLines(Record, &made.paths_);
    made.paths_.removeIf([&](const QString& path) { return !sys::IsInsideFolder(path, Folder); });
    return made;
}

bool CreatedPaths::Save() const
{
    return record_.isEmpty() || sys::WriteTextLines(record_, paths_, QStringLiteral("\n"));
}

ReplacedAlbum::ReplacedAlbum() = default;

ReplacedAlbum::~ReplacedAlbum()
{
    GiveUp();
}

bool ReplacedAlbum::Open(const QString& First, bool settingAside, sys::FileOpsUi* ui)
{
    if (!folder_.isEmpty())
        return true;
    // One hidden folder beside the album takes what is set aside under its
    // own names, the names it has in the trash later. It is named after the
    // album where that name fits the file system (with room for a number
    // that makes it free), else shortly.
    const QString folder = GetFolderPart(First);
    QString name = u'.' + GetFilePart(First) + AsideEnding;
    if (sys::NameBytes(name) + 8 > sys::NameLimit(folder))
        name = QStringLiteral(".Album") + AsideEnding;
    folder_ = CombinePath(folder, sys::FreeName(folder, name));
    // The hold and the record are there before anything is set aside.
    const bool made = sys::CreateFolder(folder_);
    if (made)
        hold_ = sys::FileLock::Take(CombinePath(folder_, HoldName));
    if (!made || !written_->RecordIn(CombinePath(folder_, RecordName))) {
        const int error = errno;
        if (ui && settingAside)
            ui->ShowError(QStringLiteral("Das vorhandene Album konnte nicht beiseitegelegt werden:\r\n    ") +
                              folder_ + QStringLiteral("\r\n") + sys::ErrorText(error),
                          QStringLiteral("Fehler beim Verschieben"));
        else if (ui)
            ui->ShowError(QStringLiteral("Das Album bleibt, wie es ist: Im Regal\r\n    ") + folder +
                              QStringLiteral("\r\nkann nicht vermerkt werden, was mit ihm geschieht.\r\n") +
                              sys::ErrorText(error),
                          QStringLiteral("Tesmo Korvi 3"));
        if (made)
            ForgetFolder();
        folder_.clear();
        return false;
    }
    return true;
}

bool ReplacedAlbum::Begin(const QString& AlbumFile, sys::FileOpsUi* ui)
{
    return Open(AlbumFile, false, ui);
}

bool ReplacedAlbum::NoteMove(const QString& From, const QString& To)
{
    if (folder_.isEmpty() || FileExists(To))
        return false;
    moved_.append({From, To});
    QStringList lines;
    for (const auto& [from, to] : moved_)
        lines << from << to;
    if (sys::WriteTextLines(CombinePath(folder_, MovedName), lines, QStringLiteral("\n")))
        return true;
    moved_.removeLast();
    return false;
}

bool ReplacedAlbum::SetAside(const QStringList& Paths, sys::FileOpsUi* ui)
{
    if (Paths.isEmpty())
        return true;
    if (!Open(Paths.front(), true, ui))
        return false;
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
        // Without its record the folder tells that the new album is whole.
        if (!RemoveQuietly(CombinePath(folder_, RecordName)) || !TrashReplacedAlbum(ui, aside)) {
            GiveUp();
            return false;
        }
        RemoveQuietly(CombinePath(folder_, MovedName));
        aside_.clear();
        moved_.clear();
        ForgetFolder();
    }
    *written_ = CreatedPaths();
    return true;
}

void ReplacedAlbum::GiveUp()
{
    if (folder_.isEmpty())
        return;
    bool back = MoveBack(moved_);
    moved_.clear();
    written_->RemoveAll();
    // Back in the order they went, each where it was; whatever went into the
    // trash already comes back from there by the user's hand.
    for (const auto& [path, place] : aside_)
        if (FileExists(path))
            back = sys::RenameFile(path, place, sys::FOF_NOERRORUI).Ok() && back;
    aside_.clear();
    *written_ = CreatedPaths();
    // What cannot come back now (another program put a file at its place)
    // keeps its record: it is never taken for an album to throw away, and
    // the next listing of the folder brings it back once its place is free.
    if (back && RemoveQuietly(CombinePath(folder_, RecordName)))
        RemoveQuietly(CombinePath(folder_, MovedName));
    ForgetFolder();
}

void ReplacedAlbum::ForgetFolder()
{
    hold_.reset();
    sys::RemoveEmptyFolder(folder_);
    folder_.clear();
}

void ReplacedAlbum::BringBackLeftovers(const QString& Folder)
{
    for (const sys::FolderEntry& entry :
         sys::ListFolder(Folder, QStringLiteral(".*") + AsideEnding, sys::Folders)) {
        if (entry.isSymLink)
            continue;
        std::unique_ptr<sys::FileLock> hold = sys::FileLock::Take(CombinePath(entry.path, HoldName));
        if (!hold)
            continue; // its run goes on
        const QString record = CombinePath(entry.path, RecordName);
        const QString moves = CombinePath(entry.path, MovedName);
        QStringList aside;
        for (const sys::FolderEntry& part : sys::ListFolder(entry.path))
            if (part.name != RecordName && part.name != HoldName && part.name != MovedName)
                aside << part.path;
        if (!FileExists(record)) {
            TrashReplacedAlbum(nullptr, aside);
            RemoveQuietly(moves);
        } else {
            // What the new album moved goes back where it came from, what
            // it wrote goes, as far as it lies beside the album; the album
            // comes back where nothing else took its place. Whatever cannot
            // come back keeps its records: it is never taken for an album
            // that was replaced.
            bool back = MoveBack(MovesFromRecord(moves, Folder));
            CreatedPaths::FromRecord(record, Folder).RemoveAll();
            for (const QString& path : aside)
                back =
                    sys::RenameFile(path, CombinePath(Folder, GetFilePart(path)), sys::FOF_NOERRORUI).Ok() &&
                    back;
            if (back && RemoveQuietly(record))
                RemoveQuietly(moves);
        }
        hold.reset();
        sys::RemoveEmptyFolder(entry.path);
    }
}

} // namespace modKorvi
