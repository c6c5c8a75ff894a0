// Feeds arbitrary bytes as an exported album through the viewer's reader,
// with the header keys only the viewer reads: nothing may crash, hang or
// allocate beyond the limits, and the pool of transitions and the mode keep
// to their ranges (what the album reader itself must keep, its own fuzzer
// checks).
#include "core/AlbumFileFormat.h"
#include "core/modAlsoInViewer.h"
#include "platform/sys/TextFile.h"
#include "viewer/ViewerAlbumFile.h"

#include <QByteArray>
#include <QLocale>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    albumfile::AlbumReader reader(QLocale::c());
    const viewer::ViewerKeys keys = viewer::ReadViewerAlbum(bytes, reader);
    if (keys.presentationMode < 0 || keys.presentationMode > 3)
        std::abort();
    viewer::ApplyViewerKeys(keys);

    const auto& pool = modAlsoInViewer::RandomEffectList;
    const int32_t count = modAlsoInViewer::RandomEffectCount;
    if (count < 0 || count >= int32_t(pool.size()))
        std::abort();
    for (const int32_t effect : pool) {
        if (effect < 0 || effect > albumfile::MaxTransition)
            std::abort();
    }
    return 0;
}
