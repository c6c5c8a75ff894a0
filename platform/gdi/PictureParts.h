#pragma once
// Parts of a picture file read without keeping the whole picture: an
// uncompressed bitmap file (24 or 32 bits a pixel, as SaveAsBmp writes it)
// is read only in the rows a part covers, at the offsets its header gives;
// any other picture is decoded whole once and its parts copied out of it.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"

#include <QFile>
#include <QSize>
#include <functional>
#include <memory>

namespace gdi {

class PictureParts {
public:
    // Opens the picture file at path; false (and an empty Size) when it
    // cannot be read as a picture.
    bool Open(const QString& path);
    QSize Size() const { return size_; }
    // The rectangle area of the picture as a picture of its own; null when
    // it does not lie whole inside the picture or cannot be read.
    std::shared_ptr<Picture> Part(const RECT& area);
    // Whether parts are read from the file as they are asked for (a plain
    // bitmap) rather than copied out of the whole picture decoded at Open.
    bool ReadsInPlace() const { return !whole_; }
    // Copies the area of the picture to the same place of dc's surface, as
    // far as both reach, without a copy of the whole picture beside it;
    // false when it could not be read.
    bool DrawInto(HDC dc, const RECT& area);

private:
    // Reads the rectangle (left, top, width, height) of a plain bitmap into
    // the rows rowAt gives, 0xFFRRGGBB pixels.
    bool ReadRows(int32_t left, int32_t top, int32_t width, int32_t height,
                  const std::function<uint32_t*(int32_t y)>& rowAt);

    QFile file_;
    QSize size_;
    qint64 pixels_ = 0, stride_ = 0;
    int bytesPerPixel_ = 0;
    bool bottomUp_ = true;
    std::shared_ptr<Picture> whole_; // the decoded picture of a file that is no plain bitmap
};

} // namespace gdi
