// Composing the pages of the page view from the album: every item that is
// not hidden in the show takes one place; a page (or spread) ends when it is
// full, at the end of the album, or after an item with a page break. In a
// spread the first page break splits it into its left and right page.
#include "core/AlbumDocument.h"
#include "core/AlbumFileFormat.h"
#include "show/frmPageView.h"

#include <algorithm>
#include <cmath>

namespace {

// An empty slot counts as hidden, so the page composers never store an index without a photo. The
// index is not checked here; the callers pass 1 up to PhotosUpperBound.
bool Hidden(const AlbumDocument& Album, int32_t i)
{
    const auto& photo = Album.Photos()[size_t(i)];
    return !photo || photo->HideInShow;
}

bool BreakAfter(const AlbumDocument& Album, int32_t i)
{
    const auto& photo = Album.Photos()[size_t(i)];
    return photo && photo->PageBreakAfter;
}

} // namespace

// Both layouts clamp first and derive the rest from the clamped number. On a single page, 7 photos
// give 3 columns (the root rounded up) and 3 rows. On a spread, 5 photos give 3 places on the
// left, 2 on the right and 3 rows. layoutRows_ later sets the caption size in DrawPageItem.
void frmPageView::SetPageLimits(int32_t PhotosPerPageOfAlbum)
{
    if (Sides == 1) {
        PhotosPerPage = std::clamp<int32_t>(PhotosPerPageOfAlbum, albumfile::MinPhotosPerSinglePage,
                                            albumfile::MaxPhotosPerSinglePage);
        leftPageMax_ = 0;
        rightPageMax_ = PhotosPerPage;
        const int32_t columns = int32_t(std::ceil(std::sqrt(double(PhotosPerPage))));
        layoutRows_ = (PhotosPerPage + columns - 1) / columns;
    } else {
        PhotosPerPage = std::clamp<int32_t>(PhotosPerPageOfAlbum, albumfile::MinPhotosPerDoublePage,
                                            albumfile::MaxPhotosPerDoublePage);
        rightPageMax_ = PhotosPerPage / 2;
        leftPageMax_ = PhotosPerPage - PhotosPerPage / 2;
        layoutRows_ = std::max(leftPageMax_, rightPageMax_);
    }
}

CPage frmPageView::GetFirstPage() const
{
    return GetPageWithNextPhotosAfter(0);
}

CPage frmPageView::GetNextPage(const CPage& AfterPage) const
{
    if (AfterPage.PhotoCount() == 0)
        return CPage();
    return GetPageWithNextPhotosAfter(AfterPage.Photo(AfterPage.PhotoCount()));
}

CPage frmPageView::GetPrevPage(const CPage& BeforePage) const
{
    if (BeforePage.PhotoCount() == 0)
        return CPage();
    // The item just before may be hidden. If nothing visible precedes this page, the search runs
    // on into the page itself, which the comparison below turns into an empty page.
    CPage page = GetPageWhichContainsPhoto(BeforePage.Photo(1) - 1);
    if (page.PhotoCount() > 0 && page.Photo(1) == BeforePage.Photo(1))
        return CPage();
    return page;
}

CPage frmPageView::GetLastPage() const
{
    return GetPageWhichContainsPhoto(Album().PhotosUpperBound());
}

CPage frmPageView::GetPageWithNextPhotosAfter(int32_t PhotoIndex) const
{
    // Slot 0 is a placeholder, so positions on the page count from 1; GetPageWithPhotos skips it.
    std::vector<int32_t> items{0};
    int32_t count = 0, split = 0;
    int32_t i = std::max<int32_t>(PhotoIndex, 0);
    const int32_t last = Album().PhotosUpperBound();
    for (;;) {
        // After a split the right page has its own limit. With 3 places left and 2 right, a break
        // after the first item ends the spread at 3 items, not 5.
        if (split > 0 && count - split == rightPageMax_)
            break;
        if (i >= last)
            break;
        if (count >= PhotosPerPage)
            break;
        ++i;
        if (Hidden(Album(), i))
            continue;
        ++count;
        items.push_back(i);
        if (BreakAfter(Album(), i)) {
            // Only the first break that still falls on the left page of a spread splits it; a
            // later one ends the page.
            if (split != 0 || count > leftPageMax_ || Sides != 2)
                break;
            split = count;
        }
    }
    CPage page = GetPageWithPhotos(items);
    page.PageBreakAfter = split;
    return page;
}

// Page limits depend on all the breaks before them, so the pages are composed again from item 1.
// The rules must match those of GetPageWithNextPhotosAfter, or paging forwards and backwards would
// disagree.
CPage frmPageView::GetPageWhichContainsPhoto(int32_t PhotoToFind) const
{
    const int32_t last = Album().PhotosUpperBound();
    if (PhotoToFind < 1 || PhotoToFind > last)
        return CPage();
    std::vector<int32_t> items{0};
    int32_t count = 0, split = 0;
    bool completed = false, found = false;
    for (int32_t i = 1; i <= last; ++i) {
        if (i == PhotoToFind)
            found = true;
        if (!Hidden(Album(), i)) {
            // A full page is dropped only when another visible item follows, so hidden items after
            // it still lead to this page.
            if (completed) {
                items.assign(1, 0);
                count = 0;
                split = 0;
                completed = false;
            }
            ++count;
            items.push_back(i);
            if (BreakAfter(Album(), i)) {
                if (split != 0 || count > leftPageMax_ || Sides != 2)
                    completed = true;
                else
                    split = count;
            }
            if (!completed && ((split > 0 && count - split == rightPageMax_) || count == PhotosPerPage))
                completed = true;
        }
        if (found && completed)
            break;
    }
    CPage page = GetPageWithPhotos(items);
    page.PageBreakAfter = split;
    return page;
}

CPage frmPageView::GetPageWithPhotos(const std::vector<int32_t>& a1Photos) const
{
    CPage page;
    const int32_t count = std::max<int32_t>(int32_t(a1Photos.size()) - 1, 0);
    page.SetPhotoCount(count);
    for (int32_t i = 1; i <= count; ++i)
        page.SetPhoto(i, a1Photos[size_t(i)]);
    return page;
}
