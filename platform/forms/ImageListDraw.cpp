/*
 * Keeps a table of image list pointers whose positions serve as handles, and paints pictures found
 * through it. ImageListHandle fills the table and ImageListDraw reads it through
 * ImageListFromHandle. Entries are not removed, so a handle keeps its meaning.
 */
#include "platform/forms/ImageListDraw.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <vector>

namespace forms {

namespace {
std::vector<const ImageList*>& Lists()
{
    // Slot 0 is taken from the start, so the first list gets 1 and 0 can mean none.
    static std::vector<const ImageList*> lists{nullptr};
    return lists;
}
} // namespace

int32_t ImageListHandle(const ImageList* list)
{
    if (!list)
        return 0;
    auto& lists = Lists();
    for (size_t i = 1; i < lists.size(); ++i)
        if (lists[i] == list)
            return int32_t(i);
    lists.push_back(list);
    return int32_t(lists.size()) - 1;
}

const ImageList* ImageListFromHandle(int32_t handle)
{
    const auto& lists = Lists();
    return handle >= 1 && size_t(handle) < lists.size() ? lists[size_t(handle)] : nullptr;
}

void ImageListDraw(int32_t handle, int index, gdi::HDC dc, int x, int y, bool Selected)
{
    const ImageList* list = ImageListFromHandle(handle);
    if (!list || !dc)
        return;
    QImage picture = list->Picture(index).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return;
    if (Selected) {
        const gdi::COLORREF hi = gdi::GetSysColor(gdi::COLOR_HIGHLIGHT);
        QPainter mix(&picture);
        // SourceAtop colours only where the picture has alpha and leaves that alpha alone: an
        // opaque channel of 200 under a highlight of 100 becomes 150.
        mix.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        mix.setOpacity(0.5);
        mix.fillRect(picture.rect(), QColor(gdi::GetRValue(hi), gdi::GetGValue(hi), gdi::GetBValue(hi)));
    }
    QPainter painter(&dc->Surface());
    if (dc->hasClip)
        painter.setClipRegion(dc->clip);
    painter.drawImage(x, y, picture);
}

} // namespace forms
