#pragma once
// A page-view skin of flat colours, so that where a cover lies on the page
// can be read pixel by pixel: the background cell in one colour, the preview
// frame's pieces in another and fully opaque.
#include "gfx/COffScreenDC.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Picture.h"

#include <QImage>
#include <memory>

namespace testsupport {

constexpr QRgb SkinTexture = 0xFF40C040;
constexpr QRgb SkinFrame = 0xFFE02020;

inline std::unique_ptr<COffScreenDC> FlatPageViewSkin()
{
    QImage skin(795, 240, QImage::Format_RGB32);
    skin.fill(Qt::black);
    for (int y = 0; y < 240; ++y)
        for (int x = 389; x < 475; ++x)
            skin.setPixel(x, y, y < 107 ? SkinFrame : 0xFFFFFFFF);
    for (int y = 0; y < 240; ++y)
        for (int x = 476; x < 795; ++x)
            skin.setPixel(x, y, SkinTexture);
    auto surface = std::make_unique<COffScreenDC>();
    surface->PutPicture(AnyForm(), gdi::Picture::FromImage(skin));
    return surface;
}

} // namespace testsupport
