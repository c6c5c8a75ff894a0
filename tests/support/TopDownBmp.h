#pragma once
// Huge BMP files stored top-down (a negative height in the header), for
// tests and benchmarks: the header is written and the rows are left a hole
// of the file (black), so a picture of gigabytes takes no room and no time
// to make.

#include "platform/gdi/Picture.h"

#include <QFile>
#include <QString>
#include <cstdint>

namespace testsupport {

// 24 bits a pixel; false when the file could not be written.
inline bool WriteTopDownBmp(const QString& path, int width, int height)
{
    QByteArray header = gdi::BmpHeader(width, height);
    const int32_t topDown = -height;
    for (int i = 0; i < 4; ++i)
        header[22 + i] = char((uint32_t(topDown) >> (8 * i)) & 0xFF);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(header) == header.size() &&
           file.resize(header.size() + gdi::BmpStride(width) * height);
}

} // namespace testsupport
