#include "core/GetIconModule.h"

#include "platform/forms/Form.h"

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

bool HasVisiblePixels(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (line[x] >> 24)
                return true;
    }
    return false;
}

} // namespace

HICON CreateIcon(const QImage& picture)
{
    if (picture.isNull() || !HasVisiblePixels(picture))
        return nullptr;
    auto* icon = new IconData{picture.convertToFormat(QImage::Format_ARGB32)};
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

QImage IconImage(HICON icon)
{
    return IsIcon(icon) ? icon->image : QImage();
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

void SetTopMost(forms::Form& window)
{
    window.SetTopMost(true);
}
