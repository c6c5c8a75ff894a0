// Feeds arbitrary bytes as an album file through the reader of the library's
// info card, with a thumbnail strip whose size the first two bytes pick:
// nothing may crash or hang, the counts stay sound and every thumbnail's
// cell lies whole inside the strip.
#include "editing/ThumbStripLayout.h"
#include "library/modAlbumInfo.h"

#include <QByteArray>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSize strip = size >= 2 ? QSize(data[0] * 8, data[1] * 8) : QSize();
    const modAlbumInfo::AlbumInfo info = modAlbumInfo::ReadAlbumInfo(bytes, strip);
    if (info.photos < 0 || info.shown < 0 || info.shown > info.photos || info.thumbnails.size() > 12)
        std::abort();
    for (const int32_t cell : info.thumbnails) {
        int32_t x = 0, y = 0;
        modThumbnails::CellPos(cell + 1, x, y);
        if (cell < 0 || x + modThumbnails::CellSize > strip.width() ||
            y + modThumbnails::CellSize > strip.height())
            std::abort();
    }
    (void)modAlbumInfo::CountText(info.photos, info.shown);
    return 0;
}
