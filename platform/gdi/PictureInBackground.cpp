#include "platform/gdi/PictureInBackground.h"
#include "platform/gdi/Stretch.h"

#include "platform/gdi/PictureProbe.h"
#include "platform/gdi/ReducedDecode.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <condition_variable>
#include <mutex>

namespace gdi {

namespace {

QThreadPool& Pool()
{
    // One decoder per core: the window's own thread mostly waits, and wakes
    // for short steps only.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        p->setExpiryTimeout(5000);
        return p;
    }();
    return *pool;
}

// What the readings may hold at once, whatever the number of cores. A
// reading reserves what its decode holds before it starts and waits while
// the rest would pass the bound; one that alone needs more runs alone. A
// scaled decode holds the file, its output and a few rows (a 16,384 x 16,384
// PNG fitted to a screen: under 40 MB), so many run side by side; a decode
// at full size (1-2 GB) runs by itself.
constexpr qint64 kHeldAtOnceBytes = 1024LL * 1024 * 1024;

class HeldBytes {
public:
    void Take(qint64 bytes)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return held_ + bytes <= kHeldAtOnceBytes; });
        held_ += bytes;
    }
    void Give(qint64 bytes)
    {
        {
            std::lock_guard lock(mutex_);
            held_ -= bytes;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    qint64 held_ = 0;
};

HeldBytes& Held()
{
    static HeldBytes held;
    return held;
}

// Whether a decode holds the whole file: a PNG, a BMP's rows and a JPEG of
// one scan are read a piece at a time.
bool FileHeld(const PictureProbe& probe)
{
    switch (probe.format) {
    case PictureFormat::Png:
        return false;
    case PictureFormat::Jpeg:
        return probe.jpegCoefficientBytes > 0;
    case PictureFormat::Bmp: { // runs are read whole
        const bool os2 = probe.head.size() < 34 || uint8_t(probe.head[14]) == 12; // no compression there
        const uint32_t compression = os2 ? 0 : uint8_t(probe.head[30]);
        return compression == 1 || compression == 2;
    }
    default:
        return true;
    }
}

// What decoding the file for fitInto holds at most, up to the bound: the
// file's bytes when they are held whole and what its decode holds.
qint64 DecodeBytes(const QString& path, const PictureProbe& probe, QSize fitInto)
{
    qint64 bytes = FileHeld(probe) ? QFileInfo(path).size() : 0;
    if (probe.storedSize.isValid()) {
        const qint64 stored = qint64(probe.storedSize.width()) * probe.storedSize.height();
        int factor = ReductionFactor(probe.storedSize, fitInto);
        switch (probe.format) {
        case PictureFormat::Jpeg: // a power of two up to 8
            factor = factor >= 8 ? 8 : factor >= 4 ? 4 : factor >= 2 ? 2 : 1;
            // A file of several scans keeps its coefficients (or is refused unread).
            bytes += 4 * stored / (qint64(factor) * factor) +
                     (probe.jpegCoefficientBytes <= kMostJpegCoefficientBytes ? probe.jpegCoefficientBytes : 0);
            break;
        case PictureFormat::Png:
        case PictureFormat::Bmp:
            bytes += DecodeHeldBytes(probe.head, probe.storedSize, factor);
            break;
        default: // read whole by Qt's reader, then converted
            bytes += 8 * stored;
        }
    }
    return std::clamp<qint64>(bytes, 0, kHeldAtOnceBytes);
}

// Reads the file, probed already, while what it holds is reserved; given up
// once `alive` has expired, nobody waiting for it any more.
DecodedPicture ReadHeld(const QString& path, const PictureProbe& probe, QSize fitInto,
                        const std::weak_ptr<const void>& alive)
{
    const qint64 bytes = DecodeBytes(path, probe, fitInto);
    Held().Take(bytes);
    DecodedPicture decoded = ReadPictureFile(path, fitInto, [&alive] { return alive.expired(); });
    Held().Give(bytes);
    return decoded;
}

} // namespace

int64_t PngInflatedBytes(const QByteArray& head)
{
    if (head.size() < 29 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return 0;
    const auto be32 = [&](int at) {
        return (int64_t(uint8_t(head[at])) << 24) | (int64_t(uint8_t(head[at + 1])) << 16) |
               (int64_t(uint8_t(head[at + 2])) << 8) | int64_t(uint8_t(head[at + 3]));
    };
    const int64_t width = be32(16), height = be32(20);
    const int64_t depth = uint8_t(head[24]);
    const int64_t channels = PngChannels(uint8_t(head[25]));
    if (channels == 0)
        return 0;
    const int64_t bits = depth * channels;
    const auto rows = [bits](int64_t across, int64_t down) {
        return across > 0 && down > 0 ? down * (1 + (across * bits + 7) / 8) : 0;
    };
    if (uint8_t(head[28]) == 0)
        return rows(width, height);
    // Adam7: the seven passes' first column and row and their steps.
    static constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    int64_t bytes = 0;
    for (const auto& p : kPasses)
        bytes += rows((width - p[0] + p[2] - 1) / p[2], (height - p[1] + p[3] - 1) / p[3]);
    return bytes;
}

bool DecodedInBackground(const PictureProbe& probe)
{
    const QSize stored = probe.storedSize;
    // No picture, or one refused at its header for more pixels than memory may hold: settled at once.
    if (probe.format == PictureFormat::Unknown ||
        (stored.isValid() && !PixelCountAllowed(stored.width(), stored.height())))
        return false;
    if (!stored.isValid())
        return true;
    const int64_t pixels = int64_t(stored.width()) * stored.height();
    // A JPEG of several scans is decoded once a scan, and its header does
    // not tell how many follow: past a small picture it may take seconds.
    if (probe.format == PictureFormat::Jpeg && probe.jpegCoefficientBytes > 0 && pixels > ScannedAtOncePixels)
        return true;
    // A PNG's rows are all inflated, however small it is decoded, and deep
    // samples or many channels make more of them than its pixels tell.
    if (probe.format == PictureFormat::Png && PngInflatedBytes(probe.head) > BackgroundInflatedBytes)
        return true;
    // Weighed by what its decode costs: a JPEG of a costly coding as many
    // times its pixels.
    const int64_t weight =
        probe.format == PictureFormat::Jpeg && probe.jpegCostlyCoding ? CostlyCodingPixelWeight : 1;
    // More bytes than its pixels could fill (segments a camera or a tool
    // added, a picture cut out of a larger file): only its reading finds out
    // what it costs.
    return pixels * weight > BackgroundDecodePixels || probe.fileBytes > 4 * pixels + SpareAtOnceBytes;
}

void LoadPictureInBackground(const QString& path, std::function<QSize(QSize stored)> fitFor,
                             std::weak_ptr<void> alive, std::function<void(BackgroundPicture)> done)
{
    QObject* receiver = QThread::currentThread() == qApp->thread() ? static_cast<QObject*>(qApp) : nullptr;
    QPointer<QObject> target(receiver);
    Pool().start([path, fitFor = std::move(fitFor), alive = std::move(alive), done = std::move(done),
                  target] {
        // Nobody waits for it any more: not read at all.
        if (alive.expired())
            return;
        const PictureProbe probe = ProbePictureFile(path);
        const QSize fit = fitFor && probe.storedSize.isValid() ? fitFor(probe.storedSize) : QSize();
        DecodedPicture decoded = ReadHeld(path, probe, fit, alive);
        if (!target)
            return;
        QMetaObject::invokeMethod(
            target.data(),
            [decoded = std::move(decoded), alive, done] {
                if (alive.expired())
                    return;
                BackgroundPicture result;
                result.error = decoded.error;
                result.storedSize = decoded.storedSize.isValid() ? decoded.storedSize : decoded.image.size();
                if (!decoded.image.isNull()) {
                    result.picture = Picture::FromImage(decoded.image, PictureKind::Bitmap, decoded.warning);
                    if (!result.picture && result.error == PictureError::None)
                        result.error = PictureError::TooLarge;
                }
                done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

std::optional<BackgroundPicture> ReadPictureForWindow(const QString& path,
                                                      std::function<QSize(QSize stored)> fitFor,
                                                      std::weak_ptr<void> alive,
                                                      std::function<void(BackgroundPicture)> done)
{
    const PictureProbe probe = ProbePictureFile(path);
    if (DecodedInBackground(probe)) {
        LoadPictureInBackground(path, std::move(fitFor), std::move(alive), std::move(done));
        return std::nullopt;
    }
    BackgroundPicture now;
    const QSize fit = fitFor && probe.storedSize.isValid() ? fitFor(probe.storedSize) : QSize();
    now.picture = LoadPicture(path, fit, &now.error);
    now.storedSize = probe.storedSize;
    return now;
}

std::shared_ptr<Picture> PictureReading::Take(PictureError* error)
{
    if (!result_.valid()) {
        if (error)
            *error = PictureError::Unreadable;
        return nullptr;
    }
    DecodedPicture decoded = result_.get();
    result_ = {};
    return PictureFromDecoded(std::move(decoded), error);
}

std::shared_ptr<PictureReading> ReadPictureInBackground(const QString& path, QSize fitInto,
                                                        std::function<void()> finished, QSize drawnAs)
{
    auto reading = std::make_shared<PictureReading>();
    auto promise = std::make_shared<std::promise<DecodedPicture>>();
    reading->result_ = promise->get_future().share();
    QObject* receiver = QThread::currentThread() == qApp->thread() ? static_cast<QObject*>(qApp) : nullptr;
    QPointer<QObject> target(receiver);
    std::weak_ptr<PictureReading> alive = reading;
    // Somebody may be waiting for this one: it goes before the waiting thumbnails.
    Pool().start(
        [path, fitInto, drawnAs, promise, alive, finished = std::move(finished), target] {
            DecodedPicture decoded;
            if (!alive.expired()) {
                decoded = ReadHeld(path, ProbePictureFile(path), fitInto, alive);
                if (drawnAs.isValid() && !decoded.image.isNull() && decoded.image.size() != drawnAs) {
                    QImage drawn = StretchWhole(decoded.image, drawnAs);
                    if (!drawn.isNull())
                        decoded.image = std::move(drawn);
                }
            }
            promise->set_value(std::move(decoded));
            if (!target || !finished)
                return;
            QMetaObject::invokeMethod(
                target.data(),
                [alive, finished] {
                    if (!alive.expired())
                        finished();
                },
                Qt::QueuedConnection);
        },
        1);
    return reading;
}

void RunPictureWork(std::function<void()> work)
{
    Pool().start([work = std::move(work)] {
        struct Reserved {
            Reserved() { Held().Take(kHeldAtOnceBytes); }
            ~Reserved() { Held().Give(kHeldAtOnceBytes); }
        } reserved;
        work();
    });
}

int BackgroundPictureWorkers()
{
    return Pool().maxThreadCount();
}

void WaitForBackgroundPictures()
{
    Pool().waitForDone();
}

} // namespace gdi
