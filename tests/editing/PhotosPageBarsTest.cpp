// The edit bars of the photos page: which objects they carry for the
// selection, what their commands call, the photo menu's captions, cut mode
// and the recording of show times.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "display/QzPicView.h"
#include "photoedit/frmBright.h"
#include "photoedit/frmCutMultiple.h"
#include "photoedit/frmTurn.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/Convert.h"
#include "shell/QuietStart.h"
#include "shell/frmBubble.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "show/frmPresentation.h"
#include "showedit/frmRecording.h"
#include "showedit/frmSound.h"
#include "support/BarMouse.h"
#include "support/ProgramData.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Each test loads a main window of its own and an album of five small items, brings both to a
// known state through Select, and then mostly calls the window's command handlers directly with an
// action's text. The results are read back from the bars, the picture view, the items' cuts, the
// undo steps or the forms that were loaded. Dialogs are answered by static ScriptedUser hooks,
// which outlive a single test and are therefore cleared in TearDown before the window is unloaded.
class PhotosPageBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = &shelltest::LoadMainWindowQuietly();
        folder_ = testsupport::HomeDir() + QStringLiteral("/Bilder");
        QDir().mkpath(folder_);
        // Clearing comes first so that the appended items get exactly the indices 1 to 5, which
        // the tests use as fixed addresses.
        shelltest::EditorAlbum().ClearPhotos();
        // Items 1 and 2 photos with files, 3 a video, 4 a photo whose file is gone, 5 an empty page.
        for (int i = 1; i <= 5; ++i) {
            auto photo = std::make_shared<CPhoto>();
            const QString file = folder_ + QStringLiteral("/item%1.jpg").arg(i);
            // Items 1 and 2 get a real JPEG of 64 by 48 pixels. The frames set in the cut tests
            // are chosen to lie inside that size.
            if (i <= 2) {
                QImage picture(64, 48, QImage::Format_RGB32);
                picture.fill(qRgb(90, 140, 200));
                gdi::SaveAsJpeg(picture, file, 90);
            } else if (i == 3) {
                // The temporary QFile creates the file and closes it again at the end of the
                // statement, so the video exists on disk but is empty.
                QFile(file).open(QIODevice::WriteOnly);
            }
            if (i <= 4)
                photo->SetFileName(file);
            // ItemType is 1 for the video and 0 for the rest. The empty page therefore differs
            // from a photo here only by having no file name.
            photo->ItemType = i == 3 ? 1 : 0;
            shelltest::EditorAlbum().AppendPhoto(photo);
        }
        M().CurrentRegisterPage = 1;
    }
    void TearDown() override
    {
        // The hooks are static and some of them capture locals of the test by reference. Clearing
        // them here, which happens even after a failed ASSERT, keeps a later test from calling
        // into a stack frame that is gone.
        frmSound::ScriptedUser = nullptr;
        frmTurn::ScriptedUser = nullptr;
        frmBright::ScriptedUser = nullptr;
        frmCutMultiple::ScriptedUser = nullptr;
        shelltest::UnloadMainWindowQuietly();
    }
    // Valid only between SetUp and TearDown, since the pointer is set by loading the window.
    frmMain& M() { return *main_; }

    // Selects the items listed; Marked becomes the current item.
    void Select(std::initializer_list<int> items, int marked, bool editPage)
    {
        const auto& photos = shelltest::EditorAlbum().Photos();
        // The loop starts at 1 because the items are numbered from 1. Clearing all flags first
        // makes each call replace the former selection instead of adding to it.
        for (size_t i = 1; i < photos.size(); ++i)
            photos[i]->Selected = false;
        // -2 means that no item has been seen yet, and -1 that the kinds are mixed. For items 1
        // and 3 the value goes from -2 to 0 and then, as the video has type 1, to -1. It stays
        // there, because no item has the type -1.
        int32_t type = -2;
        for (int i : items) {
            photos[size_t(i)]->Selected = true;
            type = type == -2 || type == photos[size_t(i)]->ItemType ? photos[size_t(i)]->ItemType : -1;
        }
        // The window keeps the count and the common type apart from the items' Selected flags, so
        // they have to be set to match. An empty selection is given type 0, the same as photos.
        M().Album.SelectedCount = int32_t(items.size());
        M().Album_SelectionItemType = type == -2 ? 0 : type;
        M().Album.Album_MarkedPhoto = marked;
        M().Album_EditPhotoMode = editPage;
        // The fields above were written directly, without the window noticing. It is told of the
        // current item first, and the bars are filled last, when selection and page are both
        // settled.
        M().CurrentPhotoChanged();
        M().SetEditBarItems(false, false);
    }

    // Collects the actions in the order of the bar's objects, which count from 1, so comparing the
    // lists also checks the order of the buttons.
    static QStringList Actions(const DesignBar& bar)
    {
        QStringList list;
        for (int32_t i = 1; i <= bar.ObjCount(); ++i)
            list.append(bar.ObjAction(i));
        return list;
    }
    // Gives the number of the object that carries the action. The tests take 0 as "not on the
    // bar".
    static int32_t Find(const DesignBar& bar, const QString& action)
    {
        return testsupport::BarObjectWithAction(bar, action);
    }

    // Not owned by the fixture: the window is taken down by UnloadMainWindowQuietly, not deleted
    // here.
    frmMain* main_ = nullptr;
    QString folder_;
};

} // namespace

TEST_F(PhotosPageBars, BarsCarryTheCommandsOfTheSelection)
{
    // The selection and the current item vary independently: marked 0 means there is no current
    // item, even with several items selected.
    struct Case {
        const char* name;
        std::initializer_list<int> selected;
        int marked;
        bool editPage;
        QStringList bottom;
        QStringList left;
    };
    // The mixed selection keeps the bottom bar of a multiple selection but leaves the left bar
    // empty. A single photo has its commands spread differently over the two bars depending on the
    // page.
    const Case cases[] = {
        {"two photos, no current item",
         {1, 2},
         0,
         false,
         {"", "PropertiesPage", "remove", "preview", "edit"},
         {"RecTime2", "multibright", "multirotate", "multicut"}},
        {"a photo and a video, no current item",
         {1, 3},
         0,
         false,
         {"", "PropertiesPage", "remove", "preview", "edit"},
         {}},
        {"one photo, properties page",
         {1},
         1,
         false,
         {"", "PropertiesPage", "EditPage", "edit", "preview", "remove"},
         {"sound", "rotate", "bright", "RecTime", "CutMode"}},
        {"one photo, edit page",
         {1},
         1,
         true,
         {"", "PropertiesPage", "EditPage"},
         {"sound", "rotate", "bright", "remove", "edit", "preview", "Zoom1:1", "ZoomWindSize", "CutMode",
          "RecTime"}},
        {"one video, properties page",
         {3},
         3,
         false,
         {"", "PropertiesPage", "EditPage", "edit", "preview", "remove"},
         {"sound"}},
        {"an empty page, properties page",
         {5},
         5,
         false,
         {"", "PropertiesPage", "EditPage", "edit", "preview", "remove"},
         {"sound", "RecTime"}},
        {"an empty page, edit page", {5}, 5, true, {"", "PropertiesPage", "EditPage"}, {"sound", "RecTime"}},
        {"nothing", {}, 0, false, {"", "PropertiesPage", "EditPage"}, {"RecTime2"}},
        {"nothing, edit page", {}, 0, true, {"", "PropertiesPage", "EditPage"}, {}},
    };
    // All cases run on the same two bars, so an object left over from the case before would show
    // up as a wrong list.
    for (const Case& c : cases) {
        Select(c.selected, c.marked, c.editPage);
        EXPECT_EQ(Actions(M().dbEditBottom), c.bottom) << c.name;
        EXPECT_EQ(Actions(M().dbEditLeft), c.left) << c.name;
        // The tabs show the page that is up.
        EXPECT_EQ(M().dbEditBottom.ObjPressed(2), !c.editPage) << c.name;
    }
    // With several selected and no current item the preview speaks of the first selected photo.
    Select({1, 2}, 0, false);
    // The button is looked up by its action because its place moves: it is the fourth object with
    // two photos selected and the fifth with one.
    EXPECT_EQ(M().dbEditBottom.ObjToolTip(Find(M().dbEditBottom, QStringLiteral("preview"))),
              QStringLiteral("Startet die Präsentation vom ersten ausgewählten Photo an (Strg+F5)"));
    Select({1}, 1, false);
    EXPECT_EQ(M().dbEditBottom.ObjToolTip(Find(M().dbEditBottom, QStringLiteral("preview"))),
              QStringLiteral("Startet die Präsentation vom ausgewählten Photo an (Strg+F5)"));
}

TEST_F(PhotosPageBars, LeftBarCommandsCallTheirTargets)
{
    // The edit page is needed here, as the checks below read the picture view, which must exist.
    Select({1}, 1, true);
    ASSERT_NE(M().picView, nullptr);
    // What each command leaves in the picture view: its file, zoom and frame.
    const auto viewState = [this] {
        // The view is fetched anew on each call, so the text describes the view the window has at
        // that moment.
        const QzPicView& v = *M().picView;
        return QStringLiteral("%1 zoom %2%3 mode %4 frame %5,%6 %7x%8")
            .arg(QFileInfo(v.PicFile()).fileName())
            .arg(v.ZoomFactor)
            .arg(v.FitToWindow ? QStringLiteral(" fit") : QString())
            .arg(v.SizeMode)
            .arg(v.RedBorderLeft)
            .arg(v.RedBorderTop)
            .arg(v.RedBorderWidth)
            .arg(v.RedBorderHeight);
    };
    // The view field is a piece of the text made by viewState. An empty one demands that the text
    // stays exactly the same.
    struct Case {
        const char* key;
        int undoSteps;           // the steps the command files
        bool frameStored;        // the frame became the current item's cut
        const char* view;        // the view afterwards; "" unchanged
        const char* dialog = ""; // the dialog the command opens
    };
    // The rows share one window and depend on their order. After "remove" the former item 2 is
    // current, and "ZoomWindSize" can only change the view because "Zoom1:1" has just left the
    // fitted state. The blank after "zoom 1" keeps a factor such as 1.5 from matching. Keys like
    // "Bright" and "MultiCut" differ in case from the bar's actions, so they also check that case
    // does not matter.
    const Case cases[] = {
        {"rotate", 0, false, "", "turn"},
        {"Bright", 0, false, "", "bright"},
        {"multirotate", 0, false, "", "turn"},
        {"multibright", 0, false, "", "bright"},
        {"MultiCut", 0, false, "", "cut"},
        {"remove", 1, false, "item2.jpg"}, // the view shows the new current item
        {"CutScreen", 1, true, ""},
        {"Zoom1:1", 0, false, "zoom 1 "},
        {"ZoomWindSize", 0, false, "fit"},
        {"unknown", 0, false, ""},
    };
    QString shown;
    // The hooks append rather than assign, so a dialog opened twice gives "turnturn" and fails the
    // comparison, as does a wrong dialog.
    frmTurn::ScriptedUser = [&](frmTurn&) { shown += QStringLiteral("turn"); };
    frmBright::ScriptedUser = [&](frmBright&) { shown += QStringLiteral("bright"); };
    frmCutMultiple::ScriptedUser = [&](frmCutMultiple&) { shown += QStringLiteral("cut"); };
    for (const Case& c : cases) {
        shown.clear();
        const QString before = viewState();
        // Steps are counted as a difference, because the rows before may have filed some of their
        // own.
        const int32_t steps = shelltest::EditorAlbum().UndoSteps().Count();
        if (c.frameStored) {
            // A frame that is not yet the screen's shape, and a cut the item does not have yet.
            M().picView->RedBorderLeft = M().picView->RedBorderTop = 0;
            M().picView->RedBorderWidth = M().picView->RedBorderHeight = 40;
        }
        // The object number is 1 for every row, whatever the command, so the outcome has to follow
        // from the key alone.
        M().dbEditLeft_ItmClick(1, QString::fromUtf8(c.key));
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count() - steps, c.undoSteps) << c.key;
        EXPECT_EQ(shown, QString::fromUtf8(c.dialog)) << c.key;
        const QString after = viewState();
        if (c.frameStored) {
            // The current item is looked up again for the row, since "remove" has changed which
            // photo stands at which index.
            const CPhoto& p = *shelltest::EditorAlbum().Photos()[size_t(M().Album.Album_MarkedPhoto)];
            EXPECT_EQ(p.TopCut, M().picView->RedBorderTop) << c.key;
            EXPECT_EQ(p.LeftCut, M().picView->RedBorderLeft) << c.key;
        } else if (!*c.view) {
            EXPECT_EQ(after, before) << c.key;
        } else {
            // Both checks are needed: the text could already have contained the expected piece
            // before the command ran.
            EXPECT_NE(after, before) << c.key;
            EXPECT_TRUE(after.contains(QString::fromUtf8(c.view))) << c.key << ": " << after.toStdString();
        }
    }
    frmTurn::ScriptedUser = nullptr;
    frmBright::ScriptedUser = nullptr;
    frmCutMultiple::ScriptedUser = nullptr;
    // Zoom 1:1 leaves the fit-to-window state.
    EXPECT_TRUE(M().picView->FitToWindow);
    M().dbEditLeft_ItmClick(1, QStringLiteral("Zoom1:1"));
    EXPECT_FALSE(M().picView->FitToWindow);

    // Sound opens the sound dialog modally.
    int soundShown = 0;
    // The counter is read right after the click, so the dialog must have run its course before the
    // handler returned.
    frmSound::ScriptedUser = [&](frmSound&) { ++soundShown; };
    M().dbEditLeft_ItmClick(1, QStringLiteral("sound"));
    EXPECT_EQ(soundShown, 1);

    // Preview starts the presentation at the current photo, even one hidden in the show.
    M().Album.Album_ShowMode = 1;
    // Index 1 is the former item 2 by now, because the "remove" row took out the first photo.
    shelltest::EditorAlbum().Photos()[1]->HideInShow = true;
    M().dbEditLeft_ItmClick(1, QStringLiteral("preview"));
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(forms::Instance<frmPresentation>().ActivePhoto, 1);
}

// The left bar's "screen shape" command fits the cut frame to the screen's
// width to height, centred where it was, and stores it with one undo step.
TEST_F(PhotosPageBars, CutToScreenShapeKeepsTheFrameCentredWithOneUndoStep)
{
    Select({1}, 1, true);
    ASSERT_NE(M().picView, nullptr);
    // The command is on the left bar only in cut mode, so that mode has to be entered before the
    // button can be looked up.
    M().dbEditLeft_ItmClick(1, QStringLiteral("CutMode"));
    const int32_t command = Find(M().dbEditLeft, QStringLiteral("CutScreen"));
    ASSERT_GT(command, 0) << "cut mode offers the command";
    QzPicView& view = *M().picView;
    const QRect screen = forms::Screen.Bounds();
    // Guards the division that follows, which gives the screen's width to height.
    ASSERT_GT(screen.height(), 0);
    const double s = double(screen.width()) / screen.height();
    // One frame is as wide as it is high, the other a strip 3.2 times as wide as high, so on a
    // screen whose ratio lies between 1 and 3.2 both branches below are taken.
    struct Case {
        int left, top, width, height;
    } cases[] = {{10, 4, 40, 40}, {0, 10, 64, 20}};
    for (const Case& c : cases) {
        // Emptying the history for each case lets the check at the end ask for exactly one step.
        shelltest::EditorAlbum().ClearUndoHistory();
        view.RedBorderLeft = c.left, view.RedBorderTop = c.top;
        view.RedBorderWidth = c.width, view.RedBorderHeight = c.height;
        int width = c.width, height = c.height;
        // The frame only ever shrinks, so it stays within its old bounds. On a 4 to 3 screen the
        // 40 by 40 frame keeps its width and gets the height 30. The 64 by 20 frame keeps its
        // height and gets the width 27, rounded from 26.67.
        if (double(c.width) / c.height <= s)
            height = sys::CLng(c.width / s);
        else
            width = sys::CLng(c.height * s);
        M().dbEditLeft_ItmClick(command, QStringLiteral("CutScreen"));
        EXPECT_EQ(view.RedBorderWidth, width);
        EXPECT_EQ(view.RedBorderHeight, height);
        // The lost width is shared between both sides by whole-number division. On a 4 to 3 screen
        // the second frame goes from 64 to 27, so its left edge moves to 37 / 2 = 18.
        EXPECT_EQ(view.RedBorderLeft, c.left + (c.width - width) / 2);
        EXPECT_EQ(view.RedBorderTop, c.top + (c.height - height) / 2);
        const CPhoto& p = *shelltest::EditorAlbum().Photos()[1];
        EXPECT_EQ(p.TopCut, view.RedBorderTop);
        // The bottom cut is measured from the lower edge of the picture. With a picture 48 high, a
        // frame at top 9 with height 30 leaves 48 - 9 - 30 = 9.
        EXPECT_EQ(p.BottomCut, view.PicHeight - view.RedBorderTop - height);
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    }
    // A frame without height stays as it is.
    view.RedBorderHeight = 0;
    // Width divided by a height of zero gives no usable ratio, so the command has to leave the
    // frame alone instead of fitting it.
    const int width = view.RedBorderWidth;
    M().dbEditLeft_ItmClick(command, QStringLiteral("CutScreen"));
    EXPECT_EQ(view.RedBorderWidth, width);
}

TEST_F(PhotosPageBars, TheTurningHandlesOfAFrameOverTheWholeFittedPictureShowWholeEachOnItsOwnSide)
{
    Select({1}, 1, true);
    M().dbEditLeft_ItmClick(1, QStringLiteral("CutMode"));
    QzPicView& view = *M().picView;
    ASSERT_TRUE(view.AdjSize);
    // With no angle and the frame as large as the picture, the handles lie farthest out, where a
    // view too tight around the picture would cut them off.
    view.RedBorderLeft = 0, view.RedBorderTop = 0, view.RedBorderArc = 0;
    view.RedBorderWidth = view.PicWidth, view.RedBorderHeight = view.PicHeight;
    // The frame was written directly into the fields, so the surface has to be drawn again before
    // its pixels can be read.
    view.Redraw();
    const QImage& s = view.picDest.Surface();
    const int cx = view.FrameLeft + view.FrameWidth / 2, cy = view.FrameTop + view.FrameHeight / 2;
    // Each turning arrow is an arc about the frame's middle: it bulges
    // away from the frame, on the handle's own side.
    struct Handle {
        const char* what;
        int x, y;
        int outX, outY; // the side away from the frame
    };
    // Each handle's middle lies 8 pixels outside the frame's edge. Its 14-pixel box reaches 7
    // pixels further, so the left one starts 15 pixels left of the frame, and the view must leave
    // at least that margin.
    const Handle handles[] = {{"left", view.FrameLeft - 8, cy, -1, 0},
                              {"right", view.FrameLeft + view.FrameWidth + 8, cy, 1, 0},
                              {"top", cx, view.FrameTop - 8, 0, -1},
                              {"bottom", cx, view.FrameTop + view.FrameHeight + 8, 0, 1}};
    for (const Handle& h : handles) {
        SCOPED_TRACE(h.what);
        // The whole 14-pixel arrow lies on the view, and it is drawn there.
        EXPECT_TRUE(QRect(0, 0, s.width(), s.height()).contains(QRect(h.x - 7, h.y - 7, 14, 14)));
        int blue = 0, sumX = 0, sumY = 0;
        // Offsets run from -7 to 6, matching the 14-pixel box. The validity test is needed because
        // a handle outside the view does not stop the test above. Setting the alpha bits lets a
        // pixel without alpha compare equal to the opaque colour.
        for (int dy = -7; dy < 7; ++dy)
            for (int dx = -7; dx < 7; ++dx)
                if (s.valid(h.x + dx, h.y + dy) &&
                    (s.pixel(h.x + dx, h.y + dy) | 0xFF000000u) == qRgb(40, 110, 240)) {
                    ++blue;
                    sumX += dx;
                    sumY += dy;
                }
        // This has to be fatal, since the averages below divide by the number of blue pixels.
        ASSERT_GE(blue, 6);
        // Its blue pixels lie, on the whole, at least a pixel out from the
        // handle's middle, and as far across as along.
        const double outward = double(sumX * h.outX + sumY * h.outY) / blue;
        // The mean offset is split into a part along the outward direction and a part at right
        // angles to it. For the top handle, with outY -1, 12 blue pixels whose sumY is -24 give
        // outward 2.0, and across is -sumX / 12.
        const double across = double(sumX * h.outY - sumY * h.outX) / blue;
        EXPECT_GE(outward, 1.0) << "the arrow does not bulge away from the frame";
        EXPECT_LT(std::abs(across), 1.0) << "the arrow bulges along the frame's edge";
    }
}

TEST_F(PhotosPageBars, CutModeIsEnteredFromEitherPageAndLeftOnTheEditPage)
{
    // From the properties page: the edit page comes up in cut mode.
    Select({1}, 1, false);
    // A single click has to do both, change the page and start cut mode.
    M().dbEditLeft_ItmClick(1, QStringLiteral("CutMode"));
    EXPECT_TRUE(M().Album_EditPhotoMode);
    EXPECT_EQ(M().picView->SizeMode, 1);
    EXPECT_TRUE(M().picView->ShowRedBorder) << "the frame is drawn";
    EXPECT_TRUE(M().picView->tmrTurningLine.Enabled()) << "its line runs";
    // The left bar now offers to leave cut mode and the cut commands.
    int32_t cut = Find(M().dbEditLeft, QStringLiteral("CutMode"));
    ASSERT_GT(cut, 0);
    EXPECT_EQ(M().dbEditLeft.ObjToolTip(cut), QStringLiteral("Zuschneidemodus ausschalten"));
    EXPECT_GT(Find(M().dbEditLeft, QStringLiteral("CutAll")), 0);
    EXPECT_GT(Find(M().dbEditLeft, QStringLiteral("CutScreen")), 0);

    // The whole picture again: no cut, no angle of the frame, recorded like a dragged border;
    // the photo's own turn stays.
    shelltest::EditorAlbum().Photos()[1]->CutArc = 12.5f;
    // The angles and cuts get values other than zero beforehand, so that the zeros found later can
    // only come from the command.
    M().picView->RedBorderArc = 0.2f;
    const int32_t turn = M().picView->Arc;
    QzPicView& view = *M().picView;
    CPhoto& photo = *shelltest::EditorAlbum().Photos()[1];
    view.RedBorderLeft = 10, view.RedBorderTop = 8, view.RedBorderWidth = 30, view.RedBorderHeight = 20;
    view.Redraw();
    // The stored cuts need not agree with the frame drawn in the view. They only have to differ
    // from zero on each side.
    photo.LeftCut = 10, photo.TopCut = 8, photo.RightCut = 5, photo.BottomCut = 7;
    // A copy with pixels of its own is taken, because the view goes on drawing after this point.
    const QImage framed = view.picDest.Surface().copy();
    const int32_t steps = shelltest::EditorAlbum().UndoSteps().Count();
    // Cleared so that the flag found set below was set by the command and not by an earlier step.
    M().Album.Album_Changed = false;
    M().dbEditLeft_ItmClick(1, QStringLiteral("CutAll"));
    EXPECT_EQ(QRect(view.RedBorderLeft, view.RedBorderTop, view.RedBorderWidth, view.RedBorderHeight),
              QRect(0, 0, view.PicWidth, view.PicHeight));
    EXPECT_NE(view.picDest.Surface(), framed) << "the view shows the new frame";
    EXPECT_EQ(photo.CutArc, 0.0f);
    EXPECT_EQ(view.RedBorderArc, 0.0f);
    EXPECT_EQ(view.Arc, turn);
    // The whole picture is stored as the item's cut, with one undo step.
    EXPECT_EQ(QList<int32_t>({photo.LeftCut, photo.TopCut, photo.RightCut, photo.BottomCut}),
              QList<int32_t>({0, 0, 0, 0}));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), steps + 1);
    EXPECT_TRUE(M().Album.Album_Changed);

    // Pressed again on the edit page: cut mode ends, the bars are filled again.
    M().dbEditLeft_ItmClick(cut, QStringLiteral("cutmode"));
    EXPECT_EQ(M().picView->SizeMode, 0);
    // The button is looked up again because leaving cut mode fills the bar anew, and its number
    // may no longer be the old one.
    cut = Find(M().dbEditLeft, QStringLiteral("CutMode"));
    EXPECT_EQ(M().dbEditLeft.ObjToolTip(cut), QStringLiteral("Zuschneidemodus einschalten"));
    EXPECT_EQ(Find(M().dbEditLeft, QStringLiteral("CutAll")), 0);
}

TEST_F(PhotosPageBars, MissingPictureCannotBeCut)
{
    // Item 4 has a file name, but no file was ever written under it.
    Select({4}, 4, false);
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK);
    // Declared after the dialogs object, so it is destroyed first and the handler is never left
    // pointing at answers that are gone.
    forms::ScopedDialogHandler scoped(dialogs);
    M().PhotoCut();
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    const auto& box = dialogs.Calls()[0];
    // Splitting at either kind of line end checks the two lines of the message without fixing
    // which kind is used.
    EXPECT_EQ(
        box.text.split(QRegularExpression(QStringLiteral("\r?\n"))),
        (QStringList{folder_ + QStringLiteral("/item4.jpg"),
                     "Die Datei konnte nicht geladen werden. Das Zuschneiden ist daher nicht möglich."}));
    EXPECT_EQ(box.title, QStringLiteral("Tesmo Korvi"));
    EXPECT_EQ(box.icon, forms::vbExclamation);
    // Nothing changed: no view was made for the cut.
    EXPECT_FALSE(M().Album_EditPhotoMode);
    // Either outcome is right: no view at all, or a view that is not in cut mode.
    EXPECT_TRUE(!M().picView || M().picView->SizeMode == 0);
}

TEST_F(PhotosPageBars, RecordingStartsTheShowInRecordingMode)
{
    // Item 2 is current, yet "RecTime2" has to start at item 1, which tells recording from the
    // beginning apart from recording from the current item.
    Select({2}, 2, false);
    M().dbEditLeft_ItmClick(1, QStringLiteral("RecTime2"));
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    frmPresentation& show = forms::Instance<frmPresentation>();
    // The show records from the first item, with the recording window over it.
    const auto recording = [] {
        // Both forms are fetched inside the lambda because the show is unloaded and started again
        // between calls. A reference kept from before would then be stale.
        const frmPresentation& s = forms::Instance<frmPresentation>();
        const bool window = forms::IsLoaded<frmRecording>() && forms::Instance<frmRecording>().Visible();
        return QStringLiteral("at %1%2%3")
            .arg(s.ActivePhoto)
            .arg(s.Recording ? QStringLiteral(", recording") : QString())
            .arg(window ? QStringLiteral(", window") : QString());
    };
    EXPECT_EQ(recording(), QStringLiteral("at 1, recording, window"));
    EXPECT_TRUE(show.Visible());
    // The show is unloaded so that the next recording starts a new one. The last check, that no
    // show is loaded, relies on the same step further down.
    forms::Unload<frmPresentation>();

    // From the current item, even one hidden in the show.
    shelltest::EditorAlbum().Photos()[2]->HideInShow = true;
    M().RecordTimesFromCurrent();
    EXPECT_EQ(recording(), QStringLiteral("at 2, recording, window"));
    forms::Unload<frmPresentation>();

    // Nothing to show: nothing starts.
    for (size_t i = 1; i < shelltest::EditorAlbum().Photos().size(); ++i)
        shelltest::EditorAlbum().Photos()[i]->HideInShow = true;
    M().RecordTimesFromBegin();
    EXPECT_FALSE(forms::IsLoaded<frmPresentation>());
}

TEST_F(PhotosPageBars, MenuButtonsPopUpTheirMenusWhereTheButtonsAre)
{
    // The build's design on a page laid out as the window shows it.
    const QString savedAppPath = modKorvi::AppPath;
    // The path must be set before LoadDesignBars, which takes the design from there. The window is
    // then given a fixed size and its page shown, so that the buttons have real positions.
    modKorvi::AppPath = testsupport::ProgramDataDir();
    M().LoadDesignBars();
    M().Move(0, 0, 1024, 768);
    M().ShowPage(1);
    Select({1}, 1, false);
    frmEmpty& menus = forms::Instance<frmEmpty>();
    struct Popped {
        forms::Menu* menu;
        int x, y, flags;
    };
    std::vector<Popped> popped;
    // The script receives each popup request in place of a user, and only notes which menu was
    // asked for, where and with which flags.
    frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu*, int x, int y, int flags) {
        popped.push_back({&menu, x, y, flags});
    };
    // The photo menu opens upwards: its bottom edge just below the top of the bottom bar.
    const int photoMenuBottom = M().ControlRect(M().dbEditBottom.hwnd()).top() + 14;
    struct Case {
        DesignBar* bar;
        const char* object;
        forms::Menu* menu;
        bool underButton; // else the photo menu's place
        bool editPage;    // the left bar's menu button is on the edit page
    };
    const Case cases[] = {
        {&M().dbEditLeft, "RecTime", &menus.mnuRecord, true, false},
        {&M().dbEditLeft, "EditMenu2", &menus.PhotoMenu, false, true},
        {&M().dbEditBottom, "EditPhotoMenu", &menus.PhotoMenu, false, false},
    };
    for (const Case& c : cases) {
        Select({1}, 1, c.editPage);
        popped.clear();
        int32_t item = 0;
        // The button is found by its design object, not by its action, since not every object on
        // these bars has an action text. If none matches, item stays 0 and the next check stops
        // the test.
        for (int32_t i = 1; i <= c.bar->ObjCount(); ++i)
            if (c.bar->ObjSrc(i) == M().DesignObjects.Item(QString::fromUtf8(c.object)))
                item = i;
        ASSERT_GT(item, 0) << c.object;
        // The click goes through the bar itself here, not straight to the handler, because the
        // popup's place depends on the button that was hit.
        testsupport::ClickBarObject(*c.bar, item);
        ASSERT_EQ(popped.size(), 1u) << c.object;
        EXPECT_EQ(popped[0].menu, c.menu) << c.object;
        if (c.underButton) {
            const QRect button = M().BarObjectRect(*c.bar, item);
            // QRect's bottom() is the last row inside the rectangle, so adding 1 gives the first
            // row below the button. A button at top 100 with height 24 has bottom() 123, and its
            // menu opens at 124.
            EXPECT_EQ(QPoint(popped[0].x, popped[0].y), QPoint(button.left() + 6, button.bottom() + 1));
            EXPECT_EQ(popped[0].flags, 0);
        } else {
            // With bottom alignment the y value is the menu's lower edge, so both buttons for the
            // photo menu lead to the same height.
            EXPECT_EQ(popped[0].y, photoMenuBottom) << c.object;
            EXPECT_EQ(popped[0].flags, forms::PopupMenuBottomAlign) << c.object;
        }
    }
    // Other buttons open nothing.
    popped.clear();
    // The empty hook lets the sound dialog open and return without a user, so that the click below
    // can finish.
    frmSound::ScriptedUser = [](frmSound&) {};
    for (int32_t i = 1; i <= M().dbEditLeft.ObjCount(); ++i)
        if (M().dbEditLeft.ObjAction(i) == QStringLiteral("sound"))
            testsupport::ClickBarObject(M().dbEditLeft, i);
    EXPECT_TRUE(popped.empty());
    modKorvi::AppPath = savedAppPath;
}

TEST_F(PhotosPageBars, PhotoMenuCaptionsFollowTheSelection)
{
    frmEmpty& menus = forms::Instance<frmEmpty>();
    struct Case {
        int n;
        int k;
        bool open;
        bool store;
        const char* openCaption;
        const char* exportCaption;
        const char* storeCaption;
    };
    // Opening is offered only for a single item, and storing for every kind but videos. The store
    // caption follows the count alone, while the other two follow the kind as well. The rows must
    // stay in this order: the mixed row keeps "Videodatei" from the video row before it, and the
    // last row keeps the captions of the mixed one.
    const Case cases[] = {
        {1, 0, true, true, "Photodatei ö&ffnen", "Photo in Datei exportieren...",
         "Bearbeitungen in Datei übernehmen..."},
        {1, 1, true, false, "Videodatei ö&ffnen", "Video in Datei exportieren...",
         "Bearbeitungen in Datei übernehmen..."},
        {3, 0, false, true, "Photodatei ö&ffnen", "Photos in Dateien exportieren...",
         "Bearbeitungen in Dateien übernehmen..."},
        {2, 1, false, false, "Videodatei ö&ffnen", "Videos in Dateien exportieren...",
         "Bearbeitungen in Dateien übernehmen..."},
        {2, -1, false, true, "Videodatei ö&ffnen", "In Dateien exportieren...",
         "Bearbeitungen in Dateien übernehmen..."},
        // One item of another kind keeps the captions it had.
        {1, 5, true, true, "Videodatei ö&ffnen", "In Dateien exportieren...",
         "Bearbeitungen in Datei übernehmen..."},
    };
    M().Album.Album_MarkedPhoto = 1;
    for (const Case& c : cases) {
        // The count and kind are set directly instead of through Select, which allows combinations
        // the album does not hold, such as kind 5.
        M().Album.SelectedCount = c.n;
        M().Album_SelectionItemType = c.k;
        M().InitPhotoMenu();
        const QString name = QStringLiteral("N=%1 K=%2").arg(c.n).arg(c.k);
        EXPECT_EQ(menus.mnuOpenPhoto.Visible(), c.open) << name.toStdString();
        EXPECT_EQ(menus.s20.Visible(), c.open) << name.toStdString();
        EXPECT_EQ(menus.mnuPhotoStore.Visible(), c.store) << name.toStdString();
        EXPECT_EQ(menus.mnuOpenPhoto.Caption(), QString::fromUtf8(c.openCaption)) << name.toStdString();
        EXPECT_EQ(menus.mnuPhotoExport.Caption(), QString::fromUtf8(c.exportCaption)) << name.toStdString();
        EXPECT_EQ(menus.mnuPhotoStore.Caption(), QString::fromUtf8(c.storeCaption)) << name.toStdString();
    }
}

TEST_F(PhotosPageBars, BottomBarTabsAndCommands)
{
    Select({1}, 1, false);
    bool cancel = false;
    // A press with the right button must neither change the page nor set cancel. The same press
    // with the left button does both.
    M().dbEditBottom_ItmMouseDown(3, QStringLiteral("EditPage"), forms::vbRightButton, cancel);
    EXPECT_FALSE(M().Album_EditPhotoMode);
    EXPECT_FALSE(cancel);
    M().dbEditBottom_ItmMouseDown(3, QStringLiteral("EditPage"), forms::vbLeftButton, cancel);
    EXPECT_TRUE(M().Album_EditPhotoMode);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(M().dbEditBottom.ObjPressed(3));
    // Reset so that the next check sees what this press sets and not the value left by the one
    // before.
    cancel = false;
    M().dbEditBottom_ItmMouseDown(2, QStringLiteral("propertiespage"), forms::vbLeftButton, cancel);
    EXPECT_FALSE(M().Album_EditPhotoMode);
    EXPECT_TRUE(cancel);

    M().dbEditBottom_ItmClick(6, QStringLiteral("Remove"));
    // Fatal because the lines below take index 1 to be the former item 2. Removing one of five
    // items leaves the upper bound at 4.
    ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 4) << "the selected item is removed";
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->FileName(), folder_ + QStringLiteral("/item2.jpg"));
    M().Album.Album_ShowMode = 1;
    shelltest::EditorAlbum().Photos()[1]->HideInShow = true; // shown all the same
    M().dbEditBottom_ItmClick(5, QStringLiteral("preview"));
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    EXPECT_EQ(forms::Instance<frmPresentation>().ActivePhoto, 1);
}

TEST_F(PhotosPageBars, ListBarSwitchesTheListStyle)
{
    // Starting from the extended list makes the first click a real change, and the second click
    // then has to undo it.
    M().UseSimplePhotoList = false;
    M().dbList_ItmClick(1, QStringLiteral("Simple"));
    EXPECT_TRUE(M().UseSimplePhotoList);
    M().dbList_ItmClick(2, QStringLiteral("extended"));
    EXPECT_FALSE(M().UseSimplePhotoList);
}
