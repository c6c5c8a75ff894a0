// The photo list of the edit page as a user meets it: cells with their
// thumbnails, frames, captions, state icons and marks; selecting with the
// list's own mouse and keys; dragging items and state icons; files dropped
// from the file manager; adding files in link, copy and move mode; the
// thumbnails themselves against the photo as the display draws it.
#include "PhotosPageFixture.h"
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/QStringPrint.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "display/DisplayPicture.h"
#include "editing/PhotoListPage.h"
#include "editing/frmAddPhotos.h"
#include "editing/modThumbnails.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modAlsoInViewerDrawPhoto.h"
#include "photoedit/frmOrphan.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/gdi/PictureProbe.h"
#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/SingleFiles.h"
#include "platform/sys/TextFile.h"
#include "shell/frmEmpty.h"
#include "show/frmPresentation.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/FileDrag.h"
#include "support/PngRows.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/RunUntil.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Photos = std::vector<std::shared_ptr<CPhoto>>;

QRgb Px(gdi::COLORREF bbggrr)
{
    return qRgb(gdi::GetRValue(bbggrr), gdi::GetGValue(bbggrr), gdi::GetBValue(bbggrr));
}

using editingtest::WritePhoto;

class PhotoList : public editingtest::PhotosPage {
protected:
    // Presses at `from`, moves in steps to `to` with the button held, lets go there.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier, bool release = true)
    {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
        for (int s = 1; s <= 4; ++s)
            Mouse(QEvent::MouseMove, from + (to - from) * s / 4, Qt::NoButton, Qt::LeftButton, mods);
        if (release)
            Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
    }

    QImage View() { return M().PhotoList().picPhotoList.Surface(); }

    // Saves the album made as Alben/Urlaub.kvb of the home, without a strip
    // (the test writes one); its path, empty when it could not be saved.
    QString SaveAlbumWithoutStrip()
    {
        const QString album = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub.kvb");
        QDir().mkpath(testsupport::HomeDir() + QStringLiteral("/Alben"));
        M().Album.Album_IsNew = false;
        M().Album.Album_ThumbNailsChanged = false;
        return M().Album.SaveAlbum(album, false) ? album : QString();
    }
};

// ---------------------------------------------------------------- cells and marks

TEST_F(PhotoList, AVideosFilmPictureLeavesTheAlbumUnchanged)
{
    // Its cell is drawn anew each time the album opens: nothing to save.
    MakeAlbum(QStringLiteral("v"));
    M().Album.Album_Changed = M().Album.Album_ThumbNailsChanged = false;
    M().PhotoList().InitPhotosList(false);
    WaitForThumbnails();
    EXPECT_EQ(P(1).ThumbNailIndex, -1);
    EXPECT_FALSE(M().Album.Album_Changed);
    EXPECT_FALSE(M().Album.Album_ThumbNailsChanged);
}

TEST_F(PhotoList, CellsShowFramesCaptionsThumbnailsAndPackedStateIcons)
{
    MakeAlbum(QStringLiteral("pppv"));
    P(1).Caption = QStringLiteral("Am Strand");
    P(2).HideInShow = true;
    // Item 3: a sound and a cut only; its file lies outside the photos folder like all here.
    P(3).SoundFile = QStringLiteral("/x/wind.wav");
    P(3).LeftCut = 10;
    // Turned by 360 and a caption style 0: no icons.
    P(1).Arc = 360;
    P(1).TitleFormat = 0;
    M().PhotoList().InitPhotosList(false);
    WaitForThumbnails();
    const QImage v = View();
    for (int i = 1; i <= 3; ++i)
        ASSERT_GE(P(i).ThumbNailIndex, 1) << i;
    EXPECT_EQ(P(4).ThumbNailIndex, -1); // a video gets the video picture
    int32_t X, Y;
    // Item 1 is the current one after building (nothing selected): plain frames.
    M().PhotoList().GetPhotoPos(2, X, Y);
    EXPECT_EQ(v.pixel(X + 2, Y + 60), Px(0x999999)) << "cell frame";
    EXPECT_EQ(v.pixel(X + 19, Y + 60), Px(0x999999)) << "thumbnail frame";
    EXPECT_EQ(v.pixel(X + 60, Y + 93), Px(0x999999)) << "caption strip frame";
    // The caption strip: light grey behind a caption, white without one.
    M().PhotoList().GetPhotoPos(1, X, Y);
    EXPECT_EQ(v.pixel(X + 10, Y + 98), Px(0xDCDCDC));
    M().PhotoList().GetPhotoPos(2, X, Y);
    EXPECT_EQ(v.pixel(X + 10, Y + 98), Px(0xFFFFFF));
    // A hidden item's thumbnail is paled: every channel at least half way to white.
    const QRgb hidden = v.pixel(X + 20 + 45, Y + 3 + 60);
    EXPECT_GE(qRed(hidden), 127);
    EXPECT_GE(qGreen(hidden), 127);
    // The marker of a file outside the photos folder at the thumbnail's bottom left.
    const QImage skin = QImage(modKorvi::AppPath + QStringLiteral("designs/default.kxg"))
                            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(skin.isNull());
    for (int dy = 0; dy < 11; ++dy)
        for (int dx = 0; dx < 10; ++dx)
            ASSERT_EQ(v.pixel(X + 20 + dx, Y + 82 + dy),
                      skin.pixel(PhotoListPage::OutsideMarkX + dx, PhotoListPage::OutsideMarkY + dy));
    // Icons are packed from the lowest slot: sound (bit 4) left, cut (bit 7) right, in slot 1.
    M().PhotoList().GetPhotoPos(3, X, Y);
    auto iconMatches = [&](int cellX, int bit) {
        for (int dy = 0; dy < 18; ++dy)
            for (int dx = 0; dx < 16; ++dx)
                if (v.pixel(cellX + dx, Y + 75 + dy) !=
                    skin.pixel(PhotoListPage::StateIconX + 16 * bit + dx, PhotoListPage::StateIconY + dy))
                    return false;
        return true;
    };
    EXPECT_TRUE(iconMatches(X + 3, 4));
    EXPECT_TRUE(iconMatches(X + 111, 7));
    // Slot 2 stays empty (white) in both columns.
    EXPECT_EQ(v.pixel(X + 10, Y + 65), Px(0xFFFFFF));
    EXPECT_EQ(v.pixel(X + 118, Y + 65), Px(0xFFFFFF));
    // Item 1 (turned by 360, caption style 0) shows no icons at all.
    M().PhotoList().GetPhotoPos(1, X, Y);
    for (int y = 3; y < 92; y += 6) {
        EXPECT_EQ(v.pixel(X + 10, Y + y), Px(0xFFFFFF)) << y;
        EXPECT_EQ(v.pixel(X + 118, Y + y), Px(0xFFFFFF)) << y;
    }
}

TEST_F(PhotoList, AnAlbumWithMegabyteCaptionsOpensAtOnce)
{
    // An album file with a caption of a megabyte in one word, one in words,
    // and a comment as long: each is kept as long as a text box holds.
    const QString album = testsupport::HomeDir() + QStringLiteral("/Alben/Lang.kvb");
    QDir().mkpath(testsupport::HomeDir() + QStringLiteral("/Alben"));
    const QString photo = folder_ + QStringLiteral("/lang.jpg");
    WritePhoto(photo, 400, 300);
    QFile file(album);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray word(1 << 20, 'x'), words = QByteArray("Am Meer ").repeated((1 << 20) / 8);
    file.write("<Header>\r\n Caption=" + words + "\r\n Comment=" + word + "\r\n</Header>\r\n<Photos>\r\n" +
               " <Photo>\r\n  FileName=" + photo.toUtf8() + "\r\n  Caption=" + word + "\r\n </Photo>\r\n" +
               " <Photo>\r\n  FileName=" + photo.toUtf8() + "\r\n  Caption=" + words +
               "\r\n  Comment=" + words + "\r\n </Photo>\r\n</Photos>\r\n");
    file.close();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(M().OpenAlbum(album, false));
    M().SetRegisterPage(1);
    forms::DoEvents();
    const QImage shown = M().Grab();
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_EQ(shelltest::EditorAlbum().Photos().size(), 3u);
    EXPECT_EQ(M().Album.Album_Header_Caption.size(), 32767);
    EXPECT_EQ(M().Album.Album_Header_Comment.size(), 32767);
    EXPECT_EQ(P(1).Caption, QString(32767, QLatin1Char('x')));
    EXPECT_EQ(P(2).Caption.size(), 32767);
    EXPECT_EQ(P(2).Comment.size(), 32767);
    EXPECT_FALSE(shown.isNull());
    M().Album.Album_Changed = false;
}

TEST_F(PhotoList, SelectionAndCurrentItemMarks)
{
    MakeAlbum(QStringLiteral("ppp"));
    WaitForThumbnails();
    Click(1);
    Click(3, Qt::ControlModifier);
    const QImage v = View();
    int32_t X, Y;
    // Item 1 and 3 selected: no current item, both with the selection frame and tint.
    EXPECT_EQ(M().Album.Album_MarkedPhoto, 0);
    for (int i : {1, 3}) {
        M().PhotoList().GetPhotoPos(i, X, Y);
        EXPECT_EQ(v.pixel(X + 1, Y + 1), Px(0xC08080)) << i;
        EXPECT_EQ(v.pixel(X + 10, Y + 10), Px(0xDFBFBF)) << i; // white icon column takes the tint
        EXPECT_EQ(v.pixel(X + 60, Y + 110), Px(0xDFBFBF)) << i;
    }
    M().PhotoList().GetPhotoPos(2, X, Y);
    EXPECT_EQ(v.pixel(X + 1, Y + 1), Px(0xFFFFFF));
    // One item clicked: the three frames of the current item.
    Click(2);
    const QImage w = View();
    M().PhotoList().GetPhotoPos(2, X, Y);
    EXPECT_EQ(w.pixel(X, Y + 50), Px(0xDFBFBF));
    EXPECT_EQ(w.pixel(X + 1, Y + 50), Px(0xC08080));
    EXPECT_EQ(w.pixel(X + 2, Y + 50), Px(0x800000));
    M().PhotoList().GetPhotoPos(1, X, Y);
    EXPECT_EQ(w.pixel(X + 1, Y + 1), Px(0xFFFFFF)) << "the old selection is gone";
}

// The photo menu's list entries, on the list as the user sees it.
TEST_F(PhotoList, PhotoMenuSelectsAllAndMovesTheSelectionToEitherEnd)
{
    MakeAlbum(QStringLiteral("pppp"));
    WaitForThumbnails();
    const Photos before = shelltest::EditorAlbum().Photos();
    frmEmpty& menus = forms::Instance<frmEmpty>();
    // "An den Anfang" and "An den Schluss" put the selected items there, in their order.
    SelectCells({2, 4});
    menus.mnuSetToBegin.Click();
    EXPECT_EQ(shelltest::EditorAlbum().Photos(),
              (Photos{before[0], before[2], before[4], before[1], before[3]}));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    menus.mnuSetToEnd.Click();
    EXPECT_EQ(shelltest::EditorAlbum().Photos(),
              (Photos{before[0], before[1], before[3], before[2], before[4]}));
    // Nothing selected: nothing moves.
    Key(Qt::Key_Escape);
    M().PhotoList().UnselectAll();
    const Photos unchanged = shelltest::EditorAlbum().Photos();
    menus.mnuSetToBegin.Click();
    EXPECT_EQ(shelltest::EditorAlbum().Photos(), unchanged);
    // "Alle markieren" selects every item and the list shows each one selected.
    menus.mnuSelAll.Click();
    EXPECT_EQ(Selection(), QStringLiteral("1234 m0"));
    EXPECT_EQ(M().Album.SelectedCount, 4);
    const QImage v = View();
    for (int i = 1; i <= 4; ++i) {
        int32_t X, Y;
        M().PhotoList().GetPhotoPos(i, X, Y);
        EXPECT_EQ(v.pixel(X + 1, Y + 1 - M().PhotoList().PhotosScroll.Value()), Px(0xC08080)) << i;
    }
}

// "Vorschaubild neu laden" pales the selected cells on screen at once as a
// sign, and the list builds their thumbnails again.
TEST_F(PhotoList, ReloadingThumbnailsPalesTheSelectedCellsMarksTheAlbumChangedAndBuildsThemAgain)
{
    frmEmpty& menus = forms::Instance<frmEmpty>();
    struct Case {
        std::vector<int> selected;
    };
    const Case cases[] = {{{}}, {{2}}, {{1, 3, 4}}};
    for (const Case& c : cases) {
        MakeAlbum(QStringLiteral("pppp"));
        WaitForThumbnails();
        if (!c.selected.empty()) {
            bool first = true;
            for (int i : c.selected) {
                Click(i, first ? Qt::NoModifier : Qt::ControlModifier);
                first = false;
            }
        }
        // The middle of each thumbnail on screen: its distance from the pale grey.
        const auto grey = [&](int i) {
            int32_t X, Y;
            M().PhotoList().GetPhotoPos(i, X, Y);
            const QRgb p = View().pixel(X + 20 + 45, Y + 3 + 45 - M().PhotoList().PhotosScroll.Value());
            return std::abs(qRed(p) - 0xDD) + std::abs(qGreen(p) - 0xDD) + std::abs(qBlue(p) - 0xDD);
        };
        int32_t thumbs[5] = {};
        int distance[5] = {};
        for (int i = 1; i <= 4; ++i) {
            thumbs[i] = P(i).ThumbNailIndex;
            distance[i] = grey(i);
            ASSERT_GT(distance[i], 60) << i << ": the test photo is not grey already";
        }
        M().Album.Album_Changed = M().Album.Album_ThumbNailsChanged = false;
        menus.mnuPhotoReloadPreview.Click();
        for (int i = 1; i <= 4; ++i) {
            const bool sel = std::find(c.selected.begin(), c.selected.end(), i) != c.selected.end();
            EXPECT_EQ(P(i).ThumbNailIndex, sel ? 0 : thumbs[i]) << i;
            if (sel)
                EXPECT_LT(grey(i), distance[i] * 4 / 5) << i << " is paled on screen";
            else
                EXPECT_EQ(grey(i), distance[i]) << i << " stays as it was";
        }
        EXPECT_EQ(M().Album.Album_Changed, !c.selected.empty());
        EXPECT_EQ(M().Album.Album_ThumbNailsChanged, !c.selected.empty());
        // Then the list builds them again and shows them as before.
        WaitForThumbnails();
        for (int i = 1; i <= 4; ++i) {
            EXPECT_GE(P(i).ThumbNailIndex, 1) << i;
            EXPECT_EQ(grey(i), distance[i]) << i << " shows its thumbnail";
        }
    }
}

// ---------------------------------------------------------------- selecting

TEST_F(PhotoList, ClicksCtrlShiftSelectAsTheUserExpects)
{
    MakeAlbum(QStringLiteral("pppppp"));
    struct Step {
        int item;
        Qt::KeyboardModifiers mods;
        const char* after;
    };
    const Step steps[] = {
        {3, Qt::NoModifier, "3 m3"},       {5, Qt::ControlModifier, "35 m0"},
        {3, Qt::ControlModifier, "5 m5"},  // Ctrl on a selected item deselects it at mouse-up
        {2, Qt::ShiftModifier, "2345 m0"}, // range from the current item
        {6, Qt::ShiftModifier, "56 m0"},   // from the same anchor again
        {4, Qt::NoModifier, "4 m4"},       // a plain click on one of several keeps only it
        {1, Qt::ShiftModifier, "1234 m0"},
    };
    for (const Step& s : steps) {
        Click(s.item, s.mods);
        EXPECT_EQ(Selection(), QString::fromLatin1(s.after)) << s.item;
    }
    // A click on empty space below the cells selects nothing.
    Mouse(QEvent::MouseButtonPress, QPoint(10, M().PhotoList().picPhotoList.ScaleHeight() - 5),
          Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(10, M().PhotoList().picPhotoList.ScaleHeight() - 5),
          Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Selection(), QStringLiteral(" m0"));
}

TEST_F(PhotoList, ShiftWithoutAnchorStartsAtTheFirstItem)
{
    MakeAlbum(QStringLiteral("pppp"));
    Click(3, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), QStringLiteral("123 m0"));
}

TEST_F(PhotoList, DeleteKeyRemovesTheSelectionWithUndoAndEscCancelsADrag)
{
    MakeAlbum(QStringLiteral("ppp"));
    Key(Qt::Key_Delete);
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 3) << "nothing selected";
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0) << "nothing selected";
    Click(1);
    Click(3, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
    EXPECT_EQ(P(1).FileName(), folder_ + QStringLiteral("/bild2.jpg"));
    shelltest::EditorAlbum().UndoRedo(true);
    ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(P(i).FileName(), folder_ + QStringLiteral("/bild%1.jpg").arg(i));
    shelltest::EditorAlbum().ClearUndoHistory();
    // Esc during a drag of the items: nothing moves.
    Drag(CellMiddle(1), CellPoint(3, 100, 50), Qt::NoModifier, false);
    ASSERT_TRUE(M().PhotoList().Dragging());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(M().PhotoList().Dragging());
    Mouse(QEvent::MouseButtonRelease, CellPoint(3, 100, 50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(P(1).FileName(), folder_ + QStringLiteral("/bild1.jpg"));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
}

// ---------------------------------------------------------------- dragging items

TEST_F(PhotoList, DragStartsOnlyBeyondEightPixelsInAnyDirection)
{
    MakeAlbum(QStringLiteral("ppp"));
    struct Case {
        int dx, dy;
        bool starts;
    };
    const Case cases[] = {{8, 0, false}, {9, 0, true},  {5, -5, false},
                          {9, -9, true}, {-9, 9, true}, {0, -8, false}};
    for (const Case& c : cases) {
        Click(2);
        const QPoint from = CellMiddle(2);
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, from + QPoint(c.dx, c.dy), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(M().PhotoList().Dragging(), c.starts) << c.dx << "," << c.dy;
        Key(Qt::Key_Escape);
        Mouse(QEvent::MouseButtonRelease, from + QPoint(c.dx, c.dy), Qt::LeftButton, Qt::NoButton);
    }
}

TEST_F(PhotoList, DraggedItemsMoveOrCopyToTheInsertBarWithUndo)
{
    MakeAlbum(QStringLiteral("pppp"));
    auto order = [&] {
        QString out;
        for (int i = 1; i <= shelltest::EditorAlbum().PhotosUpperBound(); ++i)
            out += QFileInfo(P(i).FileName()).completeBaseName().right(1);
        return out;
    };
    // Item 1 onto the right half of item 3: after it.
    Click(1);
    Drag(CellMiddle(1), CellPoint(3, 100, 50));
    EXPECT_EQ(order(), QStringLiteral("2314"));
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(order(), QStringLiteral("1234"));
    // With Ctrl a copy goes before item 2 (left half).
    Click(4);
    Drag(CellMiddle(4), CellPoint(2, 20, 50), Qt::ControlModifier);
    EXPECT_EQ(order(), QStringLiteral("14234"));
    // Over empty space the bar stands after the last item.
    Click(1);
    Drag(CellMiddle(1), QPoint(20, M().PhotoList().picPhotoList.ScaleHeight() - 10));
    EXPECT_EQ(order(), QStringLiteral("42341"));
}

// ---------------------------------------------------------------- dragging state icons

struct IconCase {
    int bit;
    std::function<void(CPhoto&)> give; // gives the source the property
    std::function<QString(const CPhoto&)> value;
    QString cleared; // the source's value after a move
};

TEST_F(PhotoList, StateIconsMoveOrCopyTheirPropertyWithUndoAndRedo)
{
    const IconCase cases[] = {
        {1, [](CPhoto& p) { p.AutoShowNext = 4.5; },
         [](const CPhoto& p) { return QString::number(p.AutoShowNext); }, QStringLiteral("0")},
        {2, [](CPhoto& p) { p.Animation = 7; }, [](const CPhoto& p) { return QString::number(p.Animation); },
         QStringLiteral("-1")},
        {4,
         [](CPhoto& p) {
             p.Funimation = 3;
             p.FunimationStopAfter = 2.5;
             p.FunimationStopAtClick = true;
         },
         [](const CPhoto& p) {
             return QStringLiteral("%1/%2/%3")
                 .arg(p.Funimation)
                 .arg(p.FunimationStopAfter)
                 .arg(p.FunimationStopAtClick);
         },
         QStringLiteral("0/0/0")},
        {8,
         [](CPhoto& p) {
             p.SoundFile = QStringLiteral("/s/meer.wav");
             p.SoundStart = 100;
             p.SoundRepeat = true;
         },
         [](const CPhoto& p) {
             return QStringLiteral("%1/%2/%3").arg(p.SoundFile).arg(p.SoundStart).arg(p.SoundRepeat);
         },
         QStringLiteral("/100/1")},
        {16,
         [](CPhoto& p) {
             p.TitleFormat = 2;
             p.CaptionFontName = QStringLiteral("Arial");
             p.CaptionFontSize = 30;
         },
         [](const CPhoto& p) {
             return QStringLiteral("%1/%2/%3/%4")
                 .arg(p.TitleFormat)
                 .arg(p.CaptionFontName)
                 .arg(p.CaptionFontSize)
                 .arg(p.CaptionFontStyle);
         },
         QStringLiteral("-1//-1/-1")},
        {32, [](CPhoto& p) { p.Arc = 90; }, [](const CPhoto& p) { return QString::number(p.Arc); },
         QStringLiteral("0")},
        {64,
         [](CPhoto& p) {
             p.LeftCut = 20;
             p.BottomCut = 30;
             p.CutArc = 5;
         },
         [](const CPhoto& p) {
             return QStringLiteral("%1/%2/%3").arg(p.LeftCut).arg(p.BottomCut).arg(p.CutArc);
         },
         QStringLiteral("0/0/0")},
        {128,
         [](CPhoto& p) {
             auto curve = std::make_shared<CGradation>();
             curve->ChangeBrightness(30);
             p.Gradation = curve;
         },
         [](const CPhoto& p) { return QString::number(p.Gradation && p.Gradation->IsSet()); },
         QStringLiteral("0")},
    };
    for (const bool copy : {false, true}) {
        for (const IconCase& c : cases) {
            SCOPED_TRACE(QStringLiteral("icon %1 %2").arg(c.bit).arg(copy ? "copy" : "move").toStdString());
            MakeAlbum(QStringLiteral("pp"));
            shelltest::EditorAlbum().ClearUndoHistory();
            c.give(P(1));
            const QString sourceBefore = c.value(P(1)), targetBefore = c.value(P(2));
            M().PhotoList().InitPhotosList(false);
            WaitForThumbnails();
            Click(1);
            // The icon stands in slot 1 of its column.
            const bool left = c.bit <= 16;
            const QPoint icon = CellPoint(1, left ? 10 : 118, 84);
            const Qt::KeyboardModifiers mods = copy ? Qt::ControlModifier : Qt::NoModifier;
            Drag(icon, CellMiddle(2), mods);
            EXPECT_EQ(c.value(P(2)), sourceBefore);
            EXPECT_EQ(c.value(P(1)), copy ? sourceBefore : c.cleared);
            EXPECT_EQ(M().Album.Album_MarkedPhoto, 2);
            ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
            shelltest::EditorAlbum().UndoRedo(true);
            EXPECT_EQ(c.value(P(1)), sourceBefore);
            EXPECT_EQ(c.value(P(2)), targetBefore);
            shelltest::EditorAlbum().UndoRedo(false);
            EXPECT_EQ(c.value(P(2)), sourceBefore);
            EXPECT_EQ(c.value(P(1)), copy ? sourceBefore : c.cleared);
        }
    }
}

TEST_F(PhotoList, VideosRefuseThePicturePropertiesOfAPhoto)
{
    MakeAlbum(QStringLiteral("pv"));
    P(1).Arc = 90;
    P(1).AutoShowNext = 3;
    M().PhotoList().InitPhotosList(false);
    Click(1);
    for (int bit : {1, 32}) {
        const QPoint icon = CellPoint(1, bit <= 16 ? 10 : 118, 84);
        Drag(icon, CellMiddle(2));
        EXPECT_EQ(P(2).Arc, 0) << bit;
        EXPECT_EQ(P(2).AutoShowNext, 0) << bit;
    }
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    // Dropping an icon on the current item itself changes nothing.
    Click(1);
    Drag(CellPoint(1, 118, 84), CellPoint(1, 60, 50));
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
}

TEST_F(PhotoList, IconToolTipsFollowTheIconRectangles)
{
    MakeAlbum(QStringLiteral("p"));
    P(1).AutoShowNext = 2;
    P(1).Animation = 4;
    P(1).Gradation = std::make_shared<CGradation>();
    P(1).Gradation->ChangeBrightness(20);
    M().PhotoList().InitPhotosList(false);
    auto tipAt = [&](int dx, int dy) {
        Mouse(QEvent::MouseMove, CellPoint(1, dx, dy), Qt::NoButton, Qt::NoButton);
        return M().PhotoList().picPhotoList.ToolTipText();
    };
    const QString hint = QStringLiteral(" (Ziehen, um auf anderes Photo zu verschieben) ");
    // Slot 1 covers rows 75..92 of the cell, slot 2 rows 57..74.
    EXPECT_EQ(tipAt(10, 92), QStringLiteral(" AutoShow-Zeit") + hint);
    EXPECT_EQ(tipAt(10, 75), QStringLiteral(" AutoShow-Zeit") + hint);
    EXPECT_EQ(tipAt(10, 74), QStringLiteral(" Animationseffekt") + hint);
    EXPECT_EQ(tipAt(10, 57), QStringLiteral(" Animationseffekt") + hint);
    EXPECT_EQ(tipAt(10, 56), QString()) << "slot 3 is empty";
    EXPECT_EQ(tipAt(118, 80), QStringLiteral(" Helligkeit/Kontrast") + hint);
    EXPECT_EQ(tipAt(3, 80), QStringLiteral(" AutoShow-Zeit") + hint);
    EXPECT_EQ(tipAt(2, 80), QString()) << "the cell frame";
    EXPECT_EQ(tipAt(19, 80), QString()) << "the thumbnail frame";
    EXPECT_EQ(tipAt(10, 93), QString()) << "the caption strip";
}

// ---------------------------------------------------------------- files from outside

TEST_F(PhotoList, DroppedFilesGoInAtTheInsertBar)
{
    MakeAlbum(QStringLiteral("ppp"));
    const QString a = folder_ + QStringLiteral("/neu-a.jpg"), b = folder_ + QStringLiteral("/neu-b.jpg");
    WritePhoto(a, 200, 100);
    WritePhoto(b, 100, 200);
    frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
        EXPECT_FALSE(d.Frame2.Visible()) << "the drop decides the place";
        d.Option1.SetValue(true);
        d.Command1_Click();
    };
    testsupport::FileDrag drag({a, b});
    ASSERT_NE(drag.Over(List(), CellPoint(2, 20, 50), true), Qt::IgnoreAction);
    drag.Over(List(), CellPoint(2, 30, 50), false);
    drag.Drop(List(), CellPoint(2, 30, 50));
    ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 5);
    EXPECT_EQ(P(2).FileName(), a);
    EXPECT_EQ(P(3).FileName(), b);
    EXPECT_TRUE(P(2).Selected && P(3).Selected);
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 3);
    // Right half of the last item: appended.
    testsupport::FileDrag drag2({a});
    drag2.Over(List(), CellPoint(3, 100, 50), true);
    drag2.Drop(List(), CellPoint(3, 100, 50));
    EXPECT_EQ(P(4).FileName(), a);
}

TEST_F(PhotoList, DroppedFilesOnAnEmptyAlbumStartAtOne)
{
    MakeAlbum(QString());
    const QString a = folder_ + QStringLiteral("/a.jpg");
    WritePhoto(a, 200, 100);
    // The file lies below the temporary folder: copying is offered first.
    ASSERT_TRUE(a.startsWith(QStringLiteral("/tmp/")));
    frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
        EXPECT_TRUE(d.Option2.Value());
        d.Command1_Click();
    };
    testsupport::FileDrag drag({a});
    drag.Over(List(), QPoint(50, 50), true);
    drag.Drop(List(), QPoint(50, 50));
    ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
    EXPECT_EQ(P(1).FileName(), modAlsoInViewer::AlbumPhotosPathToken + QStringLiteral("/a.jpg"));
}

// ---------------------------------------------------------------- adding files

TEST_F(PhotoList, AddingLinksCopiesOrMovesWithUniqueNames)
{
    const QString photosFolder = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub_Photos");
    struct Case {
        const char* name;
        uint8_t mode; // 1 link, 2 copy, 3 move
    };
    for (const Case& c : {Case{"link", 1}, Case{"copy", 2}, Case{"move", 3}}) {
        SCOPED_TRACE(c.name);
        MakeAlbum(QStringLiteral("p"));
        QDir(photosFolder).removeRecursively();
        QDir().mkpath(photosFolder);
        // The folder holds bild.jpg already; two chosen files of that name come from two folders.
        WritePhoto(photosFolder + QStringLiteral("/bild.jpg"), 50, 50);
        const QString one = folder_ + QStringLiteral("/eins"), two = folder_ + QStringLiteral("/zwei");
        QDir().mkpath(one);
        QDir().mkpath(two);
        WritePhoto(one + QStringLiteral("/bild.jpg"), 300, 200, qRgb(200, 0, 0));
        WritePhoto(two + QStringLiteral("/bild.jpg"), 200, 300, qRgb(0, 200, 0));
        QFile(two + QStringLiteral("/film.AVI")).open(QIODevice::WriteOnly);
        const QStringList chosen{one + QStringLiteral("/bild.jpg"), two + QStringLiteral("/bild.jpg"),
                                 two + QStringLiteral("/film.AVI")};
        forms::ScriptedDialogs dialogs;
        dialogs.AnswerFiles(chosen);
        forms::ScopedDialogHandler scoped(dialogs);
        frmAddPhotos::ScriptedUser = [&](frmAddPhotos& d) {
            EXPECT_EQ(d.Caption(), QStringLiteral("Photos hinzufügen"));
            (c.mode == 1 ? d.Option1 : c.mode == 2 ? d.Option2 : d.Option3).SetValue(true);
            d.Option5.SetValue(true);
            d.Command1_Click();
        };
        M().AddPhotos(false);
        ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 4);
        EXPECT_EQ(P(4).ItemType, 1);
        if (c.mode == 1) {
            EXPECT_EQ(P(2).FileName(), chosen[0]);
            EXPECT_EQ(P(3).FileName(), chosen[1]);
        } else {
            const QString token = modAlsoInViewer::AlbumPhotosPathToken + QLatin1Char('/');
            EXPECT_EQ(P(2).FileName(), token + QStringLiteral("bild (1).jpg"));
            EXPECT_EQ(P(3).FileName(), token + QStringLiteral("bild (2).jpg"));
            EXPECT_EQ(P(4).FileName(), token + QStringLiteral("film.AVI"));
            // Each file kept its own picture, none was overwritten.
            EXPECT_EQ(QImage(photosFolder + QStringLiteral("/bild (1).jpg")).size(), QSize(300, 200));
            EXPECT_EQ(QImage(photosFolder + QStringLiteral("/bild (2).jpg")).size(), QSize(200, 300));
            EXPECT_EQ(QImage(photosFolder + QStringLiteral("/bild.jpg")).size(), QSize(50, 50));
            EXPECT_EQ(QFileInfo::exists(chosen[0]), c.mode == 2);
            EXPECT_EQ(M().Album.Album_DefPath, modAlsoInViewer::AlbumPhotosPathToken);
            // The file the item names is there, and the photo list shows its picture.
            EXPECT_TRUE(QFileInfo::exists(M().Album.CompletePath(P(3).FileName())));
            WaitForThumbnails();
            EXPECT_GE(P(2).ThumbNailIndex, 1);
            EXPECT_GE(P(3).ThumbNailIndex, 1);
        }
        EXPECT_EQ(M().Album.Album_MovedFiles.Count(), c.mode == 3 ? 3 : 0);
        // One undo takes the whole addition back; after a move the files go back too.
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
        if (c.mode == 3) {
            EXPECT_TRUE(QFileInfo::exists(chosen[1]));
        }
    }
}

// The dialog that asks how files are taken ends as far below its buttons as
// right of them, with the block of places shown or not.
TEST_F(PhotoList, TheAddDialogEndsRightBelowItsButtons)
{
    struct Margins {
        int right = 0, bottom = 0;
    };
    const auto measure = [](frmAddPhotos& d) {
        int right = 0, bottom = 0;
        for (ctlButton* button : {&d.Command1, &d.Command2, &d.btnHelp}) {
            const forms::PictureBox& face = button->Face();
            right = std::max(right, face.Left() + face.Width());
            bottom = std::max(bottom, face.Top() + face.Height());
        }
        return Margins{d.ScaleWidth() - right, d.ScaleHeight() - bottom};
    };
    struct Case {
        const char* what;
        std::function<Margins()> road;
    };
    const Case cases[] = {
        {"Photos hinzufügen",
         [&] {
             MakeAlbum(QStringLiteral("p"));
             const QString one = folder_ + QStringLiteral("/neu1.jpg"),
                           two = folder_ + QStringLiteral("/neu2.jpg");
             WritePhoto(one, 60, 40);
             WritePhoto(two, 60, 40);
             forms::ScriptedDialogs dialogs;
             dialogs.AnswerFiles({one, two});
             forms::ScopedDialogHandler scoped(dialogs);
             Margins m;
             frmAddPhotos::ScriptedUser = [&](frmAddPhotos& d) {
                 EXPECT_EQ(d.Caption(), QStringLiteral("Photos hinzufügen"));
                 EXPECT_TRUE(d.Frame2.Visible());
                 m = measure(d);
                 testsupport::ClickButton(d.Command2);
             };
             M().AddPhotos(false);
             frmAddPhotos::ScriptedUser = nullptr;
             return m;
         }},
        {"Sounddatei auswählen, without the places",
         [&] {
             frmAddPhotos& d = forms::Instance<frmAddPhotos>();
             d.Load();
             d.SetPosSelectionVis(false);
             d.Sound();
             d.Show();
             forms::DoEvents();
             const Margins m = measure(d);
             forms::Unload<frmAddPhotos>();
             return m;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Margins m = c.road();
        EXPECT_GT(m.right, 0);
        EXPECT_EQ(m.bottom, m.right) << "an empty band under the buttons";
    }
}

// A file that lies in the album's own photos folder already is added as it
// lies there: nothing is moved, copied or renamed, and no move is recorded.
TEST_F(PhotoList, AFileOfTheAlbumsOwnPhotosFolderIsAddedAsItIs)
{
    const QString photosFolder = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub_Photos");
    const QString token = modAlsoInViewer::AlbumPhotosPathToken + QLatin1Char('/');
    // The library may be reached through a link (~/Alben -> ~/data/Alben),
    // and the file chosen through the folder's real path.
    const QString library = testsupport::HomeDir() + QStringLiteral("/Alben");
    const QString realLibrary = testsupport::HomeDir() + QStringLiteral("/data/Alben");
    struct Case {
        const char* name;
        forms::OptionButton frmAddPhotos::*option;
        bool withOther;   // a file of that name from elsewhere comes along
        bool throughLink; // the library is a link, the file chosen by its real path
    };
    const Case cases[] = {
        {"moved", &frmAddPhotos::Option3, false, false},
        {"copied", &frmAddPhotos::Option2, false, false},
        {"moved with a file of that name from elsewhere", &frmAddPhotos::Option3, true, false},
        {"moved by the real path of a linked library", &frmAddPhotos::Option3, false, true},
        {"copied by the real path of a linked library", &frmAddPhotos::Option2, false, true},
        {"moved by the real path of a linked library, with another", &frmAddPhotos::Option3, true, true},
    };
    auto plainLibrary = [&] {
        if (QFileInfo(library).isSymLink())
            QFile::remove(library);
        QDir().mkpath(library);
    };
    struct Restore {
        std::function<void()> run;
        ~Restore() { run(); }
    } restore{plainLibrary};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeAlbum(QStringLiteral("p"));
        plainLibrary();
        if (c.throughLink) {
            ASSERT_TRUE(QDir(library).removeRecursively());
            ASSERT_TRUE(QDir().mkpath(realLibrary));
            ASSERT_TRUE(QFile::link(realLibrary, library));
        }
        QDir(photosFolder).removeRecursively();
        QDir().mkpath(photosFolder);
        WritePhoto(photosFolder + QStringLiteral("/bild01.jpg"), 300, 200, qRgb(200, 0, 0));
        P(1).SetFileName(token + QStringLiteral("bild01.jpg"));
        const QString other = folder_ + QStringLiteral("/karte/bild01.jpg");
        QDir().mkpath(QFileInfo(other).path());
        WritePhoto(other, 200, 300, qRgb(0, 200, 0));
        const QStringList listing =
            QDir(photosFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QStringList chosen{(c.throughLink ? realLibrary + QStringLiteral("/Urlaub_Photos") : photosFolder) +
                           QStringLiteral("/bild01.jpg")};
        if (c.withOther)
            chosen << other;

        forms::ScriptedDialogs dialogs;
        dialogs.AnswerFiles(chosen);
        forms::ScopedDialogHandler scoped(dialogs);
        frmAddPhotos::ScriptedUser = [&](frmAddPhotos& d) {
            d.Show();
            testsupport::Click(d.*c.option);
            testsupport::ClickButton(d.Command1);
        };
        M().AddPhotos(false);
        frmAddPhotos::ScriptedUser = nullptr;

        ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), c.withOther ? 3 : 2);
        EXPECT_EQ(P(1).FileName(), token + QStringLiteral("bild01.jpg"));
        EXPECT_EQ(P(2).FileName(), token + QStringLiteral("bild01.jpg"));
        EXPECT_EQ(QImage(photosFolder + QStringLiteral("/bild01.jpg")).size(), QSize(300, 200));
        QStringList expected = listing;
        if (c.withOther) {
            // The other file gets a free name beside it, and its move is recorded.
            EXPECT_EQ(P(3).FileName(), token + QStringLiteral("bild01 (1).jpg"));
            EXPECT_EQ(QImage(photosFolder + QStringLiteral("/bild01 (1).jpg")).size(), QSize(200, 300));
            expected << QStringLiteral("bild01 (1).jpg");
            expected.sort();
            EXPECT_EQ(M().Album.Album_MovedFiles.Count(), 1);
        } else {
            EXPECT_EQ(M().Album.Album_MovedFiles.Count(), 0);
        }
        EXPECT_EQ(QDir(photosFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  expected);
        // The undo takes the items away and leaves the file where it lies.
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
        EXPECT_TRUE(QFileInfo::exists(photosFolder + QStringLiteral("/bild01.jpg")));
    }
}

TEST_F(PhotoList, TheAddDialogOffersAndTakesPngPhotosAndMp4Videos)
{
    MakeAlbum(QStringLiteral("p"));
    QImage png(60, 40, QImage::Format_RGB32);
    png.fill(Qt::darkGreen);
    const QString photo = folder_ + QStringLiteral("/bild.png");
    ASSERT_TRUE(png.save(photo, "PNG"));
    const QString video = folder_ + QStringLiteral("/film.MP4");
    QFile(video).open(QIODevice::WriteOnly);
    forms::ScriptedDialogs dialogs;
    dialogs.AnswerFiles({photo, video});
    forms::ScopedDialogHandler scoped(dialogs);
    frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
        d.Option1.SetValue(true);
        d.Option5.SetValue(true);
        d.Command1_Click();
    };
    M().AddPhotos(false);
    ASSERT_GE(dialogs.Calls().size(), 1u);
    EXPECT_EQ(
        dialogs.Calls()[0].filter,
        QStringLiteral(
            "Bild- und Videodateien (*.bmp;*.jpg;*.jpeg;*.png;*.avi;*.mpg;*.mpeg;*.wmv;*.mp4;*.m4v;*.mov)|"
            "*.bmp;*.jpg;*.jpeg;*.png;*.avi;*.mpg;*.mpeg;*.wmv;*.mp4;*.m4v;*.mov|"
            "Unterstützte Bilddateien (*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png|"
            "Videodateien (*.avi;*.mpg;*.mpeg;*.wmv;*.mp4;*.m4v;*.mov)|"
            "*.avi;*.mpg;*.mpeg;*.wmv;*.mp4;*.m4v;*.mov|"
            "Windows Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|PNG (*.png)|*.png|"
            "Alle Dateien (*.*)|*.*"));
    ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 3);
    EXPECT_EQ(P(2).ItemType, 0) << "the PNG is a photo";
    EXPECT_EQ(P(3).ItemType, 1) << "the MP4 is a video";
}

// The place before the current item is offered while one item is selected,
// and the new items go in front of it.
TEST_F(PhotoList, TheAddDialogOffersThePlaceBeforeTheOneSelectedItem)
{
    const QString photo = folder_ + QStringLiteral("/neu.jpg");
    WritePhoto(photo, 200, 100);
    const struct {
        std::vector<int> selected;
        bool offered;
        int32_t newAt;
    } cases[] = {{{}, false, 4}, {{2}, true, 2}, {{1, 3}, false, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected.size() << " selected");
        MakeAlbum(QStringLiteral("ppp"));
        for (size_t i = 0; i < c.selected.size(); ++i)
            Click(c.selected[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        forms::ScriptedDialogs dialogs;
        dialogs.AnswerFiles({photo});
        forms::ScopedDialogHandler scoped(dialogs);
        bool offered = false;
        frmAddPhotos::ScriptedUser = [&](frmAddPhotos& d) {
            offered = d.Frame2.Visible() && d.Option6.Visible();
            d.Option1.SetValue(true);
            (offered ? d.Option6 : d.Option5).SetValue(true);
            d.Command1_Click();
        };
        M().AddPhotos(false);
        EXPECT_EQ(offered, c.offered);
        ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 4);
        EXPECT_EQ(P(c.newAt).FileName(), photo);
    }
}

TEST_F(PhotoList, CancelledDialogsAddNothing)
{
    MakeAlbum(QStringLiteral("p"));
    forms::ScriptedDialogs dialogs;
    dialogs.AnswerCancel();
    forms::ScopedDialogHandler scoped(dialogs);
    M().AddPhotos(false);
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
    QStringList paths{folder_ + QStringLiteral("/bild1.jpg")};
    frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) { d.Command2_Click(); };
    EXPECT_FALSE(M().AddPhotosFromFiles(paths, false, 0));
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
}

TEST_F(PhotoList, ABatchInWhichOneFileFailsAddsEveryFileThatArrived)
{
    // A card on a file system of its own: a move copies, checks and deletes,
    // so a file that cannot be read stays where it is.
    const QString card = folder_ + QStringLiteral("/Karte");
    auto onCard = [card](const QString& path) { return path.startsWith(card + QLatin1Char('/')); };
    sys::detail::RenameFaultForTesting = [onCard](const QString& from, const QString& to) {
        return onCard(from) && !onCard(to) ? EXDEV : 0;
    };
    struct HookGuard {
        ~HookGuard()
        {
            sys::detail::RenameFaultForTesting = nullptr;
            sys::detail::FolderFlushFaultForTesting = nullptr;
        }
    } guard;
    const QString photosFolder = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub_Photos");
    // The card's second photo is placed, but the photos folder's entries
    // cannot be flushed while it lies there (a failing disk).
    enum Fault { Vanished, Pipe, Unreadable, FolderFlushFails };
    struct Case {
        const char* name;
        uint8_t mode; // 2 copy, 3 move
        Fault fault;
        int error; // the cause the message gives
    };
    const Case cases[] = {
        {"copy, vanished", 2, Vanished, ENOENT},   {"move, vanished", 3, Vanished, ENOENT},
        {"copy, pipe", 2, Pipe, EOPNOTSUPP},       {"move, pipe", 3, Pipe, EOPNOTSUPP},
        {"copy, mode 000", 2, Unreadable, EACCES}, {"move, mode 000", 3, Unreadable, EACCES},
        {"copy, folder flush fails", 2, FolderFlushFails, EIO},
        {"move, folder flush fails", 3, FolderFlushFails, EIO}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeAlbum(QStringLiteral("p"));
        M().Album.Album_MovedFiles = CStringStack();
        QDir(photosFolder).removeRecursively();
        QDir(card).removeRecursively();
        QDir().mkpath(card);
        QStringList chosen;
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG", "IMG_0004.JPG"}) {
            chosen << card + QLatin1Char('/') + QLatin1String(name);
            WritePhoto(chosen.back(), 120, 90);
        }
        const QString bad = chosen[1];
        if (c.fault == Pipe) {
            QFile::remove(bad);
            ASSERT_EQ(::mkfifo(QFile::encodeName(bad).constData(), 0644), 0);
        } else if (c.fault == Unreadable) {
            ASSERT_TRUE(QFile::setPermissions(bad, QFileDevice::Permissions()));
        }
        sys::detail::FolderFlushFaultForTesting = nullptr;
        if (c.fault == FolderFlushFails) {
            const QString placed = photosFolder + QStringLiteral("/IMG_0002.JPG");
            sys::detail::FolderFlushFaultForTesting = [photosFolder, placed](const QString& folder) {
                return QDir::cleanPath(folder) == photosFolder && QFileInfo::exists(placed) ? EIO : 0;
            };
        }
        forms::ScriptedDialogs dialogs;
        dialogs.AnswerFiles(chosen).Answer(forms::vbOK);
        forms::ScopedDialogHandler scoped(dialogs);
        frmAddPhotos::ScriptedUser = [&](frmAddPhotos& d) {
            // The file goes while the user makes up his mind.
            if (c.fault == Vanished)
                QFile::remove(bad);
            (c.mode == 2 ? d.Option2 : d.Option3).SetValue(true);
            d.Option5.SetValue(true);
            d.Command1_Click();
        };
        {
            // The file's rights bind also the superuser.
            const testsupport::PermissionsBind bind;
            M().AddPhotos(false);
        }

        // The three files that arrived are in the album, in their order.
        ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 4);
        const QString token = modAlsoInViewer::AlbumPhotosPathToken + QLatin1Char('/');
        EXPECT_EQ(P(2).FileName(), token + QStringLiteral("IMG_0001.JPG"));
        EXPECT_EQ(P(3).FileName(), token + QStringLiteral("IMG_0003.JPG"));
        EXPECT_EQ(P(4).FileName(), token + QStringLiteral("IMG_0004.JPG"));
        for (int i = 2; i <= 4; ++i)
            EXPECT_TRUE(QFileInfo::exists(M().Album.CompletePath(P(i).FileName()))) << i;
        EXPECT_FALSE(QFileInfo::exists(photosFolder + QStringLiteral("/IMG_0002.JPG")));
        // One message names the file that failed, and why.
        ASSERT_EQ(dialogs.Calls().size(), 2u);
        const auto& message = dialogs.Calls()[1];
        EXPECT_EQ(message.icon, forms::vbExclamation);
        EXPECT_EQ(
            message.text,
            QStringLiteral("Die folgende Datei konnte nicht in den Photoordner des Albums %1 werden:\r\n   ")
                    .arg(c.mode == 3 ? QStringLiteral("verschoben") : QStringLiteral("kopiert")) +
                bad + QStringLiteral(": ") + sys::ErrorText(c.error) +
                QStringLiteral("\r\n\r\nDie übrigen Dateien wurden dem Album hinzugefügt."));
        EXPECT_TRUE(dialogs.Unexpected().empty());
        // A move is recorded for the files that left the card, and the
        // next close knows them as moved, not as orphans.
        if (c.mode == 3) {
            ASSERT_EQ(M().Album.Album_MovedFiles.Count(), 3);
            EXPECT_EQ(M().Album.Album_MovedFiles.Item(2), chosen[2] + QStringLiteral("|IMG_0003.JPG"));
            EXPECT_FALSE(QFileInfo::exists(chosen[0]));
            EXPECT_EQ(QFileInfo::exists(bad), c.fault != Vanished);
        } else {
            EXPECT_EQ(M().Album.Album_MovedFiles.Count(), 0);
        }
        // One undo takes the three back; after a move their files go back to the card.
        ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
        EXPECT_TRUE(QFileInfo::exists(chosen[0]));
        EXPECT_EQ(M().Album.Album_MovedFiles.Count(), 0);
        shelltest::EditorAlbum().ClearUndoHistory();
        QFile::setPermissions(bad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

TEST_F(PhotoList, ABatchInWhichEveryFileFailsChangesNothing)
{
    MakeAlbum(QStringLiteral("p"));
    const QString gone = folder_ + QStringLiteral("/weg.jpg");
    forms::ScriptedDialogs dialogs;
    dialogs.AnswerFiles({gone}).Answer(forms::vbOK);
    forms::ScopedDialogHandler scoped(dialogs);
    frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
        d.Option3.SetValue(true);
        d.Command1_Click();
    };
    const QString defPath = M().Album.Album_DefPath;
    M().AddPhotos(false);
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
    EXPECT_EQ(M().Album.Album_DefPath, defPath);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[1].text,
              QStringLiteral(
                  "Die folgende Datei konnte nicht in den Photoordner des Albums verschoben werden:\r\n   ") +
                  gone + QStringLiteral(": Die Datei oder der Ordner wurde nicht gefunden. (Fehler 2)"));
}

TEST_F(PhotoList, ABatchNamesEachFileThatFailedWithItsOwnCause)
{
    MakeAlbum(QStringLiteral("p"));
    const QString card = folder_ + QStringLiteral("/Karte");
    ASSERT_TRUE(QDir().mkpath(card));
    QStringList chosen;
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG", "IMG_0004.JPG"}) {
        chosen << card + QLatin1Char('/') + QLatin1String(name);
        WritePhoto(chosen.back(), 120, 90);
    }
    // The second goes, the third is a pipe, the fourth may not be read.
    QFile::remove(chosen[2]);
    ASSERT_EQ(::mkfifo(QFile::encodeName(chosen[2]).constData(), 0644), 0);
    ASSERT_TRUE(QFile::setPermissions(chosen[3], QFileDevice::Permissions()));
    forms::ScriptedDialogs dialogs;
    dialogs.AnswerFiles(chosen).Answer(forms::vbOK);
    forms::ScopedDialogHandler scoped(dialogs);
    frmAddPhotos::ScriptedUser = [&](frmAddPhotos& d) {
        QFile::remove(chosen[1]);
        d.Option2.SetValue(true);
        d.Command1_Click();
    };
    {
        const testsupport::PermissionsBind bind;
        M().AddPhotos(false);
    }
    QFile::setPermissions(chosen[3], QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 2);
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[1].text,
              QStringLiteral(
                  "Die folgenden 3 Dateien konnten nicht in den Photoordner des Albums kopiert werden:") +
                  QStringLiteral("\r\n   ") + chosen[1] +
                  QStringLiteral(": Die Datei oder der Ordner wurde nicht gefunden. (Fehler 2)\r\n   ") +
                  chosen[2] +
                  QStringLiteral(": Der Vorgang wird hier nicht unterstützt. (Fehler 95)\r\n   ") +
                  chosen[3] + QStringLiteral(": Zugriff verweigert. (Fehler 13)") +
                  QStringLiteral("\r\n\r\nDie übrigen Dateien wurden dem Album hinzugefügt."));
}

TEST_F(PhotoList, MovedInFilesAreProtectedAtOnceAndAfterEveryUndoAndRedo)
{
    // A saved album that the program leaves without closing (a crash).
    MakeAlbum(QStringLiteral("p"));
    const QString album = M().Album.Album_FileName;
    const QString list = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub.kmv");
    const QString photosFolder = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub_Photos");
    QDir().mkpath(photosFolder);
    M().Album.Album_IsNew = false;
    M().Album.Album_MovedFiles = CStringStack();
    ASSERT_TRUE(M().Album.SaveAlbum(QString(), false));
    auto moveIn = [&](const QString& file) {
        WritePhoto(file, 120, 90);
        forms::ScriptedDialogs dialogs;
        dialogs.AnswerFiles({file});
        forms::ScopedDialogHandler scoped(dialogs);
        frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
            d.Option3.SetValue(true);
            d.Command1_Click();
        };
        M().AddPhotos(false);
    };
    auto listed = [&]() {
        QFile f(list);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    const QString a = folder_ + QStringLiteral("/strand.jpg");
    moveIn(a);
    EXPECT_EQ(listed(), QStringLiteral("<Open>\r\n") + a + QStringLiteral("|strand.jpg\r\n"))
        << "written right after the move";
    // Undone, the file is back at its place: nothing left to protect.
    shelltest::EditorAlbum().UndoRedo(true);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(list));
    shelltest::EditorAlbum().UndoRedo(false);
    EXPECT_FALSE(QFileInfo::exists(list));
    const QString b = folder_ + QStringLiteral("/berg.jpg");
    moveIn(b);
    EXPECT_EQ(listed(), QStringLiteral("<Open>\r\n") + b + QStringLiteral("|berg.jpg\r\n"));

    // The program ends without a close; the album is opened and closed again.
    // Opening offers the moved photo; the user leaves it where it is.
    {
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbCancel);
        forms::ScopedDialogHandler scoped(dialogs);
        ASSERT_TRUE(M().OpenAlbum(album, false));
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_TRUE(dialogs.Calls()[0].text.contains(QStringLiteral(" 1 Datei(en) ")));
    }
    // Thumbnails the list may have built meanwhile are no change of the user's.
    M().Album.Album_Changed = M().Album.Album_ThumbNailsChanged = false;
    QStringList offered;
    frmOrphan::ScriptedUser = [&offered](frmOrphan& dialog) {
        for (int row = 1; row <= dialog.lvList.Count(); ++row)
            offered << dialog.lvList.Text(row);
        dialog.cmdNo_Click();
    };
    {
        forms::ScriptedDialogs none;
        forms::ScopedDialogHandler scoped(none);
        EXPECT_FALSE(M().CloseAlbum(true, false));
    }
    frmOrphan::ScriptedUser = nullptr;
    // Only the copy whose original went back is offered; the moved photo is not.
    EXPECT_EQ(offered, QStringList{QStringLiteral("strand.jpg")});
    EXPECT_TRUE(QFileInfo::exists(photosFolder + QStringLiteral("/berg.jpg")));
}

// A saved album, Urlaub, whose photos folder the tests fill; the dialogs of
// the save answered by none.
QString SaveEmptyAlbum(const testsupport::EditorFace& main)
{
    QDir().mkpath(testsupport::HomeDir() + QStringLiteral("/Alben"));
    main.Album.Album_IsNew = false;
    main.Album.Album_MovedFiles = CStringStack();
    forms::ScriptedDialogs none;
    forms::ScopedDialogHandler scoped(none);
    EXPECT_TRUE(main.Album.SaveAlbum(QString(), false));
    return main.Album.Album_FileName;
}

QStringList ReadLines(const QString& file)
{
    QStringList lines;
    sys::ReadTextLines(file, &lines);
    return lines;
}

TEST_F(PhotoList, EveryMoveIsRecordedBesideTheAlbumBeforeItIsDone)
{
    MakeAlbum(QStringLiteral("p"));
    SaveEmptyAlbum(M());
    const QString list = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub.kmv");
    const QString photosFolder = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub_Photos");
    // A card on a file system of its own: each file is copied, placed and
    // then deleted on the card.
    const QString card = folder_ + QStringLiteral("/Karte");
    QDir().mkpath(card);
    QStringList chosen;
    for (int n = 1; n <= 5; ++n) {
        chosen << card + QStringLiteral("/IMG_000%1.JPG").arg(n);
        WritePhoto(chosen.back(), 60, 40);
    }
    // At the moment each file arrives in the photos folder, the list beside
    // the album must name it already: a crash right after leaves it known.
    QStringList arrived, unrecorded;
    sys::detail::RenameFaultForTesting = [&](const QString& from, const QString& to) {
        const QString name = QFileInfo(to).fileName();
        if (QFileInfo(to).path() == photosFolder && !name.startsWith(u'.')) {
            arrived << name;
            if (!ReadLines(list).contains(card + QLatin1Char('/') + name + QLatin1Char('|') + name))
                unrecorded << name;
        }
        return from.startsWith(card + QLatin1Char('/')) && !to.startsWith(card + QLatin1Char('/')) ? EXDEV
                                                                                                   : 0;
    };
    struct HookGuard {
        ~HookGuard() { sys::detail::RenameFaultForTesting = nullptr; }
    } guard;
    forms::ScriptedDialogs dialogs;
    dialogs.AnswerFiles(chosen);
    forms::ScopedDialogHandler scoped(dialogs);
    frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
        d.Option3.SetValue(true);
        d.Command1_Click();
    };
    M().AddPhotos(false);
    arrived.removeDuplicates(); // the direct rename first, which the card refuses, then the copy's
    EXPECT_EQ(arrived.size(), 5);
    EXPECT_EQ(unrecorded, QStringList()) << "moved before they were recorded";
    // Afterwards the list names what was moved, once each, while the album is open.
    QStringList expected{QStringLiteral("<Open>")};
    for (const QString& file : chosen)
        expected << file + QLatin1Char('|') + QFileInfo(file).fileName();
    EXPECT_EQ(ReadLines(list), expected);
    EXPECT_EQ(M().Album.Album_MovedFiles.Count(), 5);
}

// The road of a move from a card: what happens when its record cannot be
// written, and when the card keeps its originals (its lock switch set).
TEST_F(PhotoList, AMoveSaysWhatBecameOfTheOriginals)
{
    MakeAlbum(QStringLiteral("p"));
    SaveEmptyAlbum(M());
    const QString shelf = testsupport::HomeDir() + QStringLiteral("/Alben");
    const QString list = shelf + QStringLiteral("/Urlaub.kmv");
    const QString photosFolder = shelf + QStringLiteral("/Urlaub_Photos");
    const QString card = folder_ + QStringLiteral("/Karte");
    QDir().mkpath(card);
    QStringList chosen;
    QList<QByteArray> originals;
    for (int n = 1; n <= 2; ++n) {
        chosen << card + QStringLiteral("/IMG_000%1.JPG").arg(n);
        WritePhoto(chosen.back(), 60, 40);
        originals << testsupport::FileBytes(chosen.back());
    }
    auto addByMoving = [&](forms::ScriptedDialogs& dialogs) {
        dialogs.AnswerFiles(chosen).Answer(forms::vbOK);
        forms::ScopedDialogHandler scoped(dialogs);
        frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
            d.Option3.SetValue(true);
            d.Command1_Click();
        };
        M().AddPhotos(false);
    };

    {
        SCOPED_TRACE("the record of moves cannot be written (a full or failing disk)");
        sys::detail::FolderFlushFaultForTesting = [shelf](const QString& folder) {
            return QDir::cleanPath(folder) == shelf ? EIO : 0;
        };
        forms::ScriptedDialogs dialogs;
        addByMoving(dialogs);
        sys::detail::FolderFlushFaultForTesting = nullptr;
        // Nothing moved, nothing added, and the user reads why.
        EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
        EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
        for (int i = 0; i < chosen.size(); ++i) {
            EXPECT_EQ(testsupport::FileBytes(chosen[i]), originals[i]) << i;
            EXPECT_FALSE(QFileInfo::exists(photosFolder + QLatin1Char('/') + QFileInfo(chosen[i]).fileName()));
        }
        EXPECT_EQ(M().Album.Album_MovedFiles.Count(), 0);
        ASSERT_EQ(dialogs.Calls().size(), 2u);
        EXPECT_EQ(dialogs.Calls()[1].text,
                  QStringLiteral("Die Dateien wurden nicht verschoben, weil die Liste der verschobenen Dateien "
                                 "nicht geschrieben werden konnte:\r\n   ") +
                      list + QStringLiteral(": ") + sys::ErrorText(EIO) +
                      QStringLiteral("\r\n\r\nDie Originale liegen unverändert an ihrem Platz."));
        EXPECT_EQ(dialogs.Calls()[1].title, QStringLiteral("Tesmo Korvi"));
    }

    // A card on a file system of its own, which keeps its files: its lock
    // switch set, or a folder the user may not write.
    sys::detail::RenameFaultForTesting = [card](const QString& from, const QString&) {
        return from.startsWith(card + QLatin1Char('/')) ? EXDEV : 0;
    };
    struct HookGuard {
        ~HookGuard()
        {
            sys::detail::RenameFaultForTesting = nullptr;
            sys::detail::RemoveFaultForTesting = nullptr;
        }
    } guard;
    const struct {
        const char* what;
        int error;
        bool writeProtected; // else the folder's rights forbid the delete
    } cards[] = {{"a write-protected card", EROFS, true}, {"a card folder without the right to write", EACCES, false}};
    for (const auto& c : cards) {
        SCOPED_TRACE(c.what);
        sys::detail::RemoveFaultForTesting = [&](const QString& path) {
            return c.writeProtected && path.startsWith(card + QLatin1Char('/')) ? EROFS : 0;
        };
        if (!c.writeProtected) {
            ASSERT_TRUE(QFile::setPermissions(card, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        forms::ScriptedDialogs dialogs;
        {
            const testsupport::PermissionsBind bind; // the rights bind also the superuser
            addByMoving(dialogs);
        }
        QFile::setPermissions(card, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Both photos are in the album as copies; the card keeps its originals.
        ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 3);
        for (int i = 0; i < chosen.size(); ++i) {
            EXPECT_EQ(testsupport::FileBytes(chosen[i]), originals[i]) << i;
            EXPECT_EQ(testsupport::FileBytes(M().Album.CompletePath(P(i + 2).FileName())), originals[i]) << i;
        }
        EXPECT_EQ(M().Album.Album_MovedFiles.Count(), 0);
        // The user reads that they were copied, and why the originals stayed.
        ASSERT_EQ(dialogs.Calls().size(), 2u);
        EXPECT_EQ(dialogs.Calls()[1].icon, forms::vbExclamation);
        EXPECT_EQ(dialogs.Calls()[1].text,
                  QStringLiteral("Die folgenden 2 Dateien wurden in den Photoordner des Albums kopiert, "
                                 "aber nicht verschoben; die Originale liegen noch an ihrem Platz:") +
                      QStringLiteral("\r\n   ") + chosen[0] + QStringLiteral(": ") + sys::ErrorText(c.error) +
                      QStringLiteral("\r\n   ") + chosen[1] + QStringLiteral(": ") + sys::ErrorText(c.error));
        // Undo takes the copies out and touches nothing on the card.
        shelltest::EditorAlbum().UndoRedo(true);
        EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
        for (int i = 0; i < chosen.size(); ++i)
            EXPECT_EQ(testsupport::FileBytes(chosen[i]), originals[i]) << i;
        shelltest::EditorAlbum().ClearUndoHistory();
    }
}

TEST_F(PhotoList, AfterACrashTheNextOpenOffersTheMovedFilesBackAndTidiesItsTemporaryFiles)
{
    const QString shelf = testsupport::HomeDir() + QStringLiteral("/Alben");
    const QString photosFolder = shelf + QStringLiteral("/Urlaub_Photos");
    const QString card = folder_ + QStringLiteral("/Karte");
    const QString token = modAlsoInViewer::AlbumPhotosPathToken + QLatin1Char('/');
    // Left by a crash: temporary files of the program's own forms beside the
    // album's files and in its photos folder, and the user's files with
    // names like them, which stay.
    struct Leftover {
        const char* name;
        bool inPhotos;
        bool removed;
    };
    const Leftover leftovers[] = {
        {"Urlaub.kvb.tmp-Ab12Cd", false, true},   {"Urlaub.ktb.tmp-xY34zz", false, true},
        {"Urlaub.kmv.tmp-000000", false, true},   {"Urlaub.kps.tmp-q1w2e3", false, true},
        {".korvi-copy-Qw3rTy", true, true},       {"a.jpg.tmp-abcdef", true, true},
        {"urlaub.tmp-notes.txt", false, false},   {"Urlaub.kvb.tmp-abc", false, false},
        {"Urlaub.kvb.tmp-Ab12Cd7", false, false}, {"Reise.kvb.tmp-Ab12Cd", false, false},
        {".korvi-copy-Ab12Cd", false, false},     {".korvi-copy", true, false},
        {".korvi-copy-abc1234", true, false},     {"bild.tmp-abc.jpg", true, false},
        {".korvi-copy-ab_12c", true, false},      {".korvi-save-Ab12Cd", false, true},
        {".korvi-save-Zx98Yw", true, true},       {".korvi-save-Ab12C", false, false},
    };
    struct Case {
        const char* name;
        bool closed; // the list was written by a close (the album was left normally)
        int32_t answer;
    };
    const Case cases[] = {{"add them", false, forms::vbYes},
                          {"move them back", false, forms::vbNo},
                          {"leave them", false, forms::vbCancel},
                          {"after a close that kept them", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeAlbum(QStringLiteral("p"));
        QDir(photosFolder).removeRecursively();
        QDir(card).removeRecursively();
        QDir().mkpath(photosFolder);
        QDir().mkpath(card);
        const QString album = SaveEmptyAlbum(M());
        // a.jpg and b.mp4 had moved in when the program was killed; c.jpg was
        // recorded but had not gone yet.
        WritePhoto(photosFolder + QStringLiteral("/a.jpg"), 60, 40);
        QFile(photosFolder + QStringLiteral("/b.mp4")).open(QIODevice::WriteOnly);
        WritePhoto(card + QStringLiteral("/c.jpg"), 60, 40);
        const QStringList recorded{card + QStringLiteral("/a.jpg|a.jpg"),
                                   card + QStringLiteral("/b.mp4|b.mp4"),
                                   card + QStringLiteral("/c.jpg|c.jpg")};
        ASSERT_TRUE(
            sys::WriteTextLines(shelf + QStringLiteral("/Urlaub.kmv"),
                                c.closed ? recorded : QStringList{QStringLiteral("<Open>")} + recorded));
        for (const Leftover& l : leftovers)
            QFile((l.inPhotos ? photosFolder : shelf) + QLatin1Char('/') + QLatin1String(l.name))
                .open(QIODevice::WriteOnly);

        forms::ScriptedDialogs dialogs;
        if (c.answer != 0)
            dialogs.Answer(c.answer);
        forms::ScopedDialogHandler scoped(dialogs);
        ASSERT_TRUE(M().OpenAlbum(album, false));
        EXPECT_TRUE(dialogs.Unexpected().empty());
        // The files whose move never came stay where they are, and are no more listed.
        EXPECT_TRUE(QFileInfo::exists(card + QStringLiteral("/c.jpg")));
        EXPECT_FALSE(QFileInfo::exists(photosFolder + QStringLiteral("/c.jpg")));
        const QString list = shelf + QStringLiteral("/Urlaub.kmv");
        if (c.closed) {
            // The user kept them at the close: nothing is asked again.
            EXPECT_TRUE(dialogs.Calls().empty());
            EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
            EXPECT_EQ(ReadLines(list), recorded.mid(0, 2));
            for (const Leftover& l : leftovers)
                QFile::remove((l.inPhotos ? photosFolder : shelf) + QLatin1Char('/') + QLatin1String(l.name));
            continue;
        }
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        const auto& question = dialogs.Calls()[0];
        EXPECT_EQ(question.icon, forms::vbQuestion);
        EXPECT_EQ(question.buttons, forms::vbYesNoCancel);
        EXPECT_EQ(question.text,
                  QStringLiteral("Urlaub\r\n\r\nTesmo Korvi wurde beendet, bevor das Album gespeichert war. "
                                 "2 Datei(en) wurde(n) von ihrem Originalspeicherort in den Photoordner des "
                                 "Albums verschoben, gehören aber nicht zum Album.\r\n\r\n"
                                 "Möchten Sie diese Dateien dem Album hinzufügen?\r\n\r\n"
                                 "Ja: Die Dateien werden dem Album hinzugefügt.\r\n"
                                 "Nein: Die Dateien werden an ihren Originalspeicherort zurückverschoben.\r\n"
                                 "Abbrechen: Die Dateien bleiben im Photoordner des Albums."));
        if (c.answer == forms::vbYes) {
            ASSERT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 3);
            EXPECT_EQ(P(2).FileName(), token + QStringLiteral("a.jpg"));
            EXPECT_EQ(P(3).FileName(), token + QStringLiteral("b.mp4"));
            EXPECT_EQ(P(3).ItemType, 1);
            EXPECT_TRUE(M().Album.Album_Changed) << "the album is to be saved with them";
            EXPECT_EQ(ReadLines(list), QStringList{QStringLiteral("<Open>")} + recorded.mid(0, 2));
            // Saved, they belong to the album and need no protection any more.
            ASSERT_TRUE(M().Album.SaveAlbum(QString(), false));
            EXPECT_FALSE(QFileInfo::exists(list));
        } else if (c.answer == forms::vbNo) {
            EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
            EXPECT_TRUE(QFileInfo::exists(card + QStringLiteral("/a.jpg")));
            EXPECT_TRUE(QFileInfo::exists(card + QStringLiteral("/b.mp4")));
            EXPECT_FALSE(QFileInfo::exists(photosFolder + QStringLiteral("/a.jpg")));
            EXPECT_FALSE(QFileInfo::exists(list));
            EXPECT_EQ(M().Album.Album_MovedFiles.Count(), 0);
        } else {
            EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 1);
            EXPECT_FALSE(M().Album.Album_Changed);
            EXPECT_TRUE(QFileInfo::exists(photosFolder + QStringLiteral("/a.jpg")));
            EXPECT_EQ(ReadLines(list), QStringList{QStringLiteral("<Open>")} + recorded.mid(0, 2));
            EXPECT_EQ(M().Album.Album_MovedFiles.Count(), 2);
        }
        for (const Leftover& l : leftovers)
            EXPECT_EQ(QFileInfo::exists((l.inPhotos ? photosFolder : shelf) + QLatin1Char('/') +
                                        QLatin1String(l.name)),
                      !l.removed)
                << l.name;
        for (const Leftover& l : leftovers)
            QFile::remove((l.inPhotos ? photosFolder : shelf) + QLatin1Char('/') + QLatin1String(l.name));
    }
}

TEST_F(PhotoList, AThumbnailStripOlderThanItsAlbumIsMadeAnew)
{
    // The album's photo is green; its strip holds a red first cell.
    const QString shelf = testsupport::HomeDir() + QStringLiteral("/Alben");
    const QString strip = shelf + QStringLiteral("/Urlaub.ktb");
    struct Case {
        const char* name;
        int ageSeconds;  // of the strip before the album file
        bool savedAgain; // a caption changed and saved afterwards, no thumbnail
        bool trusted;
    };
    const Case cases[] = {{"a strip the last save did not reach", 3600, false, false},
                          {"a strip written with the album", 0, false, true},
                          {"a strip kept by a later save without new thumbnails", 3600, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeAlbum(QStringLiteral("p"));
        const QString photo = folder_ + QStringLiteral("/gruen.jpg");
        WritePhoto(photo, 400, 300, qRgb(0, 200, 0));
        P(1).SetFileName(photo);
        P(1).ThumbNailIndex = 1;
        M().Album.Album_ThumbNailsChanged = false;
        const QString album = SaveEmptyAlbum(M());
        QImage red(900, 90, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        ASSERT_TRUE(gdi::SaveAsBmp(red, strip));
        const QDateTime saved = sys::FileLastWrite(album);
        ASSERT_TRUE(sys::SetFileTimeOf(strip, saved.addSecs(-c.ageSeconds), sys::FileTimeKind::LastWrite));

        forms::ScriptedDialogs none;
        forms::ScopedDialogHandler scoped(none);
        if (c.savedAgain) {
            P(1).Caption = QStringLiteral("Am Meer");
            ASSERT_TRUE(M().Album.SaveAlbum(QString(), false));
        }
        ASSERT_TRUE(M().OpenAlbum(album, false));
        M().SetRegisterPage(1);
        WaitForThumbnails();
        ASSERT_GE(P(1).ThumbNailIndex, 1);
        int32_t tx, ty;
        M().PhotoList().GetThumbNailPos(1, tx, ty);
        const QRgb middle = M().PhotoList().picThumbnails.Surface().pixel(tx + 45, ty + 45);
        if (c.trusted) {
            EXPECT_EQ(middle, qRgb(255, 0, 0));
        } else {
            EXPECT_LT(qRed(middle), 60) << "the stale cell is shown";
            EXPECT_GT(qGreen(middle), 150);
        }
    }
}

// ---------------------------------------------------------------- thumbnails

// Mean difference per channel of two 90 x 90 pictures.
double Difference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (90.0 * 90 * 3);
}

TEST_F(PhotoList, ThumbnailsMatchTheDisplayedPhotoForEveryTurnAndCut)
{
    const QString file = folder_ + QStringLiteral("/gross.jpg");
    WritePhoto(file, 1600, 1200);
    for (int arc : {0, 90, 180, 270}) {
        for (float cutArc : {0.0f, 12.0f}) {
            SCOPED_TRACE(QStringLiteral("arc %1 cut %2").arg(arc).arg(cutArc).toStdString());
            MakeAlbum(QStringLiteral("e"));
            P(1).SetFileName(file);
            P(1).Arc = arc;
            P(1).LeftCut = 200;
            P(1).TopCut = 100;
            P(1).RightCut = 300;
            P(1).BottomCut = 150;
            P(1).CutArc = cutArc;
            M().PhotoList().InitPhotosList(false);
            WaitForThumbnails();
            ASSERT_GE(P(1).ThumbNailIndex, 1);
            int32_t tx, ty;
            M().PhotoList().GetThumbNailPos(1, tx, ty);
            const QImage thumb = M().PhotoList().picThumbnails.Surface().copy(tx, ty, 90, 90);
            // The display control's drawing of the same item, fitted into 90 x 90.
            COffScreenDC source;
            source.LoadPicture(AnyForm(M().PhotoList().picThumbnails.hDC()), file);
            COffScreenDC box;
            box.Create(M().PhotoList().picThumbnails.hDC(), 90, 90);
            gdi::PatBlt(box.hdc(), 0, 0, 90, 90, gdi::WHITENESS);
            int32_t w = 0, h = 0;
            ASSERT_EQ(modAlsoInViewer::DrawPhoto(source, box.hdc(), 0, 0, 90, 90, P(1).LeftCut, P(1).RightCut,
                                                 P(1).TopCut, P(1).BottomCut, arc, nullptr,
                                                 modAlsoInViewer::DegToRad(cutArc), true, w, h),
                      0);
            QImage expected(90, 90, QImage::Format_RGB32);
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 90; ++x) {
                    const gdi::COLORREF c = gdi::GetPixel(box.hdc(), x, y);
                    expected.setPixel(x, y, Px(c));
                }
            EXPECT_LT(Difference(thumb, expected), 12.0);
        }
    }
}

TEST_F(PhotoList, DamagedAndOddPictureFilesNeverStopTheList)
{
    MakeAlbum(QStringLiteral("eeeeee"));
    // The no-preview picture of the program's artwork, as the start-up loads it.
    M().PhotoList().imgNoPreview.SetPicture(
        gdi::AlphaImage::FromFile(testsupport::ProgramDataDir() + QStringLiteral("panel/no-preview.png")));
    ASSERT_FALSE(M().PhotoList().imgNoPreview.Picture().isNull());
    const QString good = folder_ + QStringLiteral("/gut.jpg");
    WritePhoto(good, 640, 480);
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray jpeg = in.readAll();
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder_ + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    QImage png(120, 80, QImage::Format_RGB32);
    png.fill(Qt::red);
    png.save(folder_ + QStringLiteral("/eigentlich-png.jpg"), "PNG");
    QImage bmp(64, 64, QImage::Format_RGB32);
    bmp.fill(Qt::green);
    gdi::SaveAsBmp(bmp, folder_ + QStringLiteral("/bild.bmp"));
    P(1).SetFileName(write(QStringLiteral("halb.jpg"), jpeg.left(jpeg.size() / 2)));
    P(2).SetFileName(write(QStringLiteral("leer.jpg"), QByteArray()));
    P(3).SetFileName(write(QStringLiteral("text.jpg"), QByteArray("kein Bild")));
    P(4).SetFileName(folder_ + QStringLiteral("/eigentlich-png.jpg"));
    P(5).SetFileName(folder_ + QStringLiteral("/bild.bmp"));
    P(6).SetFileName(folder_ + QStringLiteral("/gibt-es-nicht.jpg"));
    M().PhotoList().InitPhotosList(false);
    WaitForThumbnails();
    EXPECT_GE(P(1).ThumbNailIndex, 1) << "a truncated JPEG shows what it holds";
    EXPECT_EQ(P(2).ThumbNailIndex, -1);
    EXPECT_EQ(P(3).ThumbNailIndex, -1);
    EXPECT_GE(P(4).ThumbNailIndex, 1);
    EXPECT_GE(P(5).ThumbNailIndex, 1);
    EXPECT_EQ(P(6).ThumbNailIndex, -1);
    int32_t tx, ty;
    M().PhotoList().GetThumbNailPos(5, tx, ty);
    EXPECT_EQ(M().PhotoList().picThumbnails.Surface().pixel(tx + 45, ty + 45), qRgb(0, 255, 0));

    // A file that gives no picture shows the no-preview mark in its cell (the
    // question mark on an empty print), never the white of a cell whose
    // thumbnail is still on its way; the list drawn anew shows it again.
    const auto brownIn = [&](int item) {
        int32_t X, Y;
        M().PhotoList().GetPhotoPos(item, X, Y);
        const QImage cell = View().copy(X + 20 + 15, Y + 3 - M().PhotoList().PhotosScroll.Value(), 60, 75);
        int brown = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x) {
                const QRgb c = cell.pixel(x, y);
                brown += std::abs(qRed(c) - 0xb5) < 24 && std::abs(qGreen(c) - 0xa5) < 24 &&
                         std::abs(qBlue(c) - 0x8d) < 24;
            }
        return brown;
    };
    for (bool anew : {false, true}) {
        if (anew)
            M().PhotoList().InitPhotosList(false);
        for (int item : {2, 3, 6})
            EXPECT_GT(brownIn(item), 100) << "item " << item << (anew ? ", list drawn anew" : "");
        EXPECT_EQ(brownIn(5), 0) << "a picture that was read shows itself";
    }
}

// A new album's first screen: the files of all cells in view are read at
// once on every worker, the thumbnails are drawn in the list's order, each
// cell shows its own photo, and reads for cells that scrolled away are
// cancelled (those cells get their thumbnails when they come back).
TEST_F(PhotoList, TheFirstScreenIsReadOnEveryWorkerInTheListsOrderAndScrolledAwayCellsAreCancelled)
{
    EXPECT_EQ(gdi::BackgroundPictureWorkers(), std::max(1, QThread::idealThreadCount()));
    constexpr int kItems = 64;
    MakeAlbum(QString(kItems, QLatin1Char('e')));
    for (int i = 1; i <= kItems; ++i) {
        // A tint of its own for every photo, so that no cell can show another's picture unnoticed.
        const QString file = folder_ + QStringLiteral("/eigen%1.jpg").arg(i);
        WritePhoto(file, 400, 300, qRgb(i * 4, 255 - i * 3, (i * 57) & 0xFF));
        P(i).SetFileName(file);
        P(i).ThumbNailIndex = 0;
    }
    const auto inView = [&] {
        std::vector<int> cells;
        for (int i = 1; i <= kItems; ++i) {
            int32_t X, Y;
            M().PhotoList().GetPhotoPos(i, X, Y);
            const int y = Y - M().PhotoList().PhotosScroll.Value();
            if (y + PhotoListPage::PhotoCellHeight >= 0 && y < M().PhotoList().picPhotoList.Height())
                cells.push_back(i);
        }
        return cells;
    };
    // Every cell in view shows, in the list as drawn, the thumbnail of its own
    // file rendered as the builder renders it, in a strip cell of its own.
    const auto expectDrawnRight = [&](const std::vector<int>& cells) {
        std::set<int32_t> stripCells;
        for (int i : cells) {
            SCOPED_TRACE(i);
            ASSERT_GE(P(i).ThumbNailIndex, 1);
            EXPECT_TRUE(stripCells.insert(P(i).ThumbNailIndex).second) << "a strip cell drawn twice";
            const QString file = P(i).FileName();
            const QSize stored = gdi::ProbePictureFile(file).storedSize;
            COffScreenDC source;
            source.TakePicture(AnyForm(M().PhotoList().picThumbnails.hDC()),
                               gdi::LoadPicture(file, modThumbnails::ReadSizeFor(0, 0, 0, 0, false, stored)));
            COffScreenDC expected;
            expected.Create(M().PhotoList().picThumbnails.hDC(), 90, 90);
            gdi::PatBlt(expected.hdc(), 0, 0, 90, 90, gdi::WHITENESS);
            forms::PictureBox turnBox;
            modThumbnails::RenderThumbnail(
                P(i), expected.hdc(), 0, 0, true, -1, -1, -1, -1,
                {source.hdc(), source.ScaleWidth(), source.ScaleHeight(), stored.width(), stored.height()},
                true, nullptr, 0, turnBox);
            int32_t X, Y, tx, ty;
            M().PhotoList().GetPhotoPos(i, X, Y);
            M().PhotoList().GetThumbNailPos(i, tx, ty);
            const QImage view = View(), strip = M().PhotoList().picThumbnails.Surface();
            // The thumbnail's inside, clear of the marks drawn over its corners,
            // in the strip and on the list where the view shows it.
            for (int y = 4; y < 78; y += 7)
                for (int x = 14; x < 80; x += 7) {
                    const QRgb want = Px(gdi::GetPixel(expected.hdc(), x, y));
                    ASSERT_EQ(strip.pixel(tx + x, ty + y), want) << x << ", " << y;
                    const QPoint onList(X + 20 + x, Y - M().PhotoList().PhotosScroll.Value() + 3 + y);
                    if (view.valid(onList)) {
                        ASSERT_EQ(view.pixel(onList), want) << x << ", " << y;
                    }
                }
        }
    };

    // The first tick asks for the files of the cells in view in the list's
    // order, as many at once as the workers take and a few waiting.
    M().PhotoList().InitPhotosList(false);
    const std::vector<int> first = inView();
    ASSERT_GE(first.size(), 8u);
    ASSERT_LT(first.back(), kItems / 2) << "the list shows too much for this test";
    M().PhotoList().tmrPictureLoad_Timer();
    const size_t asked = std::min(first.size(), 2 * size_t(gdi::BackgroundPictureWorkers()));
    const std::vector<int32_t> reading = modThumbnails::ItemsBeingRead(M().PhotoList());
    ASSERT_EQ(reading.size(), asked);
    for (size_t k = 0; k < asked; ++k)
        EXPECT_EQ(reading[k], first[k]);

    // Scrolled to the end through the scroll bar before anything arrived: the
    // first screen's reads are cancelled and none of its cells is drawn.
    M().PhotoList().PhotosScroll.SetValue(M().PhotoList().PhotosScroll.Max());
    EXPECT_TRUE(modThumbnails::ItemsBeingRead(M().PhotoList()).empty());
    WaitForThumbnails();
    const std::vector<int> last = inView();
    ASSERT_GT(last.front(), first.back());
    for (int i : first)
        EXPECT_EQ(P(i).ThumbNailIndex, 0) << i;
    for (int i = first.back() + 1; i < last.front(); ++i)
        EXPECT_EQ(P(i).ThumbNailIndex, 0) << i << " was never in view";
    expectDrawnRight(last);

    // Back at the top, the cancelled cells are read again and drawn.
    M().PhotoList().PhotosScroll.SetValue(0);
    WaitForThumbnails();
    expectDrawnRight(first);
}

// A small photo's thumbnail is drawn as soon as its file has arrived, not
// after a huge picture asked for before it.
TEST_F(PhotoList, ASmallPhotosThumbnailDoesNotWaitBehindAHugePicture)
{
    MakeAlbum(QStringLiteral("ee"));
    const QString huge = folder_ + QStringLiteral("/huge.png"),
                  small = folder_ + QStringLiteral("/small.jpg");
    const std::vector<uint8_t> row(size_t(8192) * 3, 90);
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        testsupport::PngWritten(8192, 8192, PNG_COLOR_TYPE_RGB, 8, false, [&](int) { return row.data(); }));
    file.close();
    WritePhoto(small, 400, 300, qRgb(200, 60, 40));
    P(1).SetFileName(huge);
    P(2).SetFileName(small);
    P(1).ThumbNailIndex = P(2).ThumbNailIndex = 0;
    M().PhotoList().InitPhotosList(false);
    M().PhotoList().tmrPictureLoad_Timer();
    ASSERT_EQ(modThumbnails::ItemsBeingRead(M().PhotoList()), (std::vector<int32_t>{1, 2}));
    testsupport::RunUntil([&] { return P(2).ThumbNailIndex != 0; }, 15000);
    ASSERT_GE(P(2).ThumbNailIndex, 1) << "the small photo's thumbnail never came";
    EXPECT_EQ(P(1).ThumbNailIndex, 0) << "the huge picture was drawn first";
    WaitForThumbnails();
    EXPECT_GE(P(1).ThumbNailIndex, 1);
    EXPECT_NE(P(1).ThumbNailIndex, P(2).ThumbNailIndex);
}

TEST_F(PhotoList, TheBuilderMakesOnlyTheCellsInViewAndScrollingBringsTheRest)
{
    QString kinds;
    for (int i = 0; i < 40; ++i)
        kinds += QLatin1Char('p');
    MakeAlbum(kinds);
    WaitForThumbnails();
    int built = 0;
    for (int i = 1; i <= 40; ++i)
        built += P(i).ThumbNailIndex >= 1;
    EXPECT_GT(built, 0);
    EXPECT_LT(built, 40);
    EXPECT_EQ(P(40).ThumbNailIndex, 0);
    M().PhotoList().PhotosScroll.SetValue(M().PhotoList().PhotosScroll.Max());
    WaitForThumbnails();
    EXPECT_GE(P(40).ThumbNailIndex, 1);
    // The last cell shows its thumbnail on the screen.
    const auto [shown, held] = ThumbnailPixel(40, 45, 45);
    EXPECT_EQ(shown, held);
}

TEST_F(PhotoList, TheBuilderRestsWhileEveryCellInViewHasItsThumbnail)
{
    // Only the first screen of a long album is in view: once it is made,
    // the cells out of view do not keep the builder's timer running.
    MakeAlbum(QString(40, QLatin1Char('p')));
    WaitForThumbnails();
    ASSERT_GE(P(1).ThumbNailIndex, 1);
    ASSERT_EQ(P(40).ThumbNailIndex, 0);
    EXPECT_FALSE(M().PhotoList().ThumbnailLoaderAwake());
    // Scrolled to the end, it makes the cells now in view and rests again.
    M().PhotoList().PhotosScroll.SetValue(M().PhotoList().PhotosScroll.Max());
    WaitForThumbnails();
    EXPECT_GE(P(40).ThumbNailIndex, 1);
    EXPECT_FALSE(M().PhotoList().ThumbnailLoaderAwake());
}

TEST_F(PhotoList, PhotosDroppedOnAnAlbumWhoseThumbnailsAreMadeGetTheirs)
{
    MakeAlbum(QStringLiteral("ppp"));
    WaitForThumbnails();
    ASSERT_FALSE(M().PhotoList().ThumbnailLoaderAwake()) << "the builder has nothing to do";
    const QString a = folder_ + QStringLiteral("/neu-a.jpg"), b = folder_ + QStringLiteral("/neu-b.jpg");
    WritePhoto(a, 200, 100);
    WritePhoto(b, 100, 200);
    frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
        d.Option1.SetValue(true);
        d.Command1_Click();
    };
    testsupport::FileDrag drag({a, b});
    drag.Over(List(), CellPoint(3, 100, 50), true);
    drag.Drop(List(), CellPoint(3, 100, 50));
    ASSERT_EQ(M().Album.PhotosUpperBound(), 5);
    WaitForThumbnails();
    for (int i = 4; i <= 5; ++i) {
        ASSERT_GE(P(i).ThumbNailIndex, 1) << i;
        // The cell on the screen shows the thumbnail made for it.
        const auto [shown, held] = ThumbnailPixel(i, 45, 45);
        EXPECT_EQ(shown, held) << i;
    }
    EXPECT_FALSE(M().PhotoList().ThumbnailLoaderAwake());
}

TEST_F(PhotoList, ANewThumbnailIsSavedIntoTheStripFileWhichKeepsEveryOtherCell)
{
    // 200 items with cells 2 to 201 of a strip whose cells have colours of
    // their own, and a photo at the top without a thumbnail yet.
    constexpr int items = 201;
    MakeAlbum(QLatin1Char('p') + QString(items - 1, QLatin1Char('e')));
    for (int i = 2; i <= items; ++i)
        P(i).ThumbNailIndex = i;
    forms::ScriptedDialogs none;
    forms::ScopedDialogHandler scoped(none);
    const QString album = SaveAlbumWithoutStrip();
    ASSERT_FALSE(album.isEmpty());
    const QString stripFile = testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub.ktb");
    const auto colourOf = [](int cell) { return qRgb(cell % 256, (7 * cell) % 256, 255 - cell % 256); };
    QImage old(900, 90 * 21, QImage::Format_RGB32);
    for (int cell = 1; cell <= 210; ++cell) {
        int32_t X, Y;
        modThumbnails::CellPos(cell, X, Y);
        QPainter(&old).fillRect(X, Y, 90, 90, QColor(colourOf(cell)));
    }
    ASSERT_TRUE(gdi::SaveAsBmp(old, stripFile));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(stripFile).constData(), &before), 0);

    // Opened, the photo in view gets the free cell 1.
    ASSERT_TRUE(M().OpenAlbum(album, false));
    M().SetRegisterPage(1);
    WaitForThumbnails();
    ASSERT_EQ(P(1).ThumbNailIndex, 1);
    const QRgb made = M().PhotoList().picThumbnails.Surface().pixel(45, 45);
    ASSERT_NE(made, colourOf(1));
    ASSERT_TRUE(M().Album.SaveAlbum(QString(), false));
    EXPECT_FALSE(M().Album.Album_ThumbNailsChanged) << "the strip was written";
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(stripFile).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the strip's file is written into, not replaced";

    // The file holds the new thumbnail and every other cell as it was,
    // also those never shown; opened again, the editor shows them so.
    QImage expected = old;
    for (int y = 0; y < 90; ++y)
        std::memcpy(expected.scanLine(y), M().PhotoList().picThumbnails.Surface().constScanLine(y), 90 * 4);
    EXPECT_EQ(QImage(stripFile).convertToFormat(QImage::Format_RGB32), expected);
    ASSERT_TRUE(M().OpenAlbum(album, false));
    M().SetRegisterPage(1);
    M().PhotoList().PhotosScroll.SetValue(M().PhotoList().PhotosScroll.Max());
    forms::DoEvents();
    for (int cell : {1, 2, 150, 201}) {
        int32_t X, Y;
        modThumbnails::CellPos(cell, X, Y);
        M().PhotoList().picThumbnails.Read(X, Y);
        EXPECT_EQ(M().PhotoList().picThumbnails.Surface().pixel(X + 45, Y + 45),
                  cell == 1 ? made : colourOf(cell))
            << "cell " << cell;
    }
    EXPECT_TRUE(none.Calls().empty());
}

TEST_F(PhotoList, AStripBeyond3640CellsGrowsKeepsItsCellsAndIsSavedAndRead)
{
    // An album whose strip is full at 3,640 cells, the most one picture of
    // rows of ten could hold, and one new photo at its end.
    constexpr int full = 3640;
    MakeAlbum(QString(full, QLatin1Char('e')) + QLatin1Char('p'));
    for (int i = 1; i <= full; ++i)
        P(i).ThumbNailIndex = i;
    forms::ScriptedDialogs none;
    forms::ScopedDialogHandler scoped(none);
    const QString album = SaveAlbumWithoutStrip();
    ASSERT_FALSE(album.isEmpty());
    // Its strip, 900 x 32,760 pixels, with a few cells marked black.
    QImage old(900, 32760, QImage::Format_RGB32);
    old.fill(Qt::white);
    for (int cell : {1, 1234, full}) {
        int32_t X, Y;
        modThumbnails::CellPos(cell, X, Y);
        QPainter(&old).fillRect(X, Y, 90, 90, Qt::black);
    }
    ASSERT_TRUE(gdi::SaveAsBmp(old, testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub.ktb")));
    old = QImage();
    ASSERT_TRUE(M().OpenAlbum(album, false));
    M().SetRegisterPage(1);
    auto cellColour = [&](int cell) {
        int32_t X, Y;
        modThumbnails::CellPos(cell, X, Y);
        M().PhotoList().picThumbnails.Read(X, Y);
        return M().PhotoList().picThumbnails.Surface().pixel(X + 45, Y + 45);
    };
    ASSERT_EQ(P(full).ThumbNailIndex, full);
    ASSERT_EQ(cellColour(full), qRgb(0, 0, 0));

    // Scrolled to the end, the new photo gets the next cell.
    M().PhotoList().PhotosScroll.SetValue(M().PhotoList().PhotosScroll.Max());
    WaitForThumbnails();
    ASSERT_EQ(P(full + 1).ThumbNailIndex, full + 1);
    const QRgb made = cellColour(full + 1);
    EXPECT_NE(made, qRgb(255, 255, 255));
    for (int cell : {1, 1234, full})
        EXPECT_EQ(cellColour(cell), qRgb(0, 0, 0)) << "cell " << cell << " is kept";
    // The first 3,640 cells lie where every strip has them: rows of ten.
    int32_t X, Y;
    modThumbnails::CellPos(full, X, Y);
    EXPECT_EQ(QPoint(X, Y), QPoint(810, 32670));

    // Saved beside the album and read again.
    ASSERT_TRUE(M().Album.SaveAlbum(QString(), false));
    EXPECT_FALSE(M().Album.Album_ThumbNailsChanged) << "the strip was written";
    // Read as the product reads it, whatever limit Qt's readers have.
    const QImage strip =
        gdi::ReadPictureFile(testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub.ktb")).image;
    ASSERT_EQ(strip.size(), QSize(1800, 32760));
    EXPECT_EQ(strip.pixel(X + 45, Y + 45), qRgb(0, 0, 0));
    EXPECT_EQ(strip.pixel(900 + 45, 45), made);
    ASSERT_TRUE(M().OpenAlbum(album, false));
    EXPECT_EQ(P(full + 1).ThumbNailIndex, full + 1);
    EXPECT_EQ(P(1234).ThumbNailIndex, 1234);
    EXPECT_EQ(cellColour(full + 1), made);
    EXPECT_TRUE(none.Calls().empty());
}

TEST_F(PhotoList, AFullStripsNextItemShowsItsThumbnailInACellLentByAnItemFarAway)
{
    // An album whose strip has no free cell left and cannot grow, and one
    // new photo of its own colour at its end.
    const int full = modThumbnails::MaxStripCells(), last = full + 1;
    MakeAlbum(QStringLiteral("pp") + QString(full - 2, QLatin1Char('e')) + QStringLiteral("p"));
    WritePhoto(folder_ + QStringLiteral("/ende.jpg"), 400, 300, qRgb(250, 30, 30));
    P(last).SetFileName(folder_ + QStringLiteral("/ende.jpg"));
    for (int i = 1; i <= full; ++i)
        P(i).ThumbNailIndex = i;
    M().Album.ThumbnailCellCount = full;
    M().PhotoList().SizeThumbnailStrip();
    ASSERT_EQ(M().PhotoList().picThumbnails.Surface().size(), modThumbnails::StripSize(full));
    M().PhotoList().InitPhotosList(false);
    const auto shown = [&](int item) {
        int32_t X, Y;
        M().PhotoList().GetPhotoPos(item, X, Y);
        return View().pixel(X + 20 + 45, Y + 3 + 45 - M().PhotoList().PhotosScroll.Value());
    };
    const auto stripCentre = [&](int item) {
        int32_t tx, ty;
        M().PhotoList().GetThumbNailPos(item, tx, ty);
        M().PhotoList().picThumbnails.Read(tx, ty);
        return M().PhotoList().picThumbnails.Surface().pixel(tx + 45, ty + 45);
    };

    // Scrolled to the end, the new photo shows its thumbnail, in the cell
    // of the first item, which lies far out of view.
    M().PhotoList().PhotosScroll.SetValue(M().PhotoList().PhotosScroll.Max());
    WaitForThumbnails();
    ASSERT_EQ(P(last).ThumbNailIndex, 1);
    const QRgb end = shown(last);
    EXPECT_NE(end, qRgb(255, 255, 255)) << "the new photo's cell is not left white";
    EXPECT_EQ(end, stripCentre(last));
    EXPECT_EQ(P(1).ThumbNailIndex, 0) << "the lender makes its thumbnail again when it is in view";
    for (int i = 2; i < last; ++i)
        ASSERT_EQ(P(i).ThumbNailIndex, i) << "item " << i << " keeps its cell";

    // Back at the top, the first photo shows its own picture again, in a
    // cell lent by the far end; no two items share a cell.
    M().PhotoList().PhotosScroll.SetValue(0);
    WaitForThumbnails();
    ASSERT_GE(P(1).ThumbNailIndex, 1);
    EXPECT_NE(shown(1), qRgb(255, 255, 255));
    EXPECT_NE(shown(1), end) << "the first photo shows its own picture, not the new photo's";
    EXPECT_EQ(shown(1), stripCentre(1));
    std::set<int32_t> cells;
    for (int i = 1; i <= last; ++i) {
        if (P(i).ThumbNailIndex >= 1) {
            EXPECT_TRUE(cells.insert(P(i).ThumbNailIndex).second) << "item " << i << " shares a cell";
        }
    }
}

// ---------------------------------------------------------------- told by the album

TEST_F(PhotoList, AnItemMovedDuringTheShowMovesInTheListAtOnce)
{
    MakeAlbum(QStringLiteral("ppp"));
    WaitForThumbnails();
    const auto middle = [&](int i) {
        int32_t X, Y;
        M().PhotoList().GetPhotoPos(i, X, Y);
        return View().pixel(X + 20 + 45, Y + 3 + 45 - M().PhotoList().PhotosScroll.Value());
    };
    const QRgb first = middle(1), second = middle(2);
    ASSERT_NE(first, second);

    // Shift+Right in the show moves the photo on screen one place on; the
    // list behind the show follows while the show still runs.
    M().StartShow(1, false, false);
    ASSERT_TRUE(forms::IsLoaded<frmPresentation>());
    QWidget* show = forms::Instance<frmPresentation>().Viewer.UserControl.Widget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::sendEvent(show, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::ShiftModifier);
    QApplication::sendEvent(show, &release);
    ASSERT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 1);
    EXPECT_EQ(middle(1), second);
    EXPECT_EQ(middle(2), first);
    forms::Unload<frmPresentation>();
}

} // namespace
