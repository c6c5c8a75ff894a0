#include "core/modKorviFiles.h"

#include "core/modKorviPaths.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"

#include <cerrno>
#include <cstdint>
#include <functional>
#include <optional>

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

// The work of a move back counted under the progress of another ui, and
// run where that one runs it; nothing is asked: no existing file is
// replaced, and errors only go into the result.
class CountedQuietly : public sys::FileOpsUi {
public:
    explicit CountedQuietly(sys::FileOpsUi& shown) : shown_(shown) {}
    Answer AskReplace(const QString&, const QString&) override { return Answer::No; }
    bool ConfirmDelete(const QString&, const QString&, bool) override { return false; }
    void ShowError(const QString&, const QString&) override {}
    bool ShowProgress(const QString& title, const QString& label, int permille) override
    {
        return shown_.ShowProgress(title, label, permille);
    }
    void EndProgress() override { shown_.EndProgress(); }
    bool Working() override { return shown_.Working(); }
    bool CountsWork() const override { return shown_.CountsWork(); }
    bool Counted(const QString& current, qint64 bytes) override { return shown_.Counted(current, bytes); }
    void RunWork(const std::function<void()>& work) override { shown_.RunWork(work); }
    bool Stopped() const override { return shown_.Stopped(); }

private:
    sys::FileOpsUi& shown_;
};

// Moves back, newest first, what was moved and is still where it went;
// nothing there is replaced (a folder half moved takes back what it lacks).
// With ui the moves show their progress there and run where it runs them.
// True when each is back where it came from.
bool MoveBack(const Moves& moves, sys::FileOpsUi* ui = nullptr)
{
    std::optional<CountedQuietly> counted;
    if (ui)
        counted.emplace(*ui);
    bool back = true;
    for (auto move = moves.crbegin(); move != moves.crend(); ++move) {
        const auto& [from, to] = *move;
        if (!FileExists(to))
            continue;
        sys::FileOperation(sys::FO_MOVE, {to}, {from},
                           sys::FOF_MULTIDESTFILES | sys::FOF_NOERRORUI | (counted ? 0 : sys::FOF_SILENT),
                           counted ? &*counted : nullptr);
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
// of it is merged into the new one; Trashed (when given) takes where they lie
// there. True when none is left.
bool TrashReplacedAlbum(sys::FileOpsUi* ui, const QStringList& Paths, QStringList* Trashed = nullptr)
{
    if (!Paths.isEmpty()) {
        const sys::FileOpResult r = sys::DeleteFiles(Paths, sys::FOF_ALLOWUNDO | sys::FOF_NOCONFIRMATION, ui);
        if (Trashed)
            *Trashed = r.trashed;
    }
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

// Brings a path set aside back to its place. A folder left empty there (a
// run killed before its record named it) does not keep it away; what
// another program put there meanwhile moves beside it under a free name,
// noted in MovedAway.
bool BringBack(const QString& path, const QString& place, QStringList* MovedAway = nullptr)
{
    sys::RemoveEmptyFolder(place);
    if (sys::NameTaken(place)) {
        const QString folder = GetFolderPart(place);
        const QString free = CombinePath(folder, GetUniqueFileName(folder, GetFilePart(place), true));
        if (!sys::RenameFile(place, free, sys::FOF_NOERRORUI).Ok())
            return false;
        if (MovedAway)
            *MovedAway << free;
    }
    return sys::RenameFile(path, place, sys::FOF_NOERRORUI).Ok();
}

// What the user learns after a stop where the album set aside did not come
// back just as it was: what another program had put at its place, and where
// that lies now; what of the album is still set aside, and where.
QString GiveUpNote(const QStringList& MovedAway, const QStringList& StillAside)
{
    const QString indent = QStringLiteral("\r\n    ");
    QString note;
    if (!MovedAway.isEmpty()) {
        note = QStringLiteral("Inzwischen hatte ein anderes Programm etwas an den Platz des vorigen Albums "
                              "gelegt. Es ist erhalten und liegt jetzt unter:");
        for (const QString& path : MovedAway)
            note += indent + path;
    }
    if (!StillAside.isEmpty()) {
        if (!note.isEmpty())
            note += QStringLiteral("\r\n\r\n");
        note += QStringLiteral(
            "Das vorige Album konnte nicht ganz an seinen Platz zurück. Erhalten ist es hier:");
        for (const QString& path : StillAside)
            note += indent + path;
    } else if (!note.isEmpty()) {
        note += QStringLiteral("\r\n\r\nDas vorige Album ist wieder vollständig an seinem Platz.");
    }
    return note;
}

// A record cleared of what could not go: that is moved out of the album's
// way and kept, never taken later for what the run wrote.
void ForgetWhatIsLeft(const QString& Record)
{
    if (sys::IsFile(Record))
        sys::EmptyFile(Record);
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

namespace {

// A record line for a path: a line break or "%" in a name is written as
// "%0A", "%0D" or "%25", so that every path is one line.
QByteArray RecordLine(const QString& path)
{
    QString line;
    for (const QChar c : path)
        line += c == u'%'    ? QStringLiteral("%25")
                : c == u'\n' ? QStringLiteral("%0A")
                : c == u'\r' ? QStringLiteral("%0D")
                             : QString(c);
    return line.toUtf8() + '\n';
}

QString PathOfLine(const QByteArray& line)
{
    const QString text = QString::fromUtf8(line);
    QString path;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QStringView code = QStringView(text).mid(i, 3);
        if (code == u"%25" || code == u"%0A" || code == u"%0D") {
            path += code == u"%25" ? u'%' : code == u"%0A" ? u'\n' : u'\r';
            i += 2;
        } else {
            path += text[i];
        }
    }
    return path;
}

// A path that a record of Folder may name: inside it, and neither a hidden
// entry of it nor in a hidden folder below it.
bool MayBeRemovedFrom(const QString& path, const QString& folder)
{
    if (!sys::IsInsideFolder(path, folder))
        return false;
    const QStringList parts =
        sys::NativePath(path).mid(sys::NativePath(folder).size()).split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (parts[i].startsWith(u'.') && (i == 0 || i + 1 < parts.size()))
            return false;
    return !parts.isEmpty();
}

} // namespace

bool CreatedPaths::Note(const QString& Path)
{
    if (Path.isEmpty() || FileExists(Path) || paths_.contains(Path))
        return true;
    return Append({Path});
}

bool CreatedPaths::NoteCopy(const QString& Source, const QString& Target)
{
    QStringList made;
    if (!Target.isEmpty() && !FileExists(Target) && !paths_.contains(Target))
        made << Target;
    if (DirExists(Source)) {
        const QString from = sys::NativePath(Source);
        sys::WalkFolder(Source, [&](const sys::FolderEntry& entry) {
            const QString path = CombinePath(Target, sys::NativePath(entry.path).mid(from.size() + 1));
            if (!FileExists(path) && !paths_.contains(path))
                made << path;
            return true;
        });
    }
    return made.isEmpty() || Append(made);
}

bool CreatedPaths::Append(const QStringList& Paths)
{
    if (!record_.isEmpty()) {
        QByteArray lines;
        for (const QString& path : Paths)
            lines += RecordLine(path);
        errno = 0;
        if (!sys::AppendToFile(record_, lines)) {
            noteError_ = errno != 0 ? errno : EIO;
            return false;
        }
    }
    paths_ << Paths;
    return true;
}

bool CreatedPaths::RemoveAll()
{
    // A copy killed on the way leaves its temporary file beside what it
    // wrote, under one of the product's own names: it goes too, unless its
    // writer is still at work.
    QStringList folders;
    for (const QString& path : paths_)
        for (const QString& folder : {GetFolderPart(path), path})
            if (!folders.contains(folder) && DirExists(folder))
                folders << folder;
    for (const QString& folder : folders)
        for (const sys::FolderEntry& entry : sys::ListFolder(folder, QStringLiteral("*"), sys::Files))
            if (sys::IsOwnTemporaryName(entry.name))
                sys::RemoveLeftoverTemporary(entry.path);
    // Newest first: what lies in a folder goes before the folder.
    QStringList left;
    for (auto path = paths_.crbegin(); path != paths_.crend(); ++path) {
        // A folder goes only when empty; anything else (a file, a link) is
        // removed itself, never what it leads to.
        const sys::FolderRemoval folder = sys::RemoveEmptyFolder(*path);
        if (folder == sys::FolderRemoval::Removed || !sys::NameTaken(*path))
            continue;
        if (folder == sys::FolderRemoval::NotEmpty || !sys::DeleteOneFile(*path))
            left.prepend(*path);
    }
    paths_ = left;
    return Save();
}

bool CreatedPaths::RecordIn(const QString& Record)
{
    record_ = Record;
    return Save();
}

CreatedPaths CreatedPaths::FromRecord(const QString& Record, const QString& Folder)
{
    CreatedPaths made;
    made.record_ = Record;
    QByteArray data;
    if (!sys::ReadFileBytes(Record, &data))
        return made;
    QList<QByteArray> lines = data.split('\n');
    // The last piece is empty after a line written whole, else a line the
    // run did not finish: its path was never made.
    lines.removeLast();
    for (const QByteArray& line : lines) {
        const QString path = PathOfLine(line);
        if (MayBeRemovedFrom(path, Folder) && !made.paths_.contains(path))
            made.paths_ << path;
    }
    return made;
}

bool CreatedPaths::Save() const
{
    if (record_.isEmpty())
        return true;
    // An empty record needs no room on the disk; a run whose stick is full
    // can still clear it.
    if (paths_.isEmpty() && sys::IsFile(record_) && sys::EmptyFile(record_))
        return true;
    QByteArray lines;
    for (const QString& path : paths_)
        lines += RecordLine(path);
    return sys::WriteFileAtomically(record_, lines);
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
                          QStringLiteral("Tesmo Korvi"));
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

bool ReplacedAlbum::Finish(sys::FileOpsUi* ui, QString* Note)
{
    if (!folder_.isEmpty()) {
        QStringList aside;
        for (const auto& [path, place] : aside_)
            aside << path;
        // Without its record the folder tells that the new album is whole.
        if (!RemoveQuietly(CombinePath(folder_, RecordName)) || !TrashReplacedAlbum(ui, aside, &trashed_)) {
            const QString note = GiveUp();
            if (Note)
                *Note = note;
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

QString ReplacedAlbum::GiveUp()
{
    if (folder_.isEmpty())
        return QString();
    bool back = MoveBack(moved_);
    moved_.clear();
    const QString record = CombinePath(folder_, RecordName);
    QStringList movedAway, stillAside;
    // While the record may name a path that went, nothing comes back to
    // such a place: the next listing of the folder clears it first.
    if (written_->RemoveAll()) {
        ForgetWhatIsLeft(record);
        // Back in the order they went, each where it was; whatever went into
        // the trash already comes back from there by the user's hand.
        for (const auto& [path, place] : aside_)
            if (FileExists(path) && !BringBack(path, place, &movedAway)) {
                back = false;
                stillAside << path;
            }
    } else {
        back = false;
        for (const auto& [path, place] : aside_)
            if (FileExists(path))
                stillAside << path;
    }
    aside_.clear();
    *written_ = CreatedPaths();
    // What cannot come back now keeps its record: it is never taken for an
    // album to throw away, and the next listing of the folder brings it back.
    if (back && RemoveQuietly(record))
        RemoveQuietly(CombinePath(folder_, MovedName));
    ForgetFolder();
    return GiveUpNote(movedAway, stillAside);
}

void ReplacedAlbum::ForgetFolder()
{
    hold_.reset();
    sys::RemoveEmptyFolder(folder_);
    folder_.clear();
}

QStringList ReplacedAlbum::LeftoversFromAfar(const QString& Folder)
{
    QStringList afar;
    for (const sys::FolderEntry& entry :
         sys::ListFolder(Folder, QStringLiteral(".*") + AsideEnding, sys::Folders)) {
        if (entry.isSymLink || !FileExists(CombinePath(entry.path, RecordName)) ||
            !sys::FileLock::Take(CombinePath(entry.path, HoldName)))
            continue;
        for (const auto& [from, to] : MovesFromRecord(CombinePath(entry.path, MovedName), Folder))
            if (FileExists(to) && sys::StampOf(to).device != sys::StampOf(GetFolderPart(from)).device)
                afar << to;
    }
    return afar;
}

void ReplacedAlbum::BringBackLeftovers(const QString& Folder, sys::FileOpsUi* ui)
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
            // comes back, and what another program put at its place moves
            // beside it under a free name. Whatever cannot come back keeps
            // its records: it is never taken for an album that was replaced.
            // The record is cleared of what went before anything comes back
            // to such a place: an album brought back is never taken for
            // what a run wrote.
            bool back = MoveBack(MovesFromRecord(moves, Folder), ui);
            if (CreatedPaths::FromRecord(record, Folder).RemoveAll()) {
                ForgetWhatIsLeft(record);
                for (const QString& path : aside)
                    back = BringBack(path, CombinePath(Folder, GetFilePart(path))) && back;
                if (back && RemoveQuietly(record))
                    RemoveQuietly(moves);
            }
        }
        hold.reset();
        sys::RemoveEmptyFolder(entry.path);
    }
}

} // namespace modKorvi
