// The album document in a program without windows: this test links the
// document library alone, in a core application. An album file is opened
// with its side files, edited with undo and redo, saved, and opened again;
// saved under a new name, its photos folder tidied, and exported.
#include "core/AlbumDocument.h"
#include "core/AlbumGuards.h"
#include "core/AlbumProperties.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviFiles.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/TextFile.h"
#include "platform/sys/Trash.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

QStringList Captions(const AlbumDocument& album)
{
    QStringList captions;
    for (int32_t i = 1; i <= album.PhotosUpperBound(); ++i)
        captions << album.Photos()[size_t(i)]->Caption;
    return captions;
}

QString InHome(const char* name)
{
    return QDir(testsupport::HomeDir()).filePath(QString::fromUtf8(name));
}

QStringList Lines(const QString& path)
{
    QStringList lines;
    sys::ReadTextLines(path, &lines);
    return lines;
}

void WriteAlbum(const QString& path, const char* version)
{
    ASSERT_TRUE(sys::WriteTextLines(path,
                                    {"<Header>", QStringLiteral(" Version=") + QLatin1String(version),
                                     " Caption=Reise", " Comment=", " Cover=", " DefPath=", "</Header>",
                                     "<Photos>", " <Photo>", "  FileName=/bilder/a.jpg", "  Caption=Anfang",
                                     " </Photo>", " <Photo>", "  FileName=<AlbumPhotosPath>/b.jpg",
                                     "  Caption=Ende", " </Photo>", "</Photos>"},
                                    QStringLiteral("\r\n")));
}

// A view that keeps what it was asked and told, and answers as set.
class AnsweringView : public AlbumView {
public:
    bool answer = false;
    QStringList asked;
    QStringList told;
    bool AskYesNo(const QString& Question) override
    {
        asked << Question;
        return answer;
    }
    Answer AskYesNoCancel(const QString& Question, bool /*OkCancel*/) override
    {
        asked << Question;
        return answer ? Answer::Yes : Answer::Cancel;
    }
    void ShowMessage(const QString& Message) override { told << Message; }
};

bool Exists(const char* name)
{
    return QFileInfo::exists(InHome(name));
}

// A view that writes down what its document told it changed.
class NoticeView : public AlbumView {
public:
    QStringList notices;
    void ChangeUndoState() override { notices << QStringLiteral("undo"); }
    void ChangeRedoState() override { notices << QStringLiteral("redo"); }
    void PhotosChanged() override { notices << QStringLiteral("photos"); }
    void PhotoMoved(int32_t From, int32_t To) override
    {
        notices << QStringLiteral("moved %1>%2").arg(From).arg(To);
    }
    void HeaderChanged() override { notices << QStringLiteral("header"); }
};

void AddItems(AlbumDocument& album, const QStringList& captions)
{
    for (const QString& caption : captions) {
        auto item = std::make_shared<CPhoto>();
        item->Caption = caption;
        album.AppendPhoto(item);
    }
}

} // namespace

TEST(AlbumWithoutWindows, IsOpenedEditedWithUndoSavedAndOpenedAgain)
{
    // No main window, and not even a screen: the document does its work on its own.
    ASSERT_EQ(QCoreApplication::instance()->metaObject()->className(), QByteArray("QCoreApplication"));
    AlbumDocument album;

    // The album file with its view settings and its list of files moved into
    // the photos folder: b.jpg, which an item uses, and c.jpg, which none does.
    const QString path = InHome("Reise.kvb");
    WriteAlbum(path, "3.0");
    ASSERT_TRUE(sys::WriteTextLines(InHome("Reise.kps"), {"PresentationMode=2"}));
    ASSERT_TRUE(QDir().mkpath(InHome("Reise_Photos")));
    ASSERT_TRUE(sys::WriteTextLines(InHome("Reise_Photos/b.jpg"), {"b"}));
    ASSERT_TRUE(sys::WriteTextLines(InHome("Reise_Photos/c.jpg"), {"c"}));
    ASSERT_TRUE(
        sys::WriteTextLines(InHome("Reise.kmv"), {"/bilder/alt/b.jpg|b.jpg", "/bilder/alt/c.jpg|c.jpg"}));

    ASSERT_TRUE(album.ReadAlbumFile(path));
    EXPECT_EQ(album.Album_FileName, path);
    EXPECT_FALSE(album.Album_Changed);
    EXPECT_EQ(album.Album_Header_Caption, QStringLiteral("Reise"));
    ASSERT_EQ(Captions(album), QStringList({"Anfang", "Ende"}));
    EXPECT_EQ(album.Album_ShowMode, 2);
    EXPECT_EQ(album.Album_MovedFiles.Count(), 2);

    // A caption, the album's caption and the order change, each with its undo step.
    album.AddUndoProp(1, QStringLiteral("Caption"), true);
    album.Photos()[1]->Caption = QStringLiteral("Start");
    auto header = std::make_shared<CUndoStep>();
    header->AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("Header_Caption"),
                    AlbumProperties::Get(album, QStringLiteral("Album_Header_Caption")));
    album.PushUndoStep(header);
    album.Album_Header_Caption = QStringLiteral("Reise 2026");
    auto move = std::make_shared<CUndoStep>();
    move->AddItem(CUndoStep::ItemMoved, 1, QString(), 2);
    album.PushUndoStep(move);
    album.MovePhoto(2, 1, true);
    EXPECT_EQ(Captions(album), QStringList({"Ende", "Start"}));
    EXPECT_TRUE(album.Album_Changed);

    // Undo takes back the order and the album's caption; redo brings the caption again.
    album.Undo();
    EXPECT_EQ(Captions(album), QStringList({"Start", "Ende"}));
    album.Undo();
    EXPECT_EQ(album.Album_Header_Caption, QStringLiteral("Reise"));
    album.Redo();
    EXPECT_EQ(album.Album_Header_Caption, QStringLiteral("Reise 2026"));
    EXPECT_EQ(album.UndoSteps().Count(), 2);
    EXPECT_EQ(album.RedoSteps().Count(), 1);

    // Saved: the list of moved files keeps only what no item uses.
    album.Album_ShowMode = 3;
    ASSERT_TRUE(album.SaveAlbum(QString(), false));
    album.SaveViewSettings(path);
    EXPECT_FALSE(album.Album_Changed);
    EXPECT_EQ(Lines(InHome("Reise.kmv")), QStringList({"<Open>", "/bilder/alt/c.jpg|c.jpg"}));

    // Opened again, the album holds the edits, with its side files.
    album.ResetAlbum();
    EXPECT_EQ(album.UndoSteps().Count(), 0);
    EXPECT_EQ(album.PhotosUpperBound(), 0);
    album.Album_ShowMode = 1;
    ASSERT_TRUE(album.ReadAlbumFile(path));
    EXPECT_EQ(album.Album_Header_Caption, QStringLiteral("Reise 2026"));
    EXPECT_EQ(Captions(album), QStringList({"Start", "Ende"}));
    EXPECT_EQ(album.Photos()[1]->FileName(), QStringLiteral("/bilder/a.jpg"));
    EXPECT_EQ(album.Photos()[2]->FileName(), QStringLiteral("<AlbumPhotosPath>/b.jpg"));
    EXPECT_EQ(album.Album_ShowMode, 3);
    EXPECT_EQ(album.Album_MovedFiles.Count(), 1);
}

TEST(AlbumWithoutWindows, TwoDocumentsSideBySideUndoEachInItsOwnHistory)
{
    AlbumDocument first, second;
    NoticeView firstView, secondView;
    first.SetView(&firstView);
    second.SetView(&secondView);
    AddItems(first, {"a", "b", "c"});
    AddItems(second, {"x", "y"});

    // A caption in the first; in the second its first item moved to the end
    // and then a caption.
    first.AddUndoProp(2, QStringLiteral("Caption"), true);
    first.Photos()[2]->Caption = QStringLiteral("B");
    second.Photos()[1]->Selected = true;
    second.SelectedCount = 1;
    second.MoveSelectedPhotos(0, true);
    ASSERT_EQ(Captions(second), QStringList({"y", "x"}));
    second.AddUndoProp(1, QStringLiteral("Caption"), true);
    second.Photos()[1]->Caption = QStringLiteral("Y");
    EXPECT_EQ(first.UndoSteps().Count(), 1);
    EXPECT_EQ(second.UndoSteps().Count(), 2);

    // Undo in the first takes back its caption; the second and its view are left alone.
    firstView.notices.clear();
    secondView.notices.clear();
    first.Undo();
    EXPECT_EQ(Captions(first), QStringList({"a", "b", "c"}));
    EXPECT_EQ(Captions(second), QStringList({"Y", "x"}));
    EXPECT_EQ(first.RedoSteps().Count(), 1);
    EXPECT_EQ(second.UndoSteps().Count(), 2);
    EXPECT_EQ(second.RedoSteps().Count(), 0);
    EXPECT_EQ(firstView.notices, QStringList({"photos", "undo", "redo"}));
    EXPECT_TRUE(secondView.notices.isEmpty());

    // Undo in the second: its caption, then its move; the first stays as it is.
    second.Undo();
    EXPECT_EQ(Captions(second), QStringList({"y", "x"}));
    second.Undo();
    EXPECT_EQ(Captions(second), QStringList({"x", "y"}));
    EXPECT_EQ(second.RedoSteps().Count(), 2);
    EXPECT_EQ(Captions(first), QStringList({"a", "b", "c"}));
    EXPECT_EQ(first.RedoSteps().Count(), 1);

    // Redo in the first brings its caption back; the second's redo steps stay.
    first.Redo();
    EXPECT_EQ(Captions(first), QStringList({"a", "B", "c"}));
    EXPECT_EQ(second.RedoSteps().Count(), 2);
    EXPECT_EQ(Captions(second), QStringList({"x", "y"}));

    // An item moved with the view following: that view is told where it went.
    firstView.notices.clear();
    secondView.notices.clear();
    first.MovePhoto(3, 1, true);
    EXPECT_EQ(Captions(first), QStringList({"c", "a", "B"}));
    EXPECT_EQ(firstView.notices, QStringList({"moved 3>1"}));
    EXPECT_TRUE(secondView.notices.isEmpty());
}

TEST(AlbumWithoutWindows, AsksAndTellsThroughItsView)
{
    AlbumDocument album;
    AnsweringView view;
    album.SetView(&view);

    // A missing album is told, and nothing is open.
    EXPECT_FALSE(album.ReadAlbumFile(InHome("Fehlt.kvb")));
    ASSERT_EQ(view.told.size(), 1);
    EXPECT_TRUE(view.told[0].startsWith(QStringLiteral("Das gewählte Album wurde nicht gefunden: ")));

    // An album of a newer version is saved only after a Yes.
    const QString path = InHome("Neu.kvb");
    WriteAlbum(path, "3.5");
    ASSERT_TRUE(album.ReadAlbumFile(path));
    album.Album_Header_Caption = QStringLiteral("Geändert");
    const QStringList before = Lines(path);
    EXPECT_FALSE(album.SaveAlbum(QString(), false));
    ASSERT_EQ(view.asked.size(), 1);
    EXPECT_TRUE(view.asked[0].endsWith(QStringLiteral("Möchten Sie das Album wirklich speichern?")));
    EXPECT_EQ(Lines(path), before);
    view.answer = true;
    EXPECT_TRUE(album.SaveAlbum(QString(), false));
    EXPECT_TRUE(Lines(path).contains(QStringLiteral(" Caption=Geändert")));

    // Into a folder that is not there nothing is written, and that is told.
    EXPECT_FALSE(album.SaveAlbum(InHome("Weg/Neu.kvb"), false));
    EXPECT_TRUE(view.told.last().contains(InHome("Weg/Neu.kvb")));
    EXPECT_FALSE(QFileInfo::exists(InHome("Weg")));
}

// A view that runs the document's long work on a worker, as the editor's
// window does, with hooks just before and after it.
class AsideView : public AnsweringView {
public:
    std::function<void()> before, after;
    void RunAside(const std::function<void()>& Work) override
    {
        if (before)
            before();
        std::thread worker(Work);
        worker.join();
        if (after)
            after();
    }
};

TEST(AlbumWithoutWindows, ThePhotosFolderIsLookedThroughAsideOnOpeningAndClosing)
{
    // What the folder holds when the work aside begins is what counts: a
    // crash's temporary files are gone when it ends, and a file that came
    // just before is offered for removal at the close.
    AlbumDocument album;
    AsideView view;
    album.SetView(&view);
    ASSERT_TRUE(QDir().mkpath(InHome("Urlaub_Photos")));
    for (const char* name : {"Urlaub_Photos/b.jpg", "Urlaub_Photos/d.jpg"})
        ASSERT_TRUE(sys::WriteTextLines(InHome(name), {QString::fromUtf8(name)}));
    ASSERT_TRUE(sys::WriteTextLines(InHome("Urlaub.kvb"),
                                    {"<Header>", " Version=3.0", "</Header>", "<Photos>", " <Photo>",
                                     "  FileName=<AlbumPhotosPath>/b.jpg", " </Photo>", "</Photos>"},
                                    QStringLiteral("\r\n")));
    const char* leftovers[] = {"Urlaub.kvb.tmp-Ab12Cd", "Urlaub_Photos/.korvi-copy-Qw3rTy"};
    view.before = [&] {
        for (const char* name : leftovers)
            QFile(InHome(name)).open(QIODevice::WriteOnly);
    };
    std::vector<bool> leftAfterWork;
    view.after = [&] {
        for (const char* name : leftovers)
            leftAfterWork.push_back(Exists(name));
    };
    ASSERT_TRUE(album.ReadAlbumFile(InHome("Urlaub.kvb")));
    EXPECT_EQ(leftAfterWork, std::vector<bool>(2, false)) << "tidied by the work aside";

    view.before = [&] { ASSERT_TRUE(sys::WriteTextLines(InHome("Urlaub_Photos/e.jpg"), {"e"})); };
    view.after = nullptr;
    int32_t total = 0;
    EXPECT_EQ(album.FindOrphanFiles(nullptr, total),
              (QStringList{InHome("Urlaub_Photos/d.jpg"), InHome("Urlaub_Photos/e.jpg")}));
    EXPECT_EQ(total, 3);
}

TEST(AlbumWithoutWindows, IsSavedUnderANewNameTidiedAndExported)
{
    AlbumDocument album;
    AnsweringView view;
    album.SetView(&view);

    // An album whose photos folder holds b.jpg (an item's), c.jpg (moved in
    // from the folder Alt) and d.jpg (nobody's); a.jpg lies elsewhere.
    ASSERT_TRUE(QDir().mkpath(InHome("Urlaub_Photos")));
    ASSERT_TRUE(QDir().mkpath(InHome("Alt")));
    for (const char* name : {"Urlaub_Photos/b.jpg", "Urlaub_Photos/c.jpg", "Urlaub_Photos/d.jpg", "a.jpg"})
        ASSERT_TRUE(sys::WriteTextLines(InHome(name), {QString::fromUtf8(name)}));
    ASSERT_TRUE(sys::WriteTextLines(InHome("Urlaub.kmv"), {InHome("Alt/c.jpg") + QStringLiteral("|c.jpg")}));
    ASSERT_TRUE(
        sys::WriteTextLines(InHome("Urlaub.kvb"),
                            {"<Header>", " Version=3.0", " Caption=Urlaub", "</Header>", "<Photos>",
                             " <Photo>", QStringLiteral("  FileName=") + InHome("a.jpg"), " </Photo>",
                             " <Photo>", "  FileName=<AlbumPhotosPath>/b.jpg", " </Photo>", "</Photos>"},
                            QStringLiteral("\r\n")));
    ASSERT_TRUE(album.ReadAlbumFile(InHome("Urlaub.kvb")));

    // Only d.jpg is offered for removal; the moved-in file is the user's own.
    int32_t total = 0;
    EXPECT_EQ(album.FindOrphanFiles(nullptr, total), QStringList{InHome("Urlaub_Photos/d.jpg")});
    EXPECT_EQ(total, 3);

    // Moving the moved files back is asked first: cancelled, nothing moves.
    EXPECT_EQ(album.MoveBackMovedFiles(), -1);
    ASSERT_EQ(view.asked.size(), 1);
    EXPECT_TRUE(Exists("Urlaub_Photos/c.jpg"));
    view.answer = true;
    EXPECT_EQ(album.MoveBackMovedFiles(), 1);
    EXPECT_TRUE(Exists("Alt/c.jpg"));
    EXPECT_FALSE(Exists("Urlaub_Photos/c.jpg"));
    EXPECT_EQ(album.Album_MovedFiles.Count(), 0);

    // Saved under a new name with its photos: the copy has its own folder
    // (one of that name already there keeps its files), the undo history
    // starts anew.
    ASSERT_TRUE(QDir().mkpath(InHome("Kopie_Photos")));
    ASSERT_TRUE(sys::WriteTextLines(InHome("Kopie_Photos/schon.jpg"), {"schon"}));
    album.PushUndoStep(std::make_shared<CUndoStep>());
    ASSERT_TRUE(album.SaveAlbumAs(InHome("Kopie.kvb"), true));
    EXPECT_EQ(album.Album_FileName, InHome("Kopie.kvb"));
    EXPECT_TRUE(Exists("Kopie_Photos/b.jpg"));
    EXPECT_TRUE(Exists("Kopie_Photos/schon.jpg"));
    EXPECT_EQ(album.Photos()[2]->FileName(), QStringLiteral("<AlbumPhotosPath>/b.jpg"));
    EXPECT_EQ(album.UndoSteps().Count(), 0);

    // Without its photos the items point into the folder left behind; a save
    // that fails leaves them as they were.
    EXPECT_FALSE(album.SaveAlbumAs(InHome("Fehlt/Neu.kvb"), false));
    EXPECT_EQ(album.Photos()[2]->FileName(), QStringLiteral("<AlbumPhotosPath>/b.jpg"));
    EXPECT_EQ(album.Album_FileName, InHome("Kopie.kvb"));
    ASSERT_TRUE(album.SaveAlbumAs(InHome("Ohne.kvb"), false));
    EXPECT_EQ(album.Photos()[2]->FileName(), InHome("Kopie_Photos/b.jpg"));
    EXPECT_FALSE(Exists("Ohne_Photos"));

    // Exported rebuilt into a folder: every file in the copy's photos folder.
    // A file that cannot be copied is asked about; No stops the export.
    const AlbumDocument::ExportTarget target = AlbumDocument::ExportTargetOf(InHome("Stick/"), "Urlaub");
    EXPECT_EQ(target.AlbumFile, InHome("Stick/Urlaub.kvb"));
    ASSERT_TRUE(QDir().mkpath(target.Folder));
    ASSERT_FALSE(album.ExportTargetIsOwn(target));
    album.FixLocalDefaults();
    album.Photos()[1]->SetFileName(InHome("weg.jpg"));
    view.answer = false;
    view.asked.clear();
    EXPECT_FALSE(album.CopyItemFiles(target, {}));
    ASSERT_EQ(view.asked.size(), 1);
    EXPECT_TRUE(view.asked[0].contains(QStringLiteral("weg.jpg")));
    album.Photos()[1]->SetFileName(InHome("a.jpg"));
    album.Photos()[2]->SetFileName(InHome("Kopie_Photos/b.jpg"));
    ASSERT_TRUE(album.CopyItemFiles(target, {}));
    EXPECT_EQ(album.Photos()[1]->FileName(), QStringLiteral("<AlbumPhotosPath>/a.jpg"));
    EXPECT_EQ(album.Photos()[2]->FileName(), QStringLiteral("<AlbumPhotosPath>/b.jpg"));
    ASSERT_TRUE(album.SaveAlbum(target.AlbumFile, true));
    album.MakeCopyTheOpenAlbum(InHome("Ohne.kvb"), target);
    EXPECT_EQ(album.Album_FileName, target.AlbumFile);
    EXPECT_TRUE(Exists("Stick/Urlaub_Photos/a.jpg"));
    EXPECT_TRUE(Exists("Stick/Urlaub_Photos/b.jpg"));

    // Into its own file, never; over another album of that name, only after a Yes.
    view.told.clear();
    EXPECT_TRUE(album.ExportTargetIsOwn(target));
    EXPECT_EQ(view.told.size(), 1);
    const AlbumDocument::ExportTarget other = AlbumDocument::ExportTargetOf(InHome("Stick"), "Anders");
    ASSERT_TRUE(sys::WriteTextLines(other.AlbumFile, {"<Header>", "</Header>"}));
    EXPECT_FALSE(album.ExportTargetIsOwn(other));
    view.asked.clear();
    view.answer = false;
    std::shared_ptr<sys::FileLock> hold;
    modKorvi::ReplacedAlbum replaced;
    EXPECT_FALSE(album.MakeWayForExport(other, false, false, hold, replaced));
    EXPECT_EQ(view.asked.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(other.AlbumFile));
    view.answer = true;
    ASSERT_TRUE(album.MakeWayForExport(other, false, false, hold, replaced));
    EXPECT_FALSE(QFileInfo::exists(other.AlbumFile));
}

// Making way for an album copied to a place (an import, an export): the
// place is held from before the question until the caller lets it go, an
// album there makes way whole only after a Yes and goes into the trash only
// once the copy is whole (else it comes back in place of what the copy
// wrote), and one open in another editor is refused with the message the
// open gives.
TEST(AlbumWithoutWindows, MakingWayForACopyHoldsAsksAndReplacesWhole)
{
    struct Case {
        const char* what;
        QStringList there;  // below the folder Ziel before
        bool elsewhere;     // another editor has Reise open
        bool answer;        // to the question
        const char* target; // the album file the copy writes
        bool result;
        int asked, told;
        bool trashed; // what was there went into the trash once the copy was whole
    };
    const QStringList album{"Reise.kvb", "Reise.ktb", "Reise_Photos/a.jpg"};
    const Case cases[] = {
        {"nothing there", {}, false, true, "Reise.kvb", true, 0, 0, false},
        {"an album there, Nein", album, false, false, "Reise.kvb", false, 1, 0, false},
        {"an album there, Ja", album, false, true, "Reise.kvb", true, 1, 0, true},
        {"only its photos folder left, Ja",
         {"Reise_Photos/a.jpg"},
         false,
         true,
         "Reise.kvb",
         true,
         1,
         0,
         true},
        {"the album file spelled otherwise, Ja", {"Reise.kvb"}, false, true, "Reise.KVB", true, 1, 0, true},
        {"open in another editor", album, true, true, "Reise.kvb", false, 0, 1, false},
        {"open in another editor, nothing there", {}, true, true, "Reise.kvb", false, 0, 1, false},
    };
    const QString folder = InHome("Ziel");
    const QString lockFile = folder + QStringLiteral("/.Reise.klk");
    const QString trash = sys::HomeTrashFolder() + QStringLiteral("/files");
    for (const auto& [c, whole] : [&] {
             std::vector<std::pair<Case, bool>> runs;
             for (const Case& c : cases)
                 for (const bool whole : {true, false})
                     runs.emplace_back(c, whole);
             return runs;
         }()) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(whole ? "the copy whole" : "the copy stopped");
        QDir(folder).removeRecursively();
        QDir(trash).removeRecursively();
        for (const QString& file : c.there) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(folder + u'/' + file).path()));
            ASSERT_TRUE(sys::WriteTextLines(folder + u'/' + file, {file}));
        }
        ASSERT_TRUE(QDir().mkpath(folder));
        std::unique_ptr<sys::FileLock> elsewhere;
        if (c.elsewhere) {
            elsewhere = sys::FileLock::Take(lockFile);
            ASSERT_TRUE(elsewhere);
        }
        AnsweringView view;
        view.answer = c.answer;
        AlbumDocument document;
        document.SetView(&view);
        std::shared_ptr<sys::FileLock> hold;
        const QString target = folder + u'/' + QLatin1String(c.target);
        modKorvi::ReplacedAlbum replaced;
        EXPECT_EQ(document.MakeWayForAlbum(target, {}, QStringLiteral("Ersetzen?"), hold, replaced),
                  c.result);
        EXPECT_EQ(view.asked, QStringList(c.asked, QStringLiteral("Ersetzen?")));
        EXPECT_EQ(view.told.size(), c.told);
        if (c.told) {
            EXPECT_EQ(view.told[0], modKorvi::AlbumHeldElsewhereMessage(target));
        }
        // Made way, nothing gone yet.
        for (const QString& file : c.there)
            EXPECT_EQ(QFileInfo::exists(folder + u'/' + file), !c.trashed) << file.toStdString();
        EXPECT_FALSE(QDir(trash).exists() && !QDir(trash).isEmpty());
        if (c.result) {
            // The copy writes its album file, then is whole or stops.
            replaced.Written()->Note(target);
            ASSERT_TRUE(sys::WriteTextLines(target, {QStringLiteral("neu")}));
            if (whole) {
                EXPECT_TRUE(replaced.Finish(nullptr));
            } else {
                replaced.GiveUp();
            }
            // Each file the old album had holds the old album's line, or
            // once the copy is whole, the copy's or nothing.
            const bool gone = whole && c.trashed;
            for (const QString& file : c.there) {
                const QString path = folder + u'/' + file;
                QStringList lines;
                sys::ReadTextLines(path, &lines);
                EXPECT_EQ(lines, !gone            ? QStringList{file}
                                 : path == target ? QStringList{QStringLiteral("neu")}
                                                  : QStringList())
                    << file.toStdString();
            }
            EXPECT_EQ(QDir(trash).exists() && !QDir(trash).isEmpty(), gone);
            // Nothing hidden is left beside the album.
            EXPECT_EQ(QDir(folder)
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                          .filter(QStringLiteral(".ersetzt")),
                      QStringList());
        }
        if (c.elsewhere)
            continue;
        // The place stays held while the caller keeps the hold; letting it
        // go leaves no lock file behind.
        EXPECT_EQ(hold != nullptr, c.result);
        sys::FileLock::Result second;
        EXPECT_EQ(sys::FileLock::Take(lockFile, &second) == nullptr, c.result);
        if (c.result) {
            EXPECT_EQ(second, sys::FileLock::Result::HeldElsewhere);
        }
        hold.reset();
        EXPECT_FALSE(QFileInfo::exists(lockFile));
    }
}

// A copy that stops while another program has put a file at the replaced
// album's place: the album comes back whole, and that file moves beside it
// under a free name, which the user learns. Where even that cannot be done
// (the folder takes no rename), the album stays aside, never taken for one
// to throw away, the user learns where it is kept, and the next listing
// brings it back once it can.
TEST(AlbumWithoutWindows, AReplacedAlbumComesBackWholeAndWhatTookItsPlaceMovesBeside)
{
    const QString folder = InHome("Ziel");
    const QString target = folder + QStringLiteral("/Reise.kvb");
    const QString beside = folder + QStringLiteral("/Reise (1).kvb");
    const QString trash = sys::HomeTrashFolder() + QStringLiteral("/files");
    auto hidden = [&] {
        return QDir(folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .filter(QStringLiteral(".ersetzt"));
    };
    for (const bool renameRefused : {false, true}) {
        SCOPED_TRACE(renameRefused ? "the folder takes no rename" : "the folder takes renames");
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(sys::WriteTextLines(target, {QStringLiteral("alt")}));
        AnsweringView view;
        view.answer = true;
        AlbumDocument document;
        document.SetView(&view);
        std::shared_ptr<sys::FileLock> hold;
        QString note;
        {
            modKorvi::ReplacedAlbum replaced;
            ASSERT_TRUE(document.MakeWayForAlbum(target, {}, QStringLiteral("Ersetzen?"), hold, replaced));
            ASSERT_FALSE(QFileInfo::exists(target));
            ASSERT_TRUE(sys::WriteTextLines(target, {QStringLiteral("fremd")}));
            if (renameRefused) {
                testsupport::PermissionsBind bind;
                ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
                note = replaced.GiveUp();
                ASSERT_TRUE(
                    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            } else {
                note = replaced.GiveUp();
            }
        }
        hold.reset();
        if (renameRefused) {
            EXPECT_EQ(Lines(target), QStringList{QStringLiteral("fremd")});
            ASSERT_EQ(hidden().size(), 1) << "the album that could not come back went";
            const QString kept = folder + u'/' + hidden()[0] + QStringLiteral("/Reise.kvb");
            EXPECT_EQ(Lines(kept), QStringList{QStringLiteral("alt")});
            EXPECT_TRUE(note.contains(QStringLiteral("nicht ganz an seinen Platz zurück")))
                << note.toStdString();
            EXPECT_TRUE(note.contains(kept)) << note.toStdString();
            EXPECT_FALSE(QDir(trash).exists() && !QDir(trash).isEmpty());
            // The next listing, where the folder takes renames again.
            modKorvi::ReplacedAlbum::BringBackLeftovers(folder);
        } else {
            EXPECT_TRUE(note.contains(beside)) << note.toStdString();
            EXPECT_TRUE(note.contains(QStringLiteral("wieder vollständig an seinem Platz")))
                << note.toStdString();
        }
        EXPECT_EQ(Lines(target), QStringList{QStringLiteral("alt")});
        EXPECT_EQ(Lines(beside), QStringList{QStringLiteral("fremd")});
        EXPECT_EQ(hidden(), QStringList());
        EXPECT_FALSE(QDir(trash).exists() && !QDir(trash).isEmpty());
        // Later listings leave both as they are.
        modKorvi::ReplacedAlbum::BringBackLeftovers(folder);
        EXPECT_EQ(Lines(target), QStringList{QStringLiteral("alt")});
        EXPECT_EQ(Lines(beside), QStringList{QStringLiteral("fremd")});
    }
}

// What a run killed on the way left beside an album: the next listing takes
// away what its record names, and nothing else: no path outside the folder
// (however the record spells it), nothing in a hidden folder (the album set
// aside lies in one), no line the run did not finish. A folder left empty
// at the album's place, which the record does not name, does not keep the
// album away; a folder that another program wrote into stays whole beside
// the album under a free name, and the album's part whose place it took
// comes back. An album brought back is never taken later for what the run
// wrote.
TEST(AlbumWithoutWindows, AKilledRunsRecordTakesAwayOnlyWhatTheRunWroteBesideTheAlbum)
{
    const QString home = testsupport::HomeDir();
    const QString folder = InHome("Stick");
    QDir(folder).removeRecursively();
    const QString aside = folder + QStringLiteral("/.Reise.kvb.ersetzt");
    const auto write = [](const QString& path, const QString& text) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(sys::WriteTextLines(path, {text}));
    };
    write(aside + QStringLiteral("/Reise.kvb"), "altes Album");
    write(aside + QStringLiteral("/Reise_Photos/a.jpg"), "altes Photo");
    write(aside + QStringLiteral("/Reise.ktb"), "alter Streifen");
    // What the run wrote: the album file, and the photos folder it made
    // before its record could name it (still empty).
    write(folder + QStringLiteral("/Reise.kvb"), "neu");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Reise_Photos")));
    // The user's, and what the record names without a right to.
    write(folder + QStringLiteral("/notiz.txt"), "Notiz");
    write(home + QStringLiteral("/draussen.txt"), "draußen");
    write(folder + QStringLiteral("/.thumbnails/x.png"), "Vorschau");
    write(folder + QStringLiteral("/Unterordner/.versteckt/y.txt"), "versteckt");
    QFile record(aside + QStringLiteral("/.neu"));
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write(QFile::encodeName(
        folder + QStringLiteral("/Reise.kvb\n") + home + QStringLiteral("/draussen.txt\n../draussen.txt\n") +
        folder + QStringLiteral("/../draussen.txt\n") + folder + QStringLiteral("/.thumbnails/x.png\n") +
        aside + QStringLiteral("/Reise.kvb\n") + folder + QStringLiteral("/Unterordner/.versteckt/y.txt\n") +
        folder + QStringLiteral("/notiz.txt")));
    record.close();
    // Relative paths of the record would lead from the folder out.
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    modKorvi::ReplacedAlbum::BringBackLeftovers(folder);
    modKorvi::ReplacedAlbum::BringBackLeftovers(folder);
    QDir::setCurrent(current);

    EXPECT_EQ(Lines(folder + QStringLiteral("/Reise.kvb")), QStringList{"altes Album"});
    EXPECT_EQ(Lines(folder + QStringLiteral("/Reise.ktb")), QStringList{"alter Streifen"});
    EXPECT_EQ(Lines(folder + QStringLiteral("/Reise_Photos/a.jpg")), QStringList{"altes Photo"});
    EXPECT_EQ(Lines(folder + QStringLiteral("/notiz.txt")), QStringList{"Notiz"});
    EXPECT_EQ(Lines(home + QStringLiteral("/draussen.txt")), QStringList{"draußen"});
    EXPECT_EQ(Lines(folder + QStringLiteral("/.thumbnails/x.png")), QStringList{"Vorschau"});
    EXPECT_EQ(Lines(folder + QStringLiteral("/Unterordner/.versteckt/y.txt")), QStringList{"versteckt"});
    EXPECT_FALSE(QFileInfo::exists(aside));

    // Another run killed after it made the photos folder, which another
    // program wrote into meanwhile: the album comes back whole, that file
    // stays in its folder, which moves beside the album under a free name,
    // and the album brought back stays at every later listing.
    QDir(folder).removeRecursively();
    write(aside + QStringLiteral("/Reise.kvb"), "altes Album");
    write(aside + QStringLiteral("/Reise_Photos/a.jpg"), "altes Photo");
    write(folder + QStringLiteral("/Reise.kvb"), "neu");
    write(folder + QStringLiteral("/Reise_Photos/b.jpg"), "neues Photo");
    write(folder + QStringLiteral("/Reise_Photos/fremd.txt"), "fremd");
    ASSERT_TRUE(
        sys::WriteTextLines(aside + QStringLiteral("/.neu"),
                            {folder + QStringLiteral("/Reise.kvb"), folder + QStringLiteral("/Reise_Photos"),
                             folder + QStringLiteral("/Reise_Photos/b.jpg")},
                            QStringLiteral("\n")));
    for (int listing = 1; listing <= 2; ++listing) {
        SCOPED_TRACE(listing);
        modKorvi::ReplacedAlbum::BringBackLeftovers(folder);
        EXPECT_EQ(Lines(folder + QStringLiteral("/Reise.kvb")), QStringList{"altes Album"});
        EXPECT_EQ(QDir(folder + QStringLiteral("/Reise_Photos")).entryList(QDir::Files),
                  QStringList{"a.jpg"});
        EXPECT_EQ(Lines(folder + QStringLiteral("/Reise_Photos/a.jpg")), QStringList{"altes Photo"});
        EXPECT_EQ(QDir(folder + QStringLiteral("/Reise_Photos (1)")).entryList(QDir::Files),
                  QStringList{"fremd.txt"});
        EXPECT_FALSE(QFileInfo::exists(aside));
    }
}
