// The automatic cut of the selected photos: the largest centred frame of the
// chosen ratio for each photo as the options of the multiple-cut dialog say,
// items without a picture skipped, one undo step for the whole run, a photo
// that cannot be loaded, and Abbrechen during the run.
#include "DialogLook.h"
#include "core/AlbumDocument.h"
#include "editing/PhotosPageFixture.h"
#include "editing/modThumbnails.h"
#include "photoedit/frmCutMultiple.h"
#include "photoedit/frmCutting.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/EscapeDialogs.h"
#include "support/QuietEditor.h"
#include "support/Snapshot.h"
#include "support/TextTyping.h"
#include "support/TopDownBmp.h"
#include "support/WidgetInput.h"

#include "platform/gdi/PictureInBackground.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <array>
#include <atomic>

namespace {

using testsupport::ClickButton;

// The enumerators index the choice array in Run, so their order has to match it: Force is
// optUsePhotosForce, OnlyLandscape optUsePhotosQuer, OnlyPortrait optUsePhotosHoch and
// KeepOrientation optUsePhotosOld.
enum Apply { Force, OnlyLandscape, OnlyPortrait, KeepOrientation };

// The four numbers are margins taken off each edge in picture pixels, not the corners of a
// rectangle. {0, 375, 0, 375} on a 3000 x 3000 picture therefore leaves 3000 x 2250, which is 4:3.
struct Cut {
    int32_t left, top, right, bottom;
    float arc;
    // The angle is a float compared exactly, which works here because the tests use whole angles
    // such as 5, 7 and 9.
    bool operator==(const Cut&) const = default;
};

// Lets a failed EXPECT_EQ print the margins and the angle instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Cut& c)
{
    return os << "L" << c.left << " T" << c.top << " R" << c.right << " B" << c.bottom << " arc" << c.arc;
}

class AutoCut : public editingtest::PhotosPage {
protected:
    // Both forms are shared instances that outlive a test body. Run leaves early when its ASSERT
    // fails, and the last test never unloads the options dialog, so both are dropped here before
    // the base fixture takes its own state down.
    void TearDown() override
    {
        forms::Unload<frmCutting>();
        forms::Unload<frmCutMultiple>();
        PhotosPage::TearDown();
    }
    // A plain camera-sized JPEG (quick to write; only its size matters here).
    QString Picture(int w, int h)
    {
        const QString path = folder_ + QStringLiteral("/cam_%1x%2.jpg").arg(w).arg(h);
        // The size is part of the name, so photos of equal size share one file and the JPEG is
        // written once per folder.
        if (!QFile::exists(path)) {
            QImage picture(w, h, QImage::Format_RGB32);
            picture.fill(qRgb(90, 140, 200));
            EXPECT_TRUE(gdi::SaveAsJpeg(picture, path, 80));
        }
        return path;
    }
    // Appends a photo that is already selected. The selection is set by hand, flag and counter
    // together, so a test that deselects a photo afterwards has to lower SelectedCount as well.
    // The cut in old is what the photo carries before the run.
    std::shared_ptr<CPhoto> AddPhoto(const QString& file, int32_t arc = 0, Cut old = {0, 0, 0, 0, 0})
    {
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(file);
        photo->Arc = arc;
        photo->LeftCut = old.left, photo->TopCut = old.top, photo->RightCut = old.right;
        photo->BottomCut = old.bottom, photo->CutArc = old.arc;
        photo->Selected = true;
        shelltest::EditorAlbum().AppendPhoto(photo);
        M().Album.SelectedCount += 1;
        return photo;
    }
    // Puts the album back to empty, unselected, unchanged and without undo steps, so that the
    // checks after a run count what that run did and nothing from an earlier case.
    void NewAlbum()
    {
        shelltest::EditorAlbum().ClearPhotos();
        M().Album.SelectedCount = 0;
        M().Album.Album_Changed = false;
        shelltest::EditorAlbum().ClearUndoHistory();
    }
    static Cut CutOf(const CPhoto& p) { return {p.LeftCut, p.TopCut, p.RightCut, p.BottomCut, p.CutArc}; }

    // The multiple-cut dialog set through its controls to a ratio of x:y,
    // left with OK, then the automatic cut run to its end.
    void Run(const char* x, const char* y, Apply apply, bool useOld)
    {
        frmCutMultiple& options = forms::Instance<frmCutMultiple>();
        options.Show();
        // The ratio fields are disabled while the screen's ratio is chosen, so the user's own
        // ratio has to be picked before anything is typed.
        testsupport::Click(options.optUserFmt);
        testsupport::RetypeText(options.txtFmtX, QString::fromLatin1(x));
        testsupport::RetypeText(options.txtFmtY, QString::fromLatin1(y));
        testsupport::Click(useOld ? options.optOldUse : options.optOldIgnore);
        // Indexed by Apply; a new entry has to go to the same place in both.
        forms::OptionButton* choice[] = {&options.optUsePhotosForce, &options.optUsePhotosQuer,
                                         &options.optUsePhotosHoch, &options.optUsePhotosOld};
        // Clicked after the ratio is typed, because typing can move the orientation choice by
        // itself: a portrait ratio turns "Querformat" into "Hochformat".
        testsupport::Click(*choice[apply]);
        ClickButton(options.btnOK);
        // OK hides the dialog but leaves it loaded with its choices, and it is unloaded below only
        // after the run. A failure here leaves Run alone; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(options.DlgBack_OK);
        // The window as it shows: its timer starts the run, which unloads it at the end.
        frmCutting::ScriptedUser = [](frmCutting& run) {
            run.Show();
            // The loop ends when the run unloads its window. Without DoEvents the timer that
            // starts the run would never fire.
            while (run.Loaded())
                forms::DoEvents();
        };
        forms::Instance<frmCutting>().ShowModal();
        // The hook is static, so it is cleared lest a later modal window of this kind be driven by
        // it.
        frmCutting::ScriptedUser = nullptr;
        forms::Unload<frmCutMultiple>();
    }
};

TEST_F(AutoCut, EachPhotoGetsTheLargestCentredFrame)
{
    // One row is one album with a single photo: its stored size, its turn in degrees, the cut it
    // already has, the options, and the cut expected afterwards.
    struct Case {
        const char* what;
        int w, h;
        int32_t arc;
        Cut old;
        Apply apply;
        bool useOld;
        Cut expected;
    };
    // At 4:3 a 4000 x 2000 photo keeps its height and a width of 2667, so 1333 pixels go, 666 left
    // and 667 right. With an old frame of 500 on both sides, 3000 x 2000 shows 2000 x 2000; 4:3 of
    // that is 2000 x 1500, which adds 250 at top and bottom. Margins belong to the unturned
    // picture: a square turned by 90 loses 375 left and right and then shows 3000 x 2250.
    const Case cases[] = {
        {"square photo", 3000, 3000, 0, {0, 0, 0, 0, 0}, Force, false, {0, 375, 0, 375, 0}},
        {"wide photo, odd pixel to the right",
         4000,
         2000,
         0,
         {0, 0, 0, 0, 0},
         Force,
         false,
         {666, 0, 667, 0, 0}},
        {"turned portrait already shows 4:3", 3000, 4000, 90, {0, 0, 0, 0, 0}, Force, false, {0, 0, 0, 0, 0}},
        {"old cut replaced, its angle reset",
         4000,
         2000,
         0,
         {10, 20, 30, 40, 7},
         Force,
         false,
         {666, 0, 667, 0, 0}},
        {"old frame kept and cut further",
         3000,
         2000,
         0,
         {500, 0, 500, 0, 5},
         Force,
         true,
         {500, 250, 500, 250, 5}},
        {"only landscape leaves a portrait",
         2000,
         3000,
         0,
         {0, 0, 0, 0, 0},
         OnlyLandscape,
         false,
         {0, 0, 0, 0, 0}},
        {"only landscape leaves a square",
         3000,
         3000,
         0,
         {0, 0, 0, 0, 0},
         OnlyLandscape,
         false,
         {0, 0, 0, 0, 0}},
        {"only portrait takes a turned square",
         3000,
         3000,
         90,
         {0, 0, 0, 0, 0},
         OnlyPortrait,
         false,
         {375, 0, 375, 0, 0}},
        {"only portrait cuts a portrait",
         3000,
         4000,
         0,
         {0, 0, 0, 0, 0},
         OnlyPortrait,
         false,
         {0, 875, 0, 875, 0}},
        {"orientation kept: portrait gets 3:4",
         2000,
         4000,
         0,
         {0, 0, 0, 0, 0},
         KeepOrientation,
         false,
         {0, 666, 0, 667, 0}},
        {"old cut leaving no width stays as it is",
         3000,
         2000,
         0,
         {1500, 0, 1500, 0, 0},
         Force,
         true,
         {1500, 0, 1500, 0, 0}},
        {"old cut wider than the picture stays as it is",
         3000,
         2000,
         0,
         {2000, 0, 2000, 0, 0},
         Force,
         true,
         {2000, 0, 2000, 0, 0}},
    };
    for (const Case& c : cases) {
        NewAlbum();
        auto photo = AddPhoto(Picture(c.w, c.h), c.arc, c.old);
        Run("4", "3", c.apply, c.useOld);
        EXPECT_EQ(CutOf(*photo), c.expected) << c.what;
        // Derived from the table instead of being a column of its own: where the expected cut
        // equals the old one, the run must neither mark the album as changed nor record an undo
        // step.
        const bool changed = !(c.expected == c.old);
        EXPECT_EQ(M().Album.Album_Changed, changed) << c.what;
        // A run that changed nothing leaves no dead step behind.
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), changed ? 1 : 0) << c.what;
    }
}

// Mixes two photos to be cut with a video, an empty page, a subtitle and an unselected photo, then
// checks that the run touches the two photos alone and that a single undo returns both.
TEST_F(AutoCut, ItemsWithoutAPictureAreSkippedAndOneUndoRestoresAll)
{
    NewAlbum();
    auto square = AddPhoto(Picture(3000, 3000));
    auto video = AddPhoto(folder_ + QStringLiteral("/clip.avi"));
    video->ItemType = 1;
    // Creates an empty file; the temporary QFile closes it again at once. The video's file thus
    // exists, but could not be read as a picture.
    QFile(video->FileName()).open(QIODevice::WriteOnly);
    auto empty = AddPhoto(QString());
    empty->Comment = QStringLiteral("Leere Seite");
    auto subtitle = AddPhoto(QString());
    subtitle->Caption = QStringLiteral("[Zwischenüberschrift]");
    subtitle->TitleFormat = 4;
    auto wide = AddPhoto(Picture(4000, 2000), 0, {1, 2, 3, 4, 9});
    auto unselected = AddPhoto(Picture(4000, 2000));
    // Flag and counter are changed together, since AddPhoto had set both.
    unselected->Selected = false;
    M().Album.SelectedCount -= 1;

    testsupport::ScriptedAnswers answers;
    forms::ScopedDialogHandler scope(answers);
    Run("4", "3", Force, false);
    // A file that cannot be loaded brings up a message, so an empty list shows that the items
    // without a picture were passed over and not tried.
    EXPECT_TRUE(answers.prompts.isEmpty()) << answers.prompts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(CutOf(*square), (Cut{0, 375, 0, 375, 0}));
    EXPECT_EQ(CutOf(*wide), (Cut{666, 0, 667, 0, 0}));
    EXPECT_EQ(CutOf(*unselected), (Cut{0, 0, 0, 0, 0}));
    for (const auto& item : {video, empty, subtitle})
        EXPECT_EQ(CutOf(*item), (Cut{0, 0, 0, 0, 0}));
    EXPECT_TRUE(M().Album.Album_Changed);
    // An ASSERT, because the undo below makes sense only if there is exactly one step to take
    // back.
    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);

    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(CutOf(*square), (Cut{0, 0, 0, 0, 0}));
    // Undo brings back the cut the photo had before the run, angle included, and not simply an
    // empty one.
    EXPECT_EQ(CutOf(*wide), (Cut{1, 2, 3, 4, 9}));
}

TEST_F(AutoCut, ThePanelKeepsItsSeveralPhotosPictureAfterTheRun)
{
    // The run redraws each cut photo's thumbnail; the panel's box goes on
    // showing the picture for the several selected photos, never a bare box.
    M().imgMulti.SetPicture(QImage(testsupport::ProgramDataDir() + QStringLiteral("panel/multi.png")));
    // Without this picture the box would be bare before and after, and the comparisons below would
    // pass without proving anything.
    ASSERT_FALSE(M().imgMulti.Picture().isNull());
    MakeAlbum(QStringLiteral("ppp"));
    // Thumbnails still arriving later could redraw the panel between the two pictures that are
    // compared.
    WaitForThumbnails();
    SelectCells({1, 2, 3});
    ASSERT_EQ(M().Album.SelectedCount, 3);
    const int s = modThumbnails::CellSize;
    // copy makes an image of its own, so the one taken before the run does not follow later
    // drawing on the surface.
    const auto box = [&] { return M().picActivePhoto.Surface().copy(0, 0, s, s); };
    const QImage several = box();
    // An inner pixel that differs from the one at the corner shows that the box really holds a
    // picture and not one flat colour.
    ASSERT_NE(several.pixel(45, 45), several.pixel(1, 1)) << "the several-photos picture before the run";
    testsupport::ScriptedAnswers answers;
    forms::ScopedDialogHandler scope(answers);
    Run("16", "9", Force, false);
    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1) << "the photos were cut";
    EXPECT_EQ(box(), several);
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(box(), several) << "after undoing the cut too";
}

// "Abbrechen" of the progress window clicked, the press and the release
// posted to its button.
void ClickAbbrechen()
{
    QWidget* w = forms::Instance<frmCutting>().ctlButton1.Face().Widget();
    const QPointF at(w->width() / 2, w->height() / 2);
    // Posted and not sent, so this function returns before the button sees the click; it is
    // handled when the window next processes its events. The queue takes ownership of both events,
    // so they are not deleted here.
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, w->mapToGlobal(at),
                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // The release names the left button as the one that changed but reports no button as held,
    // which is the state after letting go.
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, w->mapToGlobal(at),
                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Answers the load-failure message and meanwhile clicks "Abbrechen" of the
// progress window, as a user who gives up would.
class AnswerAndCancel : public testsupport::ScriptedAnswers {
public:
    int32_t MessageBox(const forms::MessageBoxRequest& request) override
    {
        // Read while the message is up, so it holds the number of photos finished before the
        // failing one.
        progressAtMessage = forms::Instance<frmCutting>().ProgBar.Value();
        // The click is queued before the answer is given. With OK as the answer it is then the
        // click alone that can stop the run.
        if (clickCancel)
            ClickAbbrechen();
        return ScriptedAnswers::MessageBox(request);
    }
    bool clickCancel = false;
    // Stays at -1 when no message came, which no progress value of a run can be mistaken for.
    int progressAtMessage = -1;
};

TEST_F(AutoCut, AFileThatCannotBeLoadedAndStoppingTheRun)
{
    struct Case {
        const char* what;
        int32_t answer;
        bool clickCancel;
        bool fifthCut;
    };
    // The three ways on from a broken third photo. The last row answers OK and clicks the window's
    // button, so it differs from the first in the click alone.
    const Case cases[] = {
        {"OK goes on", forms::vbOK, false, true},
        {"Cancel in the message stops", forms::vbCancel, false, false},
        {"Abbrechen of the window stops", forms::vbOK, true, false},
    };
    for (const Case& c : cases) {
        NewAlbum();
        std::vector<std::shared_ptr<CPhoto>> photos;
        for (int i = 0; i < 5; ++i)
            photos.push_back(AddPhoto(Picture(3000, 3000)));
        const QString broken = folder_ + QStringLiteral("/kaputt.jpg");
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file exists and has the ending of a picture, but its content is none, so the loading
        // itself fails.
        file.write("this is no picture");
        file.close();
        // The third of five photos is the broken one, which leaves two before it to be cut and two
        // behind it to show whether the run went on.
        photos[2]->SetFileName(broken);

        AnswerAndCancel answers;
        answers.answers << c.answer;
        answers.clickCancel = c.clickCancel;
        forms::ScopedDialogHandler scope(answers);
        Run("4", "3", Force, false);

        ASSERT_EQ(answers.prompts.size(), 1) << c.what;
        // Two photos were done when the third failed, so the bar stands at 2.
        EXPECT_EQ(answers.progressAtMessage, 2) << c.what;
        EXPECT_EQ(answers.prompts[0], broken + QStringLiteral("\r\nkonnte nicht geladen werden.")) << c.what;
        EXPECT_EQ(answers.titles[0], QStringLiteral("Auto-Zuschneiden")) << c.what;
        EXPECT_EQ(photos[0]->TopCut, 375) << c.what;
        EXPECT_EQ(photos[1]->TopCut, 375) << c.what;
        EXPECT_EQ(photos[2]->TopCut, 0) << c.what;
        // 3000 x 3000 at 4:3 loses 750 in height, 375 at the top, if the run reached the fifth
        // photo; a stopped run leaves it at 0.
        EXPECT_EQ(photos[4]->TopCut, c.fifthCut ? 375 : 0) << c.what;
        EXPECT_TRUE(M().Album.Album_Changed) << c.what;
        // A run that was stopped keeps the cuts already made and records them as one step, just as
        // a complete run does.
        ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1) << c.what;
        shelltest::EditorAlbum().UndoRedo(true);
        for (const auto& p : photos)
            EXPECT_EQ(p->TopCut, 0) << c.what;
    }
}

// A large photo's new thumbnail is read on a worker while the progress
// window answers: with the workers held, the run waits for it and the
// window's events go on; Abbrechen meanwhile stops the run before that photo
// is cut; let go, its thumbnail comes from the worker's reading.
TEST_F(AutoCut, ALargePhotoIsReadOnAWorkerWhileTheWindowAnswers)
{
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Abbrechen while it is read" : "read to its end");
        MakeAlbum(QStringLiteral("pp"));
        WaitForThumbnails();
        // Cleared so that the count checked at the end is that of the run alone.
        shelltest::EditorAlbum().ClearUndoHistory();
        // The second photo: a BMP of 21 megapixels stored top-down, black.
        const QString large = folder_ + QStringLiteral("/gross.bmp");
        ASSERT_TRUE(testsupport::WriteTopDownBmp(large, 5200, 4000));
        const auto first = shelltest::EditorAlbum().PhotoAt(1);
        const auto second = shelltest::EditorAlbum().PhotoAt(2);
        second->SetFileName(large);
        // The photo must already have a thumbnail, since the test compares the one before the run
        // with the one after it.
        ASSERT_GE(second->ThumbNailIndex, 1);
        SelectCells({1, 2});
        ASSERT_EQ(M().Album.SelectedCount, 2);
        const QRgb before = ThumbnailPixel(2, 45, 45).second;
        // The large picture is black, so the old thumbnail must not be; otherwise a black pixel
        // afterwards would not prove a new reading.
        ASSERT_NE(qGray(before), 0);

        // Every worker held until the window has answered a few times while
        // the large photo is waited for (a minute at most).
        std::atomic<bool> release{false};
        // The job spins on release, which it holds by reference. It therefore has to end before
        // this pass of the loop does, which is why the end of the run is followed by setting
        // release and waiting for the background work.
        gdi::RunPictureWork([&release] {
            while (!release)
                QThread::msleep(1);
        });
        int answered = 0;
        const QDeadlineTimer giveUp(60000);
        QTimer watch;
        watch.setInterval(2);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (giveUp.hasExpired())
                release = true;
            frmCutting& run = forms::Instance<frmCutting>();
            // Counts a tick only while the first photo is done, the bar stands at 1 and the second
            // is still uncut. The increment comes last, so other ticks do not count, and the test
            // for exactly 5 makes what follows happen once: later ticks count 6, 7 and so on and
            // return.
            if (!run.Loaded() || run.ProgBar.Value() != 1 || CutOf(*second) != Cut{0, 0, 0, 0, 0} ||
                ++answered != 5)
                return;
            if (!cancel) {
                release = true;
                return;
            }
            // release stays false here, so the run has to stop although the reading of the large
            // photo has not ended.
            ClickAbbrechen();
        });
        watch.start();
        testsupport::ScriptedAnswers answers;
        forms::ScopedDialogHandler scope(answers);
        Run("1", "1", Force, false);
        watch.stop();
        // After Abbrechen the workers are still held, and they have to be let go before the wait
        // below can end.
        release = true;
        gdi::WaitForBackgroundPictures();

        EXPECT_GE(answered, 5) << "the window answered while the photo was read";
        EXPECT_EQ(CutOf(*first), (Cut{50, 0, 50, 0, 0}));
        // 5200 x 4000 at 1:1 leaves 4000 x 4000, so 1200 pixels of width go, 600 on either side.
        EXPECT_EQ(CutOf(*second), cancel ? (Cut{0, 0, 0, 0, 0}) : (Cut{600, 0, 600, 0, 0}));
        // One step in both passes, because the first photo was cut before the second was waited
        // for.
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
        const QRgb after = ThumbnailPixel(2, 45, 45).second;
        if (cancel)
            EXPECT_EQ(after, before);
        else
            EXPECT_EQ(qGray(after), 0) << "the thumbnail of the large photo";
    }
}

TEST_F(AutoCut, NothingSelectedRecordsNoStep)
{
    NewAlbum();
    auto photo = AddPhoto(Picture(3000, 3000));
    photo->Selected = false;
    // The photo stays in the album, but neither its flag nor the counter says it is selected, so
    // the run has nothing to do.
    M().Album.SelectedCount = 0;
    Run("4", "3", Force, false);
    EXPECT_EQ(CutOf(*photo), (Cut{0, 0, 0, 0, 0}));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    EXPECT_FALSE(M().Album.Album_Changed);
}

TEST_F(AutoCut, TheProgressWindowRunsOnItsOwn)
{
    photoedittest::UseProgramLook();
    NewAlbum();
    AddPhoto(Picture(2000, 3000));
    AddPhoto(Picture(3000, 3000));
    AddPhoto(Picture(4000, 2000));
    frmCutMultiple& options = forms::Instance<frmCutMultiple>();
    options.Show();
    // OK without touching a control, so the run works with the options the dialog opens on: the
    // screen's ratio and landscape photos only.
    ClickButton(options.btnOK);
    frmCutting& run = forms::Instance<frmCutting>();
    run.Show();
    EXPECT_EQ(run.ProgBar.Max(), 3);
    // Still 0 because no events have been processed since Show, and the run starts from the
    // window's timer.
    EXPECT_EQ(run.ProgBar.Value(), 0);
    photoedittest::SaveDialogSnapshot(run, "photoedit_auto_cut");
    while (run.Loaded())
        forms::DoEvents();
    // The screen's ratio is landscape: only the landscape photo is cut.
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->TopCut, 0);
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[2]->TopCut, 0);
    // The exact margin depends on the screen, so only its presence is checked. A 16:9 screen would
    // keep 3556 of the 4000 pixels and give 222 on the left.
    EXPECT_NE(shelltest::EditorAlbum().Photos()[3]->LeftCut, 0);
}

} // namespace
