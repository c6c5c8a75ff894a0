// Feeds arbitrary bytes through the album file reader and writes the album
// back: nothing may crash, hang, overflow or allocate beyond the limits, and
// no written line may hold a line break.
#include "core/AlbumFileFormat.h"
#include "platform/sys/TextFile.h"

#include <QByteArray>
#include <QLocale>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first byte picks the locale, so both number forms are exercised.
    const QLocale locale =
        size > 0 && (data[0] & 1) ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c();
    albumfile::AlbumReader reader(locale);
    reader.ReadLines(sys::SplitTextLines(bytes));

    if (reader.ThumbnailCellCount > 9 * albumfile::MaxThumbnailCells ||
        reader.Photos.size() > size_t(albumfile::MaxItems) + 1)
        std::abort();
    const albumfile::AlbumHeader& h = reader.Header;
    if (h.PhotosPerSinglePage < 1 || h.PhotosPerDoublePage < 2)
        std::abort();
    for (size_t i = 1; i < reader.Photos.size(); ++i) {
        const CPhoto& p = *reader.Photos[i];
        if (p.Arc % 90 != 0 || p.Arc < 0 || p.Arc >= 360 || p.SoundFadeIn < 0 || p.SoundFadeOut < 0 ||
            p.LeftCut < 0 || !(p.AutoShowNext >= 0) || p.Animation > albumfile::MaxTransition)
            std::abort();
    }

    const QStringList lines = albumfile::WriteAlbumLines(h, reader.Photos, nullptr, locale);
    for (const QString& line : lines) {
        if (line.contains(u'\r') || line.contains(u'\n'))
            std::abort();
    }
    // What was written reads back to the same number of items.
    albumfile::AlbumReader again(locale);
    again.ReadLines(lines);
    if (again.Photos.size() != reader.Photos.size())
        std::abort();
    return 0;
}
