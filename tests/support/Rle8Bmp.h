#pragma once
// 8-bit RLE BMP files for tests and benchmarks, encoded row by row, so a huge
// picture of a few colours never is in memory whole.

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QtEndian>
#include <algorithm>
#include <cstdint>
#include <functional>

namespace testsupport {

// An 8-bit RLE BMP of rows of palette indices, bottom row first: in runs,
// or with asIs every other row, where three or more pixels are left, as they are.
inline QByteArray Rle8Bmp(int width, int height, const QList<QRgb>& palette, bool asIs,
                          const std::function<const uint8_t*(int y)>& rowAt)
{
    QByteArray data;
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* row = rowAt(y);
        for (int x = 0; x < width;) {
            const int left = std::min(255, width - x);
            if (asIs && y % 2 && left >= 3) {
                data += char(0);
                data += char(left);
                data.append(reinterpret_cast<const char*>(row + x), left);
                if (left % 2)
                    data += char(0);
                x += left;
                continue;
            }
            int run = 1;
            while (run < left && row[x + run] == row[x])
                ++run;
            data += char(run);
            data += char(row[x]);
            x += run;
        }
        data += QByteArray("\0\0", 2);
    }
    data += QByteArray("\0\1", 2);
    const auto PutLe32 = [](QByteArray& d, int at, uint32_t v) {
        qToLittleEndian<uint32_t>(v, d.data() + at);
    };
    const int offset = 54 + 4 * int(palette.size());
    QByteArray bmp(offset, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLe32(bmp, 2, uint32_t(offset + data.size()));
    PutLe32(bmp, 10, uint32_t(offset));
    PutLe32(bmp, 14, 40);
    PutLe32(bmp, 18, uint32_t(width));
    PutLe32(bmp, 22, uint32_t(height));
    bmp[26] = 1;
    bmp[28] = 8;
    PutLe32(bmp, 30, 1); // RLE8
    PutLe32(bmp, 34, uint32_t(data.size()));
    PutLe32(bmp, 46, uint32_t(palette.size()));
    for (int i = 0; i < palette.size(); ++i)
        PutLe32(bmp, 54 + 4 * i, palette[i] & 0xFFFFFFu);
    return bmp + data;
}

} // namespace testsupport
