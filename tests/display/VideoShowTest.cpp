// Videos in the photo display, on clips made by GStreamer whose frames carry
// their numbers: the still at the cut start, the end at the cut end or at
// the last frame, and the same video shown again without reopening it.
#include "DisplayFixture.h"
#include "VideoClips.h"

#include "platform/forms/Constants.h"

#include <QTimer>
#include <gtest/gtest.h>

using testclips::Codec;

namespace {

// The frame number of the still drawn into a rectangle of a surface.
int StillFrame(gdi::HDC dc, int x, int y, int w, int h)
{
    QImage still(w, h, QImage::Format_RGB32);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const gdi::COLORREF c = gdi::GetPixel(dc, x + i, y + j);
            still.setPixel(i, j, qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        }
    return testclips::FrameNumber(still);
}

class VideoShow : public testing::TestWithParam<Codec> {};

TEST_P(VideoShow, StillAtTheCutStartThenPlaysToTheCutEnd)
{
    const QString clip = videotest::Clip({GetParam(), 60, 25, 320, 240});
    displaytest::Host host(400, 300);
    QzKoViewer& v = host.viewer;
    int finished = 0;
    v.VideoFinished = [&] { ++finished; };
    v.MyEffect = 0;
    v.VidZoom = 100;
    v.VidCutStart = 10;
    v.VidCutEnd = 25;

    // The video opens while events run; the load is complete once it is open.
    v.DoLoadPicture(clip, QString(), false, false, false, 1, false);
    ASSERT_TRUE(videotest::RunUntil([&] { return !v.LoadPending(); }, videotest::OpenWaitMs));
    ASSERT_TRUE(v.VidPlayer.Loaded());
    EXPECT_TRUE(v.IsVideo);
    EXPECT_EQ(v.VidPlayer.Position(), 10);
    const QzVidPlayer& p = v.VidPlayer;
    EXPECT_EQ(StillFrame(v.ActivePic()->hDC(), p.Face.Left(), p.Face.Top(), p.Face.Width(), p.Face.Height()), 10)
        << "the display picture holds the frame at the cut start";
    EXPECT_EQ(finished, 0);

    v.ShowVideoNow(false);
    EXPECT_TRUE(v.VidPlayer.ReallyPlaying());
    ASSERT_TRUE(videotest::RunUntil([&] { return finished > 0; }));
    EXPECT_EQ(finished, 1);
    EXPECT_GE(v.VidPlayer.Position(), 25);
    EXPECT_LE(v.VidPlayer.Position(), 28);
    ASSERT_TRUE(videotest::RunUntil([&] { return !v.VidPlayer.AmPlaying(); }));

    // The same video again (blanks around its name) is not reopened: it
    // plays again from the cut start; without a cut end up to its last frame.
    v.VidCutStart = 50;
    v.VidCutEnd = 0;
    v.DoLoadPicture(QStringLiteral(" ") + clip + QStringLiteral(" "), QString(), false, false, false, 1, true);
    ASSERT_TRUE(videotest::RunUntil([&] { return finished > 1; }));
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(v.VidPlayer.Position(), 59);
    EXPECT_EQ(v.VidPlayer.FileName(), clip);

    // Stopping by the host leaves the still where it stopped.
    v.VidCutStart = 0;
    v.DoLoadPicture(clip, QString(), false, false, false, 1, true);
    ASSERT_TRUE(videotest::RunUntil([&] { return v.VidPlayer.Position() >= 5; }));
    v.StopVideo();
    ASSERT_TRUE(videotest::RunUntil([&] { return !v.VidPlayer.AmPlaying(); }));
    EXPECT_EQ(testclips::FrameNumber(v.VidPlayer.Face.Surface()), v.VidPlayer.Position());
    EXPECT_EQ(finished, 2);
}

// A step onto the video that is open already, standing elsewhere, takes
// the still at its cut start while the window's events and keys go on, as
// an open does: what is on screen stays until the still is there.
TEST_P(VideoShow, TheSameVideoAgainGoesToItsCutStartWhileTheWindowGoesOn)
{
    const QString clip = videotest::Clip({GetParam(), 60, 25, 320, 240});
    displaytest::Host host(400, 300);
    QzKoViewer& v = host.viewer;
    v.MyEffect = 0;
    v.VidZoom = 100;
    v.VidCutStart = 0;
    v.VidCutEnd = 0;
    v.DoLoadPicture(clip, QString(), false, false, false, 1, true);
    ASSERT_TRUE(videotest::RunUntil([&] { return !v.LoadPending() && v.VidPlayer.Position() >= 20; },
                                    videotest::OpenWaitMs));
    v.StopVideo();
    ASSERT_TRUE(videotest::RunUntil([&] { return !v.VidPlayer.AmPlaying(); }));

    for (const int start : {40, 7}) {
        SCOPED_TRACE(start);
        v.VidCutStart = start;
        bool inside = true;
        int ranInside = 0;
        QTimer::singleShot(0, [&] { ranInside += inside; });
        v.DoLoadPicture(clip, QString(), false, false, false, 1, false);
        inside = false;
        EXPECT_EQ(ranInside, 0) << "the step waited for the frame, running events meanwhile";
        ASSERT_TRUE(videotest::RunUntil([&] { return !v.LoadPending(); }, videotest::OpenWaitMs));
        ASSERT_TRUE(v.VidPlayer.Loaded());
        const QzVidPlayer& p = v.VidPlayer;
        EXPECT_EQ(p.Position(), start);
        EXPECT_EQ(StillFrame(v.ActivePic()->hDC(), p.Face.Left(), p.Face.Top(), p.Face.Width(), p.Face.Height()),
                  start)
            << "the display picture holds the frame at the cut start";
    }
}

// A video whose header is real and whose frames are noise opens and brings
// no frame: its step says that it cannot be loaded, whether the video is
// loaded as it is stepped onto or was opened ahead while a photo was shown,
// and the step onto it opened ahead does not open it again to find out.
TEST(VideoWithoutFrames, IsAVideoThatCannotBeLoaded)
{
    const QString noise = videotest::NoiseClip({testclips::Codec::MjpegAvi, 50, 25, 320, 240});
    ASSERT_FALSE(noise.isEmpty());
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "opened ahead" : "loaded as it is stepped onto");
        // Without a transition, the whole video from its start at its size.
        displaytest::Host host(400, 300);
        QzKoViewer& v = host.viewer;
        v.VidZoom = 100;
        int finished = 0;
        v.VideoFinished = [&] { ++finished; };
        if (ahead) {
            v.DoLoadPicture(QString(), QStringLiteral("Vorher"), false, false, false, 0, true);
            v.PreLoadVideo(noise, QStringLiteral("Rauschen"), 0, 100);
            ASSERT_TRUE(videotest::RunUntil(
                [&] { return !v.VidPlayer.Opening() && !v.VidPlayer.Preparing(); }, videotest::OpenWaitMs));
            v.LastWarning.clear();
            v.DoLoadPicture(noise, QStringLiteral("Rauschen"), false, false, false, 1, true);
            EXPECT_FALSE(v.LoadPending()) << "the video that could not be shown ahead was opened again";
        } else {
            v.DoLoadPicture(noise, QStringLiteral("Rauschen"), false, false, false, 1, true);
            ASSERT_TRUE(videotest::RunUntil([&] { return !v.LoadPending(); }, videotest::OpenWaitMs));
        }
        EXPECT_EQ(v.LastWarning, QStringLiteral("Die Videodatei konnte nicht geladen werden."));
        EXPECT_FALSE(v.VidPlayer.Loaded());
        EXPECT_FALSE(v.VidPlayer.Face.Visible());
        EXPECT_EQ(v.UserControl.MousePointer(), forms::vbDefault);
        EXPECT_EQ(finished, 0) << "a video that never played was reported as ended";
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoShow, testing::Values(Codec::MjpegAvi, Codec::H264Mp4),
                         [](const testing::TestParamInfo<Codec>& info) {
                             return info.param == Codec::H264Mp4 ? std::string("H264Mp4") : std::string("MjpegAvi");
                         });

} // namespace
