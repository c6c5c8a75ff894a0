// The album show as the user drives it: started from the main window, stepped
// with the keys and the mouse on the display, hidden items skipped, looping
// albums wrapping round, the automatic advance on the virtual clock, the
// animated effect that waits for a click, and the right-click menu.
#include "core/AlbumDocument.h"
#include "gfx/modKorviIcons.h"
#include "platform/forms/Screen.h"
#include "shell/AlbumShowFixture.h"
#include "show/frmPageView.h"
#include "support/HeldWorkers.h"
#include "support/PngRows.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/RunUntil.h"

#include <QFile>
#include <vector>

using albumshowtest::AlbumShow;
using albumshowtest::ItemColour;

TEST_F(AlbumShow, KeysAndButtonsStepThroughVisibleItemsAndLoopingAlbumsWrapRound)
{
    struct Case {
        const char* name;
        const char* album;
        bool loops;
        int32_t start;
        bool noCheck;
        // Key or button, then the item on screen afterwards (0: the show ended).
        std::vector<std::pair<int, int32_t>> steps;
    };
    constexpr int LeftButton = -1, MiddleButton = -2;
    const Case cases[] = {
        {"to the end and beyond",
         "vvv",
         false,
         1,
         false,
         {{Qt::Key_Right, 2}, {Qt::Key_Space, 3}, {Qt::Key_Down, 0}}},
        {"hidden items are skipped both ways",
         "vhvh",
         false,
         1,
         false,
         {{Qt::Key_Return, 3}, {Qt::Key_Left, 1}, {Qt::Key_Backspace, 0}}},
        {"a looping album wraps round forward and back",
         "vvh",
         true,
         1,
         false,
         {{Qt::Key_Right, 2}, {Qt::Key_Right, 1}, {Qt::Key_Up, 2}, {Qt::Key_Left, 1}}},
        {"one item: the next step ends the show", "v", false, 1, false, {{Qt::Key_Right, 0}}},
        {"one item looping: it comes again", "hv", true, 1, false, {{Qt::Key_Right, 2}, {Qt::Key_Right, 2}}},
        {"Home and End find the first and last visible item",
         "hvvvh",
         false,
         3,
         false,
         {{Qt::Key_End, 4}, {Qt::Key_Home, 2}, {Qt::Key_Escape, 0}}},
        {"started on a hidden item without checks", "hhh", false, 2, true, {{Qt::Key_Right, 0}}},
        {"the left button steps on, the middle one back",
         "vvv",
         false,
         1,
         false,
         {{LeftButton, 2}, {LeftButton, 3}, {MiddleButton, 2}, {MiddleButton, 1}, {MiddleButton, 0}}},
    };
    for (const Case& c : cases) {
        MakeAlbum(c.album, c.loops);
        M().StartShow(c.start, false, c.noCheck);
        ASSERT_TRUE(ShowOpen()) << c.name;
        const int32_t first = c.noCheck ? c.start : Shown();
        EXPECT_TRUE(ShowsColourOf(first)) << c.name;
        int n = 0;
        for (const auto& [input, expected] : c.steps) {
            ++n;
            if (input == LeftButton)
                Click(Qt::LeftButton);
            else if (input == MiddleButton)
                Click(Qt::MiddleButton);
            else
                Key(input);
            EXPECT_EQ(Shown(), expected) << c.name << ", step " << n;
            if (expected == 0)
                break;
            EXPECT_TRUE(ShowsColourOf(expected)) << c.name << ", step " << n;
        }
        forms::Unload<frmPresentation>();
    }
}

TEST_F(AlbumShow, AVeryLargePhotoPreloadedOnAWorkerStepsLikeAnyOther)
{
    // Item 2 is a photo of 18 million pixels in its colour: it is preloaded
    // on a worker while item 1 is on screen.
    MakeAlbum("vvv");
    QImage big(6000, 3000, QImage::Format_RGB32);
    big.fill(ItemColour(2));
    ASSERT_TRUE(big.save(shelltest::EditorAlbum().Photos()[2]->FileName(), "JPG", 90));
    big = QImage();
    M().StartShow(1, false, false);
    ASSERT_TRUE(ShowOpen());
    EXPECT_TRUE(ShowsColourOf(1));
    const std::pair<int, int32_t> steps[] = {
        {Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Left, 2}, {Qt::Key_Left, 1}, {Qt::Key_Right, 2}};
    int n = 0;
    for (const auto& [key, expected] : steps) {
        ++n;
        Key(key);
        // A step back loads it, on a worker as well: it comes when it has arrived.
        EXPECT_TRUE(TicksUntil([&] { return Shown() == expected; })) << "step " << n;
        EXPECT_TRUE(ShowsColourOf(expected)) << "step " << n;
        EXPECT_FALSE(Show().Viewer.PicLoadFailed) << "step " << n;
    }
    forms::Unload<frmPresentation>();
}

namespace {

// Items made wide photos of 6,000 x 3,000 in their colour: more pixels than
// are decoded on the window's thread.
void MakeLarge(std::initializer_list<int> items)
{
    for (const int i : items) {
        const QColor c = ItemColour(i);
        std::vector<uint8_t> row;
        for (int x = 0; x < 6000; ++x)
            row.insert(row.end(), {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())});
        const QString file = testsupport::HomeDir() + QStringLiteral("/Bilder/gross%1.png").arg(i);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(testsupport::PngWritten(6000, 3000, PNG_COLOR_TYPE_RGB, 8, false,
                                          [&](int) { return row.data(); }));
        shelltest::EditorAlbum().Photos()[size_t(i)]->SetFileName(file);
    }
}

} // namespace

TEST_F(AlbumShow, KeysActWhileALargePhotoArrivesFromAWorkerAndTheShowGoesOnOnceItIsShown)
{
    struct Case {
        const char* name;
        const char* album;
        std::initializer_list<int> large;
        int32_t start;
        // The item on screen as the show has started (0: none yet).
        int32_t first;
        // Keys pressed while the photos' decodes are held back, each with the
        // item on screen afterwards (0: none yet, or the show ended).
        std::vector<std::pair<int, int32_t>> held;
        // The item on screen once the decodes went on (0: the show ended),
        // and steps from there, each with the item it comes to.
        int32_t arrived;
        std::vector<std::pair<int, int32_t>> then;
    };
    constexpr int Left = Qt::Key_Left, Right = Qt::Key_Right, Home = Qt::Key_Home, Escape = Qt::Key_Escape;
    const Case cases[] = {
        {"at the start, Escape ends the show", "vvv", {1}, 1, 0, {{Escape, 0}}, 0, {}},
        {"at the start, Right moves on", "vvv", {1}, 1, 0, {{Right, 2}}, 2, {{Right, 3}}},
        {"a step back, on from there", "vvv", {2}, 3, 3, {{Left, 3}}, 2, {{Right, 3}, {Left, 2}, {Left, 1}}},
        {"steps go on from the item arriving", "vvvv", {3}, 4, 4, {{Left, 4}, {Left, 2}}, 2, {{Right, 3}}},
        {"a jump with Home, then Escape", "vvv", {1}, 3, 3, {{Home, 3}, {Escape, 0}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeAlbum(c.album);
        MakeLarge(c.large);
        testsupport::HeldWorkers held;
        M().StartShow(c.start, false, false);
        ASSERT_TRUE(ShowOpen());
        EXPECT_EQ(Shown(), c.first);
        EXPECT_TRUE(c.first != 0 ? ShowsColourOf(c.first) : !ShowsColourOf(c.start))
            << "shown before it arrived";
        int n = 0;
        for (const auto& [key, expected] : c.held) {
            ++n;
            Key(key);
            EXPECT_EQ(Shown(), expected) << "key " << n;
            if (expected != 0) {
                EXPECT_TRUE(ShowsColourOf(expected)) << "key " << n;
            } else {
                EXPECT_FALSE(ShowOpen()) << "key " << n;
            }
        }
        held.LetGo();
        if (c.arrived == 0) {
            gdi::WaitForBackgroundPictures();
            Ticks();
            EXPECT_FALSE(ShowOpen());
            continue;
        }
        EXPECT_TRUE(TicksUntil([&] { return Shown() == c.arrived && ShowsColourOf(c.arrived); })) << Shown();
        // A photo superseded before it arrived never comes on the screen.
        gdi::WaitForBackgroundPictures();
        Ticks();
        EXPECT_EQ(Shown(), c.arrived);
        EXPECT_TRUE(ShowsColourOf(c.arrived));
        EXPECT_FALSE(Show().Viewer.PicLoadFailed);
        n = 0;
        for (const auto& [key, expected] : c.then) {
            ++n;
            Key(key);
            EXPECT_TRUE(TicksUntil([&] { return Shown() == expected && ShowsColourOf(expected); }))
                << "step " << n << " on: " << Shown();
        }
        CloseShowWindows();
    }
}

TEST_F(AlbumShow, AnEditedLargePhotoIsShownAgainOnceItHasArrivedAndFurtherEditsWaitMeanwhile)
{
    MakeAlbum("vvv");
    MakeLarge({1});
    shelltest::EditorAlbum().Photos()[2]->Animation = 9; // the next item's transition
    M().StartShow(1, false, false);
    ASSERT_TRUE(TicksUntil([] { return Shown() == 1; }));
    QzKoViewer& v = Show().Viewer;
    const int32_t wide = v.CurrPhotoWidth;
    int frames = 0;
    v.FrameShown = [&](int32_t) { ++frames; };

    testsupport::HeldWorkers held;
    Key(Qt::Key_R); // turned to the right
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Arc, 90);
    EXPECT_EQ(v.CurrPhotoWidth, wide) << "drawn turned before it arrived";
    Key(Qt::Key_R); // an edit while it arrives waits
    EXPECT_EQ(shelltest::EditorAlbum().Photos()[1]->Arc, 90);
    EXPECT_EQ(frames, 0);
    held.LetGo();
    // Drawn again turned, without a transition, as any edited photo.
    EXPECT_TRUE(TicksUntil([&] { return v.CurrPhotoWidth < v.CurrPhotoHeight; }));
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(ShowsColourOf(1));
    // The next item comes with its own transition.
    frames = 0;
    Key(Qt::Key_Right);
    EXPECT_EQ(Shown(), 2);
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(ShowsColourOf(2));
    v.FrameShown = nullptr;
}

TEST_F(AlbumShow, EscapeEndsTheShowAndThePhotoListMarksTheItemOnScreen)
{
    MakeAlbum("vvvv");
    M().StartShow(2, false, false);
    Key(Qt::Key_Right);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(ShowOpen());
    EXPECT_EQ(M().SelAfterShow, 3);
}

TEST_F(AlbumShow, ShowTimesCountFromTheTransitionsEndOnTheMonotonicClock)
{
    MakeAlbum("vvvv");
    shelltest::EditorAlbum().Photos()[1]->AutoShowNext = 2.5;
    shelltest::EditorAlbum().Photos()[2]->AutoShowNext = 0; // stays until the user steps
    shelltest::EditorAlbum().Photos()[3]->AutoShowNext = -1;
    shelltest::EditorAlbum().Photos()[1]->Animation = 9; // a transition that takes its time on the clock
    M().StartShow(1, false, false);
    ASSERT_EQ(Shown(), 1);
    clock_.Advance(2.3);
    Ticks();
    EXPECT_EQ(Shown(), 1);
    clock_.Advance(0.3);
    EXPECT_TRUE(TicksUntil([] { return Shown() == 2; })) << Shown();
    clock_.Advance(1000);
    Ticks();
    EXPECT_EQ(Shown(), 2);
    Key(Qt::Key_Right);
    clock_.Advance(1000);
    EXPECT_TRUE(TicksUntil([] { return Shown() == 3; })) << Shown();
}

TEST_F(AlbumShow, SwitchingAutoShowOffHoldsTheItemAndOnAgainCountsFromThen)
{
    modKorvi::CfgStatusMessages = false;
    MakeAlbum("vvv");
    for (int i = 1; i <= 3; ++i)
        shelltest::EditorAlbum().Photos()[size_t(i)]->AutoShowNext = 2;
    M().StartShow(1, false, false);
    clock_.Advance(1.5);
    Key(Qt::Key_S);
    EXPECT_TRUE(Show().AutoShowOff());
    EXPECT_FALSE(forms::Instance<frmEmpty>().mnuAutoShow.Checked());
    clock_.Advance(10);
    Ticks();
    EXPECT_EQ(Shown(), 1);
    Key(Qt::Key_S);
    EXPECT_TRUE(forms::Instance<frmEmpty>().mnuAutoShow.Checked());
    clock_.Advance(1.8);
    Ticks();
    EXPECT_EQ(Shown(), 1);
    clock_.Advance(0.3);
    EXPECT_TRUE(TicksUntil([] { return Shown() == 2; })) << Shown();
}

TEST_F(AlbumShow, AnEffectThatWaitsForAClickEndsFirstAndTheNextClickStepsOn)
{
    MakeAlbum("vvv");
    shelltest::EditorAlbum().Photos()[1]->Funimation = 5;
    shelltest::EditorAlbum().Photos()[1]->FunimationStopAtClick = true;
    shelltest::EditorAlbum().Photos()[2]->Funimation = 5;
    shelltest::EditorAlbum().Photos()[2]->FunimationStopAfter = 3;
    M().StartShow(1, false, false);
    // The right-click menu offers ending the effect as its default.
    QStringList menus;
    frmEmpty& items = forms::Instance<frmEmpty>();
    frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu* bold, int, int, int flags) {
        menus << menu.Caption() + QLatin1Char('|') + (bold ? bold->Caption() : QString()) + QLatin1Char('|') +
                     items.mnuPresNext.Caption() + QLatin1Char('|') +
                     QString::number(items.mnuEndFunimation.Visible()) + QString::number(flags);
    };
    Click(Qt::RightButton);
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(), 1);
    Click(Qt::RightButton);
    Click(Qt::LeftButton);
    EXPECT_EQ(Shown(), 2);
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(
        menus[0],
        QStringLiteral("PresentationContextMenu|Da&ueranimation beenden\tEingabetaste|&Nächstes Bild|1%1")
            .arg(forms::vbPopupMenuRightButton));
    EXPECT_EQ(menus[1],
              QStringLiteral(
                  "PresentationContextMenu|&Nächstes Bild\tEingabetaste|&Nächstes Bild\tEingabetaste|0%1")
                  .arg(forms::vbPopupMenuRightButton));
    // An effect with an end time stops by itself then; the item stays.
    EXPECT_TRUE(Show().Viewer.FunimationRunning);
    clock_.Advance(3.1);
    EXPECT_TRUE(TicksUntil([] { return !Show().Viewer.FunimationRunning; }));
    EXPECT_EQ(Shown(), 2);
}

// The small menu button opens the same menu a right click opens, made fit
// for the photo on screen from the first press on: no placeholder caption,
// no entry of a recording, no ending of an effect that is not running.
TEST_F(AlbumShow, TheMenuButtonOpensTheMenuPreparedForThePhotoOnScreen)
{
    MakeAlbum("vv");
    M().StartShow(1, false, false);
    frmEmpty& items = forms::Instance<frmEmpty>();
    QStringList shown;
    frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu* bold, int, int, int) {
        EXPECT_EQ(bold, nullptr);
        for (const forms::Menu* item : menu.Items())
            if (item->Visible())
                shown << item->Caption();
    };
    QWidget* button = Show().picCtrl.Widget();
    ASSERT_NE(button, nullptr);
    const QPointF at(4, 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    ASSERT_FALSE(shown.isEmpty()) << "the button opened no menu";
    for (const QString& caption : shown)
        EXPECT_FALSE(caption.startsWith(u'[')) << caption.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("&Nächstes Bild\tEingabetaste")));
    for (const forms::Menu* hidden : {&items.mnuEndFunimation, &items.mnuRecSkip, &items.mnuRecNoTime})
        EXPECT_FALSE(shown.contains(hidden->Caption())) << hidden->Caption().toStdString();
}

TEST_F(AlbumShow, TheIconBarFadesInOverThePhotoAndItsIconsAct)
{
    modKorvi::CfgStatusMessages = false;
    modKorvi::IconStrip.LoadPicture(AnyForm(), testsupport::ProgramDataDir() + QStringLiteral("icons.kxg"));
    MakeAlbum("vvv");
    M().StartShow(1, false, false);
    frmPresentation& show = Show();
    const CShowOSD* bar = show.IconBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(show.PointerHidden());
    QWidget* w = Surface();
    const auto move = [&](QPoint at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    // The middle of a bar position, in the display's pixels.
    const auto icon = [&](int p) {
        return QPoint(bar->LeftOnDest + p * bar->IconSpace + bar->IconSpace / 2 - 5, 25);
    };
    const auto fadeIn = [&] {
        move(QPoint(w->width() / 2, w->height() / 2));
        move(icon(6));
        testsupport::RunUntil([&] { return bar->OSDVisibility >= 10; }, 3000);
    };
    // A small movement leaves the pointer hidden; a larger one shows it.
    move(QPoint(100, 100));
    move(QPoint(110, 105));
    EXPECT_TRUE(show.PointerHidden());
    fadeIn();
    EXPECT_FALSE(show.PointerHidden());
    EXPECT_EQ(bar->OSDVisibility, 10);
    EXPECT_EQ(bar->Icon(1), 29);
    EXPECT_EQ(bar->ToolTip(7), QStringLiteral("Album-Show"));
    // The icons stand at the top of the screen's right end, and only there.
    const QImage screen = show.Viewer.UserControl.Surface();
    const auto lit = [&](int left, int right) {
        int n = 0;
        for (int y = 3; y < 43; ++y)
            for (int x = left; x < right; ++x)
                n += qGray(screen.pixel(x, y)) > 40;
        return n;
    };
    EXPECT_GT(lit(bar->LeftOnDest + bar->IconSpace, bar->LeftOnDest + 2 * bar->IconSpace), 100);
    EXPECT_EQ(lit(bar->LeftOnDest - 60, bar->LeftOnDest), 0);
    QDir().mkpath(QStringLiteral(KORVI_BUILD_DIR "/snapshots"));
    screen.copy(0, 0, w->width(), w->height())
        .save(QStringLiteral(KORVI_BUILD_DIR "/snapshots/show-iconbar.png"));

    // The gap only hides the bar; the item stays.
    const auto click = [&](QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    };
    click(icon(6));
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(bar->OSDVisibility, 0);
    // The first icon switches AutoShow off and shows it.
    fadeIn();
    click(icon(1));
    EXPECT_TRUE(show.AutoShowOff());
    EXPECT_EQ(bar->Icon(1), 28);
    EXPECT_EQ(bar->ToolTip(1), QStringLiteral("AutoShow aktivieren"));
    EXPECT_EQ(Shown(), 1);
    // "Album-Show" is the mode already on: nothing happens.
    fadeIn();
    click(icon(7));
    EXPECT_TRUE(ShowOpen());
    EXPECT_EQ(Shown(), 1);
    // A click beside the bar steps on.
    click(QPoint(w->width() / 2, w->height() / 2));
    EXPECT_EQ(Shown(), 2);
}

TEST_F(AlbumShow, ATransitionBlendsThePhotosOnScreen)
{
    // Two photos of the sample album; the step between them runs a transition.
    const QString folder = QStringLiteral(KORVI_BUILD_DIR "/bin/Samples/Sommerurlaub_Photos/");
    shelltest::EditorAlbum().ClearPhotos();
    for (const char* file : {"strand.jpg", "berge.jpg"}) {
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(folder + QString::fromLatin1(file));
        photo->Animation = 9;
        shelltest::EditorAlbum().AppendPhoto(photo);
    }
    M().StartShow(1, false, false);
    ASSERT_EQ(Shown(), 1);
    QzKoViewer& v = Show().Viewer;
    std::vector<QImage> frames;
    v.FrameShown = [&](int32_t) {
        frames.push_back(v.UserControl.Surface().copy(0, 0, v.ViewWidth(), v.ViewHeight()));
    };
    Key(Qt::Key_Right);
    v.FrameShown = nullptr;
    EXPECT_EQ(Shown(), 2);
    ASSERT_GE(frames.size(), 3u);
    const QImage& middle = frames[frames.size() / 2];
    QDir().mkpath(QStringLiteral(KORVI_BUILD_DIR "/snapshots"));
    middle.save(QStringLiteral(KORVI_BUILD_DIR "/snapshots/show-transition-middle.png"));
    // Halfway the screen is neither the first nor the last picture of the transition.
    EXPECT_NE(middle, frames.front());
    EXPECT_NE(middle, frames.back());
}
// A show started at the end turns its first page backward, from the left;
// one started at the beginning forward, from the right.
TEST_F(AlbumShow, AShowStartedFromTheEndTurnsItsFirstPageBackward)
{
    struct Case {
        const char* name;
        void (testsupport::EditorFace::*start)() const;
        int32_t shown;
        bool fromLeft;
    };
    const Case cases[] = {
        {"first", &testsupport::EditorFace::StartPresFirst, 1, false},
        {"last", &testsupport::EditorFace::StartPresLast, 3, true},
    };
    for (const Case& c : cases) {
        MakeAlbum("vvv");
        for (size_t i = 1; i < shelltest::EditorAlbum().Photos().size(); ++i)
            shelltest::EditorAlbum().Photos()[i]->Animation = 1; // the page turn
        QzKoViewer& v = Show().Viewer;
        QImage early;
        v.FrameShown = [&](int32_t frame) {
            if (frame == 40)
                early = v.UserControl.Surface().copy(0, 0, v.ViewWidth(), v.ViewHeight());
        };
        (M().*c.start)();
        v.FrameShown = nullptr;
        ASSERT_EQ(Shown(), c.shown) << c.name;
        ASSERT_FALSE(early.isNull()) << c.name;
        // Late in the turn the new photo shows on one side only.
        const QColor want = ItemColour(c.shown);
        const auto isPhoto = [&](int x) {
            const QColor px(early.pixel(x, early.height() / 2));
            return std::abs(px.red() - want.red()) < 40 && std::abs(px.green() - want.green()) < 40 &&
                   std::abs(px.blue() - want.blue()) < 40;
        };
        EXPECT_EQ(isPhoto(early.width() / 20), c.fromLeft) << c.name;
        EXPECT_EQ(isPhoto(early.width() - early.width() / 20), !c.fromLeft) << c.name;
        forms::Unload<frmPresentation>();
    }
}

TEST_F(AlbumShow, APhotoThatFillsTheScreenHasNothingOverIt)
{
    MakeAlbum("v");
    M().StartShow(1, false, false);
    const QSize screen(Show().ScaleWidth(), Show().ScaleHeight());
    forms::Unload<frmPresentation>();
    QImage photo(screen, QImage::Format_RGB32);
    photo.fill(Qt::green);
    ASSERT_TRUE(photo.save(shelltest::EditorAlbum().Photos()[1]->FileName(), "JPG", 95));
    M().StartShow(1, false, false);
    const QImage shown = Show().Grab();
    ASSERT_EQ(shown.size(), screen);
    // The menu button in the bottom left corner is the one thing over the photo.
    for (int y = 0; y < screen.height() - 20; y += 25)
        for (int x = 0; x < screen.width(); x += 25)
            ASSERT_GT(QColor(shown.pixel(x, y)).green(), 200) << x << "," << y;
}

TEST_F(AlbumShow, TheEditorHasTheKeyboardAgainOnceTheShowOrThePageViewCloses)
{
    MakeAlbum("vvv");
    M().Show();
    const auto activeBecomes = [](forms::Form* form) {
        return TicksUntil([form] { return forms::Screen.ActiveForm() == form; });
    };
    ASSERT_TRUE(activeBecomes(&M().Window()));
    // The show (mode 1) and the page view (mode 3), each left with Escape.
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        M().Album.Album_ShowMode = mode;
        M().StartPresentation(1, false, true, false);
        forms::Form& open = mode == 1 ? static_cast<forms::Form&>(Show()) : forms::Instance<frmPageView>();
        ASSERT_TRUE(activeBecomes(&open));
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : open.Widget();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        QApplication::sendEvent(keys, &escape);
        EXPECT_FALSE(forms::IsLoaded<frmPresentation>() || forms::IsLoaded<frmPageView>());
        EXPECT_TRUE(activeBecomes(&M().Window()));
    }
}
