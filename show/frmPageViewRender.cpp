// Laying out and drawing the pages of the page view. A page is drawn whole
// into an off-screen page buffer (the paper from the skin, each item in its
// cell with its shadow and caption) and reaches the window with one copy, so
// the visible page never shows partial drawing; the next page is drawn ahead.
#include "core/modAlsoInViewer.h"
#include "display/QzKoViewerGeometry.h"
#include "gfx/modAlsoInViewerDrawPhoto.h"
#include "gfx/modCaptionText.h"
#include "gfx/modMixBlt.h"
#include "platform/forms/Screen.h"
#include "platform/forms/SystemIcons.h"
#include "platform/gdi/PictureProbe.h"
#include "platform/sys/Convert.h"
#include "show/frmPageView.h"
#include "show/modPageView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr gdi::COLORREF BoxFill = gdi::RGB(204, 204, 204);
// Also handed to PrintStyled as a colour for the captions.
constexpr gdi::COLORREF BoxBorder = gdi::RGB(175, 175, 175);

// The grey box of an item that shows no picture: (x1, y1)-(x2, y2) filled,
// with a border 2 pixels wide.
void DrawItemBox(COffScreenDC& buffer, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    buffer.DrawRect(x1, y1, x2, y2, int32_t(BoxFill), int32_t(BoxBorder), 2);
}

} // namespace

// Probes the file and works out how large it has to be decoded for a box. fitInto stays unset for
// a metafile, an unknown size, or when the cut part is needed at full size. The result has to go
// on to PutPagePhoto, which needs the stored size to convert the cuts.
PagePhotoRead PagePhotoReadFor(const QString& path, const CPhoto& item, int32_t boxW, int32_t boxH)
{
    using namespace displaygeometry;
    PagePhotoRead read;
    read.probe = gdi::ProbePictureFile(path);
    const QSize stored = read.probe.storedSize;
    if (read.probe.metafile || !stored.isValid())
        return read;
    // Decoded no larger than its cut part is drawn (a JPEG at 1/2, 1/4 or
    // 1/8, a PNG or BMP at any whole fraction).
    int32_t l = item.LeftCut, t = item.TopCut, r = item.RightCut, b = item.BottomCut;
    // Works on copies, and before cw and ch are computed, because these become divisors below.
    DropImpossibleCuts(stored.width(), stored.height(), l, t, r, b);
    const int32_t cw = stored.width() - l - r, ch = stored.height() - t - b;
    const auto place = modAlsoInViewer::detail::PlacePhoto(
        cw, ch, item.Arc, 0, 0, std::max(boxW, 1), std::max(boxH, 1), modAlsoInViewer::CfgStretchSmallPhotos);
    // The placed size is that of the turned photo; for a quarter turn its sides are swapped back
    // to the orientation of the file.
    const bool turned = item.Arc == 90 || item.Arc == 270;
    int32_t needW = turned ? place.outH : place.outW, needH = turned ? place.outW : place.outH;
    // A free rotation asks for one and a half times the longer side in both directions: 400 by 300
    // becomes 600 by 600.
    if (item.CutArc != 0)
        needW = needH = std::max(needW, needH) * 3 / 2;
    // The decoder scales the whole picture, so the need of the cut part is projected onto it and
    // rounded up. With 4000 pixels stored, 3000 left after the cuts and 600 needed, the whole is
    // decoded to fit 800. The product is taken in 64 bits so that large pictures do not overflow.
    if (needW < cw || needH < ch)
        read.fitInto = QSize(int32_t((int64_t(stored.width()) * std::max(needW, 1) + cw - 1) / cw),
                             int32_t((int64_t(stored.height()) * std::max(needH, 1) + ch - 1) / ch));
    return read;
}

// Moves a decoded picture into out and returns the cuts in pixels of that decoded picture. On
// false the four cuts are left untouched, and the caller must not use them.
bool PutPagePhoto(std::shared_ptr<gdi::Picture> picture, const PagePhotoRead& read, const CPhoto& item,
                  gdi::HDC reference, COffScreenDC& out, int32_t& l, int32_t& t, int32_t& r, int32_t& b)
{
    using namespace displaygeometry;
    if (read.probe.metafile || !picture || picture->Type() != gdi::PictureKind::Bitmap ||
        picture->PixelSize().width() <= 1)
        return false;
    // Read before the picture is moved away in the next statement; afterwards the pointer is
    // empty.
    const QSize decoded = picture->PixelSize();
    out.PutPicture(AnyForm(reference), std::move(picture));
    if (out.Invalid() || out.ScaleWidth() <= 1)
        return false;
    l = item.LeftCut;
    t = item.TopCut;
    r = item.RightCut;
    b = item.BottomCut;
    const QSize stored = read.probe.storedSize;
    // The album keeps the cuts in pixels of the stored file. A picture decoded at another size
    // needs them converted, or too much would be cut off a reduced one.
    if (stored.isValid() && decoded != stored) {
        DropImpossibleCuts(stored.width(), stored.height(), l, t, r, b);
        const ScaledCut cut = ScaleCut(l, t, r, b, stored.width(), stored.height(), decoded.width(), decoded.height());
        l = cut.Left;
        t = cut.Top;
        r = cut.Right;
        b = cut.Bottom;
    }
    return true;
}

// The variant that decodes at once on the calling thread, whatever the size of the file, and draws
// with the caller's reference DC. PagePhoto is the one that may answer that a photo is still
// arriving.
bool LoadPagePhoto(const QString& path, const CPhoto& item, int32_t boxW, int32_t boxH, gdi::HDC reference,
                   COffScreenDC& out, int32_t& l, int32_t& t, int32_t& r, int32_t& b)
{
    const PagePhotoRead read = PagePhotoReadFor(path, item, boxW, boxH);
    if (read.probe.metafile)
        return false;
    return PutPagePhoto(gdi::LoadPicture(path, read.fitInto), read, item, reference, out, l, t, r, b);
}

// Drawn means that Out and the cuts are ready for drawing; nothing is on the page yet. With
// Arriving, Out and the cuts are left alone and PhotoArrived has the cell drawn again later.
frmPageView::PhotoState frmPageView::PagePhoto(const QString& Path, const CPhoto& Item, int32_t BoxW,
                                               int32_t BoxH, COffScreenDC& Out, int32_t& L, int32_t& T,
                                               int32_t& R, int32_t& B)
{
    const PagePhotoRead read = PagePhotoReadFor(Path, Item, BoxW, BoxH);
    if (read.probe.metafile)
        return PhotoState::Failed;
    if (!gdi::DecodedInBackground(read.probe))
        return PutPagePhoto(gdi::LoadPicture(Path, read.fitInto), read, Item, WindowDC(), Out, L, T, R, B)
                   ? PhotoState::Drawn
                   : PhotoState::Failed;
    // A large photo is decoded on a worker; its cell is drawn again when it arrives.
    const auto same = [&](const auto& photo) { return photo.path == Path && photo.fitInto == read.fitInto; };
    // Path and size must both match, because the same file in a cell of another size may need
    // another decode. An entry without a usable picture gives Failed here, so it is not requested
    // again while it is kept.
    const auto arrived = std::find_if(arrivedPhotos_.begin(), arrivedPhotos_.end(), same);
    if (arrived != arrivedPhotos_.end())
        return PutPagePhoto(arrived->picture, read, Item, WindowDC(), Out, L, T, R, B) ? PhotoState::Drawn
                                                                                       : PhotoState::Failed;
    // A photo is requested once, though the page on screen and the page drawn ahead may both ask
    // for it. The entry is made before the load starts, and PhotoArrived removes it.
    if (std::none_of(photosOnTheWay_.begin(), photosOnTheWay_.end(), same)) {
        photosOnTheWay_.push_back({Path, read.fitInto, nullptr});
        const QSize fitInto = read.fitInto;
        gdi::LoadPictureInBackground(
            Path, [fitInto](QSize) { return fitInto; }, photosAlive_,
            [this, Path, fitInto](gdi::BackgroundPicture photo) {
                PhotoArrived({Path, fitInto, std::move(photo.picture)});
            });
    }
    return PhotoState::Arriving;
}

// The photo takes its place in the cells of the page on screen that show
// it, and in the page drawn ahead.
void frmPageView::PhotoArrived(ArrivedPhoto Photo)
{
    const auto same = [&](const ArrivedPhoto& other) {
        return other.path == Photo.path && other.fitInto == Photo.fitInto;
    };
    photosOnTheWay_.erase(std::remove_if(photosOnTheWay_.begin(), photosOnTheWay_.end(), same),
                          photosOnTheWay_.end());
    // The photos of the last two pages at most are kept.
    if (arrivedPhotos_.size() >= size_t(2 * 9))
        arrivedPhotos_.erase(arrivedPhotos_.begin());
    // Has to be stored before any cell is redrawn: the redraw goes through PagePhoto, which would
    // otherwise find the photo neither arrived nor on its way and request it again. With 18
    // entries the earliest arrival has just made room.
    arrivedPhotos_.push_back(Photo);
    const auto shows = [&](const CPage& page, int32_t i) {
        const std::shared_ptr<CPhoto> item = page.PhotoObject(Album(), i);
        return item && item->ItemType == 0 && host().CompletePath(item->FileName()) == Photo.path;
    };
    for (int32_t i = 1; i <= currentPage_.PhotoCount(); ++i)
        if (shows(currentPage_, i))
            DrawCellAgain(i);
    // RenderPage draws all cells of the page, so one match is enough. The page on screen is
    // instead mended cell by cell, straight on the window.
    for (int32_t i = 1; i <= preloadedPage_.PhotoCount(); ++i)
        if (shows(preloadedPage_, i)) {
            RenderPage(preloadedPage_, PageBuffer);
            break;
        }
}

// Redraws one cell with the position and size that the last RenderPage stored in currentPage_. The
// surface begins 10 pixels above the cell, so the item is drawn at 10 and the copy goes 10 pixels
// higher than the cell.
void frmPageView::DrawCellAgain(int32_t PhotoIndexOnPage)
{
    COffScreenDC surface;
    PaperBehindCell(PhotoIndexOnPage, surface);
    DrawPageItem(currentPage_, PhotoIndexOnPage, surface, 0, 10, currentPage_.PhotoWidth(PhotoIndexOnPage),
                 currentPage_.PhotoHeight(PhotoIndexOnPage));
    const QRect area = PageArea();
    gdi::BitBlt(WindowDC(), area.left() + currentPage_.PhotoLeft(PhotoIndexOnPage),
                area.top() + currentPage_.PhotoTop(PhotoIndexOnPage) - 10, surface.ScaleWidth(),
                surface.ScaleHeight(), surface.hdc(), 0, 0, gdi::SRCCOPY);
    RefreshWindow();
}

// The page in window coordinates; cell positions are relative to its top left corner. The offsets
// leave 34 pixels of the book at the right, 31 at the top and 38 at the bottom (69 - 31).
QRect frmPageView::PageArea() const
{
    return QRect(bookRect_.left() + PageShiftX, bookRect_.top() + 31, BookWidth - PageShiftX - 34,
                 BookHeight - 69);
}

// Calls are not counted: one call with false brings the default pointer back, however often it was
// switched on.
void frmPageView::Hourglass(bool On)
{
    if (On && cursorKind_ == 3)
        return;
    forms::Screen.SetMousePointer(On ? forms::vbHourglass : forms::vbDefault);
}

void frmPageView::PreloadPage(const CPage& Page)
{
    Hourglass(true);
    // The copy is rendered, not the parameter, because RenderPage writes the cell positions into
    // the page it gets. ShowPreloadedPage later takes over these positions together with the
    // pixels.
    preloadedPage_ = Page;
    RenderPage(preloadedPage_, PageBuffer);
    Hourglass(false);
}

// Without a buffer from the caller a temporary one is made for this call. Passing PageBuffer
// overwrites the page drawn ahead, so ShowPageTurning preloads the next page afterwards.
void frmPageView::ShowPage(const CPage& Page, COffScreenDC* TemporaryBuffer, bool Backwards, bool NoAnimation)
{
    Hourglass(true);
    std::unique_ptr<COffScreenDC> own;
    COffScreenDC* buffer = TemporaryBuffer;
    if (!buffer) {
        own = std::make_unique<COffScreenDC>();
        const QRect area = PageArea();
        own->Create(WindowDC(), std::max(area.width(), 1), std::max(area.height(), 1));
        buffer = own.get();
    }
    SetCurrentPage(Page, *buffer);
    ShowPageBuffer(*buffer, Backwards, NoAnimation);
    Hourglass(false);
}

void frmPageView::SetCurrentPage(const CPage& Page, COffScreenDC& Buffer)
{
    // Copied before rendering, so that the cell positions end up in currentPage_, where the
    // redrawing of cells and the video code look them up.
    currentPage_ = Page;
    RenderPage(currentPage_, Buffer);
}

void frmPageView::ShowPageBuffer(COffScreenDC& Buffer, bool Backwards, bool NoAnimation)
{
    // Cleared for every page shown; PreloadNextPage sets it again once it knows whether a page
    // follows.
    atLastPage_ = false;
    const QRect area = PageArea();
    if (!NoAnimation)
        AnimateOpen(WindowDC(), area.left(), area.top(), area.width(), area.height(), Buffer.hdc(), 0, 0, false,
                    0, Backwards, false, false);
    // The plain copy also follows an animation, so the window ends with the complete page either
    // way.
    DrawPageBuffer(Buffer, WindowDC());
    RefreshWindow();
}

// Expects PageBuffer to hold preloadedPage_ already rendered. That page is then emptied, so a
// photo arriving later is drawn into its cell on screen and no longer into PageBuffer. The page
// after it is not preloaded here.
void frmPageView::ShowPreloadedPage()
{
    currentPage_ = preloadedPage_;
    preloadedPage_ = CPage();
    ShowPageBuffer(PageBuffer, false, false);
}

// An empty page, as GetNextPage and GetPrevPage return at the ends of the album, closes the view.
// The video is stopped first because videoPhotoIndex_ is a position on the page being left.
void frmPageView::ShowPageTurning(const CPage& Page, bool Backwards)
{
    StopVideo();
    if (Page.PhotoCount() > 0) {
        ShowPage(Page, &PageBuffer, Backwards, false);
        PreloadNextPage();
    } else {
        CloseMe(true);
    }
}

void frmPageView::PreloadNextPage()
{
    const CPage next = GetNextPage(currentPage_);
    atLastPage_ = next.PhotoCount() == 0;
    if (!atLastPage_)
        PreloadPage(next);
}

// Draws the paper, then gives each item its cell and draws it there. The cells depend on the items
// really on the page, not on its capacity, so a page with few items shows them larger. Without a
// DC the page keeps the positions it had.
void frmPageView::RenderPage(CPage& Page, COffScreenDC& Buffer)
{
    const int32_t W = Buffer.ScaleWidth(), H = Buffer.ScaleHeight();
    gdi::HDC dc = Buffer.hdc();
    if (!dc)
        return;
    const int32_t n = Page.PhotoCount();
    if (Sides == 1) {
        modPageView::DrawOnePageSheet(dc, 0, 0, W, H);
        if (n == 0)
            return;
        // For 5 items this gives 3 columns and 2 rows. The last row holds the remaining 2, and its
        // cells are widened to fill the row.
        const int32_t c = int32_t(std::ceil(std::sqrt(double(n))));
        const int32_t r = (n + c - 1) / c;
        for (int32_t i = 1; i <= n; ++i) {
            const int32_t row = (i - 1) / c + 1;
            const int32_t column = (i - 1) % c + 1;
            const int32_t columns = row == r ? n - (r - 1) * c : c;
            LayoutGridPhoto(Page, i, Buffer, r, columns, row, column);
        }
    } else {
        modPageView::DrawTwoPageSheet(dc, 0, 0, W, H);
        // Without a break the left page takes the odd item: 5 items become 3 and 2. A break counts
        // only if items follow it; one after the last item of the spread leaves the even division
        // in place.
        int32_t left = n - n / 2;
        if (Page.PageBreakAfter > 0 && Page.PageBreakAfter < n)
            left = Page.PageBreakAfter;
        if (left == 0)
            return;
        for (int32_t i = 1; i <= left; ++i)
            LayoutSpreadPhoto(Page, i, 1, Buffer, i, left);
        for (int32_t i = left + 1; i <= n; ++i)
            LayoutSpreadPhoto(Page, i, 2, Buffer, i - left, n - left);
    }
}

// Each cell gives up 50 pixels to the right and below as a gap. In a buffer 950 wide, two columns
// are 400 apart: the cells run from 150 to 500 and from 550 to 900.
void frmPageView::LayoutGridPhoto(CPage& Page, int32_t i, COffScreenDC& Buffer, int32_t Rows, int32_t Columns,
                                  int32_t Row, int32_t Column)
{
    const int32_t cw = (Buffer.ScaleWidth() - 150) / std::max(Columns, 1);
    const int32_t ch = (Buffer.ScaleHeight() - 50) / std::max(Rows, 1);
    Page.SetPhotoLeft(i, 150 + (Column - 1) * cw);
    Page.SetPhotoTop(i, 50 + (Row - 1) * ch);
    Page.SetPhotoWidth(i, cw - 50);
    Page.SetPhotoHeight(i, ch - 50);
    DrawPageItem(Page, i, Buffer, Page.PhotoLeft(i), Page.PhotoTop(i), Page.PhotoWidth(i), Page.PhotoHeight(i));
}

// Both sides get the same width, mirrored about the middle. With a buffer 1300 wide the cells are
// 500 wide, from 50 to 550 and from 750 to 1250. The height is shared by the items of that side
// only, so the two sides may have different cell heights.
void frmPageView::LayoutSpreadPhoto(CPage& Page, int32_t i, int32_t Side, COffScreenDC& Buffer,
                                    int32_t IndexOnSide, int32_t CountOnSide)
{
    const int32_t W = Buffer.ScaleWidth();
    const int32_t w = W / 2 - 150;
    const int32_t ch = (Buffer.ScaleHeight() - 50) / std::max(CountOnSide, 1);
    Page.SetPhotoLeft(i, Side == 1 ? 50 : W - 50 - w);
    Page.SetPhotoTop(i, 50 + (IndexOnSide - 1) * ch);
    Page.SetPhotoWidth(i, w);
    Page.SetPhotoHeight(i, ch - 50);
    DrawPageItem(Page, i, Buffer, Page.PhotoLeft(i), Page.PhotoTop(i), Page.PhotoWidth(i), Page.PhotoHeight(i));
}

// X and Y are the place of the cell in Buffer and may differ from the position stored in Page:
// RenderPage draws into a whole page, DrawCellAgain into a surface of one cell. What is stored
// back in Page is relative to the cell, so both give the same values.
void frmPageView::DrawPageItem(CPage& Page, int32_t i, COffScreenDC& Buffer, int32_t X, int32_t Y, int32_t W,
                               int32_t H)
{
    const std::shared_ptr<CPhoto> item = Page.PhotoObject(Album(), i);
    if (!item)
        return;
    gdi::HDC dc = Buffer.hdc();

    // The caption font, scaled down with the rows of the page.
    int32_t cs = 0, ts = 0, tw = 0, th = 0, size = 0, style = 0;
    gdi::HFONT font = nullptr;
    gdi::HGDIOBJ oldFont = nullptr;
    const bool hasCaption = !item->Caption.isEmpty();
    if (hasCaption) {
        const int32_t s = item->EffectiveCaptionFontSize();
        // One row keeps the full size, two rows give 3/4 and three give 5/9: a size of 36 becomes
        // 27 or 20. The rows come from SetPageLimits, so the captions keep their size on pages
        // that are not full.
        const double shrink = 1.0 - 1.0 / double(std::max(layoutRows_, 1));
        size = sys::CLng(s * (1.0 - shrink * shrink));
        style = item->EffectiveCaptionFontStyle();
        gdi::LOGFONT lf;
        // Points to pixels, with 36 added to round the division by 72. The negative sign makes GDI
        // take it as the height of the characters, without the internal leading.
        lf.lfHeight = -int32_t((int64_t(size) * gdi::GetDeviceCaps(WindowDC(), gdi::LOGPIXELSY) + 36) / 72);
        lf.lfWeight = (style & 1) ? 700 : 400;
        lf.lfItalic = (style & 2) ? 1 : 0;
        lf.lfUnderline = (style & 4) ? 1 : 0;
        lf.lfFaceName = item->EffectiveCaptionFontName();
        font = gdi::CreateFontIndirect(&lf);
        oldFont = gdi::SelectObject(dc, font);
        gdi::SIZE extent;
        gdi::GetTextExtentPoint32(dc, item->Caption, &extent);
        tw = extent.cx;
        th = extent.cy;
        // The caption's height plus 10 is always taken from the picture area; ts moves that area
        // down only when the caption stands above it.
        cs = th + 10;
        const int32_t format =
            item->TitleFormat == -1 ? modAlsoInViewer::CfgDefaultTitleFormat : item->TitleFormat;
        if (format == 1 || format == 3)
            ts = cs;
    }

    // The picture area, and what is drawn in it.
    const int32_t areaTop = Y + ts, areaH = H - cs;
    int32_t iw = 0, ih = 0;
    // Reports the full area as the drawn size, so the caption is placed around the box as it would
    // be around a picture.
    const auto warningBox = [&](forms::SystemIcon icon) {
        DrawItemBox(Buffer, X + 1, areaTop + 1, X + W - 1, areaTop + areaH);
        forms::DrawSystemIcon(dc, X + W / 2 - 16, areaTop + areaH / 2 - 16, icon);
        iw = W;
        ih = areaH;
    };
    if (item->ItemType != 0) {
        DrawItemBox(Buffer, X + 1, areaTop + 1, X + W - 1, areaTop + areaH);
        DrawVideoSymbol(dc, X + W / 2, areaTop + areaH / 2);
        iw = W;
        ih = areaH;
    } else {
        const QString path = host().CompletePath(item->FileName());
        // An item with an empty path draws no box; its picture size stays 0 and only its caption
        // appears.
        if (!path.trimmed().isEmpty()) {
            COffScreenDC photo;
            int32_t l = 0, t = 0, r = 0, b = 0;
            const PhotoState state =
                PagePhoto(path, *item, W - ShadowSize, areaH - ShadowSize, photo, l, t, r, b);
            // The plain box holds the place until PhotoArrived has the cell drawn again.
            if (state == PhotoState::Arriving) {
                DrawItemBox(Buffer, X + 1, areaTop + 1, X + W - 1, areaTop + areaH);
                iw = W;
                ih = areaH;
            } else if (state == PhotoState::Failed) {
                warningBox(forms::SystemIcon::Exclamation);
            } else {
                const int32_t a = ShadowSize > 0 ? 1 : 0;
                int32_t outW = 0, outH = 0;
                // The cuts go in as left, right, top, bottom, while PagePhoto returns them as
                // left, top, right, bottom. Any status other than 0 gives the error box.
                const int32_t status = modAlsoInViewer::DrawPhoto(
                    photo, dc, X + a, areaTop + a, W - ShadowSize, areaH - ShadowSize, l, r, t, b, item->Arc,
                    item->Gradation, modAlsoInViewer::DegToRad(item->CutArc),
                    modAlsoInViewer::CfgStretchSmallPhotos, outW, outH);
                if (status != 0) {
                    warningBox(forms::SystemIcon::Error);
                } else {
                    iw = outW;
                    ih = outH;
                    if (ShadowSize > 0) {
                        // Finds the picture's corner by centring it in the area without the
                        // shadow: 400 wide with a shadow of 10 and a picture of 300 gives an
                        // offset of 45.
                        const int32_t dx = sys::CLng((W - ShadowSize - iw) / 2.0);
                        const int32_t dy = sys::CLng((areaH - ShadowSize - ih) / 2.0);
                        const int32_t x0 = X + 1 + dx, y0 = Y + 1 + ts + dy;
                        const uint8_t strength = PageArea().left() + X < turnBackX_ ? 70 : 100;
                        // The lower strip is longer by the shadow's size and takes the corner; the
                        // right one is only as high as the picture, so they do not overlap.
                        modMixBlt::DrawShadow(dc, x0, y0 + ih, iw + ShadowSize, ShadowSize, dc, x0, y0 + ih, true,
                                              strength, false, false, true, true, false);
                        modMixBlt::DrawShadow(dc, x0 + iw, y0, ShadowSize, ih, dc, x0 + iw, y0, false, strength,
                                              false, false, true, false, false);
                    }
                }
            }
        }
    }

    // Where the picture was drawn.
    Page.SetPhotoInnerWidth(i, iw);
    Page.SetPhotoInnerHeight(i, ih);
    // Relative to the cell, so ShowVideoAt has to add the cell's position and that of PageArea to
    // reach the window.
    Page.SetPhotoInnerLeft(i, W / 2 - iw / 2);
    Page.SetPhotoInnerTop(i, areaH / 2 + ts - ih / 2);

    // The caption above or below the picture.
    if (hasCaption) {
        const int32_t oldMode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
        const int32_t x = X + W / 2 - tw / 2;
        // The caption stays 20 pixels from the picture, not at the edge of the cell. When the
        // picture fills its area, only th + 10 pixels are reserved for th + 20, so the text
        // reaches 10 pixels out of the cell. The strips in PaperBehindCell leave room for that.
        const int32_t y = ts > 0 ? Y + ts + areaH / 2 - ih / 2 - 20 - th : Y + areaH / 2 + ih / 2 + 20;
        const auto text = [&](int32_t tx, int32_t ty, gdi::COLORREF colour) {
            gdi::SetTextColor(dc, colour);
            gdi::TextOut(dc, tx, ty, item->Caption);
        };
        modCaptionText::PrintStyled(text, x, y, size, style, gdi::RGB(0, 0, 0), gdi::RGB(255, 255, 255), BoxBorder);
        gdi::SetBkMode(dc, oldMode);
    }

    if (font) {
        // The old font must be back in the DC before the new one is deleted, as GDI does not
        // delete a font that is still selected.
        gdi::SelectObject(dc, oldFont);
        gdi::DeleteObject(font);
    }
}

bool frmPageView::CellOnLeftPage(int32_t PhotoIndexOnPage) const
{
    return PageArea().left() + currentPage_.PhotoLeft(PhotoIndexOnPage) < turnBackX_;
}

// A surface of the cell with a strip of 10 pixels above and below it, with
// the paper of the page on it.
void frmPageView::PaperBehindCell(int32_t PhotoIndexOnPage, COffScreenDC& Surface)
{
    const QRect area = PageArea();
    const int32_t cellX = currentPage_.PhotoLeft(PhotoIndexOnPage), cellY = currentPage_.PhotoTop(PhotoIndexOnPage);
    const int32_t cellW = currentPage_.PhotoWidth(PhotoIndexOnPage);
    const int32_t cellH = currentPage_.PhotoHeight(PhotoIndexOnPage);
    // The 20 extra pixels are the two strips; a size of at least 1 keeps the surface from being
    // created empty.
    Surface.Create(WindowDC(), std::max(cellW, 1), std::max(cellH + 20, 1));
    // On the left page the whole sheet is drawn shifted, so that just the part behind the cell
    // falls on the surface. Elsewhere the surface is filled with white.
    if (CellOnLeftPage(PhotoIndexOnPage))
        modPageView::DrawTwoPageSheet(Surface.hdc(), -cellX, 10 - cellY, area.width(), area.height());
    else
        Surface.DrawRect(0, 0, cellW + 1, cellH + 21, 0xFFFFFF, -1, 0);
}

void frmPageView::DrawBufferToForm()
{
    if (WindowBuffer && !WindowBuffer->Invalid())
        gdi::BitBlt(WindowDC(), 0, 0, WindowBuffer->ScaleWidth(), WindowBuffer->ScaleHeight(), WindowBuffer->hdc(),
                    0, 0, gdi::SRCCOPY);
}

// Without a DC the page goes to the window. The window is not refreshed here; ShowPageBuffer does
// that after the copy.
void frmPageView::DrawPageBuffer(COffScreenDC& Buffer, gdi::HDC hDC)
{
    const QRect area = PageArea();
    gdi::BitBlt(hDC ? hDC : WindowDC(), area.left(), area.top(), area.width(), area.height(), Buffer.hdc(), 0, 0,
                gdi::SRCCOPY);
}

// Background and target are the same spot of dc, so the symbol lands on what is already there: the
// grey box while a page is rendered, or the still that LeaveStill put on the window.
void frmPageView::DrawVideoSymbol(gdi::HDC dc, int32_t CentreX, int32_t CentreY)
{
    if (picVid.Invalid())
        return;
    const int32_t w = picVid.ScaleWidth(), h = picVid.ScaleHeight();
    const int32_t x = CentreX - w / 2, y = CentreY - h / 2;
    modMixBlt::ColorMaskBlt(dc, x, y, w, h, dc, x, y, 0, picVid.hdc(), 0, 0);
}
