#include "photoedit/frmSearching.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/CStringLongStack.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "gfx/modKorviIcons.h"
#include "photoedit/modKorviStorePhoto.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/shell/FileOps.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

const QString kTitle = QStringLiteral("Tesmo Korvi");
const QString kBreak = QStringLiteral("\r\n");

// The longest the window's thread takes files the walk met before it turns,
// and the least time between two rounds of taking them, in seconds.
constexpr double kTurn = 0.02;
constexpr double kRound = 0.01;

// Of the names met more than once, so many are listed; the report adds how
// many more there are.
constexpr qsizetype kSameNamesListed = 10;

// A long folder path shortened at its start so that its end stays readable.
QString ShortFolder(const QString& folder)
{
    constexpr qsizetype kMax = 56;
    return folder.size() <= kMax ? folder : QStringLiteral("…") + folder.right(kMax - 1);
}

} // namespace

frmSearching::frmSearching()
    : picIcon(this), Label1(this, QStringLiteral("Bitte warten Sie...")), lblProgress(this),
      ctlButton1(this, QStringLiteral("ctlButton1")), tmrStart(this, 1, false)
{
    SetCaption(QStringLiteral("Suche..."));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 420, 150);
    Label1.Move(76, 18, 330, 20);
    lblProgress.Move(76, 42, 330, 40);
    lblProgress.SetWordWrap(true);
    ctlButton1.SetCaption(QStringLiteral("Abbrechen"));
    ctlButton1.Move(166, 100, 96, 30);
    ctlButton1.SetCancel(true);
    ctlButton1.Click = [this] { ctlButton1_Click(); };
    picIcon.SetBorderStyle(0);
    picIcon.SetAutoRedraw(true);
    tmrStart.OnTimer = [this] { tmrStart_Timer(); };
}

frmSearching::~frmSearching() = default;

void frmSearching::Form_Load()
{
    cancelled_ = false;
    DrawWindowIcon();
}

void frmSearching::DrawWindowIcon()
{
    picIcon.Move(sys::IntDiv(Label1.Left(), 2) - 20, Label1.Top(), 40, 40);
    picIcon.SetBackColor(BackColor());
    picIcon.Cls();
    modKorvi::DrawStripIcon(23, picIcon.hDC(), 0, 0, 40, 255);
    picIcon.Refresh();
}

void frmSearching::Init(const QString& InFld, CStringLongStack& Photos, AlbumDocument& Album,
                        forms::Form& Owner)
{
    searchFolder_ = InFld;
    photos_ = &Photos;
    album_ = &Album;
    found_ = 0;
    cancelled_ = false;
    lastFoundName_.clear();
    linked_.clear();
    sameNamed_.clear();
    sameNamedLower_.clear();
    copies_.clear();
    foreignAnswer_ = 0;
    step_ = std::make_shared<CUndoStep>();
    wanted_ = Photos.Count();
    ownPhotosFolder_ = modKorvi::ComparablePath(Album.GetAlbumPhotosPath(Album.Album_FileName));
    ShowProgress(searchFolder_);
    tmrStart.SetEnabled(true);
    Show(forms::vbModal, &Owner);
}

void frmSearching::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closing the window while it searches cancels the search; the window
    // goes when the search has been reported.
    if (running_ && UnloadMode != forms::vbFormCode) {
        cancelled_ = true;
        Cancel = 1;
    }
}

void frmSearching::ctlButton1_Click()
{
    cancelled_ = true;
}

void frmSearching::tmrStart_Timer()
{
    tmrStart.SetEnabled(false);
    if (running_ || !photos_ || !album_)
        return;
    running_ = true;
    forms::DoEvents();
    forms::Screen.SetMousePointer(forms::vbArrowHourglass);
    Search();
    forms::Screen.SetMousePointer(forms::vbDefault);
    forms::DoEvents();

    // The album's default photo folder follows the files found.
    if (found_ > 0)
        modKorvi::AutoSetDefPath(*album_, *step_);
    running_ = false;
    Report();
    if (step_->Count() > 0)
        album_->PushUndoStep(step_);
    step_.reset();
    Unload();
}

void frmSearching::ShowProgress(const QString& folder)
{
    lblProgress.SetCaption(ShortFolder(folder) + QStringLiteral("\n") +
                           QStringLiteral("Gefunden: %1 von %2").arg(found_).arg(wanted_));
}

namespace {

// What the walk on the worker hands to the window's thread, in the order
// met: each folder it enters, and the files in it whose names are looked for.
class WalkResults {
public:
    struct Entry {
        QString path, name;
        bool isDir = false;
    };
    void Add(const sys::FolderEntry& entry)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back({entry.path, entry.name, entry.isDir});
    }
    void End()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ended_ = true;
    }
    bool Ended()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return ended_;
    }
    // Whether there is something for the window's thread.
    bool Ready()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return ended_ || !entries_.empty();
    }
    // The entries met since the last call.
    std::vector<Entry> Take()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Entry> taken;
        taken.swap(entries_);
        return taken;
    }

    std::atomic<bool> stop{false};

private:
    std::mutex mutex_;
    std::vector<Entry> entries_;
    bool ended_ = false;
};

// The walk: every folder below root but those whose names begin with ".",
// each folder's files before its sub-folders; of the files, those named like
// one of names (lower case) are handed over.
void Walk(const QString& root, const QSet<QString>& names, WalkResults& results)
{
    sys::WalkFilesFirst(root, [&](const sys::FolderEntry& entry) {
        if (results.stop)
            return sys::WalkOn::Stop;
        if (entry.name.startsWith(u'.'))
            return entry.isDir ? sys::WalkOn::SkipFolder : sys::WalkOn::Next;
        if (entry.isDir || names.contains(entry.name.toLower()))
            results.Add(entry);
        return sys::WalkOn::Next;
    });
    results.End();
}

} // namespace

void frmSearching::Search()
{
    forms::DoEvents();
    missing_.clear();
    QSet<QString> names;
    for (int32_t k = 1; k <= photos_->Count(); ++k) {
        if (photos_->ItemIndex(k) == 0)
            continue;
        const QString name = photos_->ItemText(k).toLower();
        missing_[name].append(k);
        names.insert(name);
    }
    if (Done())
        return;

    WalkResults results;
    std::thread worker;
    try {
        worker = std::thread([&] { Walk(searchFolder_, names, results); });
    } catch (const std::system_error&) {
        // No thread to be had: the walk runs here.
        Walk(searchFolder_, names, results);
    }
    // Once every file is found, the walk goes on only to tell the user of
    // further files of the names linked.
    const auto over = [this] { return Done() && !LookingForSameNames(); };
    double turn = sys::GetClock();
    QString folder = searchFolder_;
    bool ended = false;
    while (!ended && !over()) {
        // What the walk met is taken in rounds, the window's events between.
        const auto ready = [&] {
            return results.Ended() || (sys::GetClock() - turn >= kRound && results.Ready());
        };
        if (!forms::WaitAnswering(ready, *this, [this] { return cancelled_; }))
            break;
        ended = results.Ended();
        turn = sys::GetClock();
        for (const WalkResults::Entry& entry : results.Take()) {
            // Events run as each folder begins, and when a folder's files
            // take long.
            if (entry.isDir || sys::GetClock() - turn >= kTurn) {
                forms::DoEvents();
                turn = sys::GetClock();
            }
            if (over())
                break;
            if (entry.isDir) {
                folder = entry.path;
                ShowProgress(folder);
            } else {
                MeetFile(entry.path, entry.name);
            }
        }
    }
    results.stop = true;
    if (worker.joinable()) {
        forms::WaitAnswering([&] { return results.Ended(); }, *this, {});
        worker.join();
    }
}

void frmSearching::MeetFile(const QString& path, const QString& name)
{
    if (found_ >= wanted_)
        NoteSameName(path, name);
    else
        TakeFile(path, name);
}

bool frmSearching::LookingForSameNames() const
{
    return !cancelled_ && sameNamed_.size() < linked_.size();
}

void frmSearching::NoteSameName(const QString& path, const QString& name)
{
    const QString lower = name.toLower();
    const QString first = linked_.value(lower);
    if (first.isEmpty() || first == path || copies_.contains(path) || sameNamedLower_.contains(lower))
        return;
    sameNamedLower_.insert(lower);
    sameNamed_ << modKorvi::GetFilePart(first);
}

void frmSearching::TakeFile(const QString& path, const QString& name)
{
    const QString lower = name.toLower();
    const auto entries = missing_.find(lower);
    if (entries == missing_.end()) {
        // Every item of this name was relinked before: the user hears of both files.
        NoteSameName(path, name);
        return;
    }
    // The file is decided on once, for every missing item of its name.
    bool decided = false;
    QString linkPath;
    QString linkName = name;
    QList<int32_t> left;
    for (const int32_t k : std::as_const(*entries)) {
        const int32_t n = photos_->ItemIndex(k);
        if (n == 0)
            continue;
        const std::shared_ptr<CPhoto> photo = album_->PhotoAt(n);
        if (!photo) {
            photos_->SetItemIndex(k, 0);
            continue;
        }
        if (!decided) {
            decided = true;
            linkPath = PlaceOfForeignFile(path, name, linkName);
            if (linkPath != path && !linkPath.isEmpty())
                copies_.insert(linkPath); // the search may meet its own copy later
        }
        if (linkPath.isEmpty()) {
            // The copy failed: the file is given up, the item stays missing.
            left.append(k);
            continue;
        }

        ++found_;
        step_->AddItem(CUndoStep::PropertyChanged, n, QStringLiteral("FileName"), photo->FileName());
        step_->AddItem(CUndoStep::ThumbnailMarker, n, QString());
        photo->SetFileName(modKorvi::TokenizePhotosPath(linkPath, ownPhotosFolder_));
        photo->ThumbNailIndex = 0;
        lastFoundName_ = linkName;
        album_->Album_Changed = true;
        album_->Album_ThumbNailsChanged = true;
        photos_->SetItemIndex(k, 0);
        linked_.insert(lower, path);
        ShowProgress(modKorvi::GetFolderPart(path));
    }
    if (left.isEmpty())
        missing_.erase(entries);
    else
        *entries = left;
}

QString frmSearching::PlaceOfForeignFile(const QString& path, const QString& name, QString& storedName)
{
    // A file in another album's photos folder inside the library.
    const QString folder = modKorvi::ComparablePath(modKorvi::GetFolderPart(path));
    const bool photosFolder = folder.endsWith(QLatin1String("_photos"), Qt::CaseInsensitive) &&
                              !modKorvi::CfgLibraryPath.isEmpty() &&
                              sys::IsInsideFolder(folder, modKorvi::CfgLibraryPath);
    if (!photosFolder || ownPhotosFolder_.isEmpty() ||
        folder.compare(ownPhotosFolder_, Qt::CaseInsensitive) == 0)
        return path;
    if (foreignAnswer_ == 0)
        foreignAnswer_ = forms::MsgBox(
            QStringLiteral("Die Datei ") + name +
                QStringLiteral(
                    " wurde im Photoordner eines anderen Albums gefunden. Da es nicht empfehlenswert "
                    "ist, von einem Album auf Dateien im Photoordner eines anderen Albums "
                    "zuzugreifen, empfehlen wir, die Datei in den Photoordner des aktuellen Albums "
                    "zu kopieren.") +
                kBreak + kBreak +
                QStringLiteral("Ihre Antwort gilt für alle Dateien, die diese Suche in Photoordnern anderer "
                               "Alben findet.") +
                kBreak + kBreak +
                QStringLiteral("Möchten Sie die Datei in den Photoordner des aktuellen Albums kopieren?"),
            forms::vbYesNo | forms::vbInformation, QStringLiteral("Tesmo Korvi 3"), Widget());
    if (foreignAnswer_ != forms::vbYes)
        return path;

    // The copy never replaces a file of this album: it takes a free name.
    modKorvi::MakeFolderPath(ownPhotosFolder_);
    storedName = modKorvi::GetUniqueFileName(ownPhotosFolder_, name, true);
    const QString target = modKorvi::CombinePath(ownPhotosFolder_, storedName);
    constexpr int32_t quiet = sys::FOF_NOCONFIRMATION | sys::FOF_SILENT | sys::FOF_NOERRORUI;
    if (!shell::CopyFiles({path}, target, quiet, Widget()).Ok() || !modKorvi::FileExists(target))
        return QString();
    return target;
}

void frmSearching::Report()
{
    QString text;
    int32_t icon = forms::vbInformation;
    const QString checkOne =
        QStringLiteral("Bitte überprüfen Sie, ob es die richtige Datei ist, bevor Sie das Album speichern.");
    const QString checkAll =
        QStringLiteral("Bitte überprüfen Sie, ob es die richtigen Dateien sind, bevor Sie das Album speichern.");
    if (found_ == wanted_ && wanted_ == 1) {
        text = QStringLiteral("Die gesuchte Photodatei wurde gefunden.") + kBreak + checkOne;
    } else if (found_ == wanted_ && wanted_ > 1) {
        text = QStringLiteral("Es wurden alle gesuchten Photodateien gefunden.") + kBreak + checkAll;
    } else if (found_ == 1) {
        text = QStringLiteral("Eine der gesuchten Photodateien wurde gefunden: ") + lastFoundName_ + kBreak +
               checkOne;
    } else if (found_ >= 2) {
        text = QString::number(found_) + QStringLiteral(" der gesuchten Photodateien wurden gefunden.") +
               kBreak + checkAll;
    } else if (wanted_ == 1) {
        text = QStringLiteral("Die gesuchte Photodatei konnte nicht gefunden werden.");
        icon = forms::vbExclamation;
    } else {
        text = QStringLiteral("Es konnten keine der gesuchten Photodateien gefunden werden.");
        icon = forms::vbExclamation;
    }
    if (!sameNamed_.isEmpty()) {
        // A long list ends with how many more names there are.
        QString names = sameNamed_.mid(0, kSameNamesListed).join(QStringLiteral(", "));
        if (sameNamed_.size() > kSameNamesListed)
            names += QStringLiteral(" und %1 weiteren Namen").arg(sameNamed_.size() - kSameNamesListed);
        text += kBreak + kBreak + QStringLiteral("Achtung: Es gibt mehrere Dateien mit dem Namen ") + names +
                QStringLiteral(". Verknüpft wurde jeweils die zuerst gefundene Datei.");
    }
    forms::MsgBox(text, icon, kTitle, Widget());
}
