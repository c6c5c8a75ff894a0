// The page view's window: opening out of the page picture with the first
// page turning and the desk fading in, page turns, keys, mouse and its
// pointers, the icon bar, switching the presentation mode and closing.
#include "show/frmPageView.h"

#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "gfx/modMixBlt.h"
#include "platform/forms/OnScreen.h"
#include "platform/forms/Screen.h"
#include "platform/sys/Convert.h"
#include "platform/sys/ScreenSaver.h"
#include "show/modPageView.h"

#include <algorithm>
#include <cmath>

namespace {

// The video symbol as a mask: a film frame with a play triangle in black on white.
std::shared_ptr<gdi::Picture> VideoSymbol()
{
    // The border is 3 pixels wide. The film strips fill rows 3 to 7 and 28 to 32, with holes left
    // white where x % 8 is 3 to 5. The triangle starts at x = 18 with rows 10 to 25 and narrows to
    // rows 17 and 18 at x = 32; the half-pixel shift in ty centres it between those two rows.
    constexpr int W = 48, H = 36;
    return gdi::PictureFromPixels(W, H, [](int x, int y) {
        const bool border = x < 3 || x >= W - 3 || y < 3 || y >= H - 3;
        // Sprocket holes along the top and bottom edge.
        const bool strip = (y >= 3 && y < 8) || (y >= H - 8 && y < H - 3);
        const bool hole = strip && (x % 8) >= 3 && (x % 8) < 6;
        const bool stripFill = strip && !hole;
        // The play triangle, pointing right, in the middle.
        const double tx = x - 18.0, ty = y - H / 2.0 + 0.5;
        const bool triangle = tx >= 0 && tx <= 15 && std::abs(ty) <= 8.0 * (1.0 - tx / 15.0);
        const bool black = border || stripFill || triangle;
        return black ? gdi::RGB(0, 0, 0) : gdi::RGB(255, 255, 255);
    });
}

// Waits on the product's clock without letting any event run.
void BusyWaitUntil(double until)
{
    // No key, click or timer can get in between two frames of an animation. A time already past
    // returns at once, so a slow frame adds no further wait.
    while (modAlsoInViewer::GetClock() < until) {
    }
}

} // namespace

// Only settings and handlers are set here, and the host is not touched, so Host can still be
// assigned after construction. What depends on the host is fetched by PrepareWindow.
frmPageView::frmPageView()
{
    SetCaption(QStringLiteral("Seitenansicht"));
    SetBorderStyle(forms::vbBSNone);
    SetFullScreen(true);
    SetBackColor(gdi::RGB(0, 0, 0));
    picWindow.SetAutoRedraw(true);
    GradDia.Face().SetVisible(false);
    lblEditHeight.SetVisible(false);
    lblEditHeight.SetAutoSize(true);
    picEdit.SetVisible(false);
    picEdit.SetAutoRedraw(true);
    txtEdit.SetVisible(false);
    txtEdit.SetBorderStyle(0);
    // The whole caption is selected on entry, so the first typed character replaces it.
    txtEdit.GotFocus = [this] {
        txtEdit.SetSelStart(0);
        txtEdit.SetSelLength(int(txtEdit.Text().size()));
    };
    // 112 is F1. Form_KeyDown ignores keys while this box is visible, so the box has to ask for
    // help itself.
    txtEdit.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == 112)
            ContextHelp();
    };
    picWindow.MouseDown = [this](int b, int s, float x, float y) { Form_MouseDown(b, s, x, y); };
    picWindow.MouseMove = [this](int b, int s, float x, float y) { Form_MouseMove(b, s, x, y); };
    picOSD.SetAutoRedraw(true);
    picOSD.SetVisible(false);
    picOSD.MouseDown = [this](int b, int s, float x, float y) { picOSD_MouseDown(b, s, x, y); };
    picOSD.MouseMove = [this](int b, int s, float x, float y) { picOSD_MouseMove(b, s, x, y); };
    tmrHideMouse.OnTimer = [this] { tmrHideMouse_Timer(); };
    tmrOSD.OnTimer = [this] { tmrOSD_Timer(); };
    VidPlayer.Face.SetVisible(false);
    // A click on the playing video is one on its place on the page (it stops it).
    VidPlayer.Face.MouseDown = [this](int b, int s, float x, float y) {
        // The player's face reports positions relative to itself. Adding its corner gives window
        // positions: (5, 7) on a face at (200, 100) becomes (205, 107).
        Form_MouseDown(b, s, x + float(VidPlayer.Face.Left()), y + float(VidPlayer.Face.Top()));
    };
    VidPlayer.Face.MouseMove = [this](int b, int s, float x, float y) {
        Form_MouseMove(b, s, x + float(VidPlayer.Face.Left()), y + float(VidPlayer.Face.Top()));
    };
    VidPlayer.PositionChanged = [this] { VidPlayer_PositionChanged(); };
    VidPlayer.Prepared = [this] { VidPlayer_Prepared(); };
}

frmPageView::~frmPageView() = default;

// Host wins over DefaultHost. One of the two must be set before the first call, as the fallback is
// dereferenced without a check.
PageViewHost& frmPageView::host()
{
    return Host ? *Host : *DefaultHost;
}

AlbumDocument& frmPageView::Album() const
{
    return (Host ? *Host : *DefaultHost).Album();
}

// ---------------------------------------------------------------- life

void frmPageView::Form_Load()
{
    // The screen saver stays away while the page view is open; the hold is
    // one of several, so the show closing after a switch keeps it.
    sys::InhibitScreenSaver(QStringLiteral("Seitenansicht"));
    // Form_Unload clears this flag as it releases the hold, so one load gives back exactly one
    // hold even if the unload runs twice.
    holdsScreenSaver_ = true;
    ShadowSize = modAlsoInViewer::CfgPageViewShadow ? 3 : 0;
    // -1000 means that no resting place of the hidden pointer has been noted yet; Form_MouseMove
    // tests for it.
    HiddenMouseX = -1000;
    // 0 is no valid kind, so the first SetMouseCursor call is not skipped as a repeat.
    cursorKind_ = 0;
    if (auto picture = VideoSymbol())
        picVid.PutPicture(AnyForm(WindowDC()), picture);
    SetTopMost(true);
    tmrHideMouse.SetEnabled(true);
}

void frmPageView::Form_Unload(int&)
{
    // The video and both timers stop before the host hears of the unload, so no tick of theirs
    // follows that call.
    StopVideo();
    tmrHideMouse.SetEnabled(false);
    tmrOSD.SetEnabled(false);
    host().PageViewUnloaded();
    if (std::exchange(holdsScreenSaver_, false))
        sys::ReleaseScreenSaver();
}

// The window, its pointers, the video symbol and the icon bar, from the host.
void frmPageView::PrepareWindow()
{
    // Start calls this for every opening and every switch of mode. Size and book position are read
    // anew each time, while the pointers and the icon bar are made once and kept.
    PageViewHost& h = host();
    const QSize size = h.WindowSize();
    // Over the whole screen, unless its host asks for another size.
    if (size != forms::Screen.Bounds().size()) {
        SetFullScreen(false);
        Move(0, 0, size.width(), size.height());
    }
    picWindow.Move(0, 0, size.width(), size.height());
    bookRect_ = h.BookRect();
    BookWidth = bookRect_.width();
    BookHeight = bookRect_.height();

    // The order fixes the kinds of SetMouseCursor, which are index + 1: 1 back, 2 forward, 3
    // hidden, 4 play video. The empty name holds the place of the hidden pointer.
    if (cursors_.empty()) {
        for (const char* name : {"page-left", "page-right", "", "video-play"}) {
            gdi::PointerImage c = gdi::LoadPointerImage(
                modKorvi::ProgramDataFile(QString::fromLatin1(name) + QStringLiteral(".cur")));
            // A picture that does not load is replaced by a clear one instead of being left out,
            // which would shift the kinds after it.
            if (c.picture.IsNull())
                c = {gdi::AlphaImage::Clear(32, 32), -1, -1};
            cursors_.push_back(c);
        }
    }
    if (!osd_ && h.HasIconBar()) {
        osd_ = std::make_unique<CShowOSD>();
        osd_->SetUpModeBar(picOSD, WindowDC(), picOSD, tmrOSD);
        // The bar sits at the right edge: a window 1280 wide and a bar 200 wide give 1080. Width
        // is read from the bar, so this comes after its setup.
        osd_->LeftOnSrc = sys::CLng(double(size.width()) - osd_->Width);
    }
}

// Sides must be set by the caller beforehand; a value other than 1 is taken as two pages. This
// runs for the first opening and again from ChangePresMode, so everything that depends on the
// layout is rebuilt here.
void frmPageView::Start(int32_t WithPhoto, bool FromStartPage)
{
    PageViewHost& h = host();
    forms::Screen.SetMousePointer(forms::vbHourglass);
    PrepareWindow();
    // Bar positions equal mode numbers: one side selects 3, two sides select 2. ChangePresMode
    // uses the same sum the other way round.
    if (osd_)
        osd_->SelectedIcon = 4 - Sides;
    atLastPage_ = false;
    started_ = true;
    // Photos kept from an earlier opening may have changed in their files since.
    arrivedPhotos_.clear();

    // The book's geometry and the page limits.
    if (Sides == 1) {
        PageShiftX = 0;
        // Left of turnBackX_ a left click goes back, from it onwards forward. With one page that
        // is a strip of 90 pixels at the book's left edge.
        turnBackX_ = bookRect_.left() + 90;
        SetPageLimits(h.PhotosPerSinglePage());
    } else {
        Sides = 2;
        PageShiftX = 16;
        // With two pages the border lies at the fold: a book 1050 wide at left 100 gives 500 + 124
        // = 624, one pixel short of its middle.
        turnBackX_ = (BookWidth - 16 - 34) / 2 + bookRect_.left() + 16 + 8;
        SetPageLimits(h.PhotosPerDoublePage());
    }

    // The page buffer, and the whole window drawn off screen: the desk
    // lined up with the book's corner, the book's frame, the first page.
    const QRect area = PageArea();
    // At least one pixel each way, so that an empty page area still gives a buffer that can be
    // created.
    PageBuffer.Create(WindowDC(), std::max(area.width(), 1), std::max(area.height(), 1));
    const int32_t winW = picWindow.ScaleWidth(), winH = picWindow.ScaleHeight();
    WindowBuffer = std::make_unique<COffScreenDC>();
    WindowBuffer->Create(WindowDC(), winW, winH);
    gdi::HDC wb = WindowBuffer->hdc();
    modPageView::DrawPageBackground(wb, bookRect_.left() - 319, bookRect_.top() - 240,
                                    winW - bookRect_.left() + 319, winH - bookRect_.top() + 240);
    if (Sides == 1)
        modPageView::DrawOnePageFrame(wb, bookRect_.left(), bookRect_.top() + 20, BookWidth - 11, BookHeight - 28);
    else
        modPageView::DrawTwoPageFrame(wb, bookRect_.left() + 10, bookRect_.top() + 20, BookWidth - 21,
                                      BookHeight - 28);

    SetCurrentPage(GetPageWhichContainsPhoto(WithPhoto), PageBuffer);
    DrawPageBuffer(PageBuffer, wb);

    // Out of the opening program's picture: the first page turns, the desk
    // fades in, once the window is on the screen and shows that picture.
    if (FromStartPage) {
        h.CopyScreenToDC(WindowDC(), winW, winH);
        RefreshWindow();
        // Keys and clicks are ignored until the callback below has run, as it still needs the
        // buffer and the page prepared here.
        opening_ = true;
        forms::WhenOnScreen(*this, [this] {
            opening_ = false;
            // The callback runs later. If the buffer has been let go by then, there is no picture
            // left to open into.
            if (!WindowBuffer)
                return;
            // The animated area has the columns and the bottom edge of the frame drawn above: with
            // two pages it starts 10 pixels further in and is 10 narrower, BookWidth - 21.
            const int32_t e = Sides == 1 ? 0 : 10;
            AnimateOpen(WindowDC(), bookRect_.left() + e, bookRect_.top() + 10, BookWidth - 11 - e, BookHeight - 18,
                        WindowBuffer->hdc(), bookRect_.left() + e, bookRect_.top() + 10, true, 15, false, true,
                        false);
            // The book opens first and its surroundings follow, since the animation leaves the
            // desk around the book untouched.
            FadeAwayDeco(WindowBuffer->hdc());
            ShowStartPage();
        });
        // The callback finishes the opening; going on here would show the finished book before the
        // animation.
        return;
    }
    ShowStartPage();
}

// The book whole on the screen, the next page made ready.
void frmPageView::ShowStartPage()
{
    // The finished page is on the screen before the next one is prepared, so that work does not
    // delay it.
    DrawBufferToForm();
    RefreshWindow();
    WindowBuffer.reset();
    forms::Screen.SetMousePointer(forms::vbDefault);
    PreloadNextPage();
}

// Blends the prepared window over the visible one in four strips around the book. Each step works
// on the result of the step before, so the blends add up.
void frmPageView::FadeAwayDeco(gdi::HDC SrcDC)
{
    FadeSteps = 0;
    const int32_t W = picWindow.ScaleWidth(), H = picWindow.ScaleHeight();
    const QRect& b = bookRect_;
    const int32_t right = b.left() + BookWidth, bottom = b.top() + BookHeight;
    gdi::HDC dc = WindowDC();
    int32_t t = 22;
    for (int32_t step = 0; step < 12; ++step) {
        const double t0 = modAlsoInViewer::GetClock();
        // The strips do not overlap, otherwise the shared pixels would be blended twice in a step
        // and run ahead of the rest. A side without room beside the book is left out.
        const auto strip = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
            modMixBlt::AlphaBlendBlt(dc, x, y, w, h, SrcDC, x, y, uint8_t(255 - t));
        };
        // Reaches 10 rows into the book's rectangle, because AnimateOpen starts only at top + 10.
        if (b.top() > 0)
            strip(b.left(), 0, BookWidth, b.top() + 10);
        if (bottom < H)
            strip(0, bottom, W, H - bottom);
        if (b.left() > 0)
            strip(0, 0, b.left(), bottom);
        if (right < W)
            strip(right, 0, W - right, bottom);
        // t runs 22, 29, 38, 50, 66, 88, 117, 156, 208 and then stays at 255, so the last steps
        // blend at full strength. The limit of 191 keeps the sum in a byte: 191 + 63 is 254, while
        // 192 + 64 would be 256.
        t = t <= 191 ? t + t / 3 : 255;
        RefreshWindow();
        ++FadeSteps;
        BusyWaitUntil(t0 + 0.04);
    }
}

// Brings the source picture onto the destination frame by frame, blocking until done. With one
// page a grey leaf sweeps across; with two, half of the new picture slides in from the fold while
// the rest is uncovered column by column.
void frmPageView::AnimateOpen(gdi::HDC DestDC, int32_t DestLeft, int32_t DestTop, int32_t Width, int32_t Height,
                              gdi::HDC SrcDC, int32_t SrcLeft, int32_t SrcTop, bool IsFirst, int32_t LeftTopPlus,
                              bool Backwards, bool Faster, bool CloseAlbum)
{
    AnimationFrames = 0;
    int32_t S = Faster ? 20 : 30;
    gdi::HBRUSH grey = nullptr;
    if (Sides == 1) {
        // One page takes half as many frames again: 45 instead of 30, or 30 instead of 20 when
        // Faster.
        S = S * 3 / 2;
        grey = gdi::CreateSolidBrush(gdi::RGB(227, 227, 227));
    }
    // Only an opening or a closing runs to the final frame, where the whole picture stands. A
    // plain page turn stops one frame short, so its caller has to put the finished page on the
    // screen.
    const int32_t last = IsFirst || CloseAlbum ? S : S - 1;
    // The column uncovered up to so far. Going back it moves in from the left edge, going forward
    // from the right.
    int32_t prev = Backwards ? 0 : Width;
    // Copies source columns a..b (all rows from `fromRow`) to the same columns of the destination.
    const auto columns = [&](int32_t a, int32_t b, int32_t fromRow = 0, int32_t rows = -1) {
        const int32_t lo = std::min(a, b), hi = std::max(a, b);
        if (hi - lo <= 0)
            return;
        gdi::BitBlt(DestDC, DestLeft + lo, DestTop + fromRow, hi - lo, rows < 0 ? Height - fromRow : rows, SrcDC,
                    SrcLeft + lo, SrcTop + fromRow, gdi::SRCCOPY);
    };
    // Takes positions on the destination surface, not book columns as the lambda above does. The
    // callers cut it off at 0, so the leaf may reach left of the book but not off the surface.
    const auto leaf = [&](int32_t xFrom, int32_t xTo) {
        if (xTo <= xFrom)
            return;
        const gdi::RECT r{xFrom, DestTop, xTo, DestTop + Height};
        gdi::FillRect(DestDC, &r, grey);
    };
    for (int32_t k = 1; k <= last; ++k) {
        const double t0 = modAlsoInViewer::GetClock();
        const double f = double(k) / S, g = double(S - k) / S;
        int32_t edge = prev;
        if (Sides == 1) {
            if (Backwards) {
                // x is the leaf's right edge and s its width, which shrinks to 0. With Width 600
                // and half the frames done, x is 350 and s is 125: columns 0 to 225 show the new
                // page and 225 to 350 are grey.
                const int32_t x = sys::CLng(f * (Width - 100) + 100);
                const int32_t s = sys::CLng(g * g * (Width - 100));
                if (x - s > 0)
                    columns(0, x - s);
                leaf(std::max(0, DestLeft + x - s), DestLeft + x);
                edge = x;
            } else {
                // The mirror case: x runs from the right down to 100 while the leaf grows to its
                // left. Columns right of x are already new, and the final frame fills the
                // remaining 100 instead of drawing a leaf.
                const int32_t x = sys::CLng(g * (Width - 100) + 100);
                const int32_t s = sys::CLng(f * f * (Width - 100));
                columns(x, prev);
                if (k == S) {
                    columns(0, 100);
                } else {
                    leaf(std::max(0, DestLeft + x - s), DestLeft + x);
                }
                edge = x;
            }
        } else {
            // p is the edge of the turning leaf and q its visible width. Going forward with Width
            // 1000 and half the frames done, a is 250, p is 625 and q is 375, so the leaf covers
            // columns 250 to 625. At the end p and q are both 500 and the halves meet at the fold.
            const int32_t a = sys::CLng(g * g * Width);
            const int32_t opening = sys::CLng((1 - g * g) * Width) / 2;
            int32_t p = 0, q = 0;
            if (CloseAlbum) {
                p = Width / 2 - a / 2;
                // Closing widens the leaf slowly at first: 125 instead of 375 columns at half
                // time. p is the one for turning back, so CloseAlbum belongs together with
                // Backwards, as CloseMe passes it.
                q = sys::CLng(f * f * Width) / 2;
            } else if (Backwards) {
                p = Width / 2 - a / 2;
                q = opening;
            } else {
                p = Width / 2 + a / 2;
                q = opening;
            }
            // Rows above L do not slide with the leaf but are drawn at their own columns, which
            // makes the leaf look lowered. The clamp keeps Height - L from going negative.
            const int32_t L = std::clamp(LeftTopPlus, 0, Height);
            if (Backwards) {
                // The leaf: the source's rightmost q columns, lowered by L rows.
                if (q > 0) {
                    gdi::BitBlt(DestDC, DestLeft + p, DestTop + L, q, Height - L, SrcDC, SrcLeft + Width - q,
                                SrcTop + L, gdi::SRCCOPY);
                    if (L > 0)
                        columns(p, p + q, 0, L);
                }
                columns(prev, p);
            } else {
                if (q > 0) {
                    gdi::BitBlt(DestDC, DestLeft + p - q, DestTop + L, q, Height - L, SrcDC, SrcLeft, SrcTop + L,
                                gdi::SRCCOPY);
                    if (L > 0)
                        columns(p - q, p, 0, L);
                }
                columns(p, prev);
            }
            edge = p;
        }
        RefreshWindow();
        ++AnimationFrames;
        // Measured from the start of the frame, so the time spent drawing counts towards it.
        BusyWaitUntil(t0 + 0.013);
        prev = edge;
    }
    if (grey)
        gdi::DeleteObject(grey);
}

// ---------------------------------------------------------------- turning pages

void frmPageView::GoToNextPage()
{
    if (!started_)
        return;
    StopVideo();
    // Going on from the last page closes the view. Otherwise the prepared page is shown first and
    // only then the one after it prepared, as both work with the same preloaded page.
    if (atLastPage_) {
        CloseMe(true);
    } else {
        ShowPreloadedPage();
        PreloadNextPage();
    }
}

void frmPageView::GoToPrevPage()
{
    if (!started_)
        return;
    StopVideo();
    ShowPageTurning(GetPrevPage(currentPage_), true);
}

// ---------------------------------------------------------------- keys

void frmPageView::Form_KeyDown(int& KeyCode, int)
{
    // Keys belong to the caption while it is edited in place.
    if (opening_ || txtEdit.Visible() || KeyCode < 8 || KeyCode > 112)
        return;
    // Only codes from Backspace (8) to F1 (112) get here, and none while the opening runs or a
    // caption is edited.
    switch (KeyCode) {
    case forms::vbKeyBack:
    case forms::vbKeyLeft:
    case forms::vbKeyUp:
        GoToPrevPage();
        break;
    case forms::vbKeyReturn:
        GoToNextPage();
        // KeyCode is passed by reference; setting it to 0 keeps the key from being handled further
        // by the caller.
        KeyCode = 0;
        break;
    case forms::vbKeyEscape:
        CloseMe(true);
        KeyCode = 0;
        break;
    case forms::vbKeySpace:
    case forms::vbKeyRight:
    case forms::vbKeyDown:
        GoToNextPage();
        break;
    case forms::vbKeyEnd:
        if (started_ && !atLastPage_)
            ShowPageTurning(GetLastPage(), false);
        break;
    case forms::vbKeyHome:
        // A previous page without photos means that this is the first page already.
        if (started_ && GetPrevPage(currentPage_).PhotoCount() > 0)
            ShowPageTurning(GetFirstPage(), true);
        break;
    case forms::vbKeyF1:
        ContextHelp();
        break;
    default:
        break;
    }
}

void frmPageView::Form_KeyPress(int&)
{
    // Keys are typed into a caption only while one is edited in place.
}

// ---------------------------------------------------------------- mouse

int32_t frmPageView::GetPhotoAtPos(int32_t X, int32_t Y) const
{
    // From window to page positions: the page starts PageShiftX (0 or 16) right of the book's
    // corner and 31 below it. Right and bottom edges are exclusive, so photos that touch do not
    // share a pixel; where photos overlap, the lowest index wins.
    const int32_t px = X - bookRect_.left() - PageShiftX;
    const int32_t py = Y - bookRect_.top() - 31;
    for (int32_t i = 1; i <= currentPage_.PhotoCount(); ++i)
        if (currentPage_.PhotoLeft(i) <= px && px < currentPage_.PhotoLeft(i) + currentPage_.PhotoWidth(i) &&
            currentPage_.PhotoTop(i) <= py && py < currentPage_.PhotoTop(i) + currentPage_.PhotoHeight(i))
            return i;
    return 0;
}

bool frmPageView::IsVideoAt(int32_t Index) const
{
    // Accepts the 0 that GetPhotoAtPos returns for no photo, so callers can pass its result
    // straight on.
    if (Index < 1 || Index > currentPage_.PhotoCount())
        return false;
    const auto item = currentPage_.PhotoObject(Album(), Index);
    return item && item->ItemType == 1;
}

void frmPageView::Form_MouseDown(int Button, int, float X, float Y)
{
    const int32_t x = sys::CLng(X), y = sys::CLng(Y);
    // A click ends a caption edit first, storing it on its photo.
    if (txtEdit.Visible())
        host().FinishEdit(*this);
    // Comes after the caption is stored, and the click is not used up by that: it still turns the
    // page or starts a video.
    if (!started_ || opening_)
        return;
    if (Button == forms::vbLeftButton) {
        // A video is tested before the side of the page, so a click on it plays instead of
        // turning.
        const int32_t at = GetPhotoAtPos(x, y);
        if (IsVideoAt(at))
            PlayVideo(at);
        else if (x >= turnBackX_)
            GoToNextPage();
        else
            GoToPrevPage();
    } else if (Button == forms::vbMiddleButton) {
        // The middle button turns the opposite way to the left one.
        if (x < turnBackX_)
            GoToNextPage();
        else
            GoToPrevPage();
    } else if (Button == forms::vbRightButton) {
        if (currentPage_.PhotoCount() == 0)
            return;
        const int32_t at = GetPhotoAtPos(x, y);
        // Off the photos the index keeps its earlier value; the OnPhoto argument tells the host
        // whether it applies.
        if (at > 0)
            MenuPhotoIndex = at;
        host().PopupMenu(*this, at > 0, x, y, x > turnBackX_);
    }
}

void frmPageView::Form_MouseMove(int, int, float X, float Y)
{
    const int32_t x = sys::CLng(X), y = sys::CLng(Y);
    // Kind 3 is the hidden pointer. While it is hidden, the icon bar is not told of moves either.
    if (cursorKind_ != 3) {
        if (IsVideoAt(GetPhotoAtPos(x, y)))
            SetMouseCursor(4);
        else
            SetMouseCursor(x < turnBackX_ ? 1 : 2);
        if (osd_) {
            osd_->BGSrcDC = WindowDC();
            osd_->DestDC = picOSD.hDC();
            osd_->MouseMoved(x, y);
        }
        // Switching off and on restarts the countdown, so the pointer hides only after the mouse
        // has rested for the full interval.
        tmrHideMouse.SetEnabled(false);
        tmrHideMouse.SetEnabled(true);
    } else if (std::abs(y - HiddenMouseY) + std::abs(x - HiddenMouseX) >= 20) {
        // The first move after hiding only notes the position. From then on 20 pixels, across and
        // down added, bring the pointer back: from (300, 200), a move to (310, 205) counts 15 and
        // does nothing, (312, 208) counts 20 and shows it. Smaller moves leave the noted position
        // alone, so slow drifting adds up.
        if (HiddenMouseX != -1000) {
            SetMouseCursor(x < turnBackX_ ? 1 : 2);
            tmrHideMouse.SetEnabled(true);
        }
        HiddenMouseX = x;
        HiddenMouseY = y;
    }
}

void frmPageView::tmrHideMouse_Timer()
{
    SetMouseCursor(3);
    tmrHideMouse.SetEnabled(false);
    HiddenMouseX = -1000;
}

void frmPageView::SetMouseCursor(int32_t Kind)
{
    // Also covers the time before PrepareWindow has loaded the pointers, when the list is still
    // empty.
    if (Kind == cursorKind_ || Kind < 1 || Kind > int32_t(cursors_.size()))
        return;
    const gdi::PointerImage& c = cursors_[size_t(Kind - 1)];
    picWindow.SetMouseIcon(c.picture, c.hotX, c.hotY);
    picWindow.SetMousePointer(forms::vbCustom);
    cursorKind_ = Kind;
}

// ---------------------------------------------------------------- the icon bar

void frmPageView::tmrOSD_Timer()
{
    if (osd_)
        osd_->OSDTimer_Timer();
}

void frmPageView::picOSD_MouseMove(int Button, int Shift, float X, float Y)
{
    // The bar lies over the window, so its moves are passed on in window positions; page pointer,
    // highlight and hide countdown then work there too.
    Form_MouseMove(Button, Shift, X + float(picOSD.Left()), Y + float(picOSD.Top()));
}

void frmPageView::picOSD_MouseDown(int, int, float X, float Y)
{
    if (!osd_ || currentPage_.PhotoCount() == 0)
        return;
    const int32_t icon = osd_->MouseDown(picOSD.Left() + sys::CLng(X), picOSD.Top() + sys::CLng(Y));
    // The icon's position is the mode number. Photo 1 of the current page is passed, so the new
    // mode continues from the page being viewed.
    if (icon >= 1 && icon <= 3)
        ChangePresMode(icon, 1);
}

// ---------------------------------------------------------------- modes and closing

void frmPageView::ChangePresMode(int32_t NewMode, int32_t forPhotoIndex)
{
    if (!started_)
        return;
    PageViewHost& h = host();
    StopVideo();
    if (VidPlayer.Loaded())
        VidPlayer.Clear();
    // Looked up before the mode changes, because Start replaces currentPage_. An index that is not
    // on the page gives 0.
    const int32_t index = forPhotoIndex >= 1 && forPhotoIndex <= currentPage_.PhotoCount()
                              ? currentPage_.Photo(forPhotoIndex)
                              : 0;
    if (NewMode == 1) {
        h.ChangeShowMode(1);
        h.StartShowAt(index);
        // The show is started before this window goes, and without the closing animation, which
        // would play over it.
        CloseMe(false);
    } else if ((NewMode == 2 || NewMode == 3) && NewMode != h.ShowMode()) {
        forms::Screen.SetMousePointer(forms::vbHourglass);
        h.ChangeShowMode(NewMode);
        // Mode 2 gives two sides, mode 3 gives one. It must be set before Start, which lays out
        // the book by it.
        Sides = 4 - NewMode;
        Start(index, false);
        if (osd_)
            osd_->DrawOSD();
    }
}

void frmPageView::CloseMe(bool Animation)
{
    // A repeated call after the window is unloaded does nothing.
    if (!Loaded())
        return;
    PageViewHost& h = host();
    if (!h.AnimateClosing())
        Animation = false;
    StopVideo();
    if (VidPlayer.Loaded())
        VidPlayer.Clear();
    // More than 10 rows are needed, since the copy below leaves out the top 10.
    if (Animation && started_ && BookWidth > 0 && BookHeight > 10) {
        WindowBuffer = std::make_unique<COffScreenDC>();
        WindowBuffer->Create(WindowDC(), BookWidth, BookHeight);
        if (auto picture = h.ClosingPicture()) {
            COffScreenDC page;
            page.PutPicture(AnyForm(WindowDC()), picture);
            // Skips the picture's first 10 rows to match the animation, which starts at top + 10;
            // the picture thus ends up exactly in its place.
            if (!page.Invalid())
                gdi::BitBlt(WindowBuffer->hdc(), 0, 0, BookWidth, BookHeight - 10, page.hdc(), 0, 10, gdi::SRCCOPY);
        }
        AnimateOpen(WindowDC(), bookRect_.left(), bookRect_.top() + 10, BookWidth - 40, BookHeight - 10,
                    WindowBuffer->hdc(), 0, 0, false, 0, true, true, true);
        WindowBuffer.reset();
    }
    Unload();
}

void frmPageView::ContextHelp()
{
    // Form_KeyDown and the caption box both come here; the visible box decides on the topic about
    // editing.
    host().ShowHelp(txtEdit.Visible() ? QStringLiteral("usage_show_edittext") : QStringLiteral("usage_pageview"));
}
