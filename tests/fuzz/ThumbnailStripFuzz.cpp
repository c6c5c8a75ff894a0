// Feeds arbitrary bytes as an album's thumbnail strip <album>.ktb through the
// ways it is read: whole into a picture, and in parts (the cells the library's
// info card shows, the rows of cells the editor's strip takes as they are
// shown). Nothing may crash, hang or allocate beyond the limits, a picture
// object has the size of the strip, and a part read has the size asked for.
#include "platform/gdi/BandedSurface.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureParts.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path =
        fuzz::WriteInputFile(QStringLiteral("Album.ktb"), reinterpret_cast<const char*>(data), size);
    const gdi::DecodedPicture strip = gdi::ReadPictureFile(path);
    const std::shared_ptr<gdi::Picture> picture = gdi::LoadArtwork(path);
    if (strip.image.isNull() ? picture != nullptr || strip.error == gdi::PictureError::None
                             : strip.image.format() != QImage::Format_RGB32)
        std::abort();
    if (picture && picture->PixelSize() != strip.image.size())
        std::abort();
    gdi::PictureParts parts;
    if (parts.Open(path)) {
        const QSize size = parts.Size();
        if (size.isEmpty())
            std::abort();
        const gdi::RECT cell{size.width() / 2, size.height() / 2,
                             std::min(size.width(), size.width() / 2 + 90),
                             std::min(size.height(), size.height() / 2 + 90)};
        const std::shared_ptr<gdi::Picture> part = parts.Part(cell);
        if (part && part->PixelSize() != QSize(cell.right - cell.left, cell.bottom - cell.top))
            std::abort();
    }
    // The editor's strip of two rows of ten cells, its second row shown.
    gdi::BandedSurface editor(900, 90, 364);
    if (!editor.Resize(900, 180))
        std::abort();
    const QSize read = editor.Open(path);
    if (read != parts.Size())
        std::abort();
    editor.Read(100, 100);
    if (editor.Surface().size() != QSize(900, 180))
        std::abort();
    return 0;
}
