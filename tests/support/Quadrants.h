#pragma once
// A small picture whose turns, mirrors and cuts each look different.
#include <QImage>

namespace testsupport {

// 80 x 40: top left red, top right green, bottom left blue, bottom right
// white, with a black dot at (30, 12) so that a turn cannot pass for a mirror.
inline QImage Quadrants()
{
    QImage image(80, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            image.setPixel(x, y,
                           y < 20 ? (x < 40 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                                  : (x < 40 ? qRgb(0, 0, 255) : qRgb(255, 255, 255)));
    image.setPixel(30, 12, qRgb(0, 0, 0));
    return image;
}

} // namespace testsupport
