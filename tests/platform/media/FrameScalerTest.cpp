#include "platform/media/FrameScaler.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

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
    const QSize sizes[] = {QSize(160, 90), QSize(641, 359), QSize(1920, 1080)};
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
// as every other stripe.
TEST(FrameScaler, FramesShownSmallerAreTheMeanOfWhatTheyCover)
{
    QVideoFrameFormat f(QSize(64, 32), QVideoFrameFormat::Format_BGRX8888);
    QVideoFrame frame(f);
    ASSERT_TRUE(frame.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            std::memset(frame.bits(0) + y * frame.bytesPerLine(0) + 4 * x, x % 2 ? 200 : 100, 4);
    frame.unmap();
    const QImage scaled = media::ScaledFrame(frame, QSize(16, 8));
    ASSERT_EQ(scaled.size(), QSize(16, 8));
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(qGreen(scaled.pixel(x, 4)), 150) << x;
}
