#include "platform/gdi/BandedSurface.h"

#include "platform/gdi/Picture.h"
#include "platform/sys/PathInfo.h"

#include <QByteArray>
#include <QFile>
#include <QRect>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace gdi {

namespace {

bool WriteAt(int fd, const char* data, size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
        at += n;
    }
    return true;
}

} // namespace

// The memory of some columns: a column's whole height is reserved at once,
// and the system gives memory only to the pages that bands are read or drawn
// into.
struct BandedSurface::Room {
    uchar* memory = nullptr;
    size_t bytes = 0;
    ~Room()
    {
        if (memory)
            ::munmap(memory, bytes);
    }
};

BandedSurface::BandedSurface(int32_t BandWidth, int32_t BandHeight, int32_t BandsPerColumn)
    : bandWidth_(BandWidth), bandHeight_(BandHeight), bandsPerColumn_(BandsPerColumn)
{
    bitmap_ = CreateBitmapFromImage(NewSurfaceImage(1, 1));
    dc_ = CreateBitmapDC(bitmap_);
    Clear();
}

BandedSurface::~BandedSurface()
{
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

const QImage& BandedSurface::Surface() const
{
    return bitmap_->image;
}

void BandedSurface::Clear()
{
    file_.reset();
    written_.clear();
    writtenSize_ = QSize();
    bands_.clear();
    columns_ = 0;
    Place(1, bandHeight_);
}

bool BandedSurface::Resize(int32_t Width, int32_t Height)
{
    if (Width < bandWidth_ || Width % bandWidth_ != 0 || Height < 1 ||
        Height > bandsPerColumn_ * bandHeight_ || !SurfaceSizeAllowed(Width, Height))
        return false;
    return Place(Width / bandWidth_, Height);
}

bool BandedSurface::Place(int32_t Columns, int32_t Height)
{
    const size_t columnBytes = size_t(bandWidth_) * 4;
    // The pixels are where the surface has them: in the room, unless a copy
    // of the surface kept elsewhere while it was drawn into took them away.
    const QImage& current = bitmap_->image;
    const bool moved = room_ && current.constBits() != room_->memory;
    std::shared_ptr<Room> room = room_;
    if (Columns != columns_) {
        room = std::make_shared<Room>();
        room->bytes = size_t(Columns) * columnBytes * size_t(bandsPerColumn_) * size_t(bandHeight_);
        void* memory = ::mmap(nullptr, room->bytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED)
            return false;
        room->memory = static_cast<uchar*>(memory);
        // Bands are touched one by one, far apart: pages of the usual size.
        ::madvise(memory, room->bytes, MADV_NOHUGEPAGE);
    }
    if (room != room_ || moved) {
        // The bands there move over; the others stay to be read.
        const size_t to = size_t(Columns) * columnBytes;
        for (size_t i = 0; i < bands_.size() && int32_t(i / size_t(bandsPerColumn_)) < Columns; ++i) {
            const size_t x = (i / size_t(bandsPerColumn_)) * columnBytes;
            const size_t y = (i % size_t(bandsPerColumn_)) * size_t(bandHeight_);
            if (bands_[i] == Band::Unread || y + size_t(bandHeight_) > size_t(current.height()))
                continue;
            for (size_t k = y; k < y + size_t(bandHeight_); ++k)
                std::memcpy(room->memory + k * to + x, current.constScanLine(int(k)) + x, columnBytes);
        }
        bands_.resize(size_t(Columns) * size_t(bandsPerColumn_), Band::Unread);
        room_ = std::move(room);
        columns_ = Columns;
    }
    // Bands past the new height are gone; they are white when they come back.
    for (size_t i = 0; i < bands_.size(); ++i)
        if (int32_t(i % size_t(bandsPerColumn_)) * bandHeight_ >= Height)
            bands_[i] = Band::Unread;
    const int32_t width = Columns * bandWidth_;
    auto* holder = new std::shared_ptr<Room>(room_);
    bitmap_->image = QImage(
        room_->memory, width, Height, qsizetype(width) * 4, QImage::Format_RGB32,
        [](void* held) { delete static_cast<std::shared_ptr<Room>*>(held); }, holder);
    return true;
}

QSize BandedSurface::Open(const QString& Path)
{
    file_.reset();
    written_.clear();
    writtenSize_ = QSize();
    std::fill(bands_.begin(), bands_.end(), Band::Unread);
    auto file = std::make_unique<PictureParts>();
    if (!file->Open(Path))
        return QSize();
    const QSize size = file->Size();
    file_ = std::move(file);
    if (!file_->ReadsInPlace()) {
        // A picture that had to be decoded whole goes in at once and is not
        // kept beside the surface.
        ReadAll();
        file_.reset();
        return size;
    }
    written_ = Path;
    writtenSize_ = size;
    return size;
}

size_t BandedSurface::BandAt(int32_t X, int32_t Y) const
{
    if (X < 0 || Y < 0 || X >= Surface().width() || Y >= Surface().height())
        return bands_.size();
    return size_t(X / bandWidth_) * size_t(bandsPerColumn_) + size_t(Y / bandHeight_);
}

void BandedSurface::Need(size_t Index)
{
    if (Index >= bands_.size() || bands_[Index] != Band::Unread)
        return;
    const int32_t x = int32_t(Index / size_t(bandsPerColumn_)) * bandWidth_;
    const int32_t y = int32_t(Index % size_t(bandsPerColumn_)) * bandHeight_;
    if (y + bandHeight_ > Surface().height())
        return;
    // What the file does not reach, or cannot give, is white.
    const RECT area{x, y, x + bandWidth_, y + bandHeight_};
    const bool inFile =
        file_ && QRect(QPoint(0, 0), file_->Size()).contains(QRect(x, y, bandWidth_, bandHeight_));
    if (!inFile)
        PatBlt(dc_, x, y, bandWidth_, bandHeight_, WHITENESS);
    if (file_ && !file_->DrawInto(dc_, area) && inFile)
        PatBlt(dc_, x, y, bandWidth_, bandHeight_, WHITENESS);
    bands_[Index] = Band::Read;
}

HDC BandedSurface::Read(int32_t X, int32_t Y)
{
    Need(BandAt(X, Y));
    return dc_;
}

HDC BandedSurface::Draw(int32_t X, int32_t Y)
{
    const size_t band = BandAt(X, Y);
    Need(band);
    if (band < bands_.size() && bands_[band] == Band::Read)
        bands_[band] = Band::Drawn;
    return dc_;
}

void BandedSurface::ReadAll()
{
    for (size_t i = 0; i < bands_.size(); ++i)
        Need(i);
}

bool BandedSurface::Save(const QString& Path, QString* Error)
{
    const QSize size = Surface().size();
    if (!written_.isEmpty() && writtenSize_ == size && sys::SamePath(Path, written_) && WriteDrawnBands(Path))
        return true;
    ReadAll();
    if (!SaveAsBmp(Surface(), Path, Error))
        return false;
    // The new file holds every band: nothing is read from the old one any more.
    file_.reset();
    written_ = Path;
    writtenSize_ = size;
    std::replace(bands_.begin(), bands_.end(), Band::Drawn, Band::Read);
    return true;
}

bool BandedSurface::WriteDrawnBands(const QString& Path)
{
    const QImage& image = Surface();
    const int width = image.width(), height = image.height();
    const QByteArray header = BmpHeader(width, height);
    const qint64 stride = BmpStride(width);
    const int fd = ::open(QFile::encodeName(Path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // Only a file laid out as the surface is written now is written into:
    // its kind, the offset of its pixels, its size and format.
    char found[kBmpHeaderBytes];
    if (::pread(fd, found, sizeof found, 0) != ssize_t(sizeof found) ||
        std::memcmp(found, header.constData(), 2) != 0 ||
        std::memcmp(found + 10, header.constData() + 10, 24) != 0 ||
        ::lseek(fd, 0, SEEK_END) < kBmpHeaderBytes + stride * height)
        return false;
    // While bands are written the file is no picture: a save cut short leaves
    // a file that is not read at all, never one with some bands from before
    // and some from after.
    if (!WriteAt(fd, "\0\0", 2, 0) || ::fdatasync(fd) != 0)
        return false;
    QByteArray row(qsizetype(bandWidth_) * 3, '\0');
    for (size_t i = 0; i < bands_.size(); ++i) {
        if (bands_[i] != Band::Drawn)
            continue;
        const int32_t x = int32_t(i / size_t(bandsPerColumn_)) * bandWidth_;
        const int32_t top = int32_t(i % size_t(bandsPerColumn_)) * bandHeight_;
        for (int32_t y = top; y < top + bandHeight_ && y < height; ++y) {
            ToBmpRow(reinterpret_cast<const uint32_t*>(image.constScanLine(y)) + x, bandWidth_, row.data());
            const off_t at = off_t(kBmpHeaderBytes + (height - 1 - y) * stride + qint64(x) * 3);
            if (!WriteAt(fd, row.constData(), size_t(row.size()), at))
                return false;
        }
    }
    if (::fdatasync(fd) != 0 || !WriteAt(fd, "BM", 2, 0) || ::fdatasync(fd) != 0)
        return false;
    std::replace(bands_.begin(), bands_.end(), Band::Drawn, Band::Read);
    return true;
}

} // namespace gdi
