#pragma once
// Icons as handles: an icon is a picture with transparency that belongs to
// whoever holds its handle until DestroyIcon. IconToPicture hands an icon
// to a picture object for image lists and picture boxes.

#include "platform/gdi/AlphaImage.h"

#include <QSize>
#include <cstdint>
#include <memory>

namespace GetIconModule {

struct IconData {
    gdi::AlphaImage image;
};
using HICON = IconData*;

// A new icon of a picture; null for a null or fully transparent picture.
HICON CreateIcon(const gdi::AlphaImage& picture);
// Destroys an icon; false for null, unknown or already destroyed handles.
bool DestroyIcon(HICON icon);
// True while the handle is an icon that has not been destroyed.
bool IsIcon(HICON icon);
// The picture of an icon (a null picture for an invalid handle).
gdi::AlphaImage IconImage(HICON icon);
// Number of icons made and not yet destroyed.
int32_t IconCount();

// A picture object that owns an icon: the icon is destroyed with the picture.
class IconPicture {
public:
    explicit IconPicture(HICON icon) : icon_(icon) {}
    ~IconPicture() { DestroyIcon(icon_); }
    IconPicture(const IconPicture&) = delete;
    IconPicture& operator=(const IconPicture&) = delete;
    HICON Handle() const { return icon_; }
    gdi::AlphaImage Image() const { return IconImage(icon_); }
    QSize PixelSize() const { return Image().Size(); }

private:
    HICON icon_;
};

// Wraps the icon into a new picture object that owns it; null (and the icon
// left to the caller) for a handle that is no icon.
std::shared_ptr<IconPicture> IconToPicture(HICON icon);

} // namespace GetIconModule
