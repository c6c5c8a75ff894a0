// Feeds arbitrary bytes through the picture decoder, at full size and (odd
// input sizes) scaled to fit a thumbnail: nothing may crash, hang or allocate
// beyond the limits, and a decoded picture is a surface within the size a
// surface may have.
#include "platform/gdi/Picture.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSize fitInto = size & 1 ? QSize(90, 68) : QSize();
    const gdi::DecodedPicture picture = gdi::DecodePicture(bytes, fitInto);
    if (picture.image.isNull()) {
        if (picture.error == gdi::PictureError::None)
            std::abort();
        return 0;
    }
    if (picture.error != gdi::PictureError::None || picture.image.format() != QImage::Format_RGB32 ||
        picture.image.width() > 32767 || picture.image.height() > 32767 ||
        picture.image.width() > picture.storedSize.width() ||
        picture.image.height() > picture.storedSize.height())
        std::abort();
    return 0;
}
