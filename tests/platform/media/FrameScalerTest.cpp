#include "platform/media/FrameScaler.h"

#include <QElapsedTimer>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <gst/video/video.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Format = QVideoFrameFormat::PixelFormat;

struct Yuv {
    uint8_t y, u, v;
};

// A frame whose left half has one colour and its right half another, in a
// pixel format, colour space and range of its own. In 32-bit RGB the three
// values are the bytes of red, green and blue.
QVideoFrame TwoColourFrame(Format format, QVideoFrameFormat::ColorSpace space, bool fullRange, QSize size,
                           Yuv left, Yuv right)
{
    QVideoFrameFormat f(size, format);
    f.setColorSpace(space);
    f.setColorRange(fullRange ? QVideoFrameFormat::ColorRange_Full : QVideoFrameFormat::ColorRange_Video);
    QVideoFrame frame(f);
    if (!frame.map(QVideoFrame::WriteOnly))
        return QVideoFrame();
    const int w = size.width(), h = size.height();
    auto at = [&](int x) { return x < w / 2 ? left : right; };
    auto plane = [&](int p, int pw, int ph, int step, auto value) {
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                frame.bits(p)[y * frame.bytesPerLine(p) + x * step] = value(x * w / pw);
    };
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
        plane(0, w, h, 1, [&](int x) { return at(x).y; });
        plane(1, w / 2, h / 2, 1, [&](int x) { return at(x).u; });
        plane(2, w / 2, h / 2, 1, [&](int x) { return at(x).v; });
        break;
    case QVideoFrameFormat::Format_NV12:
        plane(0, w, h, 1, [&](int x) { return at(x).y; });
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w / 2; ++x) {
                uint8_t* uv = frame.bits(1) + y * frame.bytesPerLine(1) + 2 * x;
                uv[0] = at(x * 2).u;
                uv[1] = at(x * 2).v;
            }
        break;
    case QVideoFrameFormat::Format_BGRX8888:
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = frame.bits(0) + y * frame.bytesPerLine(0) + 4 * x;
                p[0] = at(x).v;
                p[1] = at(x).u;
                p[2] = at(x).y;
                p[3] = 255;
            }
        break;
    default:
        break;
    }
    frame.unmap();
    return frame;
}

int Distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

// A frame scaled to the size it is shown at keeps its colours, in every
// common pixel format, colour space and range, smaller and larger than the
// frame, and at odd sizes. The colours are red and cyan as each standard
// writes them.
TEST(FrameScaler, ScaledFramesKeepTheColoursOfTheFrame)
{
    using Space = QVideoFrameFormat::ColorSpace;
    struct Case {
        const char* name;
        Format format;
        Space space;
        bool full;
        Yuv red, cyan;
    };
    const Case cases[] = {
        {"I420 BT.601", QVideoFrameFormat::Format_YUV420P, Space::ColorSpace_BT601, false, {81, 90, 240}, {170, 166, 16}},
        {"NV12 BT.601", QVideoFrameFormat::Format_NV12, Space::ColorSpace_BT601, false, {81, 90, 240}, {170, 166, 16}},
        {"I420 BT.601 full range", QVideoFrameFormat::Format_YUV420P, Space::ColorSpace_BT601, true, {76, 85, 255},
         {179, 171, 1}},
        {"I420 BT.709", QVideoFrameFormat::Format_YUV420P, Space::ColorSpace_BT709, false, {63, 102, 240},
         {188, 154, 16}},
        {"NV12 BT.709", QVideoFrameFormat::Format_NV12, Space::ColorSpace_BT709, false, {63, 102, 240},
         {188, 154, 16}},
        {"BGRx", QVideoFrameFormat::Format_BGRX8888, Space::ColorSpace_Undefined, true, {255, 0, 0}, {0, 255, 255}},
    };
    const QSize sizes[] = {QSize(160, 90), QSize(640, 360), QSize(641, 359), QSize(1920, 1080)};
    for (const Case& c : cases) {
        const QVideoFrame frame = TwoColourFrame(c.format, c.space, c.full, QSize(640, 360), c.red, c.cyan);
        ASSERT_TRUE(frame.isValid()) << c.name;
        for (const QSize size : sizes) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()));
            const QImage scaled = media::ScaledFrame(frame, size);
            ASSERT_EQ(scaled.size(), size);
            EXPECT_EQ(scaled.format(), QImage::Format_RGB32);
            for (const double at : {0.1, 0.35, 0.65, 0.9}) {
                const QRgb expected = at < 0.5 ? qRgb(255, 0, 0) : qRgb(0, 255, 255);
                const QRgb got = scaled.pixel(int(at * size.width()), size.height() / 2);
                EXPECT_LE(Distance(got, expected), 3) << "at " << at << ": " << std::hex << got;
            }
        }
    }
}

// A frame made of stripes a pixel wide is shown smaller as their mean, not
// as every other stripe: four by four samples (100 and 200 alike), and three
// by three (two of one and one of the other, rounded to the nearest).
TEST(FrameScaler, FramesShownSmallerAreTheMeanOfWhatTheyCover)
{
    struct Case {
        QSize frame, shown;
        std::vector<int> greens; // of the shown pixels from the left, in turn
    };
    const Case cases[] = {
        {QSize(64, 32), QSize(16, 8), {150}},
        {QSize(48, 24), QSize(16, 8), {133, 167}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width()) + " to " + std::to_string(c.shown.width()));
        QVideoFrameFormat f(c.frame, QVideoFrameFormat::Format_BGRX8888);
        QVideoFrame frame(f);
        ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
        for (int y = 0; y < c.frame.height(); ++y)
            for (int x = 0; x < c.frame.width(); ++x)
                std::memset(frame.bits(0) + y * frame.bytesPerLine(0) + 4 * x, x % 2 ? 200 : 100, 4);
        frame.unmap();
        const QImage scaled = media::ScaledFrame(frame, c.shown);
        ASSERT_EQ(scaled.size(), c.shown);
        for (int x = 0; x < c.shown.width(); ++x)
            EXPECT_EQ(qGreen(scaled.pixel(x, c.shown.height() / 2)), c.greens[size_t(x) % c.greens.size()]) << x;
    }
}

// A still of a video shown at its own size is its frame made into a picture
// of that size: that costs about twice GStreamer's own conversion of the
// frame into a new picture (some more where the processor lacks AVX2), not
// tens of times as much. Measured back to back, the median over rounds.
TEST(FrameScaler, FramesAtTheirOwnSizeAreMadeAboutAsFastAsGStreamerConvertsThem)
{
    const QSize size(640, 480);
    QVideoFrame frame = TwoColourFrame(QVideoFrameFormat::Format_YUV420P, QVideoFrameFormat::ColorSpace_BT601,
                                       false, size, {81, 90, 240}, {170, 166, 16});
    ASSERT_TRUE(frame.isValid());
    if (!gst_is_initialized())
        gst_init(nullptr, nullptr);
    GstVideoInfo in, out;
    gst_video_info_set_format(&in, GST_VIDEO_FORMAT_I420, guint(size.width()), guint(size.height()));
    gst_video_info_set_format(&out, GST_VIDEO_FORMAT_BGRx, guint(size.width()), guint(size.height()));
    GstVideoConverter* converter = gst_video_converter_new(&in, &out, nullptr);
    ASSERT_NE(converter, nullptr);
    // The same frame as GStreamer lays it out.
    ASSERT_TRUE(frame.map(QVideoFrame::ReadOnly));
    GstBuffer* source = gst_buffer_new_allocate(nullptr, in.size, nullptr);
    GstVideoFrame sourceFrame;
    ASSERT_TRUE(gst_video_frame_map(&sourceFrame, &in, source, GST_MAP_WRITE));
    for (guint p = 0; p < 3; ++p) {
        const int rows = p == 0 ? size.height() : size.height() / 2;
        const int width = p == 0 ? size.width() : size.width() / 2;
        for (int y = 0; y < rows; ++y)
            std::memcpy(static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&sourceFrame, p)) +
                            y * GST_VIDEO_FRAME_PLANE_STRIDE(&sourceFrame, p),
                        frame.bits(int(p)) + y * frame.bytesPerLine(int(p)), size_t(width));
    }
    frame.unmap();
    const auto gstreamer = [&] {
        GstBuffer* picture = gst_buffer_new_allocate(nullptr, out.size, nullptr);
        GstVideoFrame pictureFrame;
        if (gst_video_frame_map(&pictureFrame, &out, picture, GST_MAP_WRITE)) {
            gst_video_converter_frame(converter, &sourceFrame, &pictureFrame);
            gst_video_frame_unmap(&pictureFrame);
        }
        gst_buffer_unref(picture);
    };
    constexpr int Rounds = 15, Each = 3;
    std::vector<double> ratios;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < Each; ++i)
            EXPECT_EQ(media::ScaledFrame(frame, size).size(), size);
        const qint64 ours = clock.nsecsElapsed();
        clock.restart();
        for (int i = 0; i < Each; ++i)
            gstreamer();
        const qint64 peer = clock.nsecsElapsed();
        ratios.push_back(double(ours) / double(std::max<qint64>(peer, 1)));
    }
    gst_video_frame_unmap(&sourceFrame);
    gst_buffer_unref(source);
    gst_video_converter_free(converter);
    std::nth_element(ratios.begin(), ratios.begin() + Rounds / 2, ratios.end());
    EXPECT_LT(ratios[Rounds / 2], 8.0);
}
