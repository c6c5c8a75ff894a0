#include "platform/media/FrameScaler.h"
#include "platform/sys/Background.h"

#include <QVideoFrameFormat>

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace media {

namespace {

// At most this many samples along each axis make one pixel's mean.
constexpr int MaxSamples = 4;
// At most this many bands of a picture are made at once.
constexpr int32_t MaxBands = 4;

// Where the samples that make one pixel of the picture start along an axis
// of a plane, in bytes, how far apart they lie, and how many there are.
struct Samples {
    ptrdiff_t offset, step;
    int count;
};

// The samples of each pixel along an axis of `from` samples made into `to`
// pixels, `unit` bytes from one sample to the next.
std::vector<Samples> SamplesAlong(int from, int to, ptrdiff_t unit)
{
    std::vector<Samples> samples(static_cast<size_t>(to));
    for (int o = 0; o < to; ++o) {
        const int a = int(int64_t(o) * from / to);
        const int b = std::max(a + 1, int(int64_t(o + 1) * from / to));
        const int n = std::min(b - a, MaxSamples);
        samples[size_t(o)] = {a * unit, std::max(1, (b - a) / n) * unit, n};
    }
    return samples;
}

// One plane of a frame: its rows, and the bytes from one sample to the next.
struct Plane {
    const uchar* bits = nullptr;
    int stride = 0;
    int pixelStride = 1;
    int width = 0, height = 0;
};

// The rounded mean of the samples `p[j * rowStep + i * step]`, NX across
// and NY down: what one pixel of the picture takes from a plane.
template <int NX, int NY> int MeanOf(const uchar* p, ptrdiff_t rowStep, ptrdiff_t step)
{
    int sum = 0;
    for (int j = 0; j < NY; ++j)
        for (int i = 0; i < NX; ++i)
            sum += p[j * rowStep + i * step];
    return (sum + NX * NY / 2) / (NX * NY);
}

// A row of means where every pixel of it takes NX x NY samples, `pitch`
// bytes on from those of the pixel before.
template <int NX, int NY>
void EvenRow(const uchar* top, ptrdiff_t rowStep, ptrdiff_t pitch, ptrdiff_t step, size_t width, int* out)
{
    for (size_t ox = 0; ox < width; ++ox)
        out[ox] = MeanOf<NX, NY>(top + ptrdiff_t(ox) * pitch, rowStep, step);
}

using EvenRowMaker = void (*)(const uchar*, ptrdiff_t, ptrdiff_t, ptrdiff_t, size_t, int*);

template <size_t... N>
constexpr std::array<EvenRowMaker, sizeof...(N)> EvenRowMakers(std::index_sequence<N...>)
{
    return {&EvenRow<int(N % MaxSamples) + 1, int(N / MaxSamples) + 1>...};
}

// The maker of an even row of NX x NY samples is at (NY - 1) * MaxSamples + NX - 1.
constexpr std::array<EvenRowMaker, MaxSamples* MaxSamples> EvenRows =
    EvenRowMakers(std::make_index_sequence<MaxSamples * MaxSamples>());

// The means of the samples of a plane that the pixels of the picture cover,
// a row of the picture at a time.
class PlaneSampler {
public:
    PlaneSampler(const Plane& plane, QSize size)
        : plane_(plane), xs_(SamplesAlong(plane.width, size.width(), plane.pixelStride)),
          ys_(SamplesAlong(plane.height, size.height(), plane.stride))
    {
        // A plane made into the picture at a whole ratio across: every pixel
        // takes the same samples, so a row goes without looking them up.
        even_ = !xs_.empty();
        pitch_ = xs_.size() > 1 ? xs_[1].offset - xs_[0].offset : 0;
        for (size_t ox = 0; ox < xs_.size() && even_; ++ox)
            even_ = xs_[ox].count == xs_[0].count && xs_[ox].step == xs_[0].step &&
                    xs_[ox].offset == xs_[0].offset + ptrdiff_t(ox) * pitch_;
    }
    // The means of row oy of the picture, one for each of its pixels.
    void Row(int oy, int* out) const
    {
        const Samples& y = ys_[size_t(oy)];
        const uchar* top = plane_.bits + y.offset;
        if (even_) {
            const Samples& x = xs_[0];
            EvenRows[size_t((y.count - 1) * MaxSamples + x.count - 1)](top + x.offset, y.step, pitch_, x.step,
                                                                       xs_.size(), out);
            return;
        }
        for (size_t ox = 0; ox < xs_.size(); ++ox) {
            const Samples& x = xs_[ox];
            const uchar* row = top + x.offset;
            int sum = 0;
            for (int j = 0; j < y.count; ++j, row += y.step) {
                const uchar* p = row;
                for (int i = 0; i < x.count; ++i, p += x.step)
                    sum += *p;
            }
            const int n = x.count * y.count;
            out[ox] = (sum + n / 2) / n;
        }
    }

private:
    Plane plane_;
    std::vector<Samples> xs_, ys_;
    bool even_ = false;
    ptrdiff_t pitch_ = 0;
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

// Makes the rows of the picture side by side, in bands on the cores (one
// frame of a large video made on one core alone takes longer than it
// lasts): `row(oy, means, out)` makes row oy into out, with room in means
// for the means of three planes along a row.
template <typename MakeRow> void MakeRowsInBands(QImage& image, const MakeRow& row)
{
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int w = image.width(), h = image.height();
    const int32_t bands = std::clamp(h / 64, 1, sys::ParallelParts(MaxBands));
    sys::RunInParallel(bands, [&](int32_t band) {
        std::vector<int> means(size_t(w) * 3);
        const int top = int(int64_t(h) * band / bands), bottom = int(int64_t(h) * (band + 1) / bands);
        for (int oy = top; oy < bottom; ++oy)
            row(oy, means.data(), reinterpret_cast<uint32_t*>(bits + oy * stride));
    });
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
    const int w = size.width();
    if (yuv) {
        const YuvMatrix m = MatrixFor(f.surfaceFormat());
        const PlaneSampler y(yuv->y, size), u(yuv->u, size), v(yuv->v, size);
        MakeRowsInBands(image, [&](int oy, int* means, uint32_t* out) {
            y.Row(oy, means);
            u.Row(oy, means + w);
            v.Row(oy, means + 2 * w);
            for (int ox = 0; ox < w; ++ox)
                out[ox] = Rgb(m, means[ox], means[w + ox], means[2 * w + ox]);
        });
        return image;
    }
    const auto [r, g, b] = *rgb;
    const PlaneSampler red({f.bits(0) + r, f.bytesPerLine(0), 4, f.width(), f.height()}, size);
    const PlaneSampler green({f.bits(0) + g, f.bytesPerLine(0), 4, f.width(), f.height()}, size);
    const PlaneSampler blue({f.bits(0) + b, f.bytesPerLine(0), 4, f.width(), f.height()}, size);
    MakeRowsInBands(image, [&](int oy, int* means, uint32_t* out) {
        red.Row(oy, means);
        green.Row(oy, means + w);
        blue.Row(oy, means + 2 * w);
        for (int ox = 0; ox < w; ++ox)
            out[ox] = 0xFF000000u | uint32_t(means[ox]) << 16 | uint32_t(means[w + ox]) << 8 |
                      uint32_t(means[2 * w + ox]);
    });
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
