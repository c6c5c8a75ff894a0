// The show gives back what a video took: a 1080p clip shown six times, each
// show ended with Esc, leaves the program holding little more than after the
// first show, and the first holds a bounded amount above what the program
// held before it.
#include "display/VideoClips.h"
#include "show/frmPresentation.h"
#include "support/FocusInput.h"
#include "support/TestHome.h"
#include "support/VideoShowMemory.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// How each show meets the video: played to its end on screen, or prepared
// ahead while the photo before it is shown and never shown itself. Each case
// is a test of its own, so that run alone (as ctest runs it) it counts from
// a program that has played no video yet.
enum class Met { PlayedToItsEnd, PreparedAhead };

class ShowVideoMemory : public testing::TestWithParam<Met> {};

TEST_P(ShowVideoMemory, SixShowsOfA1080pClipHoldLittleMoreThanTheFirst)
{
    const QString clip = videotest::Clip({testclips::Codec::H264Mp4, 50, 25, 1920, 1080});
    QString photoBefore;
    if (GetParam() == Met::PreparedAhead) {
        photoBefore = testsupport::HomeDir() + QStringLiteral("/photo.jpg");
        QImage picture(1920, 1080, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(photoBefore, "JPG"));
    }
    const auto start = [](AlbumDocument& album) -> frmPresentation& {
        frmPresentation& show = testsupport::OpenShowOnScreen(album);
        testsupport::GiveKeyboardTo(show.Widget());
        return show;
    };
    const auto press = [](frmPresentation&, int key) { testsupport::KeyWhereFocused(key); };
    const testsupport::VideoShowsMemory m = testsupport::ResidentOverVideoShows(clip, 6, start, press, photoBefore);
    if (forms::IsLoaded<frmPresentation>())
        forms::Unload<frmPresentation>();
    QApplication::processEvents();
    ASSERT_EQ(m.fault, "");
    ASSERT_EQ(m.afterKb.size(), 6u);
    ASSERT_GT(m.beforeKb, 0);
    std::ostringstream resident;
    resident << "resident MB before the first show " << m.beforeKb / 1024 << ", after each:";
    for (const qint64 kb : m.afterKb)
        resident << ' ' << kb / 1024;
    EXPECT_LE(double(m.afterKb[5]), 1.5 * double(m.afterKb[0]))
        << "the shows' videos left their memory; " << resident.str();
    EXPECT_LE(m.afterKb[0] - m.beforeKb, 600 * 1024) << "the first show's video kept its memory; " << resident.str();
}

INSTANTIATE_TEST_SUITE_P(Shows, ShowVideoMemory, testing::Values(Met::PlayedToItsEnd, Met::PreparedAhead),
                         [](const testing::TestParamInfo<Met>& info) {
                             return info.param == Met::PlayedToItsEnd ? "PlayedToItsEnd" : "PreparedAhead";
                         });

} // namespace
