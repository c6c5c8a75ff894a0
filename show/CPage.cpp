/*
 * Sizes a page's three arrays together and finds the album photo behind an item's index.
 */
#include "show/CPage.h"

#include "core/AlbumDocument.h"

#include <algorithm>

void CPage::SetPhotoCount(int32_t Count)
{
    // One slot more than Count, because items count from 1; a negative Count gives an empty page.
    const size_t size = size_t(std::max<int32_t>(Count, 0)) + 1;
    photos_.assign(size, 0);
    outer_.assign(size, Rect{});
    inner_.assign(size, Rect{});
}

std::shared_ptr<CPhoto> CPage::PhotoObject(const AlbumDocument& Album, int32_t Index) const
{
    return Album.PhotoAt(Photo(Index));
}
