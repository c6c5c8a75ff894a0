// The property panel of the photos page as a user meets it: selecting items
// in the photo list fills it (one item, several with common or mixed
// values, nothing); typing, choosing from the lists and ticking the boxes
// changes every selected item with one undo step per control and
// selection; the edit tab's picture view takes a dragged cut frame into the
// item, turned back to the stored picture, with one undo step.
#include "PhotosPageFixture.h"
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "editing/PhotoListPage.h"
#include "editing/frmAddPhotos.h"
#include "editing/modThumbnails.h"
#include "photoedit/frmAniPreview.h"
#include "photoedit/frmFunimationSettings.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Dialogs.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureInBackground.h"
#include "shell/QuietStart.h"
#include "shell/modKorviStart.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"
#include "support/TextTyping.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using editingtest::WritePhoto;

class PropertyPanel : public editingtest::PhotosPage {
protected:
    // The window whole: its cover page and property panel are what is tested.
    static frmMain& M() { return forms::Instance<frmMain>(); }
    void SetUp() override
    {
        // The build's program data: designs and the pictures of the panel.
        modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
        PhotosPage::SetUp();
        // Transitions are not played here; the last one asked for is kept.
        frmAniPreview::PlayScript = [this](frmAniPreview&, int32_t effect) { played_ = effect; };
    }
    void TearDown() override
    {
        frmAniPreview::PlayScript = nullptr;
        frmFunimationSettings::ScriptedUser = nullptr;
        PhotosPage::TearDown();
        modKorvi::ProgramFolderOverride.clear();
    }

    // An album of these items (see PhotosPage) with its thumbnails made:
    // building them changes the album; what the tests change comes after.
    void MakeAlbum(const QString& kinds)
    {
        PhotosPage::MakeAlbum(kinds);
        WaitForThumbnails();
        M().Album.Album_Changed = false;
    }

    // ------------------------------------------------------------ the user's hands
    static void Send(QWidget* w, QEvent* e) { QApplication::sendEvent(w, e); }
    // Moves a drop-down list to another entry with the arrow keys.
    void Choose(forms::ComboBox& list, int index)
    {
        QWidget* w = list.Widget();
        w->setFocus();
        for (int guard = 0; list.ListIndex() != index && guard < 60; ++guard) {
            QKeyEvent key(QEvent::KeyPress, list.ListIndex() < index ? Qt::Key_Down : Qt::Key_Up,
                          Qt::NoModifier);
            Send(w, &key);
        }
    }
    void ClickBox(forms::CheckBox& box)
    {
        QWidget* w = box.Widget();
        const QPoint at(6, w->height() / 2);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            Send(w, &e);
        }
    }

    // The newest undo step as "item:prop" entries.
    static QStringList NewestStep()
    {
        QStringList out;
        if (shelltest::EditorAlbum().UndoSteps().Count() == 0)
            return out;
        const auto step =
            shelltest::EditorAlbum().UndoSteps().Item(shelltest::EditorAlbum().UndoSteps().Count());
        for (int32_t e = 1; e <= step->Count(); ++e)
            out << QStringLiteral("%1:%2").arg(step->Item(e)).arg(step->Prop(e));
        return out;
    }

    int32_t played_ = -100;
};

} // namespace

// ---------------------------------------------------------------- showing the selection

TEST_F(PropertyPanel, PanelShowsNothingOneItemOrTheCommonValuesOfSeveral)
{
    MakeAlbum(QStringLiteral("ppvve"));
    P(1).Caption = QStringLiteral("Am Strand");
    P(2).Caption = QStringLiteral("am Strand"); // differs only in case
    P(1).Comment = QStringLiteral("Zeile eins|Zeile zwei");
    P(2).Comment = QStringLiteral("Zeile eins|Zeile zwei");
    P(1).AutoShowNext = 5;
    P(2).AutoShowNext = 0;
    P(1).Animation = 4;
    P(2).Animation = 4;
    P(1).Funimation = 3;
    P(2).Funimation = 0;
    P(3).VideoSize = 120; // no entry of the list
    P(4).VideoSize = 120;
    P(1).HideInShow = true;
    P(2).AutoShowNext = 0;
    P(3).AutoShowNext = 1;
    P(4).AutoShowNext = 1;
    struct Case {
        const char* what;
        std::initializer_list<int> cells;
        QString file, heading, title, comment, showTime;
        int autoNext, showInShow;
        bool autoNextEnabled, showTimeEnabled, showTimeVisible, funimationVisible, funimationEnabled,
            videoSizeVisible, boxVisible;
        int animation, videoSize;
    };
    const Case cases[] = {
        {"one photo",
         {1},
         folder_ + "/bild1.jpg",
         "Eigenschaften des gewählten Photos:",
         "Am Strand",
         "Zeile eins\r\nZeile zwei",
         QStringLiteral("5"),
         forms::vbChecked,
         forms::vbUnchecked,
         true,
         true,
         true,
         true,
         true,
         false,
         true,
         5,
         2},
        {"two photos, mixed values",
         {1, 2},
         "(2 Photos ausgewählt)",
         "Eigenschaften der gewählten Photos:",
         "",
         "Zeile eins\r\nZeile zwei",
         "",
         forms::vbGrayed,
         forms::vbGrayed,
         true,
         true,
         true,
         true,
         true,
         false,
         true,
         5,
         2},
        {"two videos",
         {3, 4},
         "(2 Videos ausgewählt)",
         "Eigenschaften der gewählten Videos:",
         "",
         "",
         "1",
         forms::vbChecked,
         forms::vbChecked,
         true,
         true,
         false,
         false,
         false,
         true,
         true,
         0,
         -1},
        {"a photo and a video",
         {1, 3},
         "(2 Objekte ausgewählt)",
         "Eigenschaften der gewählten Objekte:",
         "",
         "",
         "",
         forms::vbUnchecked,
         forms::vbGrayed,
         false,
         false,
         true,
         true,
         false,
         false,
         true,
         -1,
         -1},
        {"one video",
         {3},
         folder_ + "/clip3.avi",
         "Eigenschaften des gewählten Videos:",
         "",
         "",
         "1",
         forms::vbChecked,
         forms::vbChecked,
         true,
         true,
         false,
         false,
         true,
         true,
         true,
         0,
         -1},
        {"an empty page",
         {5},
         "",
         "Eigenschaften des gewählten Photos:",
         "",
         "",
         "",
         forms::vbUnchecked,
         forms::vbChecked,
         true,
         false,
         true,
         true,
         true,
         false,
         true,
         0,
         2},
    };
    for (const Case& c : cases) {
        SelectCells(c.cells);
        const std::string w = c.what;
        EXPECT_EQ(M().txtPhotoFile.Text(), c.file) << w;
        EXPECT_EQ(M().lblProps.Caption(), c.heading) << w;
        EXPECT_EQ(M().txtPhotoTitle.Text(), c.title) << w;
        EXPECT_EQ(M().txtPhotoComment.Text(), c.comment) << w;
        EXPECT_EQ(M().chkAutoShowNext.Value(), c.autoNext) << w;
        EXPECT_EQ(M().chkAutoShowNext.Enabled(), c.autoNextEnabled) << w;
        EXPECT_EQ(M().txtShowNextAt.Enabled(), c.showTimeEnabled) << w;
        EXPECT_EQ(M().txtShowNextAt.Visible(), c.showTimeVisible) << w;
        if (c.showTimeEnabled) {
            EXPECT_EQ(M().txtShowNextAt.Text(), c.showTime) << w;
        }
        EXPECT_EQ(M().chkShowInShow.Value(), c.showInShow) << w;
        EXPECT_EQ(M().cmbFunimation.Visible(), c.funimationVisible) << w;
        EXPECT_EQ(M().cmbFunimation.Enabled(), c.funimationEnabled) << w;
        EXPECT_EQ(M().cmbVideoSize.Visible(), c.videoSizeVisible) << w;
        EXPECT_EQ(M().picActivePhoto.Visible(), c.boxVisible) << w;
        EXPECT_EQ(M().cmbAnimation.ListIndex(), c.animation) << w;
        EXPECT_EQ(M().cmbVideoSize.ListIndex(), c.videoSize) << w;
        EXPECT_TRUE(M().txtPhotoTitle.Enabled()) << w;
        EXPECT_EQ(M().txtPhotoFile.Enabled(), c.cells.size() == 1) << w;
        // Filling the panel never counts as a change of the album.
        EXPECT_FALSE(M().Album.Album_Changed) << w;
    }
    // Videos: the check box speaks of the video's end, the list row of the video size.
    SelectCells({3, 4});
    EXPECT_EQ(M().chkAutoShowNext.Caption(),
              QStringLiteral("Nach Ende des Videos automatisch nächstes anzeigen"));
    EXPECT_EQ(M().Label3.Caption(), QStringLiteral("Videogröße:"));
    EXPECT_EQ(M().chkShowInShow.Caption(), QStringLiteral("In Präsentation verwenden"));
    // Two photos with a mixed animated effect: the settings button stays usable.
    SelectCells({1, 2});
    EXPECT_EQ(M().cmbFunimation.ListIndex(), -1);
    EXPECT_TRUE(M().btnFunimationSettings.Enabled());
    EXPECT_EQ(M().Label3.Caption(), QStringLiteral("Daueranimation:"));

    // A click on empty space: nothing selected, everything empty and disabled.
    QWidget* list = M().PhotoList().picPhotoList.Widget();
    const QPoint below(10, M().PhotoList().picPhotoList.ScaleHeight() - 5);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(below), list->mapToGlobal(QPointF(below)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        Send(list, &e);
    }
    EXPECT_EQ(M().Album.SelectedCount, 0);
    EXPECT_EQ(M().txtPhotoFile.Text(), QStringLiteral("(Kein Photo/Video ausgewählt)"));
    EXPECT_EQ(M().txtPhotoTitle.Text(), QString());
    for (const forms::Control* c : std::initializer_list<const forms::Control*>{
             &M().txtPhotoTitle, &M().txtPhotoComment, &M().cmbAnimation, &M().chkAutoShowNext,
             &M().chkShowInShow})
        EXPECT_FALSE(c->Enabled());
    EXPECT_FALSE(M().picActivePhoto.Visible());
    EXPECT_FALSE(M().Album.Album_Changed);
}

TEST_F(PropertyPanel, ActivePhotoBoxShowsTheThumbnailOrAPictureForItsKind)
{
    MakeAlbum(QStringLiteral("ppv"));
    WaitForThumbnails();
    const int s = modThumbnails::CellSize;
    auto box = [&] { return M().picActivePhoto.Surface().copy(0, 0, s, s); };
    SelectCells({1});
    int32_t X, Y;
    M().PhotoList().GetThumbNailPos(1, X, Y);
    EXPECT_EQ(box(), M().PhotoList().picThumbnails.Surface().copy(X, Y, s, s))
        << "the thumbnail of the current photo";
    // A photo whose thumbnail cannot be made shows the no-preview picture, several items their picture.
    P(2).ThumbNailIndex = -1;
    SelectCells({2});
    const QImage noPreview = box();
    SelectCells({1, 2});
    const QImage several = box();
    EXPECT_NE(noPreview, several);
    EXPECT_NE(several.pixel(45, 45), qRgb(255, 255, 255));
    EXPECT_NE(noPreview.pixel(45, 30), noPreview.pixel(2, 2));
}

// ---------------------------------------------------------------- edits and their undo steps

TEST_F(PropertyPanel, EachControlChangeIsOneUndoStepForTheSelection)
{
    MakeAlbum(QStringLiteral("pppp"));
    SelectCells({1, 2, 3});
    // A transition chosen twice: one step with the three old values.
    Choose(M().cmbAnimation, 6);
    Choose(M().cmbAnimation, 9);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    EXPECT_EQ(NewestStep(), (QStringList{"1:Animation", "2:Animation", "3:Animation"}));
    for (int i : {1, 2, 3})
        EXPECT_EQ(P(i).Animation, 8);
    EXPECT_EQ(P(4).Animation, -1) << "not selected";
    EXPECT_TRUE(M().Album.Album_Changed);
    // A new transition previews itself.
    EXPECT_EQ(played_, 8);
    // The caption style: a step of its own.
    Choose(M().cmbTitleFmt, 3);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 2);
    // Typing a caption, letter by letter: one more step; then the comment: another.
    testsupport::TypeText(M().txtPhotoTitle, QStringLiteral("Meer"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 3);
    EXPECT_EQ(NewestStep(), (QStringList{"1:Caption", "2:Caption", "3:Caption"}));
    testsupport::TypeText(M().txtPhotoComment, QStringLiteral("ab|c\nd"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 4);
    EXPECT_EQ(P(2).Comment, QStringLiteral("abc|d"))
        << "a typed bar is refused, a line break stored as a bar";
    // A new selection starts a new step even for the same control.
    SelectCells({1, 2, 3});
    testsupport::TypeText(M().txtPhotoTitle, QStringLiteral("X"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 5);
    // Undo goes back run by run: the second caption run, the comment, the first caption run.
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ((QStringList{P(1).Caption, P(2).Caption, P(3).Caption}), (QStringList{"Meer", "Meer", "Meer"}));
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(P(2).Comment, QString());
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ((QStringList{P(1).Caption, P(2).Caption, P(3).Caption}), (QStringList{"", "", ""}));
    shelltest::EditorAlbum().UndoRedo(true); // caption style
    shelltest::EditorAlbum().UndoRedo(true); // transition
    for (int i : {1, 2, 3})
        EXPECT_EQ(P(i).Animation, -1) << "the value from before the first change";
    // Check boxes: show in presentation cleared for the three.
    SelectCells({1, 2, 3});
    ClickBox(M().chkShowInShow);
    EXPECT_TRUE(P(1).HideInShow && P(2).HideInShow && P(3).HideInShow);
    EXPECT_FALSE(P(4).HideInShow);
}

TEST_F(PropertyPanel, ShowTimeReadsCommaAndPointAndRefusesTheRest)
{
    MakeAlbum(QStringLiteral("vpp"));
    // Ticking the box of a video: it goes on when it has ended.
    SelectCells({1});
    ClickBox(M().chkAutoShowNext);
    EXPECT_EQ(P(1).AutoShowNext, 1.0);
    // Ticking it with an empty time: five seconds for every selected photo.
    SelectCells({2, 3});
    ClickBox(M().chkAutoShowNext);
    EXPECT_EQ(M().txtShowNextAt.Text(), QStringLiteral("5"));
    EXPECT_EQ(P(2).AutoShowNext, 5.0);
    EXPECT_EQ(P(3).AutoShowNext, 5.0);
    EXPECT_TRUE(M().txtShowNextAt.Enabled());
    struct Case {
        const char* typed;
        double stored; // photo's time afterwards
        bool red;
    };
    const Case cases[] = {
        {"2,5", 2.5, false}, {"2.5", 2.5, false}, {"4", 4, false},      {"0", 4, true}, {"-3", 4, true},
        {"", 4, true},       {"zwei", 4, true},   {"1.2.3", 1.2, true}, // typed letter by letter: "1.2" was
                                                                        // the last time that could be read
    };
    for (const Case& c : cases) {
        testsupport::ClearText(M().txtShowNextAt);
        testsupport::TypeText(M().txtShowNextAt, QString::fromUtf8(c.typed));
        EXPECT_DOUBLE_EQ(P(2).AutoShowNext, c.stored) << c.typed;
        EXPECT_DOUBLE_EQ(P(3).AutoShowNext, c.stored) << c.typed;
        EXPECT_EQ(M().txtShowNextAt.ForeColor(), c.red ? gdi::COLORREF(0x0000FF) : gdi::COLORREF(0))
            << c.typed;
        EXPECT_EQ(M().chkAutoShowNext.Value(), forms::vbChecked) << c.typed;
    }
    // Clearing the box: no automatic advance for either, the time box disabled.
    ClickBox(M().chkAutoShowNext);
    EXPECT_EQ(P(2).AutoShowNext, 0.0);
    EXPECT_EQ(P(3).AutoShowNext, 0.0);
    EXPECT_FALSE(M().txtShowNextAt.Enabled());
    EXPECT_EQ(P(1).AutoShowNext, 1.0) << "not selected";
    // The time is shown again when the photo is selected again, in the user's way of writing it.
    P(2).AutoShowNext = 2.5;
    SelectCells({2});
    const QString shown = M().txtShowNextAt.Text();
    EXPECT_TRUE(shown == QStringLiteral("2,5") || shown == QStringLiteral("2.5")) << shown.toStdString();
}

TEST_F(PropertyPanel, TypedCaptionShowsOnTheThumbnailsCaptionLine)
{
    MakeAlbum(QStringLiteral("pp"));
    WaitForThumbnails();
    SelectCells({2});
    int32_t X, Y;
    M().PhotoList().GetPhotoPos(2, X, Y);
    const QRect line(X + 3, Y - M().PhotoList().PhotosScroll.Value() + 94, 124, 23);
    const QImage before = M().PhotoList().picPhotoList.Surface().copy(line);
    testsupport::TypeText(M().txtPhotoTitle, QStringLiteral("Abendrot"));
    EXPECT_EQ(P(2).Caption, QStringLiteral("Abendrot"));
    const QImage after = M().PhotoList().picPhotoList.Surface().copy(line);
    EXPECT_NE(before, after);
    // The caption strip is filled behind a caption (under the current cell's tint).
    EXPECT_LT(qGray(after.pixel(4, 4)), qGray(before.pixel(4, 4)));
    // Dark text pixels are on the line.
    int dark = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            dark += qGray(after.pixel(x, y)) < 100;
    EXPECT_GT(dark, 10);
}

TEST_F(PropertyPanel, AFileNameTypedSlowlyGetsItsThumbnailAlsoUnderACaption)
{
    // The caption keeps the cell's caption line from being redrawn while
    // the name is typed, and the builder rests between the keys.
    MakeAlbum(QStringLiteral("pp"));
    SelectCells({2});
    testsupport::TypeText(M().txtPhotoTitle, QStringLiteral("Abendrot"));
    WaitForThumbnails();
    ASSERT_FALSE(M().PhotoList().ThumbnailLoaderAwake());
    const QString file = folder_ + QStringLiteral("/rot.jpg");
    editingtest::WritePhoto(file, 300, 200, qRgb(250, 0, 0));
    testsupport::ClearText(M().txtPhotoFile);
    for (QChar c : file) {
        testsupport::TypeText(M().txtPhotoFile, QString(c));
        WaitForThumbnails();
    }
    ASSERT_EQ(P(2).FileName(), file);
    ASSERT_GE(P(2).ThumbNailIndex, 1);
    const auto [shown, held] = ThumbnailPixel(2, 80, 45);
    EXPECT_EQ(shown, held);
    EXPECT_GT(qRed(shown), 150) << "the thumbnail of the new, red photo";
}

TEST_F(PropertyPanel, ChangesFromTheShowReachThePanelWithoutUndo)
{
    MakeAlbum(QStringLiteral("pp"));
    SelectCells({1});
    P(1).HideInShow = true;
    P(1).Caption = QStringLiteral("Aus der Show");
    P(1).TitleFormat = 2;
    M().ChangedHideInShow(1);
    M().ChangedTextInShow(1);
    EXPECT_EQ(M().chkShowInShow.Value(), forms::vbUnchecked);
    EXPECT_EQ(M().txtPhotoTitle.Text(), QStringLiteral("Aus der Show"));
    EXPECT_EQ(M().cmbTitleFmt.ListIndex(), 3);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    EXPECT_FALSE(M().Album.Album_Changed);
    EXPECT_TRUE(P(1).HideInShow) << "the panel's box did not write the item back";
}

// ---------------------------------------------------------------- the edit tab's cut frame

namespace {

struct Margins {
    int32_t left, top, right, bottom;
    bool operator==(const Margins&) const = default;
};

} // namespace

TEST_F(PropertyPanel, ACutFrameDraggedOnTheEditTabBecomesTheItemsCutWithOneUndo)
{
    MakeAlbum(QStringLiteral("pp"));
    WaitForThumbnails();
    SelectCells({1});
    M().ShowEditPage();
    ASSERT_NE(M().picView, nullptr);
    QzPicView& view = *M().picView;
    ASSERT_EQ(view.PicFile(), folder_ + QStringLiteral("/bild1.jpg"));
    view.SetSizeMode(-1, true, true);
    ASSERT_NE(view.SizeMode, 0);
    const int32_t cell = P(1).ThumbNailIndex;
    ASSERT_GE(cell, 1);
    int32_t tx, ty;
    M().PhotoList().GetThumbNailPos(1, tx, ty);
    const QImage thumbBefore = M().PhotoList().picThumbnails.Surface().copy(tx, ty, 90, 90);

    // The frame's left edge dragged far beyond the picture's left edge, then 60 pixels right.
    QWidget* w = view.picDest.Widget();
    auto mouse = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held, Qt::MouseButton button) {
        QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
        Send(w, &e);
    };
    const double z = view.ZoomFactor;
    const QPointF edge(view.FrameLeft + 1, view.FrameTop + view.FrameHeight / 2.0);
    mouse(QEvent::MouseMove, edge, Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, edge + QPointF(-200, 0), Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseMove, edge + QPointF(60 * z, 0), Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, edge + QPointF(60 * z, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_NEAR(P(1).LeftCut, 60, 2);
    EXPECT_EQ(P(1).TopCut, 0);
    EXPECT_LE(P(1).RightCut, 1) << "the other edges stay (a pixel of rounding at most)";
    EXPECT_EQ(P(1).BottomCut, 0);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    EXPECT_EQ(NewestStep(),
              (QStringList{"1:LeftCut", "1:TopCut", "1:RightCut", "1:BottomCut", "1:CutArc", "1:"}));
    EXPECT_TRUE(M().Album.Album_Changed);
    EXPECT_NE(M().PhotoList().picThumbnails.Surface().copy(tx, ty, 90, 90), thumbBefore)
        << "the thumbnail shows the cut";
    // Dragged past the edge: never a negative margin.
    mouse(QEvent::MouseMove, edge + QPointF(60 * z, 0), Qt::NoButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, edge + QPointF(60 * z, 0), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, edge + QPointF(-300, 0), Qt::LeftButton, Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, edge + QPointF(-300, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(P(1).LeftCut, 0);
    // One undo brings the 60 back, a second the uncut photo.
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_NEAR(P(1).LeftCut, 60, 2);
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(P(1).LeftCut, 0);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
}

TEST_F(PropertyPanel, TheFrameOnATurnedPhotoIsTurnedBackIntoTheStoredCut)
{
    MakeAlbum(QStringLiteral("p"));
    SelectCells({1});
    // Frame margins on the photo as shown: left 10, top 20, right 30, bottom 40.
    struct Case {
        int32_t arc;
        Margins stored;
    };
    const Case cases[] = {
        {0, {10, 20, 30, 40}},   {90, {20, 30, 40, 10}}, {180, {30, 40, 10, 20}},
        {270, {40, 10, 20, 30}}, {45, {1, 2, 3, 4}}, // no quarter turn: the margins stay
    };
    for (const Case& c : cases) {
        P(1).Arc = c.arc;
        P(1).LeftCut = 1, P(1).TopCut = 2, P(1).RightCut = 3, P(1).BottomCut = 4;
        P(1).CutArc = 0;
        shelltest::EditorAlbum().ClearUndoHistory();
        M().ShowEditPage();
        M().CurrentPhotoChanged();
        QzPicView& view = *M().picView;
        view.CalcRedBorderFromCut(0, 0, 0, 0);
        view.RedBorderLeft = 10;
        view.RedBorderTop = 20;
        view.RedBorderWidth = view.PicWidth - 40;
        view.RedBorderHeight = view.PicHeight - 60;
        view.SetSizeMode(-1, false, true);
        // A click inside the frame lets the frame go where it is.
        view.CalcRedBorderPos();
        QWidget* w = view.picDest.Widget();
        const QPointF mid(view.FrameLeft + view.FrameWidth / 2.0, view.FrameTop + view.FrameHeight / 2.0);
        for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, mid, w->mapToGlobal(mid),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            Send(w, &e);
        }
        EXPECT_EQ((Margins{P(1).LeftCut, P(1).TopCut, P(1).RightCut, P(1).BottomCut}), c.stored) << c.arc;
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1) << c.arc;
        // One undo restores the four margins together.
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_EQ((Margins{P(1).LeftCut, P(1).TopCut, P(1).RightCut, P(1).BottomCut}), (Margins{1, 2, 3, 4}))
            << c.arc;
        M().ShowPropertiesPage();
    }
}

// ---------------------------------------------------------------- how the page looks

TEST_F(PropertyPanel, SnapshotsOfThePhotosPageWithOneAndSeveralSelected)
{
    MakeAlbum(QStringLiteral("pppvp"));
    P(1).Caption = QStringLiteral("Morgens am See");
    P(2).Caption = QStringLiteral("Mittagspause");
    P(1).Comment = QStringLiteral("Der erste Tag|am Wasser");
    P(1).AutoShowNext = 4.5;
    P(1).Animation = 3;
    M().PhotoList().InitPhotosList(false);
    WaitForThumbnails();
    SelectCells({1});
    forms::DoEvents();
    EXPECT_FALSE(testsupport::SaveSnapshot(M().Grab(), QStringLiteral("photos-one-selected")).isEmpty());
    EXPECT_EQ(M().txtPhotoTitle.Text(), QStringLiteral("Morgens am See"));
    SelectCells({1, 2, 5});
    forms::DoEvents();
    EXPECT_FALSE(testsupport::SaveSnapshot(M().Grab(), QStringLiteral("photos-several-selected")).isEmpty());
    EXPECT_EQ(M().txtPhotoFile.Text(), QStringLiteral("(3 Photos ausgewählt)"));
    M().Album.Album_Changed = false;
}

// ---------------------------------------------------------------- buttons and the transition preview

TEST_F(PropertyPanel, NewTransitionIsPreviewedWithTheAlbumsOrTheProgramsDefault)
{
    MakeAlbum(QStringLiteral("pp"));
    std::vector<int32_t> played;
    frmAniPreview::PlayScript = [&](frmAniPreview& preview, int32_t effect) {
        EXPECT_EQ(preview.Viewer.UserControl.Width(), 90);
        played.push_back(effect);
    };
    // Each entry the arrow keys pass is a choice of its own; the last one played is the one chosen.
    auto lastPlayed = [&] { return played.empty() ? -100 : played.back(); };
    SelectCells({1});
    Choose(M().cmbAnimation, 6);
    EXPECT_EQ(lastPlayed(), 5);
    M().Album.Album_Header_Animation = 7;
    Choose(M().cmbAnimation, 0);
    EXPECT_EQ(lastPlayed(), 7) << "the album's transition";
    M().Album.Album_Header_Animation = -1;
    Choose(M().cmbAnimation, 1);
    EXPECT_EQ(lastPlayed(), 0);
    Choose(M().cmbAnimation, 0);
    EXPECT_EQ(lastPlayed(), modAlsoInViewer::CfgDefaultEffect) << "the album has none: the program's";
    SelectCells({1, 2});
    Choose(M().cmbAnimation, 4);
    EXPECT_EQ(lastPlayed(), 3) << "several items: the chosen one";
    // A press on the active-photo box plays the current item's transition (chosen above for both).
    SelectCells({2});
    played.clear();
    QWidget* box = M().picActivePhoto.Widget();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), box->mapToGlobal(QPointF(10, 10)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    Send(box, &press);
    EXPECT_EQ(played, (std::vector<int32_t>{3}));
    EXPECT_FALSE(forms::IsLoaded<frmAniPreview>())
        << "the preview window goes when the transition has played";
    // Played for real: "no transition" shows the new picture at once, and the window goes.
    frmAniPreview::PlayScript = nullptr;
    P(1).Animation = 1;
    SelectCells({1});
    Choose(M().cmbAnimation, 1);
    EXPECT_EQ(P(1).Animation, 0);
    EXPECT_FALSE(forms::IsLoaded<frmAniPreview>());
}

TEST_F(PropertyPanel, StopSettingsChangeOnlyItemsWithAnAnimatedEffectAndAnOkWithoutChangeRecordsNothing)
{
    MakeAlbum(QStringLiteral("ppp"));
    P(1).Funimation = 3;
    P(2).Funimation = 0;
    P(3).Funimation = 5;
    P(3).FunimationStopAtClick = true;
    SelectCells({1, 2, 3});
    ASSERT_EQ(M().cmbFunimation.ListIndex(), -1);
    ASSERT_TRUE(M().btnFunimationSettings.Enabled());
    auto pressSettings = [&] {
        QWidget* w = M().btnFunimationSettings.Face().Widget();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            Send(w, &e);
        }
    };
    // Several items: both choices undecided; a time typed in, the click choice left grey.
    int shown = 0;
    frmFunimationSettings::ScriptedUser = [&](frmFunimationSettings& d) {
        ++shown;
        EXPECT_EQ(d.Check1.Value(), forms::vbGrayed);
        EXPECT_EQ(d.Check2.Value(), forms::vbGrayed);
        d.Check2.SetValue(forms::vbChecked);
        d.txtStopAfter.SetText(QStringLiteral("3"));
        d.cmdOK_Click();
    };
    pressSettings();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(P(1).FunimationStopAfter, 3.0);
    EXPECT_EQ(P(2).FunimationStopAfter, 0.0) << "no animated effect: left alone";
    EXPECT_EQ(P(3).FunimationStopAfter, 3.0);
    EXPECT_TRUE(P(3).FunimationStopAtClick) << "the grey choice changes nothing";
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    EXPECT_EQ(NewestStep(), (QStringList{"1:FunimationStopAfter", "3:FunimationStopAfter"}));
    // Undone, so that there is something to redo; the same OK again changes nothing after a redo.
    shelltest::EditorAlbum().UndoRedo(true);
    shelltest::EditorAlbum().UndoRedo(false);
    shelltest::EditorAlbum().UndoRedo(true);
    ASSERT_EQ(shelltest::EditorAlbum().RedoSteps().Count(), 1);
    SelectCells({1, 2, 3});
    frmFunimationSettings::ScriptedUser = [&](frmFunimationSettings& d) { d.cmdOK_Click(); };
    M().Album.Album_Changed = false;
    pressSettings();
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0)
        << "an OK that changes nothing records nothing";
    EXPECT_EQ(shelltest::EditorAlbum().RedoSteps().Count(), 1) << "and leaves what can be redone";
    EXPECT_FALSE(M().Album.Album_Changed);
    // Cancelled: nothing either.
    frmFunimationSettings::ScriptedUser = [&](frmFunimationSettings& d) { d.cmdCancel_Click(); };
    pressSettings();
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    // A photo without an animated effect: the button explains itself instead of opening the dialog.
    SelectCells({2});
    ASSERT_FALSE(M().btnFunimationSettings.Enabled());
    shown = 0;
    frmFunimationSettings::ScriptedUser = [&](frmFunimationSettings&) { ++shown; };
    pressSettings();
    EXPECT_EQ(shown, 0);
    frmFunimationSettings::ScriptedUser = nullptr;
}

TEST_F(PropertyPanel, ReplacingAFileCopiesItIntoThePhotosFolderUnderAFreeName)
{
    MakeAlbum(QStringLiteral("pe"));
    const QString photos = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub_Photos");
    ASSERT_FALSE(QDir(photos).exists());
    const QString source = folder_ + QStringLiteral("/neu.jpg");
    WritePhoto(source, 200, 150, qRgb(200, 40, 40));
    auto pressReplace = [&] {
        QWidget* w = M().btnPhotoFile.Face().Widget();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            Send(w, &e);
        }
    };
    frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
        d.Option2.SetValue(true); // copy into the photos folder
        d.Command1_Click();
    };
    struct Case {
        int item;
        const char* stored;
    };
    const Case cases[] = {
        {1, "<AlbumPhotosPath>/neu.jpg"},
        {2, "<AlbumPhotosPath>/neu (1).jpg"}, // the empty page gets the second copy
    };
    for (const Case& c : cases) {
        SelectCells({c.item});
        forms::ScriptedDialogs dialogs;
        dialogs.AnswerFiles({source});
        forms::ScopedDialogHandler scoped(dialogs);
        pressReplace();
        ASSERT_EQ(dialogs.Calls().size(), 1u) << c.item;
        EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Photo ersetzen")) << c.item;
        EXPECT_EQ(P(c.item).FileName(), QString::fromUtf8(c.stored)) << c.item;
        EXPECT_TRUE(QFile::exists(M().Album.CompletePath(P(c.item).FileName()))) << c.item;
        EXPECT_EQ(P(c.item).ThumbNailIndex, 0) << "the thumbnail is made again from the new file";
    }
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 2);
    // Cancelled in the file dialog: nothing changes.
    SelectCells({1});
    forms::ScriptedDialogs dialogs;
    dialogs.AnswerCancel();
    forms::ScopedDialogHandler scoped(dialogs);
    pressReplace();
    EXPECT_EQ(P(1).FileName(), QStringLiteral("<AlbumPhotosPath>/neu.jpg"));
    frmAddPhotos::ScriptedUser = nullptr;
}
