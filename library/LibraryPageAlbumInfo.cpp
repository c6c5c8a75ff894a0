// The album info card: resting on an album book in edit mode for 1.5 s
// slides out a card left of the book with the album's caption, comment,
// number of photos and up to twelve thumbnails.
#include "library/LibraryPage.h"

#include "core/AlbumDocument.h"
#include "editing/ThumbStripLayout.h"
#include "gfx/modMixBlt.h"
#include "library/modAlbumInfo.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureParts.h"
#include "platform/sys/Background.h"
#include "platform/sys/Clock.h"

#include <cmath>
#include <future>

namespace {

// Waits on a timer, reads the album's text and thumbnails on a worker, then draws the whole card
// once and uncovers it step by step. ShowAlbumInfo with Delayed set only starts the timer; the
// timer calls it again without Delayed, which begins the read, and the finished read hands over to
// SlideOutAlbumInfo. HideAlbumInfo takes back whichever of these stages has been reached.
// AlbumInfoReading stands for the read under way: letting go of it means the result is no longer
// wanted.
constexpr int CardWidth = 125, CardHeight = 260, SlideSteps = 14;
constexpr gdi::COLORREF Grey66 = 0x666666, Grey99 = 0x999999, GreyCC = 0xCCCCCC;

} // namespace

// Fires once for each wait, as the timer is switched off first. ShowAlbumInfo takes its index by a
// reference that is not const, so it gets a copy and LastInfoBook stays out of its reach.
void LibraryPage::tmrAlbumInfo_Timer()
{
    tmrAlbumInfo.SetEnabled(false);
    int32_t book = LastInfoBook;
    ShowAlbumInfo(book, false);
}

void LibraryPage::HideAlbumInfo()
{
    if (tmrAlbumInfo.Enabled())
        tmrAlbumInfo.SetEnabled(false);
    // A worker still reading may run to its end, since it holds its own share of the Read it
    // fills.
    AlbumInfoReading.reset();
    if (AlbumInfoShown) {
        picAlbumInfo.SetVisible(false);
        AlbumInfoShown = false;
    }
}

void LibraryPage::ShowAlbumInfo(int32_t& BookIndex, bool Delayed)
{
    // Waiting starts anew.
    if (Delayed) {
        // BookIndex is not looked at here. The timer goes by LastInfoBook, which must name the
        // right book by the time it fires.
        HideAlbumInfo();
        tmrAlbumInfo.SetEnabled(false);
        tmrAlbumInfo.SetEnabled(true);
        return;
    }
    if (BookIndex < 1 || BookIndex > Regal_AlbumPaths.size() || size_t(BookIndex) > Regal_AlbumAni.size() ||
        Regal_AlbumPaths[BookIndex - 1].isEmpty())
        return;
    // The album file may be megabytes long and the strip a picture that is
    // decoded whole: both are read on a worker, and the card made when they
    // have been read (unless hidden meanwhile).
    struct Read {
        bool opened = false;
        modAlbumInfo::AlbumInfo info;
        std::vector<std::shared_ptr<gdi::Picture>> thumbnails; // null where a cell could not be read
    };
    // Both paths are copied before the worker starts, so it touches none of the page's lists.
    const QString file = Regal_AlbumPaths[BookIndex - 1];
    const QString stripFile = Host.Document().GetThumbStripFile(file);
    auto read = std::make_shared<Read>();
    AlbumInfoReading = std::make_shared<int>(0);
    const int32_t book = BookIndex;
    sys::RunInBackground(
        [file, stripFile, read] {
            gdi::PictureParts strip;
            strip.Open(stripFile);
            // Only the cells the card shows are read of the strip, beside the
            // rest of a long album's file once the first photos named them.
            std::promise<QList<int32_t>> cells;
            // Part 1 waits on this future until part 0 hands over the cell numbers. The callback
            // given to ReadAlbumInfoFile therefore has to run exactly once: a second set_value
            // would throw, and without a first one part 1 would go on waiting.
            std::future<QList<int32_t>> known = cells.get_future();
            sys::RunInParallel(2, [&](int32_t part) {
                if (part == 0) {
                    read->opened = modAlbumInfo::ReadAlbumInfoFile(
                        file, strip.Size(), &read->info,
                        [&](const QList<int32_t>& thumbnails) { cells.set_value(thumbnails); });
                    return;
                }
                for (const int32_t cell : known.get()) {
                    int32_t x = 0, y = 0;
                    // Cell numbers in the list count from 0 while CellPos counts from 1, so cell 0
                    // is asked for as 1.
                    modThumbnails::CellPos(cell + 1, x, y);
                    const int32_t size = modThumbnails::CellSize;
                    // Parts are added in list order, a null one too, so the position in the vector
                    // is also the place on the card and later thumbnails do not move up.
                    read->thumbnails.push_back(strip.Part(gdi::RECT{x, y, x + size, y + size}));
                }
            });
        },
        AlbumInfoReading,
        [this, book, read] {
            AlbumInfoReading.reset();
            SlideOutAlbumInfo(book, read->opened, read->info, read->thumbnails);
        });
}

// Draws the card at full size while nothing of it shows, takes a picture of it and moves that
// picture out in steps. With opened false the card stays white with only its border.
void LibraryPage::SlideOutAlbumInfo(int32_t BookIndex, bool opened, const modAlbumInfo::AlbumInfo& info,
                                    const std::vector<std::shared_ptr<gdi::Picture>>& thumbnails)
{
    // The number was valid when the read began, but the shelf may have changed since, so it is
    // checked again before the lists are used.
    if (BookIndex < 1 || BookIndex > Regal_AlbumPaths.size() || size_t(BookIndex) > Regal_AlbumAni.size())
        return;
    if (AlbumInfoShown)
        picAlbumInfo.SetVisible(false);
    picAlbumInfo.Move(picAlbumInfo.Left(), picAlbumInfo.Top(), CardWidth, CardHeight);
    int32_t left = 0, top = 0, row = 0, col = 0;
    GetBookPos(BookIndex, left, top, row, col);
    // The book's animation value shifts the card with it: a value of 3 puts the anchor 3 pixels
    // further left and 6 lower.
    const int32_t step = Regal_AlbumAni[size_t(BookIndex - 1)];
    const QPoint view =
        picRegal.MapToPlaceOf(picAlbumInfo, QPoint(0, 0)).value_or(QPoint(picRegal.Left(), picRegal.Top()));
    const int32_t X = view.x() + left - step;
    const int32_t Y = view.y() + top - RegalScroll.Value() + 2 * step;

    picAlbumInfo.SetBackColor(0xFFFFFF);
    picAlbumInfo.Cls();
    const gdi::HDC dc = picAlbumInfo.hDC();
    if (opened && dc) {
        gdi::SetStretchBltMode(dc, gdi::HALFTONE);
        for (size_t k = 0; k < thumbnails.size(); ++k) {
            // Three columns at a pitch of 39, which is 35 for the picture and 4 for the gap.
            // Thumbnail k = 4 lands in column 1, row 1, at 46, 139; k = 11 at 85, 217, ending at
            // 120, 252 within the card. A null cell leaves its place empty.
            if (const std::shared_ptr<gdi::Picture>& cell = thumbnails[k])
                picAlbumInfo.PaintPicture(*cell, float(7 + 39 * (k % 3)), float(100 + 39 * (k / 3)), 35, 35);
        }
        // Texts.
        picAlbumInfo.Line(7, 93, 120, 93, Grey66);
        gdi::SetBkMode(dc, gdi::TRANSPARENT);
        gdi::SetTextColor(dc, 0);
        gdi::LOGFONT font;
        // A negative height asks for the height of the characters, not of the whole line cell; the
        // line height is measured below.
        font.lfHeight = -11;
        font.lfWeight = 700;
        font.lfFaceName = QStringLiteral("Tahoma");
        const gdi::HFONT bold = gdi::CreateFontIndirect(&font);
        font.lfWeight = 400;
        const gdi::HFONT normal = gdi::CreateFontIndirect(&font);
        const gdi::HGDIOBJ oldFont = gdi::SelectObject(dc, bold);
        gdi::SIZE a{};
        gdi::GetTextExtentPoint32(dc, QStringLiteral("A"), &a);
        const int32_t th = a.cy;
        const gdi::UINT flags = gdi::DT_WORDBREAK | gdi::DT_NOPREFIX | gdi::DT_VCENTER;
        // Caption and comment get two lines each. With th = 13 the caption runs from 7 to 33, the
        // comment from 35 to 61 and the count from 73 to 86, above the rule at 93. Longer text is
        // cut off at its rectangle.
        gdi::RECT r{7, 7, 120, 7 + 2 * th};
        gdi::DrawText(dc, info.caption.isEmpty() ? QStringLiteral("[Kein Titel]") : info.caption, &r, flags);
        gdi::SelectObject(dc, normal);
        r.top = r.bottom + 2;
        r.bottom = r.top + 2 * th;
        // A copy, because replace changes the string in place and info is const. Each '|' in the
        // stored comment stands for a line break.
        QString comment = info.comment;
        gdi::DrawText(dc, comment.replace(QLatin1Char('|'), QStringLiteral("\r\n")), &r, flags);
        gdi::SetTextColor(dc, Grey66);
        r = gdi::RECT{7, 73, 120, 73 + th};
        gdi::DrawText(dc, modAlbumInfo::CountText(info.photos, info.shown), &r,
                      gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX | gdi::DT_WORD_ELLIPSIS);
        // The old font goes back first: GDI does not delete a font that is still selected into a
        // device context.
        gdi::SelectObject(dc, oldFont);
        gdi::DeleteObject(bold);
        gdi::DeleteObject(normal);
    }
    // Border.
    picAlbumInfo.Line(0, 0, CardWidth, CardHeight - 1, Grey99, forms::PictureBox::Box);
    picAlbumInfo.Line(124, 1, 124, 259, GreyCC);

    // The card grows to the left out of the book's left edge, its
    // picture kept aside while the box changes its size.
    const std::shared_ptr<gdi::Picture> card = gdi::Picture::FromImage(picAlbumInfo.Surface());
    int32_t previous = 0;
    for (int i = 1; i <= SlideSteps; ++i) {
        const double t0 = sys::GetClock();
        // Each width is rounded from the full width and not added up, so no error gathers: step 1
        // gives 9, step 2 gives 18 and step 14 exactly 125.
        const int32_t w = int32_t(std::lrint(double(CardWidth) / SlideSteps * i));
        // The right edge stays at X while the left one moves out. The picture is painted from 0,
        // 0, so the card's left part appears first, as if pulled from behind the book.
        picAlbumInfo.Move(X - w, Y + 20, w, CardHeight);
        if (card)
            picAlbumInfo.PaintPicture(*card, 0, 0);
        if (i == 1) {
            // Above the shelves, whatever was raised before (or nothing yet).
            picAlbumInfo.SetVisible(true);
            picAlbumInfo.ZOrder(0);
        }
        picAlbumInfo.Refresh();
        if (settings_.AnimateAlbums) {
            if (const gdi::HDC shelf = picRegal.hDC()) {
                // The shadow goes onto the shelf's own surface, so the card's position is turned
                // back into shelf coordinates. Only the strip gained in this step, d wide, is
                // shaded, so no place is darkened twice. The last step, from 116 to 125, starts
                // its strip 3 pixels further in and shades 6 of the 9.
                const int32_t L = X - w - view.x(), B = Y + 20 + CardHeight - view.y();
                const int32_t d = w - previous;
                if (i < SlideSteps)
                    modMixBlt::DrawShadow(shelf, L, B, d, 4, shelf, L, B, true, 120, false, false, false,
                                          false, false);
                else
                    modMixBlt::DrawShadow(shelf, L + 3, B, d - 3, 4, shelf, L + 3, B, true, 120, false, false,
                                          true, false, false);
            }
        }
        previous = w;
        // Drawing time counts towards the 0.02, and nothing is waited for after the last step: 13
        // waits, about 0.26 in all.
        if (i < SlideSteps)
            sys::WaitUntil(t0 + 0.02);
    }
    AlbumInfoShown = true;
}
