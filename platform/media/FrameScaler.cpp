#include "platform/media/FrameScaler.h"

#include <QVideoFrameFormat>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace media {

namespace {

// At most this many samples along each axis make one pixel's mean.
constexpr int MaxSamples = 4;

// The samples along one axis that make each pixel of the picture.
struct Samples {
    std::vector<int> first, step, count;
};

Samples SamplesAlong(int from, int to)
{
    Samples s;
    s.first.resize(size_t(to));
    s.step.resize(size_t(to));
    s.count.resize(size_t(to));
    for (int o = 0; o < to; ++o) {
        const int a = int(int64_t(o) * from / to);
        const int b = std::max(a + 1, int(int64_t(o + 1) * from / to));
        const int n = std::min(b - a, MaxSamples);
        s.first[size_t(o)] = a;
        s.count[size_t(o)] = n;
        s.step[size_t(o)] = std::max(1, (b - a) / n);
    }
    return s;
}

// One plane of a frame: its rows, and the bytes from one sample to the next.
struct Plane {
    const uchar* bits = nullptr;
    int stride = 0;
    int pixelStride = 1;
    int width = 0, height = 0;
};

// The mean of the samples of a plane that pixel (ox, oy) of the picture covers.
class PlaneSampler {
public:
    PlaneSampler(const Plane& plane, QSize size)
        : plane_(plane), xs_(SamplesAlong(plane.width, size.width())), ys_(SamplesAlong(plane.height, size.height()))
    {
    }
    int At(int ox, int oy) const
    {
        const int nx = xs_.count[size_t(ox)], ny = ys_.count[size_t(oy)];
        const int sx = xs_.step[size_t(ox)] * plane_.pixelStride, sy = ys_.step[size_t(oy)] * plane_.stride;
        const uchar* row = plane_.bits + ptrdiff_t(ys_.first[size_t(oy)]) * plane_.stride +
                           ptrdiff_t(xs_.first[size_t(ox)]) * plane_.pixelStride;
        int sum = 0;
        for (int y = 0; y < ny; ++y, row += sy) {
            const uchar* p = row;
            for (int x = 0; x < nx; ++x, p += sx)
                sum += *p;
        }
        const int n = nx * ny;
        return (sum + n / 2) / n;
    }

private:
    Plane plane_;
    Samples xs_, ys_;
};

// YUV to RGB in 16.16 fixed point, as the frame's colour space and range say.
struct YuvMatrix {
    int y, rv, gu, gv, bu, yOffset;
};

YuvMatrix MatrixFor(const QVideoFrameFormat& format)
{
    double kr = 0.299, kb = 0.114;
    if (format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709) {
        kr = 0.2126;
        kb = 0.0722;
    } else if (format.colorSpace() == QVideoFrameFormat::ColorSpace_BT2020) {
        kr = 0.2627;
        kb = 0.0593;
    }
    const double kg = 1 - kr - kb;
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    const double ys = full ? 1.0 : 255.0 / 219.0, cs = full ? 1.0 : 255.0 / 224.0;
    auto fixed = [](double v) { return int(v * 65536.0 + (v < 0 ? -0.5 : 0.5)); };
    return {fixed(ys),
            fixed(2 * (1 - kr) * cs),
            fixed(-2 * kb * (1 - kb) / kg * cs),
            fixed(-2 * kr * (1 - kr) / kg * cs),
            fixed(2 * (1 - kb) * cs),
            full ? 0 : 16};
}

inline uint32_t Rgb(const YuvMatrix& m, int y, int u, int v)
{
    const int l = (y - m.yOffset) * m.y + 32768;
    u -= 128;
    v -= 128;
    auto clamp = [](int c) { return std::clamp(c >> 16, 0, 255); };
    return 0xFF000000u | uint32_t(clamp(l + m.rv * v)) << 16 | uint32_t(clamp(l + m.gu * u + m.gv * v)) << 8 |
           uint32_t(clamp(l + m.bu * u));
}

// Where the planes of a YUV frame lie: luma, blue and red difference.
struct YuvPlanes {
    Plane y, u, v;
};

std::optional<YuvPlanes> YuvPlanesOf(const QVideoFrame& f)
{
    const int w = f.width(), h = f.height();
    const int cw = (w + 1) / 2, ch420 = (h + 1) / 2;
    const Plane y{f.bits(0), f.bytesPerLine(0), 1, w, h};
    switch (f.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P:
        return YuvPlanes{y, {f.bits(1), f.bytesPerLine(1), 1, cw, ch420}, {f.bits(2), f.bytesPerLine(2), 1, cw, ch420}};
    case QVideoFrameFormat::Format_YV12:
        return YuvPlanes{y, {f.bits(2), f.bytesPerLine(2), 1, cw, ch420}, {f.bits(1), f.bytesPerLine(1), 1, cw, ch420}};
    case QVideoFrameFormat::Format_YUV422P:
        return YuvPlanes{y, {f.bits(1), f.bytesPerLine(1), 1, cw, h}, {f.bits(2), f.bytesPerLine(2), 1, cw, h}};
    case QVideoFrameFormat::Format_NV12:
        return YuvPlanes{y, {f.bits(1), f.bytesPerLine(1), 2, cw, ch420}, {f.bits(1) + 1, f.bytesPerLine(1), 2, cw, ch420}};
    case QVideoFrameFormat::Format_NV21:
        return YuvPlanes{y, {f.bits(1) + 1, f.bytesPerLine(1), 2, cw, ch420}, {f.bits(1), f.bytesPerLine(1), 2, cw, ch420}};
    default:
        return std::nullopt;
    }
}

// The byte of red, green and blue within a pixel of a 32-bit RGB frame.
std::optional<std::array<int, 3>> RgbBytesOf(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_XRGB8888:
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
        return std::array<int, 3>{1, 2, 3};
    case QVideoFrameFormat::Format_BGRX8888:
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
        return std::array<int, 3>{2, 1, 0};
    case QVideoFrameFormat::Format_XBGR8888:
    case QVideoFrameFormat::Format_ABGR8888:
        return std::array<int, 3>{3, 2, 1};
    case QVideoFrameFormat::Format_RGBX8888:
    case QVideoFrameFormat::Format_RGBA8888:
        return std::array<int, 3>{0, 1, 2};
    default:
        return std::nullopt;
    }
}

QImage ScaleMapped(const QVideoFrame& f, QSize size)
{
    const std::optional<YuvPlanes> yuv = YuvPlanesOf(f);
    const std::optional<std::array<int, 3>> rgb = yuv ? std::nullopt : RgbBytesOf(f.pixelFormat());
    if (!yuv && !rgb)
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    if (yuv) {
        const YuvMatrix m = MatrixFor(f.surfaceFormat());
        const PlaneSampler y(yuv->y, size), u(yuv->u, size), v(yuv->v, size);
        for (int oy = 0; oy < size.height(); ++oy) {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(oy));
            for (int ox = 0; ox < size.width(); ++ox)
                row[ox] = Rgb(m, y.At(ox, oy), u.At(ox, oy), v.At(ox, oy));
        }
        return image;
    }
    const auto [r, g, b] = *rgb;
    const PlaneSampler red({f.bits(0) + r, f.bytesPerLine(0), 4, f.width(), f.height()}, size);
    const PlaneSampler green({f.bits(0) + g, f.bytesPerLine(0), 4, f.width(), f.height()}, size);
    const PlaneSampler blue({f.bits(0) + b, f.bytesPerLine(0), 4, f.width(), f.height()}, size);
    for (int oy = 0; oy < size.height(); ++oy) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(oy));
        for (int ox = 0; ox < size.width(); ++ox)
            row[ox] = 0xFF000000u | uint32_t(red.At(ox, oy)) << 16 | uint32_t(green.At(ox, oy)) << 8 |
                      uint32_t(blue.At(ox, oy));
    }
    return image;
}

} // namespace

QImage ScaledFrame(const QVideoFrame& frame, QSize size)
{
    if (!frame.isValid() || size.isEmpty() || frame.width() < 1 || frame.height() < 1)
        return QImage();
    QVideoFrame mapped = frame;
    if (!mapped.map(QVideoFrame::ReadOnly))
        return QImage();
    QImage image = ScaleMapped(mapped, size);
    mapped.unmap();
    return image;
}

FrameScaler::FrameScaler() : thread_([this] { Run(); }) {}

FrameScaler::~FrameScaler()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        next_.reset();
    }
    wake_.notify_one();
    thread_.join();
}

void FrameScaler::Scale(const QVideoFrame& frame, QSize size, std::function<void(const QImage&)> then)
{
    {
        std::lock_guard lock(mutex_);
        next_ = Job{frame, size, std::move(then)};
    }
    wake_.notify_one();
}

void FrameScaler::Run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || next_; });
            if (ending_)
                return;
            job = std::move(*std::exchange(next_, std::nullopt));
        }
        const QImage image = ScaledFrame(job.frame, job.size);
        job.frame = QVideoFrame();
        job.then(image);
    }
}

} // namespace media
