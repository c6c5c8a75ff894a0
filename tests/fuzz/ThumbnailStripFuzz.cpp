// Feeds arbitrary bytes as an album's thumbnail strip <album>.ktb through the
// two ways it is read: from the file into the editor's strip, and into a
// picture object for the library's info card. Nothing may crash, hang or
// allocate beyond the limits, and a picture object has the size of the strip.
#include "platform/gdi/Picture.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path =
        fuzz::WriteInputFile(QStringLiteral("Album.ktb"), reinterpret_cast<const char*>(data), size);
    const gdi::DecodedPicture strip = gdi::ReadPictureFile(path);
    const std::shared_ptr<gdi::Picture> picture = gdi::LoadPicture(path);
    if (strip.image.isNull() ? picture != nullptr || strip.error == gdi::PictureError::None
                             : strip.image.format() != QImage::Format_RGB32)
        std::abort();
    if (picture && picture->PixelSize() != strip.image.size())
        std::abort();
    return 0;
}
