// Feeds arbitrary bytes as a photo file to the reading of what a camera
// wrote beside the pixels, upright as it stands and with a new size (the
// pixel sizes rewritten, the thumbnail taken away): nothing may crash, hang
// or read beyond the data, and nothing read grows beyond the file.
#include "platform/gdi/JpegMetadata.h"
#include "tests/fuzz/FuzzInputFile.h"

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path =
        fuzz::WriteInputFile(QStringLiteral("photo.jpg"), reinterpret_cast<const char*>(data), size);
    for (const QSize written : {QSize(), QSize(1200, 1600), QSize(70000, 3)}) {
        if (size_t(gdi::ReadJpegMetadata(path, written).size()) > size)
            std::abort();
    }
    return 0;
}
