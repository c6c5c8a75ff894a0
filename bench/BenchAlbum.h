#pragma once
// Album files for the benchmarks that open an album in the editor.
#include "core/AlbumFileFormat.h"
#include "core/CPhoto.h"
#include "platform/sys/TextFile.h"

#include <QString>
#include <memory>
#include <vector>

namespace benchalbum {

// An album of the photos (full paths) under the cover design.
inline void WriteAlbum(const QString& path, const std::vector<QString>& files, const QString& cover)
{
    std::vector<std::shared_ptr<CPhoto>> photos{std::make_shared<CPhoto>()};
    for (const QString& file : files) {
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(file);
        photos.push_back(photo);
    }
    albumfile::AlbumHeader header;
    header.Caption = QStringLiteral("Reise");
    header.CoverName = cover;
    sys::WriteTextLines(path, albumfile::WriteAlbumLines(header, photos));
}

} // namespace benchalbum
