// The zoom and cut view over the album show: C opens the photo on screen
// with its cut frame; the frame dragged with the mouse or set by the tool
// window becomes the photo's cut with one undo step, carried over to the
// picture as stored by the photo's turn; Page Up opens the zoom view, and
// zooming out below its starting size closes it.
#include "core/AlbumDocument.h"
#include "photoedit/frmPresCut.h"
#include "photoedit/frmShowZoom.h"
#include "platform/forms/Screen.h"
#include "shell/AlbumShowFixture.h"
#include "support/ButtonClick.h"
#include "support/EscapeDialogs.h"
#include "support/MouseAt.h"
#include "support/QuietEditor.h"
#include "support/RunUntil.h"
#include "support/UndoSteps.h"

#include <array>

using albumshowtest::AlbumShow;
using testsupport::NewestUndoStep;

namespace {

class ShowZoom : public AlbumShow {
protected:
    void SetUp() override
    {
        AlbumShow::SetUp();
        modKorvi::CfgStatusMessages = false;
        savedAnimate_ = modKorvi::CfgAnimateZoom;
        modKorvi::CfgAnimateZoom = false;
        shelltest::EditorAlbum().ClearUndoHistory();
        previous_ = forms::SetDialogHandler(&answers_);
    }
    void TearDown() override
    {
        forms::SetDialogHandler(previous_);
        if (forms::IsLoaded<frmShowZoom>())
            forms::Unload<frmShowZoom>();
        if (ShowOpen())
            forms::Unload<frmPresentation>();
        modKorvi::CfgAnimateZoom = savedAnimate_;
        AlbumShow::TearDown();
    }
    static frmShowZoom& Zoom() { return forms::Instance<frmShowZoom>(); }
    static QzPicView& View() { return *Zoom().picView; }
    static frmPresCut& Tools() { return forms::Instance<frmPresCut>(); }

    // The show at item 1 and its cut view opened with C.
    void OpenCut()
    {
        M().StartShow(1, false, false);
        ASSERT_EQ(Shown(), 1);
        Key(Qt::Key_C);
        ASSERT_TRUE(forms::IsLoaded<frmShowZoom>());
        ASSERT_TRUE(Zoom().CutMode());
        ASSERT_TRUE(forms::IsLoaded<frmPresCut>());
        EXPECT_FALSE(Show().Visible());
    }
    static void ViewMouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::MouseButton button)
    {
        QWidget* w = View().picDest.Widget();
        QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Drags the frame by its middle.
    static void DragFrame(int dx, int dy)
    {
        QzPicView& v = View();
        const QPointF from(v.FrameLeft + v.FrameWidth / 2.0, v.FrameTop + v.FrameHeight / 2.0);
        const QPointF to = from + QPointF(dx, dy);
        ViewMouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        ViewMouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        ViewMouse(QEvent::MouseMove, to, Qt::LeftButton, Qt::NoButton);
        ViewMouse(QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton);
    }
    static void ZoomKey(int key)
    {
        const QString text = key == Qt::Key_Return   ? QStringLiteral("\r")
                             : key == Qt::Key_Escape ? QString(QChar(27))
                                                     : QString();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(View().picDest.Widget(), &press);
    }
    static std::array<int32_t, 4> Cut(int i)
    {
        const CPhoto& p = *shelltest::EditorAlbum().Photos()[size_t(i)];
        return {p.LeftCut, p.TopCut, p.RightCut, p.BottomCut};
    }

    testsupport::ScriptedAnswers answers_;
    forms::DialogHandler* previous_ = nullptr;
    bool savedAnimate_ = true;
};

} // namespace

TEST_F(ShowZoom, AMovedFrameIsStoredByThePhotosTurnAndUndoneInOneStep)
{
    // Margins of the frame on the turned picture (left, top, right, bottom)
    // as each turn stores them.
    struct Case {
        int32_t arc;
        std::array<int, 4> order; // stored left, top, right, bottom = turned margin number
    };
    const Case cases[] = {{0, {0, 1, 2, 3}}, {90, {1, 2, 3, 0}}, {180, {2, 3, 0, 1}}, {270, {3, 0, 1, 2}}};
    for (const Case& c : cases) {
        MakeAlbum("vv");
        shelltest::EditorAlbum().Photos()[1]->Arc = c.arc;
        shelltest::EditorAlbum().Photos()[1]->LeftCut = 10, shelltest::EditorAlbum().Photos()[1]->TopCut = 20,
        shelltest::EditorAlbum().Photos()[1]->RightCut = 30,
        shelltest::EditorAlbum().Photos()[1]->BottomCut = 40;
        shelltest::EditorAlbum().ClearUndoHistory();
        OpenCut();
        QzPicView& v = View();
        const int32_t left = v.RedBorderLeft, top = v.RedBorderTop;
        DragFrame(int(6 * v.ZoomFactor + 0.5), int(3 * v.ZoomFactor + 0.5));
        ASSERT_TRUE(Zoom().CutChanged()) << c.arc;
        ASSERT_NE(v.RedBorderLeft, left) << c.arc;
        std::array<int32_t, 4> turned;
        FrameMargins(v, turned[0], turned[1], turned[2], turned[3]);
        EXPECT_EQ(turned[1], top + (v.RedBorderTop - top)) << c.arc;
        ZoomKey(Qt::Key_Return);
        EXPECT_FALSE(forms::IsLoaded<frmShowZoom>()) << c.arc;
        EXPECT_FALSE(forms::IsLoaded<frmPresCut>()) << c.arc;
        EXPECT_TRUE(Show().Visible()) << c.arc;
        const std::array<int32_t, 4> want = {turned[size_t(c.order[0])], turned[size_t(c.order[1])],
                                             turned[size_t(c.order[2])], turned[size_t(c.order[3])]};
        EXPECT_EQ(Cut(1), want) << c.arc;
        EXPECT_EQ(NewestUndoStep(shelltest::EditorAlbum()),
                  QStringLiteral("1 1 LeftCut=10; 1 1 TopCut=20; 1 1 RightCut=30; "
                                 "1 1 BottomCut=40; 1 1 CutArc=0; 2 1"))
            << c.arc;
        EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->ThumbNailIndex, 0);
        EXPECT_TRUE(M().Album.Album_Changed);
        EXPECT_TRUE(M().ChangedDuringShow);
        // Opened again, the frame lies where it was left.
        Key(Qt::Key_C);
        EXPECT_EQ(View().RedBorderLeft, v.RedBorderLeft) << c.arc;
        EXPECT_EQ(View().RedBorderTop, v.RedBorderTop) << c.arc;
        ZoomKey(Qt::Key_Escape);
        Key(Qt::Key_Escape);
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_EQ(Cut(1), (std::array<int32_t, 4>{10, 20, 30, 40})) << c.arc;
    }
}

TEST_F(ShowZoom, TheToolWindowSetsTheFrameAndEnterConfirmsIt)
{
    const QRect screen = forms::Screen.Bounds();
    MakeAlbum("vv");
    shelltest::EditorAlbum().Photos()[1]->LeftCut = 5;
    OpenCut();
    // "Ganzes Bild" then Enter: no cut at all, one undo step.
    testsupport::ClickButton(Tools().ctlButton1);
    EXPECT_EQ(View().RedBorderWidth, View().PicWidth);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(Tools().ctlButton3.Face().Widget(), &enter);
    EXPECT_FALSE(forms::IsLoaded<frmShowZoom>());
    EXPECT_EQ(Cut(1), (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);

    // The screen's shape: the largest such frame, centred.
    OpenCut();
    testsupport::ClickButton(Tools().ctlButton2);
    QzPicView& v = View();
    EXPECT_NEAR(double(v.RedBorderWidth) / v.RedBorderHeight, double(screen.width()) / screen.height(), 0.01);
    EXPECT_TRUE(v.RedBorderWidth == v.PicWidth || v.RedBorderHeight == v.PicHeight);
    EXPECT_LE(std::abs(2 * v.RedBorderLeft + v.RedBorderWidth - v.PicWidth), 1);
    EXPECT_LE(std::abs(2 * v.RedBorderTop + v.RedBorderHeight - v.PicHeight), 1);
    // 1:1 on a picture smaller than the screen: a message, the whole picture.
    testsupport::ClickButton(Tools().ctlButton5);
    ASSERT_EQ(answers_.prompts.size(), 1);
    EXPECT_TRUE(answers_.prompts[0].startsWith(QStringLiteral("Das Bild ist leider zu klein.")));
    EXPECT_EQ(answers_.titles[0], QStringLiteral("Tesmo Korvi"));
    EXPECT_EQ(v.RedBorderWidth, v.PicWidth);
    EXPECT_EQ(v.RedBorderHeight, v.PicHeight);
    // Abbrechen keeps the photo's cut.
    testsupport::ClickButton(Tools().ctlButton4);
    EXPECT_FALSE(forms::IsLoaded<frmShowZoom>());
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);

    // OK without a change stores nothing.
    OpenCut();
    testsupport::ClickButton(Tools().ctlButton3);
    EXPECT_FALSE(forms::IsLoaded<frmShowZoom>());
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
}

TEST_F(ShowZoom, ZoomingOutBelowTheStartClosesTheZoomViewButOneToOneNever)
{
    MakeAlbum("vv");
    M().StartShow(1, false, false);
    Key(Qt::Key_PageUp);
    ASSERT_TRUE(forms::IsLoaded<frmShowZoom>());
    EXPECT_FALSE(Zoom().CutMode());
    const double start = Zoom().StartZoom;
    EXPECT_NEAR(start, double(Show().Viewer.CurrPhotoHeight) / View().PicHeight * 1.5, 1e-9);
    // "Zoom 1:1" of the menu in the corner, even below the start.
    testsupport::ClickButton(Zoom().cmd1to1);
    EXPECT_TRUE(forms::IsLoaded<frmShowZoom>());
    EXPECT_DOUBLE_EQ(View().ZoomFactor, 1.0);
    ZoomKey(Qt::Key_PageUp);
    ZoomKey(Qt::Key_PageUp);
    ZoomKey(Qt::Key_PageUp);
    EXPECT_TRUE(forms::IsLoaded<frmShowZoom>());
    for (int n = 0; n < 10 && forms::IsLoaded<frmShowZoom>(); ++n)
        ZoomKey(Qt::Key_PageDown);
    EXPECT_FALSE(forms::IsLoaded<frmShowZoom>());
    EXPECT_TRUE(Show().Visible());
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
}

TEST_F(ShowZoom, ComingBackToTheShowBringsTheOpenZoomViewForward)
{
    MakeAlbum("vv");
    OpenCut();
    // The show's window comes back to the front while the cut view is open,
    // as after switching to another program and back.
    Show().SetVisible(true);
    QWidget* show = Show().Widget();
    show->activateWindow();
    QWidget* zoom = Zoom().Widget();
    testsupport::RunUntil([&] { return zoom->isActiveWindow(); }, 3000);
    EXPECT_TRUE(zoom->isActiveWindow());
    EXPECT_TRUE(Zoom().Visible());
    EXPECT_EQ(QApplication::focusWidget(), View().picDest.Widget());
    // Its keys work at once: Esc leaves the cut view.
    ZoomKey(Qt::Key_Escape);
    EXPECT_FALSE(forms::IsLoaded<frmShowZoom>());
}

TEST_F(ShowZoom, TheCornerMenuIsReachedWithTheMouse)
{
    MakeAlbum("vv");
    M().StartShow(1, false, false);
    Key(Qt::Key_PageUp);
    ASSERT_TRUE(forms::IsLoaded<frmShowZoom>());
    QWidget* zoom = Zoom().ClientWidget();
    // The pointer on the corner between the scroll bars opens the menu.
    const auto overCorner = [&] {
        const QPoint corner =
            Zoom().cmdClose.Widget()->mapTo(zoom, Zoom().cmdClose.Widget()->rect().center());
        testsupport::MouseAt(zoom, QEvent::MouseMove, corner);
        ASSERT_TRUE(Zoom().fraMenu.Visible());
    };
    const auto clickOn = [&](ctlButton& button) {
        QWidget* face = button.Face().Widget();
        testsupport::ClickAt(zoom, face->mapTo(zoom, face->rect().center()));
    };
    ASSERT_NE(View().ZoomFactor, 1.0);
    overCorner();
    clickOn(Zoom().cmd1to1);
    EXPECT_DOUBLE_EQ(View().ZoomFactor, 1.0);
    overCorner();
    clickOn(Zoom().cmdClose2);
    EXPECT_FALSE(forms::IsLoaded<frmShowZoom>());
    EXPECT_TRUE(Show().Visible());
}
