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

// The samples along one axis that make each pixel of the picture, in bytes
// from the start of the plane (or of its row): the first one, the distance
// from one to the next, and how many.
struct Samples {
    std::vector<int> first, step, count;
    bool single = true; // every pixel takes one sample
    bool same = false;  // pixel o takes byte o: the plane is shown at its size
    bool twice = false; // pixel o takes byte o / 2: the plane is shown at twice its size
    // A plane made into the picture at a whole ratio: every pixel takes as
    // many samples as the first, as far apart, `pitch` bytes on from those of
    // the pixel before.
    bool even = false;
    int pitch = 0;
};

Samples SamplesAlong(int from, int to, int bytesApart)
{
    Samples s;
    s.first.resize(size_t(to));
    s.step.resize(size_t(to));
    s.count.resize(size_t(to));
    for (int o = 0; o < to; ++o) {
        const int a = int(int64_t(o) * from / to);
        const int b = std::max(a + 1, int(int64_t(o + 1) * from / to));
        const int n = std::min(b - a, MaxSamples);
        s.first[size_t(o)] = a * bytesApart;
        s.count[size_t(o)] = n;
        s.step[size_t(o)] = std::max(1, (b - a) / n) * bytesApart;
        s.single = s.single && n == 1;
    }
    s.pitch = to > 1 ? s.first[1] - s.first[0] : 0;
    s.even = to > 0;
    for (int o = 0; o < to && s.even; ++o)
        s.even = s.count[size_t(o)] == s.count[0] && s.step[size_t(o)] == s.step[0] &&
                 s.first[size_t(o)] == s.first[0] + o * s.pitch;
    s.same = from == to && bytesApart == 1;
    s.twice = to == 2 * from && bytesApart == 1;
    return s;
}

// (sum + n / 2) / n for up to MaxSamples² samples of a byte, as a multiply
// by 65536 / n rounded up: for sums below 4096 that errs by less than 1/16,
// too little to reach the next whole number when n < 16, and n = 16 is exact.
constexpr std::array<int, MaxSamples* MaxSamples + 1> Reciprocals = [] {
    std::array<int, MaxSamples * MaxSamples + 1> r{};
    for (int n = 1; n <= MaxSamples * MaxSamples; ++n)
        r[size_t(n)] = (65536 + n - 1) / n;
    return r;
}();

// A row of means where every pixel takes NX x NY samples, `pitch` bytes on
// from those of the pixel before: no samples looked up, the division one
// the compiler knows.
template <int NX, int NY>
void EvenRow(const uchar* top, ptrdiff_t rowStep, ptrdiff_t pitch, ptrdiff_t step, int width, uchar* out)
{
    for (int ox = 0; ox < width; ++ox) {
        const uchar* p = top + ptrdiff_t(ox) * pitch;
        int sum = 0;
        for (int j = 0; j < NY; ++j)
            for (int i = 0; i < NX; ++i)
                sum += p[j * rowStep + i * step];
        out[ox] = uchar((sum + NX * NY / 2) / (NX * NY));
    }
}

using EvenRowMaker = void (*)(const uchar*, ptrdiff_t, ptrdiff_t, ptrdiff_t, int, uchar*);

template <size_t... N>
constexpr std::array<EvenRowMaker, sizeof...(N)> EvenRowMakers(std::index_sequence<N...>)
{
    return {&EvenRow<int(N % MaxSamples) + 1, int(N / MaxSamples) + 1>...};
}

// The maker of an even row of NX x NY samples is at (NY - 1) * MaxSamples + NX - 1.
constexpr std::array<EvenRowMaker, MaxSamples* MaxSamples> EvenRows =
    EvenRowMakers(std::make_index_sequence<MaxSamples * MaxSamples>());

// One plane of a frame: its rows, and the bytes from one sample to the next.
struct Plane {
    const uchar* bits = nullptr;
    int stride = 0;
    int pixelStride = 1;
    int width = 0, height = 0;
};

// The means of the samples of a plane that a row of the picture covers,
// one row after the other. A plane shown at its size gives its own rows; a
// row made of the same samples as the one before (the rows of a chroma
// plane shown larger) is not made again.
class PlaneSampler {
public:
    PlaneSampler(const Plane& plane, QSize size)
        : plane_(plane), xs_(SamplesAlong(plane.width, size.width(), plane.pixelStride)),
          ys_(SamplesAlong(plane.height, size.height(), plane.stride)), row_(size_t(size.width()))
    {
    }
    const uchar* Row(int oy)
    {
        const int first = ys_.first[size_t(oy)];
        const uchar* top = plane_.bits + first;
        const int ny = ys_.count[size_t(oy)];
        if (xs_.same && ny == 1)
            return top;
        if (first == madeFrom_)
            return row_.data();
        madeFrom_ = first;
        const int width = int(row_.size());
        const int* xFirst = xs_.first.data();
        uchar* out = row_.data();
        if (xs_.twice && ny == 1) {
            for (int x = 0; x < width / 2; ++x)
                out[2 * x] = out[2 * x + 1] = top[x];
            return out;
        }
        if (xs_.single && ny == 1) {
            for (int ox = 0; ox < width; ++ox)
                out[ox] = top[xFirst[ox]];
            return out;
        }
        const int sy = ys_.step[size_t(oy)];
        if (xs_.even) {
            EvenRows[size_t((ny - 1) * MaxSamples + xs_.count[0] - 1)](top + xFirst[0], sy, xs_.pitch,
                                                                       xs_.step[0], width, out);
            return out;
        }
        for (int ox = 0; ox < width; ++ox) {
            const int nx = xs_.count[size_t(ox)], sx = xs_.step[size_t(ox)];
            const uchar* row = top + xFirst[ox];
            int sum = 0;
            for (int y = 0; y < ny; ++y, row += sy) {
                const uchar* p = row;
                for (int x = 0; x < nx; ++x, p += sx)
                    sum += *p;
            }
            const int n = nx * ny;
            out[ox] = uchar(((sum + n / 2) * Reciprocals[size_t(n)]) >> 16);
        }
        return out;
    }

private:
    Plane plane_;
    Samples xs_, ys_;
    std::vector<uchar> row_;
    int madeFrom_ = -1;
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

// The loops over a row's pixels are built for AVX2 as well (eight pixels a
// step), taken where the processor has it.
#if defined(__x86_64__) && defined(__GNUC__)
#define ROW_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define ROW_LOOP
#endif

ROW_LOOP void YuvRow(const YuvMatrix& m, uint32_t* __restrict out, const uchar* __restrict ys,
                     const uchar* __restrict us, const uchar* __restrict vs, int width)
{
    for (int x = 0; x < width; ++x)
        out[x] = Rgb(m, ys[x], us[x], vs[x]);
}

ROW_LOOP void RgbRow(uint32_t* __restrict out, const uchar* __restrict rs, const uchar* __restrict gs,
                     const uchar* __restrict bs, int width)
{
    for (int x = 0; x < width; ++x)
        out[x] = 0xFF000000u | uint32_t(rs[x]) << 16 | uint32_t(gs[x]) << 8 | uint32_t(bs[x]);
}

// Pixels of a picture that make one band: fewer are made on one core, in
// less time than starting another takes under load.
constexpr int64_t BandPixels = 512 * 1024;

// Makes the rows of a picture of `size` in bands side by side on the cores
// (one frame of a large video made on one core alone takes longer than it
// lasts): `rows(top, bottom)` makes rows top to bottom - 1.
template <typename MakeRows> void MakeRowsInBands(QSize size, const MakeRows& rows)
{
    const int height = size.height();
    const int64_t pixels = int64_t(size.width()) * height;
    const int32_t bands = int32_t(std::clamp<int64_t>(pixels / BandPixels, 1, sys::ParallelParts(MaxBands)));
    if (bands == 1) {
        rows(0, height);
        return;
    }
    sys::RunInParallel(bands, [&](int32_t band) {
        rows(int(int64_t(height) * band / bands), int(int64_t(height) * (band + 1) / bands));
    });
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
        return YuvPlanes{
            y, {f.bits(1), f.bytesPerLine(1), 1, cw, ch420}, {f.bits(2), f.bytesPerLine(2), 1, cw, ch420}};
    case QVideoFrameFormat::Format_YV12:
        return YuvPlanes{
            y, {f.bits(2), f.bytesPerLine(2), 1, cw, ch420}, {f.bits(1), f.bytesPerLine(1), 1, cw, ch420}};
    case QVideoFrameFormat::Format_YUV422P:
        return YuvPlanes{
            y, {f.bits(1), f.bytesPerLine(1), 1, cw, h}, {f.bits(2), f.bytesPerLine(2), 1, cw, h}};
    case QVideoFrameFormat::Format_NV12:
        return YuvPlanes{y,
                         {f.bits(1), f.bytesPerLine(1), 2, cw, ch420},
                         {f.bits(1) + 1, f.bytesPerLine(1), 2, cw, ch420}};
    case QVideoFrameFormat::Format_NV21:
        return YuvPlanes{y,
                         {f.bits(1) + 1, f.bytesPerLine(1), 2, cw, ch420},
                         {f.bits(1), f.bytesPerLine(1), 2, cw, ch420}};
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
    // Rows of the picture by their place: the bands write them side by side.
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto rowAt = [&](int oy) { return reinterpret_cast<uint32_t*>(bits + oy * stride); };
    if (yuv) {
        const YuvMatrix m = MatrixFor(f.surfaceFormat());
        MakeRowsInBands(size, [&](int top, int bottom) {
            PlaneSampler y(yuv->y, size), u(yuv->u, size), v(yuv->v, size);
            for (int oy = top; oy < bottom; ++oy) {
                YuvRow(m, rowAt(oy), y.Row(oy), u.Row(oy), v.Row(oy), size.width());
            }
        });
        return image;
    }
    const std::array<int, 3> rgbBytes = *rgb;
    MakeRowsInBands(size, [&](int top, int bottom) {
        PlaneSampler red({f.bits(0) + rgbBytes[0], f.bytesPerLine(0), 4, f.width(), f.height()}, size);
        PlaneSampler green({f.bits(0) + rgbBytes[1], f.bytesPerLine(0), 4, f.width(), f.height()}, size);
        PlaneSampler blue({f.bits(0) + rgbBytes[2], f.bytesPerLine(0), 4, f.width(), f.height()}, size);
        for (int oy = top; oy < bottom; ++oy) {
            RgbRow(rowAt(oy), red.Row(oy), green.Row(oy), blue.Row(oy), size.width());
        }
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

FrameScaler::~FrameScaler()
{
    std::unique_lock lock(mutex_);
    ending_ = true;
    next_.reset();
    idle_.wait(lock, [this] { return !running_; });
}

void FrameScaler::Scale(const QVideoFrame& frame, QSize size, std::function<void(const QImage&)> then)
{
    {
        const std::lock_guard lock(mutex_);
        next_ = Job{frame, size, std::move(then)};
        if (std::exchange(running_, true))
            return;
    }
    if (!sys::RunOnWorker([this] { Run(); }))
        Run(); // no worker to be had: scaled here
}

void FrameScaler::Run()
{
    for (;;) {
        Job job;
        {
            const std::lock_guard lock(mutex_);
            if (ending_ || !next_) {
                running_ = false;
                idle_.notify_all();
                return;
            }
            job = std::move(*std::exchange(next_, std::nullopt));
        }
        const QImage image = ScaledFrame(job.frame, job.size);
        job.frame = QVideoFrame();
        job.then(image);
    }
}

} // namespace media
