// The album show with a photo that takes seconds to decode: read aside while
// the show takes its keys, with the hourglass over a display that has
// nothing to show meanwhile (also once the resting mouse's pointer would be
// hidden), and shown once it has arrived.
#include "core/AlbumDocument.h"
#include "shell/AlbumShowFixture.h"
#include "support/ArithmeticJpeg.h"
#include "support/HeldWorkers.h"
#include "support/RunUntil.h"
#include "support/WindowBlock.h"

#include <QCursor>

using albumshowtest::AlbumShow;

namespace {

// The middle of the display shows the reddish photo.
bool ShowsTheNoise(QzKoViewer& v)
{
    const QColor c(v.UserControl.Surface().pixel(v.ViewWidth() / 2, v.ViewHeight() / 2));
    return c.red() > c.green() + 80 && c.red() > c.blue() + 80;
}

} // namespace

TEST_F(AlbumShow, AnArithmeticCodedPhotoIsReadAsideWhileTheShowTakesItsKeys)
{
    MakeAlbum("vvv");
    const QString costly = shelltest::EditorAlbum().Photos()[2]->FileName();
    ASSERT_TRUE(
        testsupport::WriteNoisePhotos(testsupport::HomeDir() + QStringLiteral("/baseline.jpg"), costly))
        << "jpegtran (libjpeg-turbo-progs) could not re-code the photo";

    // Stepping onto it: the show starts on item 1, reads item 2 ahead and
    // shows it once it has arrived; the window never stands still long.
    const double block = testsupport::LongestBlock([&] {
        M().StartShow(1, false, false);
        ASSERT_TRUE(ShowOpen());
        EXPECT_TRUE(ShowsColourOf(1));
        Key(Qt::Key_Right);
        EXPECT_TRUE(testsupport::RunUntil(
            [&] { return Shown() == 2 && !Show().Viewer.LoadPending() && ShowsTheNoise(Show().Viewer); },
            60000));
    });
    EXPECT_LT(block, 1.5) << "the window stood still " << block << " s";
    EXPECT_FALSE(Show().Viewer.PicLoadFailed);
    CloseShowWindows();

    // Started on it while its reading is held back: the empty display shows
    // the hourglass, and Escape ends the show.
    testsupport::HeldWorkers held;
    M().StartShow(2, false, false);
    ASSERT_TRUE(ShowOpen());
    EXPECT_EQ(Shown(), 0) << "shown before it was read";
    EXPECT_TRUE(testsupport::RunUntil(
        [&] { return ShowOpen() && Surface()->cursor().shape() == Qt::WaitCursor; }, 5000))
        << "the hourglass shows while the photo is long on its way";
    // The show's pointer, hidden once the mouse rests, stays the hourglass
    // until the photo has come: its timer, running, goes off meanwhile.
    ASSERT_TRUE(Show().tmrHideMouse.Enabled()) << "the pointer is not to go once the mouse rests";
    Show().tmrHideMouse.SetInterval(5);
    testsupport::RunFor(200);
    EXPECT_EQ(Surface()->cursor().shape(), Qt::WaitCursor);
    EXPECT_TRUE(Show().tmrHideMouse.Enabled()) << "the pointer went while the photo was on its way";
    Key(Qt::Key_Escape);
    EXPECT_FALSE(ShowOpen());
}
