#include "core/GetIconModule.h"

#include <QSet>

namespace GetIconModule {

namespace {

// The icons alive; a handle is only used while it is in here.
QSet<HICON>& Alive()
{
    // Never destroyed: icon caches held in globals free their icons at exit.
    static QSet<HICON>* alive = new QSet<HICON>;
    return *alive;
}

} // namespace

HICON CreateIcon(const gdi::AlphaImage& picture)
{
    if (picture.IsNull() || !picture.HasVisiblePixels())
        return nullptr;
    auto* icon = new IconData{picture};
    Alive().insert(icon);
    return icon;
}

bool DestroyIcon(HICON icon)
{
    if (!icon || !Alive().remove(icon))
        return false;
    delete icon;
    return true;
}

bool IsIcon(HICON icon)
{
    return icon && Alive().contains(icon);
}

gdi::AlphaImage IconImage(HICON icon)
{
    return IsIcon(icon) ? icon->image : gdi::AlphaImage();
}

int32_t IconCount()
{
    return int32_t(Alive().size());
}

std::shared_ptr<IconPicture> IconToPicture(HICON icon)
{
    if (!IsIcon(icon))
        return nullptr;
    return std::make_shared<IconPicture>(icon);
}

} // namespace GetIconModule
