// The album books on the shelf: spine with the album's name running upwards,
// foot, right side, the top of a pulled-out book, soft shadows, the
// translucent placeholder book, and the redraw of one book with its
// neighbourhood.
#include "library/LibraryPage.h"

#include "core/modKorviGlobals.h"
#include "gfx/modMixBlt.h"
#include "platform/sys/Convert.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr gdi::COLORREF SpineTextColor = 0xFFFFFF;
constexpr gdi::COLORREF GlowOuter = 0x722426;
constexpr gdi::COLORREF GlowInner = 0x926263;

// The library skin's parts of a book (x, y).
constexpr int32_t SpineX = 674, SpineY = 118, TopX = 674, TopMaskX = 807;
constexpr int32_t SideX = 749, SideY = 118, SideLowY = 292, SideLowMaskX = 882;
constexpr int32_t FootMaskX = 807, FootMaskY = 408, FootX = 420, FootY = 330, FootOutX = 674, FootOutY = 408;
constexpr int32_t PlaceholderMaskX = 514, GreyMaskX = 589;

int32_t TextWidth(gdi::HDC dc, const QString& text)
{
    gdi::SIZE size{};
    gdi::GetTextExtentPoint32(dc, text, &size);
    return size.cx;
}

// The number of leading characters of text that fit into `extent` pixels.
int32_t FitCount(gdi::HDC dc, const QString& text, int32_t extent)
{
    int32_t lo = 0, hi = int32_t(text.size());
    while (lo < hi) {
        const int32_t mid = (lo + hi + 1) / 2;
        if (TextWidth(dc, text.left(mid)) <= extent)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

} // namespace

// A spine text as drawn by the spine font: black on white in a strip as wide
// as the font is high, placed at (dx, dy) from the spine's top-left corner.
struct SpineText {
    std::shared_ptr<COffScreenDC> strip;
    int32_t dx = 0, dy = 0;
};

// The pixels an album's name changes on the plain book, at (x, y) of the
// book; no picture when it changes none.
struct KeptBookName {
    std::shared_ptr<COffScreenDC> picture;
    int32_t x = 0, y = 0;
};

// Books and spine texts drawn once and kept. A standing album book looks the
// same wherever it stands and differs from the plain book (spine, foot and the
// board's shadow) only where its name is: the plain book is kept once per look
// and of each album only the rectangle its name changes, so that a shelf
// copies one small picture again and again plus a little of each name.
struct SpineTextCache {
    QHash<QString, SpineText> texts;
    // What every kept book's picture depends on besides its name.
    struct Look {
        gdi::HFONT font = nullptr;
        gdi::HDC skin = nullptr;
        int32_t alignment = 0;
        bool shadows = false;
        bool operator==(const Look&) const = default;
    };
    // The plain book and the names of one look, by album name, and runs of
    // standing books side by side with their names, by their names.
    Look booksLook;
    std::shared_ptr<COffScreenDC> plainBook;
    QHash<QString, KeptBookName> names;
    QHash<QStringList, std::shared_ptr<COffScreenDC>> runs;
    int64_t runPixels = 0;
};

bool LibraryPage::IsStandingBook(int32_t Index, int32_t Step, const QString& Caption) const
{
    return Step == 0 && Caption.isEmpty() && Index != Regal_DraggedAlbum && Index >= 1 &&
           Index <= Regal_AlbumPaths.size() && !Regal_AlbumPaths[Index - 1].isEmpty();
}

void LibraryPage::DrawAlbumBook(int32_t Index, bool RightCovered, int32_t Step, const QString& Caption,
                                bool Drawn)
{
    const gdi::HDC dc = picRegalTemp.hDC();
    const gdi::HDC skin = LibrarySkin ? LibrarySkin->hdc() : nullptr;
    const int32_t n = int32_t(Regal_AlbumNames.size());
    if (!dc || !skin || Index < 1 || Index > n || Regal_AlbumPaths.size() != n)
        return;

    int32_t L0 = 0, T0 = 0, Row = 0, Col = 0;
    GetBookPos(Index, L0, T0, Row, Col);
    T0 -= Regal_BufferTop;
    const int32_t Left = L0 - Step, Top = T0 + 2 * Step;
    const bool isPlaceholder = Regal_AlbumPaths[Index - 1].isEmpty();
    const bool placeholderLast = Regal_AlbumPaths[n - 1].isEmpty();
    const uint8_t fade = Regal_BookAni;
    const gdi::HGDIOBJ oldFont = SpineFont ? gdi::SelectObject(dc, SpineFont) : nullptr;
    const int oldMode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
    // A standing album with its own name comes whole from its kept pictures.
    const bool keptLook = IsStandingBook(Index, Step, Caption);
    bool standing = false;

    // The book's own name fades out under the placeholder while Caption is typed.
    if (!Caption.isEmpty() && fade != 0) {
        gdi::SetTextColor(dc, SpineTextColor);
        DrawSpineText(Index, Left, Top, QString());
    }

    // Shadows right of the book.
    if (settings_.DrawShadows && !RightCovered && !isPlaceholder) {
        const int32_t sh = sys::CLng(106.0 / 116.0 * Step);
        const bool noRightBook =
            Index == n || Col == Regal_BooksPerRow || (placeholderLast && Index == n - 1);
        if (noRightBook) {
            modMixBlt::ColorMixBlt(dc, Left + 133, T0, Step + sh + 48, 170, dc, Left + 133, T0, 0, 159);
            modMixBlt::ColorMaskBlt(dc, L0 + 75 + sh, T0 + 170, 106, 130, dc, L0 + 75 + sh, T0 + 170, 0, skin,
                                    408, 170);
        }
        if (Step > 0) {
            const int32_t s2 = std::min(2 * Step, 10);
            modMixBlt::ColorMaskBlt(dc, L0 + 75 + sh - s2, T0 + 246, s2, 59, dc, L0 + 75 + sh - s2, T0 + 246,
                                    0, skin, 514 - s2, 130);
            int32_t x2 = L0 + sh - s2;
            if (Step > 21) {
                const int32_t lastAlbum = placeholderLast ? n - 1 : n;
                if (Index < lastAlbum && Step > 30 && Col < Regal_BooksPerRow)
                    x2 = L0 + Step / 2 + (3 * Step) / 20;
                modMixBlt::ColorMixBlt(dc, x2, T0 + 290, 75, 60, dc, x2, T0 + 290, 0, 159);
                if (noRightBook) {
                    modMixBlt::ColorMixBlt(dc, x2, T0 + 170, 75, 120, dc, x2, T0 + 170, 0, 159);
                    modMixBlt::ColorMixBlt(dc, L0 + 75 + sh - s2, T0 + 170, 10, 76, dc, L0 + 75 + sh - s2,
                                           T0 + 170, 0, 159);
                }
            } else if (x2 > Left) {
                const int32_t y = Top + 300 + Step / 6 - 72;
                modMixBlt::ColorMaskBlt(dc, x2, y, 75, 72, dc, x2, y, 0, skin, 345, 346);
            }
        }
    }

    // Body and foot (7. and 8. with them for a standing book).
    if (keptLook && (Drawn || DrawStandingBooks(Index, 1))) {
        standing = true;
    } else if (!isPlaceholder) {
        gdi::BitBlt(dc, Left, Top, 75, 290, skin, SpineX, SpineY, gdi::SRCCOPY);
        gdi::BitBlt(dc, Left, Top + 290, 75, 10, skin, FootMaskX, FootMaskY, gdi::SRCAND);
        if (Step == 0)
            gdi::BitBlt(dc, Left, Top + 290, 75, 10, skin, FootX, FootY, gdi::SRCPAINT);
        else
            gdi::BitBlt(dc, Left, Top + 290, 75, 10, skin, FootOutX, FootOutY, gdi::SRCPAINT);
    } else if (modMixBlt::AlphaMixBlt(dc, Left, Top, 75, 290, dc, Left, Top, skin, SpineX, SpineY, fade)) {
        modMixBlt::InvMaskMixBltAlpha(dc, Left, Top + 290, 75, 10, skin, FootOutX, FootOutY, dc, Left,
                                      Top + 290, skin, FootMaskX, FootMaskY, uint8_t(255 - fade));
    } else {
        // Without blending the placeholder stands opaque.
        gdi::BitBlt(dc, Left, Top, 75, 300, skin, SpineX, SpineY, gdi::SRCINVERT);
        gdi::BitBlt(dc, Left, Top, 75, 300, skin, PlaceholderMaskX, 0, gdi::SRCAND);
        gdi::BitBlt(dc, Left, Top, 75, 300, skin, SpineX, SpineY, gdi::SRCINVERT);
    }

    // The right side when no book hides it.
    if (!RightCovered) {
        if (!isPlaceholder) {
            gdi::BitBlt(dc, Left + 75, Top, 58, 174, skin, SideX, SideY, gdi::SRCCOPY);
            gdi::BitBlt(dc, Left + 75, Top + 174, 58, 126, skin, SideLowMaskX, SideLowY, gdi::SRCAND);
            gdi::BitBlt(dc, Left + 75, Top + 174, 58, 126, skin, SideX, SideLowY, gdi::SRCPAINT);
        } else {
            modMixBlt::AlphaMixBlt(dc, Left + 75, Top, 58, 174, dc, Left + 75, Top, skin, SideX, SideY, fade);
            modMixBlt::InvMaskMixBltAlpha(dc, Left + 75, Top + 174, 58, 126, skin, SideX, SideLowY, dc,
                                          Left + 75, Top + 174, skin, SideLowMaskX, SideLowY,
                                          uint8_t(255 - fade));
        }
    }

    // The top of a pulled-out book.
    const int32_t d = std::min(Top - T0, 118);
    if (d > 0) {
        if (!isPlaceholder) {
            gdi::BitBlt(dc, Left, Top - d, 133, d, skin, TopMaskX, 118 - d, gdi::SRCAND);
            gdi::BitBlt(dc, Left, Top - d, 133, d, skin, TopX, 118 - d, gdi::SRCPAINT);
        } else {
            modMixBlt::InvMaskMixBltAlpha(dc, Left, Top - d, 133, d, skin, TopX, 118 - d, dc, Left, Top - d,
                                          skin, TopMaskX, 118 - d, uint8_t(255 - fade));
        }
    }

    // The board above casts a thin shadow on the book's top edge.
    if (settings_.DrawShadows && !standing) {
        modMixBlt::ColorMixBlt(dc, L0, T0, 75, 2, dc, L0, T0, 0, 159);
        modMixBlt::ColorMixBlt(dc, L0, T0 + 2, 75, 1, dc, L0, T0 + 2, 0, 200);
    }

    // The name; the dragged book's name glows.
    if (Index == Regal_DraggedAlbum) {
        for (const auto& [reach, color] : {std::pair{2, GlowOuter}, std::pair{1, GlowInner}}) {
            gdi::SetTextColor(dc, color);
            for (int dx = -reach; dx <= reach; dx += reach)
                for (int dy = -reach; dy <= reach; dy += reach)
                    if (dx != 0 || dy != 0)
                        DrawSpineText(Index, Left + dx, Top + dy, Caption);
        }
    }
    if (!standing) {
        gdi::SetTextColor(dc, SpineTextColor);
        DrawSpineText(Index, Left, Top, Caption);
    }

    // Shadows left of the book.
    if (settings_.DrawShadows) {
        if (Col > 1 && !isPlaceholder) {
            const int32_t diff = int32_t(Regal_AlbumAni[size_t(Index - 2)]) - Step;
            if (diff > 0)
                modMixBlt::ColorMaskBlt(dc, Left, Top, diff / 2 + (3 * diff) / 20, 300, dc, Left, Top, 0,
                                        skin, GreyMaskX, 0);
        } else if (Col == 1 && Step == 0) {
            modMixBlt::ColorMaskBlt(dc, Left, Top, 4, 300, dc, Left, Top, 0, skin, GreyMaskX, 0);
        }
    }

    gdi::SetBkMode(dc, oldMode);
    if (oldFont)
        gdi::SelectObject(dc, oldFont);
}

// Prints the spine text of book Index whose spine's top-left corner is (X, Y)
// on dc, in dc's text colour, with the spine font selected there.
void LibraryPage::SpineTextOn(gdi::HDC dc, int32_t Index, int32_t X, int32_t Y, const QString& Caption)
{
    const QString text = Caption.isEmpty() && Index >= 1 && Index <= Regal_AlbumNames.size()
                             ? Regal_AlbumNames[Index - 1]
                             : Caption;
    const int32_t alignment = modKorvi::CfgLibraryAlignment;
    if (!SpineTexts)
        SpineTexts = std::make_shared<SpineTextCache>();
    QHash<QString, SpineText>& texts = SpineTexts->texts;
    const QString key = QStringLiteral("%1|%2|").arg(quintptr(SpineFont)).arg(alignment) + text;
    auto found = texts.find(key);
    if (found == texts.end()) {
        // A shelf shows a few hundred names at most; a full cache starts again.
        if (texts.size() >= 600)
            texts.clear();
        SpineText laid;
        laid.strip = std::make_shared<COffScreenDC>();
        const gdi::HDC measure = dc;

        const int32_t dots = TextWidth(measure, QStringLiteral(".."));
        gdi::SIZE e{};
        gdi::GetTextExtentPoint32(measure, QStringLiteral("E"), &e);
        const int32_t x = sys::CLng(std::floor(75 / 2.0 - e.cy / 2.0));
        const int32_t W = TextWidth(measure, text);
        QString shown = text;
        int32_t y = 235;
        // Names too long for the spine end in an ellipsis.
        if (W >= 205 && alignment == 1) {
            shown = text.left(FitCount(measure, text, 204 - dots)) + QStringLiteral("...");
            y = 254;
        } else if (W >= 186 && alignment != 1) {
            shown = text.left(FitCount(measure, text, 185 - dots)) + QStringLiteral("...");
            y = alignment == 2 ? 235 : 250;
        } else if (alignment == 0) {
            y = 65 + W;
        } else if (alignment == 1) {
            y = sys::CLng(std::floor(W / 2.0 + 300 / 2.0)) + 2;
        }
        // The text runs upwards from (x, y), its cell to the right of x: the
        // strip holds just that cell and a small margin around it.
        const int32_t margin = 3;
        const int32_t length = TextWidth(measure, shown);
        const int32_t stripW = e.cy + 2 * margin, stripH = length + 2 * margin;
        laid.strip->Create(dc, stripW, stripH);
        const gdi::HDC strip = laid.strip->hdc();
        if (strip) {
            gdi::BitBlt(strip, 0, 0, stripW, stripH, nullptr, 0, 0, gdi::WHITENESS);
            const gdi::HGDIOBJ old = SpineFont ? gdi::SelectObject(strip, SpineFont) : nullptr;
            gdi::SetBkMode(strip, gdi::TRANSPARENT);
            gdi::SetTextColor(strip, 0);
            gdi::TextOut(strip, margin, length + margin, shown);
            if (old)
                gdi::SelectObject(strip, old);
        }
        laid.dx = x - margin;
        laid.dy = y - length - margin;
        found = texts.insert(key, std::move(laid));
    }
    // The strip's darkness is the text's cover: the text colour goes there.
    const SpineText& laid = *found;
    if (laid.strip && laid.strip->hdc())
        modMixBlt::ColorMaskBlt(dc, X + laid.dx, Y + laid.dy, laid.strip->ScaleWidth(),
                                laid.strip->ScaleHeight(), dc, X + laid.dx, Y + laid.dy,
                                int32_t(gdi::GetTextColor(dc)), laid.strip->hdc(), 0, 0);
}

void LibraryPage::DrawSpineText(int32_t Index, int32_t X, int32_t Y, const QString& Caption)
{
    if (const gdi::HDC dc = picRegalTemp.hDC())
        SpineTextOn(dc, Index, X, Y, Caption);
}

SpineTextCache* LibraryPage::KeptBooks()
{
    const gdi::HDC skin = LibrarySkin ? LibrarySkin->hdc() : nullptr;
    if (!skin)
        return nullptr;
    if (!SpineTexts)
        SpineTexts = std::make_shared<SpineTextCache>();
    SpineTextCache& kept = *SpineTexts;
    // Books of another look are drawn anew.
    const SpineTextCache::Look look{SpineFont, skin, modKorvi::CfgLibraryAlignment, settings_.DrawShadows};
    if (!(kept.booksLook == look) || !kept.plainBook) {
        kept.names.clear();
        kept.runs.clear();
        kept.runPixels = 0;
        kept.plainBook.reset();
        kept.booksLook = look;
        // The same steps as on the shelf, on the plain book's own picture.
        auto plain = std::make_shared<COffScreenDC>();
        plain->Create(skin, 75, 300);
        const gdi::HDC p = plain->hdc();
        if (!p)
            return nullptr;
        gdi::BitBlt(p, 0, 0, 75, 290, skin, SpineX, SpineY, gdi::SRCCOPY);
        gdi::BitBlt(p, 0, 290, 75, 10, skin, FootX, FootY, gdi::SRCCOPY);
        if (settings_.DrawShadows) {
            modMixBlt::ColorMixBlt(p, 0, 0, 75, 2, p, 0, 0, 0, 159);
            modMixBlt::ColorMixBlt(p, 0, 2, 75, 1, p, 0, 2, 0, 200);
        }
        kept.plainBook = std::move(plain);
    }
    return &kept;
}

const KeptBookName* LibraryPage::KeptName(int32_t Index)
{
    SpineTextCache* keptBooks = KeptBooks();
    if (!keptBooks || Index < 1 || Index > Regal_AlbumNames.size())
        return nullptr;
    SpineTextCache& kept = *keptBooks;
    const QString& key = Regal_AlbumNames[Index - 1];
    if (const auto found = kept.names.constFind(key); found != kept.names.cend())
        return &*found;
    // A shelf shows a few hundred names at most; a full store starts again.
    if (kept.names.size() >= 1024)
        kept.names.clear();
    // The whole book with its name, then what differs from the plain book.
    const gdi::HDC plain = kept.plainBook->hdc();
    COffScreenDC whole;
    whole.Create(plain, 75, 300);
    const gdi::HDC w = whole.hdc();
    if (!w)
        return nullptr;
    gdi::BitBlt(w, 0, 0, 75, 300, plain, 0, 0, gdi::SRCCOPY);
    const gdi::HGDIOBJ oldFont = SpineFont ? gdi::SelectObject(w, SpineFont) : nullptr;
    gdi::SetTextColor(w, SpineTextColor);
    SpineTextOn(w, Index, 0, 0, QString());
    if (oldFont)
        gdi::SelectObject(w, oldFont);
    int32_t x0 = 75, y0 = 300, x1 = 0, y1 = 0;
    {
        const gdi::RECT all{0, 0, 75, 300};
        const gdi::ConstPixelRows named(w, all), bare(plain, all);
        if (!named || !bare || named.Width() != 75 || bare.Width() != 75)
            return nullptr;
        for (int32_t y = 0; y < 300; ++y) {
            const uint32_t *a = named.Row(y), *b = bare.Row(y);
            for (int32_t x = 0; x < 75; ++x)
                if (a[x] != b[x]) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x + 1);
                    y0 = std::min(y0, y);
                    y1 = y + 1;
                }
        }
    }
    KeptBookName name;
    if (x1 > x0) {
        name.picture = std::make_shared<COffScreenDC>();
        name.picture->Create(w, x1 - x0, y1 - y0);
        if (!name.picture->hdc())
            return nullptr;
        gdi::BitBlt(name.picture->hdc(), 0, 0, x1 - x0, y1 - y0, w, x0, y0, gdi::SRCCOPY);
        name.x = x0;
        name.y = y0;
    }
    return &*kept.names.insert(key, std::move(name));
}

bool LibraryPage::DrawStandingBooks(int32_t First, int32_t Count)
{
    const gdi::HDC dc = picRegalTemp.hDC();
    SpineTextCache* keptBooks = KeptBooks();
    if (!dc || !keptBooks || Count < 1 || First < 1 || First + Count - 1 > Regal_AlbumNames.size())
        return false;
    SpineTextCache& kept = *keptBooks;
    int32_t Left = 0, Top = 0, row = 0, col = 0;
    GetBookPos(First, Left, Top, row, col);
    Top -= Regal_BufferTop;
    const gdi::HDC plain = kept.plainBook->hdc();

    // One book: the plain book and its name.
    if (Count == 1) {
        const KeptBookName* name = KeptName(First);
        if (!name)
            return false;
        gdi::BitBlt(dc, Left, Top, 75, 300, plain, 0, 0, gdi::SRCCOPY);
        if (const COffScreenDC* picture = name->picture.get())
            gdi::BitBlt(dc, Left + name->x, Top + name->y, picture->ScaleWidth(), picture->ScaleHeight(),
                        picture->hdc(), 0, 0, gdi::SRCCOPY);
        return true;
    }

    // Books side by side come from their kept run, made once.
    const QStringList key = Regal_AlbumNames.mid(First - 1, Count);
    auto found = kept.runs.constFind(key);
    if (found == kept.runs.cend()) {
        auto run = std::make_shared<COffScreenDC>();
        run->Create(plain, 75 * Count, 300);
        const gdi::HDC r = run->hdc();
        if (!r)
            return false;
        for (int32_t i = 0; i < Count; ++i) {
            gdi::BitBlt(r, 75 * i, 0, 75, 300, plain, 0, 0, gdi::SRCCOPY);
            const KeptBookName* name = KeptName(First + i);
            if (!name)
                return false;
            if (const COffScreenDC* picture = name->picture.get())
                gdi::BitBlt(r, 75 * i + name->x, name->y, picture->ScaleWidth(), picture->ScaleHeight(),
                            picture->hdc(), 0, 0, gdi::SRCCOPY);
        }
        // Kept runs hold about as much as a few hundred books; a full store starts again.
        const int64_t pixels = int64_t(75) * Count * 300;
        if (kept.runPixels + pixels > int64_t(256) * 75 * 300) {
            kept.runs.clear();
            kept.runPixels = 0;
        }
        kept.runPixels += pixels;
        found = kept.runs.insert(key, std::move(run));
    }
    const COffScreenDC& run = **found;
    return gdi::BitBlt(dc, Left, Top, run.ScaleWidth(), 300, run.hdc(), 0, 0, gdi::SRCCOPY);
}

void LibraryPage::RegalRedrawAlbum(int32_t Index, bool AtAnimation, bool MovingInto, bool Repaint,
                                   const QString& SpecialCaption, bool Renaming)
{
    const gdi::HDC dc = picRegalTemp.hDC();
    const gdi::HDC skin = LibrarySkin ? LibrarySkin->hdc() : nullptr;
    const int32_t n = int32_t(Regal_AlbumNames.size());
    if (!dc || !skin || Index < 1 || Index > n || size_t(n) != Regal_AlbumAni.size() ||
        Regal_AlbumPaths.size() != n)
        return;

    int32_t L = 0, T = 0, Row = 0, Col = 0;
    GetBookPos(Index, L, T, Row, Col);
    // A row not drawn yet is drawn whole when it comes into view.
    if (Row < 1 || Row > int32_t(Regal_RowDrawn.size()) ||
        Regal_RowDrawn[size_t(Row - 1)].second <= Regal_RowDrawn[size_t(Row - 1)].first)
        return;
    // From here on T is a line of the buffer.
    const int32_t B = Regal_BufferTop;
    T -= B;
    const int32_t bufferW = picRegalTemp.ScaleWidth();
    const bool hasRight = Index < n && Col < Regal_BooksPerRow;
    const auto isPlaceholder = [this](int32_t i) { return Regal_AlbumPaths[i - 1].isEmpty(); };

    // The placeholder to the right keeps its pixels when there are no shadows to redraw.
    int32_t L2 = 0, T2 = 0, row2 = 0, col2 = 0;
    COffScreenDC saved;
    const bool keepRight = hasRight && !settings_.DrawShadows && isPlaceholder(Index + 1);
    if (keepRight) {
        GetBookPos(Index + 1, L2, T2, row2, col2);
        T2 -= B;
        saved.Create(dc, 75, 300);
        gdi::BitBlt(saved.hdc(), 0, 0, 75, 300, dc, L2, T2, gdi::SRCCOPY);
    }

    // The shelf behind the book, reaching under its neighbours.
    const int32_t LeftX = Col > 1 ? (MovingInto ? L - 75 : L + 20) : L - 4;
    const bool placeholderLast = isPlaceholder(n);
    const int32_t RightX =
        hasRight && !(placeholderLast && Index == n - 1 && settings_.DrawShadows) ? L + 150 : L + 237;
    DrawRegalRow(Row, LeftX, RightX);

    if (Col > 1 && (isPlaceholder(Index) || MovingInto)) {
        DrawAlbumBook(Index - 1, false, Regal_AlbumAni[size_t(Index - 2)], QString());
    } else if (Col == 1) {
        gdi::BitBlt(dc, 0, T - 25, 25, 350, skin, 320, 0, gdi::SRCCOPY);
        gdi::BitBlt(dc, 0, T + 325, 25, 25, skin, 320, 0, gdi::SRCCOPY);
        if (!settings_.AutoHideShelves || Host.InEditMode())
            modMixBlt::DrawShadow(dc, 0, T - 25, 5, 375, dc, 0, T - 25, false, 100, false, false, false,
                                  false, false);
    }

    // The book, then its right neighbour over it again.
    const int32_t rightEdge = hasRight ? L + 150 : L + 237;
    DrawAlbumBook(Index, false, Regal_AlbumAni[size_t(Index - 1)], SpecialCaption);

    if (hasRight) {
        const uint8_t rightStep = Regal_AlbumAni[size_t(Index)];
        if (!(AtAnimation && rightStep != 0 && rightStep != 21)) {
            if (keepRight)
                gdi::BitBlt(dc, L2, T2, 75, 300, saved.hdc(), 0, 0, gdi::SRCCOPY);
            else
                DrawAlbumBook(Index + 1, !isPlaceholder(Index + 1), rightStep, QString());
        }
    }

    if (Index == n || Col == Regal_BooksPerRow) {
        gdi::BitBlt(dc, bufferW - 25, T - 25, 25, 350, skin, 320, 0, gdi::SRCCOPY);
        gdi::BitBlt(dc, bufferW - 25, T + 325, 25, 25, skin, 320, 0, gdi::SRCCOPY);
    }

    // A book being renamed keeps its mark.
    if (Renaming)
        DrawMarkedAlbum(true);

    if (Repaint) {
        const int32_t x0 = Renaming ? L : std::min(LeftX, L - int32_t(Regal_AlbumAni[size_t(Index - 1)]));
        if (const gdi::HDC view = picRegal.hDC())
            gdi::BitBlt(view, x0, T + B - RegalScroll.Value(), rightEdge - x0 + 1, 350, dc, x0, T,
                        gdi::SRCCOPY);
    }
}
