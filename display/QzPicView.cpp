/*
 * Shows one picture in a view that zooms and scrolls, and lets the mouse move, size and turn a cut
 * frame over it. A picture passes through TakePicture into the working bitmap PicLoaded, which is
 * cut, turned and possibly held at fewer pixels than the file; sizes, cuts and the frame count in
 * full-size pixels, and workScaleX_ and workScaleY_ convert between the two. PlacePicture works
 * out the visible areas from zoom and position, and DrawPic paints from them, so a layout must
 * come before a draw. The frame is kept in picture pixels (RedBorder...) and derived in view
 * pixels (Frame...). A drag changes only an inverted outline until the button is released.
 */
#include "display/QzPicView.h"

#include "core/modAlsoInViewer.h"
#include "display/PictureWarnings.h"
#include "display/QzKoViewerGeometry.h"
#include "gfx/modMixBlt.h"
#include "gfx/modStretchBrd.h"
#include "gfx/modTurn90.h"
#include "gfx/modTurningLine.h"
#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/PictureInBackground.h"
#include "platform/gdi/PictureProbe.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <cmath>

namespace {

// Stands for a centre the caller left out. A real coordinate of -1000 would be taken as missing
// too.
constexpr int32_t NotGiven = -1000;
constexpr int32_t Green = 0xFF00;
constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Black = 0;
// Inverts what lies under a line, so drawing the same line twice brings the picture back. The drag
// outline is erased this way.
constexpr int VbInvert = 6;
constexpr int VbCopyPen = 13;
constexpr int VbSolid = 0;
constexpr int VbDot = 2;

// A value to the nearest whole number, halves to even, held in 32 bits.
int32_t ToInt(double v)
{
    return sys::CLng(v);
}

// Takes 64 bits so that the sum of two coordinates can be halved without overflow. The division
// cuts toward zero: Half(3) is 1 and Half(-3) is -1.
int32_t Half(int64_t n)
{
    return int32_t(n / 2);
}

struct Corners {
    int32_t x[4];
    int32_t y[4];
};

// The corners of (L, T, W, H) turned by arc about (cx, cy): 0 top-left,
// 1 top-right, 2 bottom-right, 3 bottom-left.
Corners TurnedCorners(int32_t L, int32_t T, int32_t W, int32_t H, double arc, int32_t cx, int32_t cy)
{
    // The corners are the outermost pixels still inside the rectangle, hence the - 1: L 10 and W
    // 20 give columns 10 and 29.
    const int32_t ux[4] = {L, L + W - 1, L + W - 1, L};
    const int32_t uy[4] = {T, T, T + H - 1, T + H - 1};
    Corners c;
    for (int i = 0; i < 4; ++i)
        modAlsoInViewer::RotatePoint(arc, cx, cy, ux[i], uy[i], c.x[i], c.y[i]);
    return c;
}

// Copies a picture into a scratch surface of its size.
void FillFromPicture(DisplayPicture& target, const std::shared_ptr<gdi::Picture>& picture)
{
    // Without a picture the target keeps the size and content it had.
    if (!picture)
        return;
    const int32_t w = picture->PixelSize().width(), h = picture->PixelSize().height();
    target.SetSize(w, h);
    gdi::HDC dc = gdi::CreateBitmapDC(picture->Handle());
    gdi::BitBlt(target.hDC(), 0, 0, w, h, dc, 0, 0, gdi::SRCCOPY);
    gdi::DeleteDC(dc);
}

// The 80 x 80 grey ramp of the red border's band: 9 pixels from dark at the
// edge to light, white inside.
std::shared_ptr<gdi::Picture> BandRamp()
{
    // Index 0 is the outermost pixel on either side: column 0 gets 21, and column 79 gets
    // farSide[0], 24. Where two sides meet, the darker value wins, so pixel (0, 8) is min(21, 222)
    // = 21. The nine entries match the border widths of 9 that DrawRedBorder passes to
    // StretchBorderDC.
    static const int nearSide[9] = {21, 42, 63, 84, 108, 131, 164, 198, 222};
    static const int farSide[9] = {24, 45, 66, 90, 113, 135, 167, 202, 225};
    return gdi::PictureFromPixels(80, 80, [](int x, int y) {
        int g = 255;
        if (x < 9)
            g = std::min(g, nearSide[x]);
        if (y < 9)
            g = std::min(g, nearSide[y]);
        if (x >= 71)
            g = std::min(g, farSide[79 - x]);
        if (y >= 71)
            g = std::min(g, farSide[79 - y]);
        return gdi::RGB(g, g, g);
    });
}

// A line of vector artwork (SVG) from a to b.
QByteArray SvgLine(double ax, double ay, double bx, double by)
{
    return QStringLiteral("<line x1='%1' y1='%2' x2='%3' y2='%4'/>")
        .arg(ax, 0, 'f', 3)
        .arg(ay, 0, 'f', 3)
        .arg(bx, 0, 'f', 3)
        .arg(by, 0, 'f', 3)
        .toUtf8();
}

// The turning arrow drawn at 0 degrees bulges to the left; these turns make
// the arrows of the left, right, top and bottom sides bulge away from the
// frame on their own side (handles and pointers alike).
constexpr int TurnArrowAngle[4] = {0, 180, 90, 270};

// The eight handle icons of 14 x 14 side by side (images on black above,
// masks below: black where the icon is opaque). The sizing arrows are red
// and the turning arrows blue, as the help bubble of the cut tells.
std::shared_ptr<gdi::Picture> HandleIcons()
{
    // Strokes of 2 pixels: four double arrows (across, up and down, the two
    // diagonals), then the turning arrow in four directions.
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='112' height='14' viewBox='0 0 112 14'>"
                     "<g fill='none' stroke='white' stroke-width='2' stroke-linecap='square'>";
    // End points within one 14 x 14 cell; the loop shifts them by 14 * k to the icon's own cell.
    const double arrows[4][4] = {{1, 7, 12, 7}, {7, 1, 7, 12}, {2, 2, 11, 11}, {11, 2, 2, 11}};
    for (int k = 0; k < 4; ++k) {
        const double ax = 14 * k + arrows[k][0], ay = arrows[k][1], bx = 14 * k + arrows[k][2],
                     by = arrows[k][3];
        // From the unit vector along the shaft and its normal, each arrow head gets two strokes
        // that run 4 back along the shaft and 3 to either side. The first arrow starts at (1, 7)
        // with direction (1, 0), so its strokes end at (5, 10) and (5, 4).
        const double length = std::hypot(bx - ax, by - ay);
        const double dx = (bx - ax) / length, dy = (by - ay) / length;
        const double nx = -dy, ny = dx;
        svg += SvgLine(ax, ay, bx, by);
        for (const int end : {0, 1}) {
            const double tx = end ? bx : ax, ty = end ? by : ay;
            const double ix = end ? -dx : dx, iy = end ? -dy : dy;
            svg += SvgLine(tx, ty, tx + ix * 4 + nx * 3, ty + iy * 4 + ny * 3);
            svg += SvgLine(tx, ty, tx + ix * 4 - nx * 3, ty + iy * 4 - ny * 3);
        }
    }
    // The turning arrows of the left, right, top and bottom handles: an arc
    // about the frame's middle.
    for (int k = 4; k < 8; ++k) {
        // The arc is described around (0, 0), so it is first turned there and then moved to the
        // middle of its cell: for k = 4 that is x = 63 in the cell from 56 to 69.
        svg += QStringLiteral("<g transform='translate(%1 7) rotate(%2)'>")
                   .arg(14 * k + 7)
                   .arg(TurnArrowAngle[k - 4])
                   .toUtf8();
        svg += "<path d='M -1 -5.196 A 6 6 0 0 0 -1 5.196'/>";
        svg += SvgLine(-1, -5, -4, -3) + SvgLine(-1, 5, -4, 3) + "</g>";
    }
    svg += "</g></svg>";
    const gdi::AlphaImage icons = gdi::AlphaImage::FromSvg(svg, 112, 14);
    // A pixel at least half covered belongs to an icon.
    const auto on = [&icons](int x, int y) { return icons.Alpha(x, y) >= 128; };
    constexpr gdi::COLORREF White = gdi::RGB(255, 255, 255), Black = 0;
    constexpr gdi::COLORREF SizeRed = gdi::RGB(230, 30, 30), TurnBlue = gdi::RGB(40, 110, 240);
    // DrawRedBorder combines the mask with the picture by AND and then the image by XOR. A black
    // mask pixel clears the spot and the image colour fills it; a white mask over a black image
    // leaves the picture alone. The rim is black in both halves and therefore comes out black.
    return gdi::PictureFromPixels(112, 28, [&](int x, int y) {
        if (y < 14)
            return on(x, y) ? (x < 4 * 14 ? SizeRed : TurnBlue) : Black;
        y -= 14;
        if (on(x, y))
            return Black;
        // A dark rim around every icon so that it shows on light pictures.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                // The cell test keeps the rim of one icon out of its neighbour: at x = 14 the
                // pixel nx = 13 belongs to cell 0 and is passed over. Since -1 / 14 is also 0, a
                // negative nx needs its own test.
                if (nx / 14 == x / 14 && nx >= 0 && ny >= 0 && ny < 14 && on(nx, ny))
                    return Black;
            }
        return White;
    });
}

// The zoom pointer (a magnifier) and the turning pointers: black strokes
// with a white rim.
gdi::AlphaImage PointerIcon(int32_t kind)
{
    QByteArray shape;
    if (kind == 99) {
        shape = "<circle cx='12' cy='12' r='8'/>" + SvgLine(18, 18, 27, 27);
    } else {
        // Kinds 101 to 104 pick the arrow of the left, right, top and bottom side. Kind 105 is
        // taken out before the lookup, because TurnArrowAngle has just four entries; any new kind
        // needs the same care.
        shape = QStringLiteral("<g transform='translate(16 16) rotate(%1)'>")
                    .arg(kind == 105 ? 45 : TurnArrowAngle[kind - 101])
                    .toUtf8();
        shape += "<path d='M -3 -8.660 A 10 10 0 0 0 -3 8.660'/>";
        shape += SvgLine(-2, -8, -6, -5) + SvgLine(-2, 8, -6, 5) + "</g>";
    }
    // The same shape is stroked twice, 4 wide in white and then 2 wide in black, which leaves one
    // pixel of white on each side of the line.
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='32' height='32' viewBox='0 0 32 32'>"
        "<g fill='none' stroke-linecap='square'>"
        "<g stroke='white' stroke-width='4'>" +
        shape + "</g><g stroke='black' stroke-width='2'>" + shape + "</g></g></svg>";
    return gdi::AlphaImage::FromSvg(svg, 32, 32);
}

} // namespace

QzPicView::QzPicView(forms::Container* host)
    : Frame(host), picDest(&Frame), HScroll(&Frame), VScroll(&Frame), ScrollTimer(&Frame, 500, false),
      tmrTurningLine(&Frame, 50, false)
{
    Frame.SetAutoRedraw(true);
    picDest.SetAutoRedraw(true);
    picDest.SetBackColor(bgColor_);
    HScroll.SetOrientation(1);
    VScroll.SetOrientation(0);
    // The bars start hidden and just outside the frame. PlacePicture shows one when the picture
    // outgrows the view, and PlaceControls moves it to its edge.
    HScroll.Move(-40, 0, 40, SBHeight);
    VScroll.Move(-SBWidth, 0, SBWidth, 40);
    HScroll.Face().SetVisible(false);
    VScroll.Face().SetVisible(false);
    PicLoaded.SetSize(10, 10);
    FillFromPicture(picRedBrdSrc, BandRamp());
    FillFromPicture(picArrows, HandleIcons());
    picRedBrd.BackColor = gdi::RGB(255, 255, 255);

    // The handlers below hold this, so the object has to stay at its address for as long as the
    // controls can raise events.
    picDest.MouseDown = [this](int b, int s, float x, float y) { picDest_MouseDown(b, s, x, y); };
    picDest.MouseMove = [this](int b, int s, float x, float y) { picDest_MouseMove(b, s, x, y); };
    picDest.MouseWheel = [this](int notches, bool horizontal) {
        NewScrollbar* bar = horizontal ? &HScroll : &VScroll;
        // A picture that scrolls only sideways: the usual wheel moves the bar there is.
        if (!horizontal && !VScroll.Face().Visible())
            bar = &HScroll;
        if (bar->Face().Visible())
            bar->Wheel(notches);
    };
    picDest.MouseUp = [this](int b, int s, float x, float y) { picDest_MouseUp(b, s, x, y); };
    picDest.KeyDown = [this](int& k, int s) { picDest_KeyDown(k, s); };
    picDest.OLEDragOver = [this](const QStringList& f, int& e, int b, int s, float x, float y, int st) {
        // The handlers of the host are optional, so each one is tested before it is called.
        if (OLEDragOver)
            OLEDragOver(f, e, b, s, x, y, st);
    };
    picDest.OLEDragDrop = [this](const QStringList& f, int b, int s, float x, float y) {
        if (OLEDragDrop)
            OLEDragDrop(f, b, s, x, y);
    };
    Frame.KeyDown = [this](int& k, int s) {
        if (KeyDown)
            KeyDown(k, s);
    };
    Frame.MouseMove = [this](int, int, float, float) {
        if (MouseMove)
            MouseMove();
    };
    Frame.Resize = [this] {
        LayoutView(true);
        PlaceControls();
    };
    HScroll.Change = [this](bool) { Scroll_Change(true); };
    VScroll.Change = [this](bool) { Scroll_Change(false); };
    HScroll.Scroll = [this] { Scroll_Scroll(true); };
    VScroll.Scroll = [this] { Scroll_Scroll(false); };
    ScrollTimer.OnTimer = [this] { ScrollTimer_Timer(); };
    tmrTurningLine.OnTimer = [this] { tmrTurningLine_Timer(); };
    SetPointer(99);
}

QzPicView::~QzPicView() = default;

// ---------------------------------------------------------------- loading

void QzPicView::SetBgColor(int32_t nv)
{
    // Takes effect with the next DrawPic, which hands the colour to picDest; nothing is redrawn
    // here.
    bgColor_ = nv;
}

// Leaves picture_ null and LoadingError set, which other methods test: SetSizeMode then refuses a
// sizing mode, and picDest_MouseDown ignores clicks. It does not touch PicWidth and PicHeight, so
// the caller has to pass the size of the cross picture to Loaded.
void QzPicView::LoadFailed()
{
    // The no-picture picture: a grey field with a cross.
    picture_.reset();
    // The cross picture is shown pixel for pixel, so a scale left from a reduced picture must not
    // stay in force.
    workScaleX_ = workScaleY_ = 1.0;
    if (PicLoaded.SetSize(64, 48)) {
        const gdi::HDC dc = PicLoaded.hDC();
        gdi::FillSolid(dc, 0, 0, 64, 48, gdi::RGB(200, 200, 200));
        const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 3, gdi::RGB(120, 120, 120));
        const gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, pen);
        gdi::MoveToEx(dc, 16, 10, nullptr);
        gdi::LineTo(dc, 48, 38);
        gdi::MoveToEx(dc, 48, 10, nullptr);
        gdi::LineTo(dc, 16, 38);
        gdi::SelectObject(dc, oldPen);
        gdi::DeleteObject(pen);
    }
    IsMetafile = false;
    LoadingError = true;
}

QString QzPicView::Warning() const
{
    // A failed load is reported only when there is a file name, so a null picture given to
    // SetPicture shows the cross without a message. A file that was read in part is reported
    // although LoadingError is false.
    const bool readInPart = !LoadingError && picture_ && picturewarnings::ReadInPart(*picture_);
    return (LoadingError && !PicFileName.isEmpty()) || readInPart ? picturewarnings::PictureNotLoaded() : QString();
}

// Shown is the size in which frame, zoom and scrolling count, after cut and turn; PicLoaded itself
// may hold fewer pixels. Setting AdjSize makes the next PlacePicture fit the new picture to the
// view.
void QzPicView::Loaded(QSize Shown)
{
    PicWidth = Shown.width();
    PicHeight = Shown.height();
    AdjSize = true;
}

// Besides computing the size this can change the cut: when left and right together leave no
// column, both are dropped, and likewise top and bottom. At a width of 100, cuts of 60 and 40 give
// 100 <= 100 and become 0. Cuts of 10 and 20 on 100 x 80 leave 70 x 80, which an Arc of 90 or 270
// turns into 80 x 70.
QSize QzPicView::CutAndTurnedSize(QSize Stored)
{
    if (int64_t(Stored.width()) <= int64_t(LeftCut) + RightCut)
        LeftCut = RightCut = 0;
    if (int64_t(Stored.height()) <= int64_t(TopCut) + BottomCut)
        TopCut = BottomCut = 0;
    const QSize cut(Stored.width() - LeftCut - RightCut, Stored.height() - TopCut - BottomCut);
    return Arc == 90 || Arc == 270 ? cut.transposed() : cut;
}

// Returns false after putting the cross picture in place when there is no picture or no room for
// it. Both outcomes pass through Loaded and so set AdjSize; layout and drawing are left to the
// caller. Stored must not be empty when a picture is given, since the scales are divided by it.
bool QzPicView::TakePicture(std::shared_ptr<gdi::Picture> Picture, QSize Stored)
{
    picture_ = std::move(Picture);
    if (!picture_ || !PicLoaded.SetSize(picture_->PixelSize().width(), picture_->PixelSize().height())) {
        LoadFailed();
        Loaded(QSize(PicLoaded.ScaleWidth(), PicLoaded.ScaleHeight()));
        return false;
    }
    gdi::HDC dc = gdi::CreateBitmapDC(picture_->Handle());
    gdi::BitBlt(PicLoaded.hDC(), 0, 0, PicLoaded.ScaleWidth(), PicLoaded.ScaleHeight(), dc, 0, 0,
                gdi::SRCCOPY);
    gdi::DeleteDC(dc);
    // A file of 4000 x 3000 decoded at 1000 x 750 gives 0.25 both ways. The scales have to stand
    // before ApplyCutAndTurn, which converts the cut with them and swaps them for a quarter turn.
    workScaleX_ = double(PicLoaded.ScaleWidth()) / Stored.width();
    workScaleY_ = double(PicLoaded.ScaleHeight()) / Stored.height();
    LoadingError = false;
    ApplyCutAndTurn(Stored);
    return true;
}

void QzPicView::SetFile(const QString& NewFile, bool DoDraw)
{
    // Comes first because Decode reads the file by this name, not by a parameter.
    PicFileName = NewFile;
    arriving_.reset();
    readingCue_.End();
    storedSize_ = QSize();
    // The last four characters decide, whatever their case. A metafile is also scaled up to fill
    // the view, while CalcFitZoom shows other small pictures at 1:1.
    const QString ext = NewFile.trimmed().right(4).toLower();
    IsMetafile = ext == QLatin1String(".emf") || ext == QLatin1String(".wmf");
    const gdi::PictureProbe probe = gdi::ProbePictureFile(NewFile);
    // A large picture, or one whose header names no size (only its reading
    // finds out what it holds), comes from a worker.
    if (gdi::DecodedInBackground(probe)) {
        LoadInBackground(probe.storedSize);
    } else {
        // Quick to decode: read at once, at the size the screen shows it
        // (zoomed in further, it is read again more finely).
        const QSize fitInto = ShownFitInto(probe.storedSize);
        std::shared_ptr<gdi::Picture> picture = gdi::LoadPicture(NewFile, fitInto);
        // Only a bitmap that was asked for in a reduced size keeps storedSize_. For the rest it
        // stays invalid, and SharpenForZoom then has nothing to read again.
        if (picture && fitInto.isValid() && picture->Type() == gdi::PictureKind::Bitmap) {
            storedSize_ = probe.storedSize;
            TakePicture(picture, probe.storedSize);
        } else {
            TakePicture(picture, picture ? picture->PixelSize() : QSize());
        }
    }
    LayoutView(DoDraw);
}

// Rounds up so that no side becomes 0: 1001 x 750 reduced by 4 gives 251 x 188. A Reduction of 1
// or less gives an invalid size, as ShownFitInto does when no reduction is wanted.
QSize QzPicView::ReducedSize(QSize Stored, int32_t Reduction)
{
    return Reduction > 1 ? QSize((Stored.width() + Reduction - 1) / Reduction,
                                 (Stored.height() + Reduction - 1) / Reduction)
                         : QSize();
}

// Finds the size at which the part left by the cut just fills the screen, or the frame where that
// is larger. On a 1920 x 1080 screen a file of 7680 x 4320 gives fit 0.25 and is read at 1920 x
// 1080; cut to half its width and height it gives 0.5 and 3840 x 2160, so the cut part stays
// sharp. One factor serves both axes, which is why a turned size can be applied to the unturned
// Stored.
QSize QzPicView::ShownFitInto(QSize Stored)
{
    if (!Stored.isValid())
        return QSize();
    const QSize shown = CutAndTurnedSize(Stored);
    const QRect screen = forms::Screen.Bounds();
    const int32_t w = std::max(screen.width(), Frame.ScaleWidth()), h = std::max(screen.height(), Frame.ScaleHeight());
    const double fit = std::min(double(w) / std::max(shown.width(), 1), double(h) / std::max(shown.height(), 1));
    if (fit >= 1.0)
        return QSize();
    return QSize(int32_t(std::ceil(Stored.width() * fit)), int32_t(std::ceil(Stored.height() * fit)));
}

// Until the picture arrives, the view lays out an empty field of its size,
// on which the red border and the cut mark can already be placed. One whose
// size is not known yet is read as stored; until it arrives the view shows
// its background and takes no clicks.
void QzPicView::LoadInBackground(QSize Stored)
{
    picture_.reset();
    LoadingError = false;
    if (!Stored.isValid()) {
        Loaded(QSize(1, 1));
        PicLoaded.SetSize(1, 1);
        gdi::FillSolid(PicLoaded.hDC(), 0, 0, 1, 1, gdi::COLORREF(bgColor_));
        workScaleX_ = workScaleY_ = 1.0;
        Decode(Stored, QSize(), false);
        return;
    }
    const QSize shown = CutAndTurnedSize(Stored);
    Loaded(shown);
    PicLoaded.SetSize(1, 1);
    gdi::FillSolid(PicLoaded.hDC(), 0, 0, 1, 1, gdi::RGB(200, 200, 200));
    // One grey pixel stands for the whole picture. With these scales StretchWork maps any source
    // rectangle to that pixel, while layout and frame already work with the real size.
    workScaleX_ = 1.0 / std::max(shown.width(), 1);
    workScaleY_ = 1.0 / std::max(shown.height(), 1);
    // Reduced on the worker as far as the screen shows it: the window's
    // thread then takes in and draws no more pixels than it shows.
    Decode(Stored, ShownFitInto(Stored), false);
}

void QzPicView::Decode(QSize Stored, QSize fitInto, bool Sharper)
{
    // PictureArrived tells by storedSize_ whether the view has been laid out for this picture, so
    // it is set before the reading starts.
    storedSize_ = Stored;
    // A set arriving_ marks a reading under way; SharpenForZoom starts no second one until
    // PictureArrived has cleared it.
    arriving_ = std::make_shared<int>(0);
    // Nothing of the picture shows yet: a long wait for it shows the hourglass.
    if (!Sharper)
        readingCue_.Begin(picDest);
    gdi::LoadPictureInBackground(
        PicFileName, [fitInto](QSize) { return fitInto; }, arriving_,
        [this, Stored, Sharper](gdi::BackgroundPicture arrived) {
            // The size from the header has priority; the one found while decoding fills in when
            // the header named none.
            PictureArrived(std::move(arrived.picture), Stored.isValid() ? Stored : arrived.storedSize,
                           Sharper);
        });
}

void QzPicView::PictureArrived(std::shared_ptr<gdi::Picture> Picture, QSize Stored, bool Sharper)
{
    arriving_.reset();
    readingCue_.End();
    // Anything but a bitmap is handled like a failed reading: TakePicture gets a null pointer and
    // shows the cross.
    const bool isBitmap = Picture && Picture->Type() == gdi::PictureKind::Bitmap;
    // A picture whose size its header did not tell (which the decoders
    // refuse) is laid out only now.
    if (!storedSize_.isValid()) {
        storedSize_ = Stored;
        TakePicture(isBitmap ? std::move(Picture) : nullptr, Stored);
        LayoutView(true);
        return;
    }
    if (Sharper) {
        // The same picture in more pixels: the view stays as it is laid out,
        // and keeps the coarser picture when no finer one can be had.
        const bool fit = AdjSize;
        // The size is tried here first, because TakePicture would answer a failure with the cross
        // picture and lose the coarser one.
        if (!isBitmap || !PicLoaded.SetSize(Picture->PixelSize().width(), Picture->PixelSize().height()))
            return;
        TakePicture(std::move(Picture), Stored);
        // TakePicture ended in Loaded, which set AdjSize. Left on, it would throw a zoomed view
        // back to the fitted size at the next layout.
        AdjSize = fit;
    } else if (!TakePicture(isBitmap ? std::move(Picture) : nullptr, Stored)) {
        LayoutView(true);
        return;
    }
    // A drag in progress draws the picture when it ends.
    if (!Moving && !Turning)
        DrawPic(false);
}

// Zoomed in beyond the pixels of a picture decoded reduced, the view decodes
// it again on a worker, as finely as the zoom shows it (at most as stored).
void QzPicView::SharpenForZoom()
{
    // Goes on only if the zoom shows more than the working bitmap holds and the file has more to
    // give. The 1.01 allows for scales that are slightly off because bitmap sizes are whole
    // numbers.
    if (arriving_ || !picture_ || PicFileName.isEmpty() || !storedSize_.isValid() ||
        ZoomFactor <= std::max(workScaleX_, workScaleY_) * 1.01 || (workScaleX_ >= 1.0 && workScaleY_ >= 1.0))
        return;
    // Looks for the coarsest of 1/8, 1/4, 1/2 and 1 that is still as fine as the zoom. At a zoom
    // of 0.3 both 0.125 and 0.25 are too coarse, so d ends at 2 and the file is read at half size.
    int32_t d = 8;
    while (d > 1 && 1.0 / d < std::min(ZoomFactor, 1.0))
        d /= 2;
    // A finished reading draws the picture, and DrawPic calls this method again. Asking for a real
    // gain in pixels keeps that from starting the same reading over.
    if (1.0 / d > std::max(workScaleX_, workScaleY_) * 1.01)
        Decode(storedSize_, ReducedSize(storedSize_, d), true);
}

void QzPicView::LoadPicture(const QString& File)
{
    SetFile(File, true);
}

void QzPicView::SetPicture(const std::shared_ptr<gdi::Picture>& Pict)
{
    // With no file behind the picture there is nothing to read again, so it keeps the pixels it
    // came with at any zoom.
    PicFileName.clear();
    arriving_.reset();
    readingCue_.End();
    storedSize_ = QSize();
    IsMetafile = false;
    TakePicture(Pict, Pict ? Pict->PixelSize() : QSize());
    LayoutView(true);
}

void QzPicView::Clear()
{
    PicFileName.clear();
    arriving_.reset();
    readingCue_.End();
    storedSize_ = QSize();
    picture_.reset();
    PicLoaded.SetSize(10, 10);
    PicLoaded.Cls();
    workScaleX_ = workScaleY_ = 1.0;
    IsMetafile = false;
    // The same size as PicLoaded, as the work scale of 1 requires.
    PicWidth = PicHeight = 10;
    AdjSize = true;
    LayoutView(true);
}

void QzPicView::ApplyCutAndTurn(QSize Stored)
{
    // Comes before the cut is used, because it drops cuts that would leave nothing.
    const QSize shown = CutAndTurnedSize(Stored);
    if (LeftCut != 0 || TopCut != 0 || RightCut != 0 || BottomCut != 0) {
        // The cut in the working bitmap's pixels.
        const int32_t w = PicLoaded.ScaleWidth(), h = PicLoaded.ScaleHeight();
        // The limit of w - 1 leaves at least one column for the clamp below. With 4000 stored
        // pixels at scale 0.25, cuts of 400 left and 600 right give l = 100 and nw = 750 out of
        // 1000.
        const int32_t l = std::min(ToInt(LeftCut * workScaleX_), w - 1),
                      t = std::min(ToInt(TopCut * workScaleY_), h - 1);
        const int32_t nw = std::clamp(ToInt((Stored.width() - LeftCut - RightCut) * workScaleX_), 1, w - l);
        const int32_t nh = std::clamp(ToInt((Stored.height() - TopCut - BottomCut) * workScaleY_), 1, h - t);
        // The kept part moves to the top left corner within the same bitmap, and shrinking the
        // bitmap then removes the rest. This order relies on SetSize keeping the pixels that still
        // fit.
        gdi::BitBlt(PicLoaded.hDC(), 0, 0, nw, nh, PicLoaded.hDC(), l, t, gdi::SRCCOPY);
        PicLoaded.SetSize(nw, nh);
    }
    if (modAlsoInViewer::IsGradationSet(Gradation) || Arc != 0)
        modTurn90::TurnArea(PicLoaded, Arc, Gradation.get(), 0, 0, 0, 0);
    // After a quarter turn the bitmap's width comes from the stored height, so the scales change
    // places with the axes.
    if (Arc == 90 || Arc == 270)
        std::swap(workScaleX_, workScaleY_);
    Loaded(shown);
}

void QzPicView::StretchWork(gdi::HDC dc, int32_t L, int32_t T, int32_t W, int32_t H, int32_t SrcL,
                            int32_t SrcT, int32_t SrcW, int32_t SrcH)
{
    // The source rectangle comes in full-size pixels and is converted here: at 0.25 a start of
    // 1000 and a width of 800 become 250 and 200. The limits keep at least one pixel inside the
    // bitmap, so even a tiny part at a high zoom, or the one-pixel field, has something to
    // stretch.
    if (workScaleX_ != 1.0 || workScaleY_ != 1.0) {
        const int32_t w = PicLoaded.ScaleWidth(), h = PicLoaded.ScaleHeight();
        SrcL = std::clamp(ToInt(SrcL * workScaleX_), 0, w - 1);
        SrcT = std::clamp(ToInt(SrcT * workScaleY_), 0, h - 1);
        SrcW = std::clamp(ToInt(SrcW * workScaleX_), 1, w - SrcL);
        SrcH = std::clamp(ToInt(SrcH * workScaleY_), 1, h - SrcT);
    }
    gdi::StretchBlt(dc, L, T, W, H, PicLoaded.hDC(), SrcL, SrcT, SrcW, SrcH, gdi::SRCCOPY);
}

void QzPicView::SetSizeMode(int32_t nv, bool DoShowCutMark, bool DoDraw)
{
    // A failed picture cannot enter a sizing mode, but mode 0 is still accepted, so the mode can
    // be left after a failure.
    if (nv != 0 && LoadingError)
        return;
    if (nv != SizeMode) {
        SizeMode = nv;
        if (nv == 0) {
            SetPointer(99);
            ShowRedBorder = false;
            CalcRedBorderPos();
            // The cut mark is switched on only when the mode really changes to 0; a call that
            // repeats mode 0 ignores DoShowCutMark.
            if (DoShowCutMark)
                ShowCutMark = true;
            tmrTurningLine.SetEnabled(false);
        } else {
            SetPointer(0);
            // Set before the next call, since CalcRedBorderPos returns at once while neither
            // border nor cut mark is shown.
            ShowRedBorder = true;
            CalcRedBorderPos();
            ShowCutMark = false;
            tmrTurningLine.SetEnabled(true);
        }
    }
    if (DoDraw)
        DrawPic(false);
}

void QzPicView::SetPointer(int32_t Kind)
{
    // Mouse moves call this again and again; without the check each would build the pointer's
    // picture anew from its SVG text.
    if (Kind == CurPointer)
        return;
    if (Kind == 99 || (Kind >= 101 && Kind <= 105)) {
        picDest.SetMouseIcon(PointerIcon(Kind));
        picDest.SetMousePointer(99); // vbCustom
    } else {
        picDest.SetMousePointer(Kind);
    }
    CurPointer = Kind;
}

// ---------------------------------------------------------------- layout and scrolling

void QzPicView::Redraw()
{
    LayoutView(true);
}

void QzPicView::LayoutView(bool DoDraw)
{
    PlacePicture(NotGiven, NotGiven, NotGiven, NotGiven);
    if (DoDraw)
        DrawPic(false);
}

// Lays the point SrcCenter of the zoomed picture on the point DestCenter of the view. If the
// view's x 300 is to show picture pixel 100 at zoom 2, SrcCenterX is 200 and PicLeft becomes 100.
// An axis where the picture fits, or both under AdjSize, is centred instead. The scroll bars,
// visible areas and frame position are then brought in line, but nothing is drawn.
void QzPicView::PlacePicture(int32_t DestCenterX, int32_t DestCenterY, int32_t SrcCenterX, int32_t SrcCenterY)
{
    const int32_t innerW = Frame.ScaleWidth(), innerH = Frame.ScaleHeight();
    ClientWidth = innerW;
    ClientHeight = innerH;
    if (AdjSize)
        CalcFitZoom();
    // CalcFitZoom can give zero or less in a view no larger than BorderWidth. The lower bound
    // keeps later divisions by the zoom usable.
    if (ZoomFactor < 0.001)
        ZoomFactor = 0.001;
    // DispWidth and PicLeft still belong to the previous layout here, so a missing centre means
    // the place where the picture's middle was. A width of 0 says that nothing has been laid out
    // yet, and the view's middle then replaces given values too.
    if (DispWidth != 0) {
        if (DestCenterX == NotGiven)
            DestCenterX = ToInt(PicLeft + DispWidth / 2.0);
        if (DestCenterY == NotGiven)
            DestCenterY = ToInt(PicTop + DispHeight / 2.0);
    } else {
        DestCenterX = ToInt(ClientWidth / 2.0);
        DestCenterY = ToInt(ClientHeight / 2.0);
    }
    DispWidth = ToInt(PicWidth * ZoomFactor);
    DispHeight = ToInt(PicHeight * ZoomFactor);
    if (SrcCenterX == NotGiven)
        SrcCenterX = ToInt(DispWidth / 2.0);
    if (SrcCenterY == NotGiven)
        SrcCenterY = ToInt(DispHeight / 2.0);
    // A bar takes room and can thereby make the other one necessary, so the test runs twice. With
    // 500 x 400 inside, bars 16 wide and a picture of 495 x 600, the first pass turns on the
    // vertical bar; the width left is 484, and the second pass turns on the horizontal one.
    for (int pass = 1; pass <= 2; ++pass) {
        if (DispWidth <= ClientWidth || AdjSize) {
            DestCenterX = ToInt(ClientWidth / 2.0);
            SrcCenterX = ToInt(DispWidth / 2.0);
        }
        if (DispHeight <= ClientHeight || AdjSize) {
            DestCenterY = ToInt(ClientHeight / 2.0);
            SrcCenterY = ToInt(DispHeight / 2.0);
        }
        PicLeft = DestCenterX - SrcCenterX;
        PicTop = DestCenterY - SrcCenterY;
        HScrollOn = DispWidth > ClientWidth && !AdjSize;
        // Keeps PicLeft between ClientWidth - DispWidth and 0, so no empty strip opens beside a
        // picture larger than the view: 900 in a view of 500 allows -400 to 0, and -450 becomes
        // -400.
        if (HScrollOn) {
            if (PicLeft > 0)
                PicLeft = 0;
            if (PicLeft + DispWidth < ClientWidth)
                PicLeft = ClientWidth - DispWidth;
        }
        VScrollOn = DispHeight > ClientHeight && !AdjSize;
        if (VScrollOn) {
            if (PicTop > 0)
                PicTop = 0;
            if (PicTop + DispHeight < ClientHeight)
                PicTop = ClientHeight - DispHeight;
        }
        if (!HScrollOn && !VScrollOn)
            break;
        ClientWidth = innerW - (VScrollOn ? SBWidth : 0);
        ClientHeight = innerH - (HScrollOn ? SBHeight : 0);
    }
    // Setting range and value can raise the bars' events. The flag makes Scroll_Change and
    // Scroll_Scroll ignore them, which would otherwise move and draw a layout that is half done.
    InLayout = true;
    CalcVisibleArea();
    if (HScrollOn) {
        HScroll.SetMax(DispWidth - ClientWidth);
        // The bar counts how far the picture is pushed out on the left, so its value is PicLeft
        // with the sign changed; the scroll handlers turn it back.
        HScroll.SetValue(-PicLeft);
        HScroll.Face().SetVisible(true);
        HScroll.SetLargeChange(ClientWidth);
    } else {
        HScroll.Face().SetVisible(false);
    }
    if (VScrollOn) {
        VScroll.SetMax(DispHeight - ClientHeight);
        VScroll.SetValue(-PicTop);
        VScroll.Face().SetVisible(true);
        VScroll.SetLargeChange(ClientHeight);
    } else {
        VScroll.Face().SetVisible(false);
    }
    // From zoom 10 on a small step moves about one whole picture pixel, below that 10 view pixels.
    const int32_t small = ZoomFactor < 10 ? 10 : ToInt(ZoomFactor);
    HScroll.SetSmallChange(small);
    VScroll.SetSmallChange(small);
    InLayout = false;
    // The frame's place depends on the zoom and on PicLeft and PicTop, so it is worked out after
    // these are final.
    CalcRedBorderPos();
    PlaceControls();
}

void QzPicView::CalcFitZoom()
{
    // A zero size would divide by zero; the zoom then stays as it was.
    if (ClientHeight == 0 || PicHeight == 0 || PicWidth == 0)
        return;
    const double rc = double(ClientWidth) / ClientHeight;
    const double rp = double(PicWidth) / PicHeight;
    // If the picture is relatively wider than the view its width decides, otherwise its height. A
    // picture of 1600 x 900 in 800 x 600 compares 1.33 with 1.78 and gets (800 - BorderWidth) /
    // 1600.
    if (PicWidth >= ClientWidth || PicHeight >= ClientHeight || IsMetafile)
        ZoomFactor = rc <= rp ? double(ClientWidth - BorderWidth) / PicWidth
                              : double(ClientHeight - BorderWidth) / PicHeight;
    else
        ZoomFactor = 1.0;
}

namespace {

// The visible part of the picture along one axis: with a scroll bar the view is
// filled from the scrolled position, without one the whole picture lies at its place.
void VisibleSpan(bool scrolled, int32_t client, int32_t picPos, int32_t dispSize, int32_t picSize,
                 double zoom, int32_t& destPos, int32_t& destSize, int32_t& srcPos, int32_t& srcSize)
{
    if (scrolled) {
        destPos = 0;
        // Rounded up to whole picture pixels, so the last column may run past the view instead of
        // leaving a gap. A client size of 499 at zoom 3 needs 166.33 pixels, which gives 167 and a
        // destSize of 501.
        destSize = ToInt(std::ceil(client / zoom) * zoom);
        srcPos = ToInt(-picPos / zoom);
        srcSize = ToInt(destSize / zoom);
    } else {
        destPos = picPos;
        destSize = dispSize;
        srcPos = 0;
        srcSize = picSize;
    }
    srcPos = std::max(srcPos, 0);
    // The rounding can reach past the picture's end. In the view of 499 at zoom 3, a picture of
    // 200 pixels scrolled to picPos -101 gives srcPos 34, and 34 + 167 = 201; srcSize is cut to
    // 166 and destSize to 498, so the scale stays right.
    if (int64_t(srcPos) + srcSize > picSize) {
        srcSize = picSize - srcPos;
        destSize = ToInt(srcSize * zoom);
    }
}

} // namespace

// Has to run after any change of zoom, PicLeft or PicTop and before DrawPic, which takes its
// source and target areas from the fields set here.
void QzPicView::CalcVisibleArea()
{
    VisibleSpan(HScrollOn, ClientWidth, PicLeft, DispWidth, PicWidth, ZoomFactor, DestLeft, DestWidth, SrcLeft,
                SrcWidth);
    VisibleSpan(VScrollOn, ClientHeight, PicTop, DispHeight, PicHeight, ZoomFactor, DestTop, DestHeight, SrcTop,
                SrcHeight);
}

void QzPicView::PlaceControls()
{
    // picDest covers just the part left by the bars, so its coordinates are also those of the
    // client area. It never gets smaller than 1 x 1.
    picDest.Move(0, 0, std::max(ClientWidth, 1), std::max(ClientHeight, 1));
    if (HScrollOn)
        HScroll.Move(0, ClientHeight, ClientWidth, SBHeight);
    if (VScrollOn)
        VScroll.Move(ClientWidth, 0, SBWidth, ClientHeight);
}

void QzPicView::ScrollHoriz(int32_t Count)
{
    // The sum is made in 64 bits, so a very large Count stops at the end of the bar instead of
    // wrapping round: 390 plus 50 with a maximum of 400 gives 400.
    HScroll.SetValue(std::clamp<int64_t>(int64_t(HScroll.Value()) + Count, HScroll.Min(), HScroll.Max()));
}

void QzPicView::ScrollVerti(int32_t Count)
{
    VScroll.SetValue(std::clamp<int64_t>(int64_t(VScroll.Value()) + Count, VScroll.Min(), VScroll.Max()));
}

void QzPicView::Scroll_Change(bool Horizontal)
{
    if (InLayout)
        return;
    if (Horizontal)
        PicLeft = -HScroll.Value();
    else
        PicTop = -VScroll.Value();
    CalcVisibleArea();
    CalcRedBorderPos();
    DrawPic(false);
    // The final position has just been drawn, so a draw still waiting from Scroll_Scroll is no
    // longer needed.
    ScrollTimer.SetEnabled(false);
}

// While the thumb is being dragged only the position is noted, and ScrollTimer_Timer draws
// whatever position is then current. Visible area and frame are not updated until that draw.
void QzPicView::Scroll_Scroll(bool Horizontal)
{
    if (InLayout)
        return;
    if (Horizontal)
        PicLeft = -HScroll.Value();
    else
        PicTop = -VScroll.Value();
    // A running timer is not started afresh. Otherwise a steady drag could keep pushing the draw
    // back.
    if (!ScrollTimer.Enabled())
        ScrollTimer.SetEnabled(true);
}

void QzPicView::ScrollTimer_Timer()
{
    CalcVisibleArea();
    CalcRedBorderPos();
    DrawPic(false);
    ScrollTimer.SetEnabled(false);
}

// Paints in layers: background, picture, border or cut mark, shadow, message. Fast leaves out the
// shadow and the finer reading of the file and uses the quicker stretching.
void QzPicView::DrawPic(bool Fast)
{
    picDest.SetBackColor(bgColor_);
    picDest.Cls();
    gdi::HDC dc = picDest.hDC();
    // In GDI 3 is COLORONCOLOR, which just drops pixels, and 4 is HALFTONE, which averages them
    // and takes longer.
    gdi::SetStretchBltMode(dc, Fast ? 3 : 4);
    StretchWork(dc, DestLeft, DestTop, DestWidth, DestHeight, SrcLeft, SrcTop, SrcWidth, SrcHeight);
    if (ShowRedBorder)
        DrawRedBorder(Fast);
    else if (ShowCutMark)
        DrawCutMark(Fast);
    // Only an uncut picture outside frame editing gets its shadow here, below and to the right. A
    // smaller upright frame gets one from DrawFrameOutline.
    if (RedBorderLeft == 0 && RedBorderTop == 0 && RedBorderWidth == PicWidth &&
        RedBorderHeight == PicHeight && !ShowRedBorder && !Fast) {
        modMixBlt::DrawShadow(dc, DestLeft, DestTop + DestHeight, DestWidth + 5, 5, dc, DestLeft,
                              DestTop + DestHeight, true, 140, false, false, true, true, false);
        modMixBlt::DrawShadow(dc, DestLeft + DestWidth, DestTop, 5, DestHeight, dc, DestLeft + DestWidth,
                              DestTop, false, 140, false, false, true, false, false);
    }
    // A picture file that could not be loaded says so over the no-picture
    // picture, as the show says it, in a colour that reads on the background.
    const QString warning = Warning();
    if (!warning.isEmpty()) {
        // The weights 3, 6 and 1 for red, green and blue add up to 10, so the sum runs from 0 to
        // 2550 and 1280 lies at its middle. Grey 128 gives 1280 and black text, grey 127 gives
        // 1270 and white text.
        const int32_t light = gdi::GetRValue(gdi::COLORREF(bgColor_)) * 3 +
                              gdi::GetGValue(gdi::COLORREF(bgColor_)) * 6 +
                              gdi::GetBValue(gdi::COLORREF(bgColor_));
        picturewarnings::DrawWarningPanel(dc, picDest.ScaleWidth(), picDest.ScaleHeight(), warning, bgColor_,
                                          light >= 1280 ? 0x000000 : 0xFFFFFF,
                                          displaygeometry::PanelIcon::Exclamation);
    }
    picDest.Refresh();
    // Clearing the surface has removed the drag outline. If the flag stayed set, the next
    // ShowDragFrame would "erase" an outline that is gone and so draw a stray one.
    DragFrameDrawn = false;
    if (!Fast)
        SharpenForZoom();
}

// ---------------------------------------------------------------- zoom

void QzPicView::Zoom(double NewZoomFactor, int32_t DestCenterX, int32_t DestCenterY, int32_t SrcCenterX,
                     int32_t SrcCenterY)
{
    const double OldFactor = ZoomFactor;
    bool cancel = false;
    // The host can call the zoom off through cancel, before ZoomFactor or the layout has changed.
    if (BeforeZoom)
        BeforeZoom(NewZoomFactor, cancel);
    if (cancel)
        return;
    const int32_t halfW = Half(picDest.ScaleWidth()), halfH = Half(picDest.ScaleHeight());
    if (DestCenterX == NotGiven)
        DestCenterX = halfW;
    if (DestCenterY == NotGiven)
        DestCenterY = halfH;
    // Unlike in PlacePicture, the source point counts in picture pixels and is multiplied by the
    // new factor later. By default it is the pixel under the view's middle: with halfW 250,
    // PicLeft -100 and factor 2 it is 175. At factor 4 it lies at 700, so PicLeft becomes 250 -
    // 700 = -450 and the same pixel stays in the middle.
    if (SrcCenterX == NotGiven)
        SrcCenterX = ToInt((halfW - PicLeft) / OldFactor);
    if (SrcCenterY == NotGiven)
        SrcCenterY = ToInt((halfH - PicTop) / OldFactor);
    int32_t oldArea[6] = {SrcLeft, SrcTop, SrcWidth, SrcHeight, DestWidth, DestHeight};
    int32_t newArea[6] = {};
    // The layout is made once at the target zoom just to learn which area will be visible at the
    // end; the animation then starts again from the old factor.
    if (AniZoom) {
        ZoomFactor = NewZoomFactor;
        PlacePicture(DestCenterX, DestCenterY, ToInt(SrcCenterX * NewZoomFactor),
                     ToInt(SrcCenterY * NewZoomFactor));
        const int32_t n[6] = {SrcLeft, SrcTop, SrcWidth, SrcHeight, DestWidth, DestHeight};
        std::copy(n, n + 6, newArea);
    }
    // With an unchanged factor neither the drawing nor the Zoomed event below takes place.
    if (NewZoomFactor == OldFactor)
        return;
    if (AniZoom)
        AnimateZoom(OldFactor, NewZoomFactor, DestCenterX, DestCenterY, SrcCenterX, SrcCenterY, oldArea,
                    newArea);
    ZoomFactor = NewZoomFactor;
    PlacePicture(DestCenterX, DestCenterY, ToInt(SrcCenterX * NewZoomFactor),
                 ToInt(SrcCenterY * NewZoomFactor));
    // The host hears of the zoom after the layout but before the drawing, so it can read the new
    // values while the view still shows the previous image.
    if (Zoomed)
        Zoomed();
    DrawPic(false);
}

void QzPicView::AnimateZoom(double OldFactor, double NewFactor, int32_t DestCenterX, int32_t DestCenterY,
                            int32_t SrcCenterX, int32_t SrcCenterY, const int32_t (&oldArea)[6],
                            const int32_t (&newArea)[6])
{
    const bool zoomIn = OldFactor < NewFactor;
    // The still is taken from the end that shows more of the picture, the old area when zooming in
    // and the new one when zooming out. The frames between can then be cut from it without going
    // back to PicLoaded.
    const int32_t(&area)[6] = zoomIn ? oldArea : newArea;
    // The still holds the area as it shows, but never at more than the
    // view's size: zoomed far in, one picture pixel alone covers more than
    // the view, and a still of its full size would only cost memory.
    const int32_t areaW = std::max(area[4], 1), areaH = std::max(area[5], 1);
    const double scaleX = std::min(1.0, double(std::max(picDest.ScaleWidth(), 1)) / areaW);
    const double scaleY = std::min(1.0, double(std::max(picDest.ScaleHeight(), 1)) / areaH);
    // Converts picture pixels to pixels of the still. An area 1000 wide at zoom 8 in a view of 500
    // has scaleX 0.5 and factorX 4, so a pixel 10 to the right of area[0] lies at x = 40 in the
    // still.
    const double factorX = (zoomIn ? OldFactor : NewFactor) * scaleX;
    const double factorY = (zoomIn ? OldFactor : NewFactor) * scaleY;
    const int32_t stillW = std::max(ToInt(areaW * scaleX), 1), stillH = std::max(ToInt(areaH * scaleY), 1);
    DisplayPicture still;
    if (!still.SetSize(stillW, stillH))
        return;
    gdi::SetStretchBltMode(still.hDC(), 4);
    StretchWork(still.hDC(), 0, 0, stillW, stillH, area[0], area[1], area[2], area[3]);
    picDest.SetBackColor(bgColor_);
    picDest.Cls();
    gdi::HDC dc = picDest.hDC();
    gdi::SetStretchBltMode(dc, 3);
    for (int i = 1; i <= 10; ++i) {
        const double t0 = sys::GetClock();
        const double f = OldFactor + (NewFactor - OldFactor) * i / 10;
        ZoomFactor = f;
        PlacePicture(DestCenterX, DestCenterY, ToInt(SrcCenterX * f), ToInt(SrcCenterY * f));
        // When zooming out each frame is smaller than the one before, whose edges would stay
        // visible around it.
        if (!zoomIn)
            picDest.Cls();
        gdi::StretchBlt(dc, DestLeft, DestTop, DestWidth, DestHeight, still.hDC(),
                        ToInt((SrcLeft - area[0]) * factorX), ToInt((SrcTop - area[1]) * factorY),
                        ToInt(SrcWidth * factorX), ToInt(SrcHeight * factorY), gdi::SRCCOPY);
        if (ShowRedBorder)
            DrawRedBorder(true);
        else if (ShowCutMark)
            DrawCutMark(true);
        picDest.Refresh();
        sys::WaitUntil(t0 + 0.009);
    }
}

void QzPicView::InitialZoom(int32_t OldLeft, int32_t OldTop, int32_t OldWidth, int32_t OldHeight,
                            forms::Form* WindowToShow, gdi::HDC Background)
{
    // The start rectangle is kept because FinalZoom later shrinks the picture back into it.
    // WindowToShow is made visible by the animation, so without AniZoom it is left as it is.
    StartLeft = OldLeft;
    StartTop = OldTop;
    StartWidth = OldWidth;
    StartHeight = OldHeight;
    PlacePicture(NotGiven, NotGiven, NotGiven, NotGiven);
    if (AniZoom)
        AnimateGrowth(true, Background, WindowToShow);
    DrawPic(false);
}

void QzPicView::FinalZoom(gdi::HDC Background)
{
    if (AniZoom)
        AnimateGrowth(false, Background, nullptr);
}

// Ten frames of the whole picture, prepared once at the start size, stretched
// to a rectangle between the start rectangle and the picture's place: growing
// (frames 1 to 10) or shrinking (10 down to 1). Each frame wipes the previous
// one from the background, or clears the surface when there is none.
void QzPicView::AnimateGrowth(bool Opening, gdi::HDC Background, forms::Form* WindowToShow)
{
    DisplayPicture still;
    // Without a usable start rectangle there is no animation, but the window must still appear.
    if (StartWidth < 1 || StartHeight < 1 || !still.SetSize(StartWidth, StartHeight)) {
        if (WindowToShow)
            WindowToShow->SetVisible(true);
        return;
    }
    gdi::SetStretchBltMode(still.hDC(), 4);
    gdi::StretchBlt(still.hDC(), 0, 0, StartWidth, StartHeight, PicLoaded.hDC(), 0, 0, PicLoaded.ScaleWidth(),
                    PicLoaded.ScaleHeight(), gdi::SRCCOPY);
    picDest.SetBackColor(bgColor_);
    gdi::HDC dc = picDest.hDC();
    gdi::SetStretchBltMode(dc, 3);
    // Nothing has been drawn yet, so the first frame wipes the whole view; later ones wipe just
    // the rectangle before them.
    int32_t prev[4] = {0, 0, picDest.ScaleWidth(), picDest.ScaleHeight()};
    for (int n = 1; n <= 10; ++n) {
        const int i = Opening ? n : 11 - n;
        const double t0 = sys::GetClock();
        // The last frame of an opening clears to the view's own colour, so the background picture
        // does not remain around the finished view.
        if (Background && !(Opening && i == 10))
            gdi::BitBlt(dc, prev[0], prev[1], prev[2], prev[3], Background, prev[0], prev[1], gdi::SRCCOPY);
        else
            picDest.Cls();
        // Moves in tenths from the start to the final place: from StartLeft 100 to PicLeft 20,
        // step 5 gives 100 - 80 * 5 / 10 = 60.
        const int32_t rect[4] = {ToInt(StartLeft + double(PicLeft - StartLeft) * i / 10),
                                 ToInt(StartTop + double(PicTop - StartTop) * i / 10),
                                 ToInt(StartWidth + double(DispWidth - StartWidth) * i / 10),
                                 ToInt(StartHeight + double(DispHeight - StartHeight) * i / 10)};
        gdi::StretchBlt(dc, rect[0], rect[1], rect[2], rect[3], still.hDC(), 0, 0, StartWidth, StartHeight,
                        gdi::SRCCOPY);
        picDest.Refresh();
        std::copy(rect, rect + 4, prev);
        // The window is shown after the first frame has been drawn, so it opens with a picture in
        // it.
        if (Opening && i == 1 && WindowToShow)
            WindowToShow->SetVisible(true);
        sys::WaitUntil(t0 + 0.009);
    }
}

void QzPicView::ZoomIn()
{
    // While AdjSize is set, PlacePicture replaces any zoom by the fitted one, so it is cleared
    // before the zoom.
    AdjSize = false;
    Zoom(ZoomFactor < 1 ? ZoomFactor * 2 : ZoomFactor * 1.5);
}

void QzPicView::ZoomOut()
{
    AdjSize = false;
    // Mirrors the steps of ZoomIn around 1:1. From 0.5 the way in goes over 1 and 1.5 to 2.25, and
    // the way out passes the same values back to 0.5.
    Zoom(ZoomFactor < 1.5 ? ZoomFactor / 2 : ZoomFactor / 1.5);
}

void QzPicView::ZoomToAdjust()
{
    AdjSize = false;
    // CalcFitZoom writes its result into ZoomFactor. The old value is put back so that Zoom sees
    // the change and can animate it.
    const double keep = ZoomFactor;
    CalcFitZoom();
    const double fit = ZoomFactor;
    ZoomFactor = keep;
    Zoom(fit);
    // Switched on after the zoom, so that from now on the picture follows the size of the view.
    AdjSize = true;
}

// ---------------------------------------------------------------- the red border

void QzPicView::CalcRedBorderFromCut(int32_t cl, int32_t ct, int32_t cr, int32_t cb)
{
    auto set = [this](int64_t l, int64_t t, int64_t w, int64_t h) {
        RedBorderLeft = int32_t(l);
        RedBorderTop = int32_t(t);
        RedBorderWidth = sys::ClampToLong(w);
        RedBorderHeight = sys::ClampToLong(h);
    };
    // The cut is measured on the unturned picture, PicWidth and PicHeight on the turned one, so
    // each Arc assigns the edges anew. At 90 the stored bottom becomes the left side: 400 x 300
    // shows as 300 x 400, and cuts of 10 left, 20 top, 30 right and 40 bottom give a frame at (40,
    // 10) of 240 x 360. FrameToStoredCut goes the other way.
    switch (Arc) {
    case 0:
        set(cl, ct, int64_t(PicWidth) - cl - cr, int64_t(PicHeight) - ct - cb);
        break;
    case 90:
        set(cb, cl, int64_t(PicWidth) - ct - cb, int64_t(PicHeight) - cl - cr);
        break;
    case 180:
        set(cr, cb, int64_t(PicWidth) - cl - cr, int64_t(PicHeight) - ct - cb);
        break;
    case 270:
        set(ct, cr, int64_t(PicWidth) - ct - cb, int64_t(PicHeight) - cl - cr);
        break;
    default:
        break;
    }
    // A cut that leaves nothing in one direction opens the frame to the whole side, so the frame
    // keeps a usable size.
    if (RedBorderWidth < 1) {
        RedBorderLeft = 0;
        RedBorderWidth = PicWidth;
    }
    if (RedBorderHeight < 1) {
        RedBorderTop = 0;
        RedBorderHeight = PicHeight;
    }
}

void QzPicView::CalcRedBorderPos()
{
    if (!ShowRedBorder && !ShowCutMark)
        return;
    // In 64 bits: at a large zoom the frame can lie far outside the view.
    auto clamp = [](double v) { return sys::CLng(v); };
    // Picture pixels become view pixels by the zoom, shifted by the picture's place: RedBorderTop
    // 50 at zoom 2 with PicTop -30 gives 70.
    FrameTop = clamp(double(ToInt(RedBorderTop * ZoomFactor)) + PicTop);
    FrameLeft = clamp(double(ToInt(RedBorderLeft * ZoomFactor)) + PicLeft);
    FrameWidth = ToInt(RedBorderWidth * ZoomFactor);
    FrameHeight = ToInt(RedBorderHeight * ZoomFactor);
}

void QzPicView::DrawCutMark(bool Fast)
{
    // An upright frame that encloses the whole picture cuts nothing off, so no mark is drawn.
    if (RedBorderArc == 0 && PicLeft >= FrameLeft && PicTop >= FrameTop && DispWidth <= FrameWidth &&
        FrameHeight >= DispHeight)
        return;
    DrawFrameOutline(FrameLeft, FrameTop, FrameWidth, FrameHeight, RedBorderArc, true, White, Black, false,
                     Fast);
}

void QzPicView::DrawFrameOutline(int32_t Left, int32_t Top, int32_t Width, int32_t Height, float Arc,
                                 bool Static, int32_t Colour1, int32_t Colour2, bool NoGuides, bool Fast)
{
    if (Arc != 0) {
        const Corners c =
            TurnedCorners(Left, Top, Width, Height, Arc, Left + Half(Width), Top + Half(Height));
        auto mid = [&](int a, int b) {
            return QPoint(Half(int64_t(c.x[a]) + c.x[b]), Half(int64_t(c.y[a]) + c.y[b]));
        };
        // Past 22.5 degrees a triangle joins the middles of the left, right and bottom sides. Its
        // tip points to the frame's own bottom, which the outline alone does not tell.
        if (std::fabs(Arc) > float(M_PI / 8) && !NoGuides) {
            const QPoint bottom = mid(3, 2), left = mid(0, 3), right = mid(1, 2);
            for (int pass = 0; pass < 2; ++pass) {
                const int32_t col = pass == 0 ? 0x808080 : 0xC0C0C0;
                picDest.DrawStyle = pass == 0 ? VbSolid : VbDot;
                picDest.Line(bottom.x(), bottom.y(), left.x(), left.y(), col);
                picDest.Line(bottom.x(), bottom.y(), right.x(), right.y(), col);
                picDest.Line(right.x(), right.y(), left.x(), left.y(), col);
            }
            picDest.DrawStyle = VbSolid;
        }
        if (Static) {
            // A solid line in one colour with a dotted one in the other over it stays visible on
            // light and dark pictures alike.
            for (int pass = 0; pass < 2; ++pass) {
                picDest.DrawStyle = pass == 0 ? VbSolid : VbDot;
                for (int i = 0; i < 4; ++i)
                    picDest.Line(c.x[i], c.y[i], c.x[(i + 1) % 4], c.y[(i + 1) % 4],
                                 pass == 0 ? Colour2 : Colour1);
            }
            picDest.DrawStyle = VbSolid;
        } else {
            // Points 1 to 4; element 0 is the procedure's own.
            std::vector<int32_t> xs = {0, c.x[0], c.x[1], c.x[2], c.x[3]},
                                 ys = {0, c.y[0], c.y[1], c.y[2], c.y[3]};
            modTurningLine::DrawTurningLineDC(picDest.hDC(), picDest.ScaleWidth(), picDest.ScaleHeight(),
                                              TurnPhase, xs, ys);
            // The timer calls this without a DrawPic, so the new phase has to be brought to the
            // screen here.
            picDest.Refresh();
        }
        return;
    }
    if (Static) {
        picDest.Line(Left, Top, Left + Width - 1, Top + Height - 1, Colour2, forms::PictureBox::Box);
        picDest.DrawStyle = VbDot;
        picDest.Line(Left, Top, Left + Width - 1, Top + Height - 1, Colour1, forms::PictureBox::Box);
        picDest.DrawStyle = VbSolid;
    } else {
        modTurningLine::DrawTurningLine(picDest, TurnPhase, Left, Top, Width, Height, Colour1, Colour2);
    }
    if (!Fast) {
        gdi::HDC dc = picDest.hDC();
        modMixBlt::DrawShadow(dc, Left, Top + Height, Width + 5, 5, dc, Left, Top + Height, true, 140, false,
                              false, true, true, false);
        modMixBlt::DrawShadow(dc, Left + Width, Top, 5, Height, dc, Left + Width, Top, false, 140, false,
                              false, true, false, false);
    }
}

std::array<bool, 12> QzPicView::HandlesShown() const
{
    const bool offLeft = FrameLeft < -13, offTop = FrameTop < -13;
    const bool pastRight = FrameLeft >= ClientWidth, pastBottom = FrameTop >= ClientHeight;
    // The order must match hx, hy and icon in DrawRedBorder: left, right, top and bottom, then the
    // four corners, then the four turning handles, which are shown at any position.
    return {!offLeft,
            !pastRight,
            !offTop,
            !pastBottom,
            !(offLeft || offTop),
            !(pastBottom || pastRight),
            !(pastBottom || offTop),
            !(offLeft || pastRight),
            true,
            true,
            true,
            true};
}

void QzPicView::DrawRedBorder(bool Fast)
{
    // Starts as the whole frame and is trimmed below when an upright frame reaches far out of the
    // view. The timer draws the moving line along this same rectangle.
    OutlineLeft = FrameLeft;
    OutlineTop = FrameTop;
    OutlineWidth = FrameWidth;
    OutlineHeight = FrameHeight;
    if (Fast) {
        DrawFrameOutline(FrameLeft, FrameTop, FrameWidth, FrameHeight, RedBorderArc, true, White, Black,
                         false, true);
        return;
    }
    gdi::HDC dc = picDest.hDC();
    const int32_t cx = FrameLeft + Half(FrameWidth), cy = FrameTop + Half(FrameHeight);
    if (RedBorderArc != 0) {
        const Corners c =
            TurnedCorners(FrameLeft + 1, FrameTop + 1, FrameWidth - 2, FrameHeight - 2, RedBorderArc, cx, cy);
        picDest.DrawWidth = 2;
        for (int i = 0; i < 4; ++i)
            picDest.Line(c.x[i], c.y[i], c.x[(i + 1) % 4], c.y[(i + 1) % 4], Green);
        picDest.DrawWidth = 1;
        int32_t minX = std::min(c.x[0], c.x[3]), maxX = std::max(c.x[1], c.x[2]);
        int32_t minY = std::min(c.y[0], c.y[1]), maxY = std::max(c.y[2], c.y[3]);
        minX = std::max(minX, 0);
        minY = std::max(minY, 0);
        maxX = std::min(maxX, ClientWidth - 1);
        maxY = std::min(maxY, ClientHeight - 1);
        if (maxX - minX <= 1 || maxY - minY <= 1)
            return;
        picRedBrd.SetSize(maxX - minX + 1, maxY - minY + 1);
        picRedBrd.Cls();
        // Builds the mask from eleven filled shapes, each one pixel further in and lighter than
        // the last: grey 0, 25, 51 and so on up to 255. Each leaves just a thin rim of the one
        // before, which gives a turned frame a band from dark to light like that of BandRamp.
        for (int i = 0; i <= 10; ++i) {
            const int32_t g = (i * 255) / 10;
            const Corners p = TurnedCorners(FrameLeft + 1 + i, FrameTop + 1 + i, FrameWidth - 2 - 2 * i,
                                            FrameHeight - 2 - 2 * i, RedBorderArc, cx, cy);
            gdi::POINT pts[4];
            // The mask's pixel (0, 0) lies at (minX, minY) of the view, so the corners are shifted
            // by that amount.
            for (int k = 0; k < 4; ++k)
                pts[k] = {p.x[k] - minX, p.y[k] - minY};
            gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::RGB(g, g, g));
            gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::RGB(g, g, g));
            gdi::HGDIOBJ oldPen = gdi::SelectObject(picRedBrd.hDC(), pen);
            gdi::HGDIOBJ oldBrush = gdi::SelectObject(picRedBrd.hDC(), brush);
            gdi::Polygon(picRedBrd.hDC(), pts, 4);
            gdi::SelectObject(picRedBrd.hDC(), oldPen);
            gdi::SelectObject(picRedBrd.hDC(), oldBrush);
            gdi::DeleteObject(pen);
            gdi::DeleteObject(brush);
        }
        modMixBlt::ColorMaskBlt(dc, minX, minY, maxX - minX + 1, maxY - minY + 1, dc, minX, minY, Green,
                                picRedBrd.hDC(), 0, 0);
    } else if (FrameWidth < 22 || FrameHeight < 22) {
        // Two bands of 9 pixels would fill almost all of a side below 22, so such a frame gets a
        // plain box.
        picDest.Line(FrameLeft + 1, FrameTop + 1, FrameLeft + FrameWidth - 2, FrameTop + FrameHeight - 2,
                     Green, forms::PictureBox::Box);
    } else {
        if (!(int64_t(FrameLeft) + FrameWidth >= 0 && FrameTop <= ClientHeight && FrameLeft <= ClientWidth &&
              int64_t(FrameTop) + FrameHeight >= 0))
            return;
        // The frame is trimmed to 9 pixels beyond the view, the width of the band, so a side that
        // lies outside stays out of sight and the mask never grows much beyond the view. With
        // FrameLeft -200, FrameWidth 900 and a client width of 500, OutlineLeft becomes -9 and
        // OutlineWidth 709, then 518.
        if (FrameLeft < -9) {
            OutlineLeft = -9;
            OutlineWidth -= -9 - FrameLeft;
        }
        if (FrameTop < -9) {
            OutlineTop = -9;
            OutlineHeight -= -9 - FrameTop;
        }
        if (int64_t(OutlineLeft) + OutlineWidth > ClientWidth + 9)
            OutlineWidth = ClientWidth + 9 - OutlineLeft;
        if (int64_t(OutlineTop) + OutlineHeight > ClientHeight + 9)
            OutlineHeight = ClientHeight + 9 - OutlineTop;
        picRedBrd.SetSize(std::max(OutlineWidth, 1), std::max(OutlineHeight, 1));
        picRedBrd.Cls();
        modStretchBrd::StretchBorderDC(picRedBrd.hDC(), 0, 0, OutlineWidth - 2, OutlineHeight - 2,
                                       picRedBrdSrc.hDC(), 0, 0, 80, 80, 9, 9, 9, 9, gdi::SRCCOPY, true);
        // The part of the outline inside the view. Its offset from the outline, x - OutlineLeft,
        // later picks the matching part of the mask.
        int32_t x = OutlineLeft, y = OutlineTop, w = OutlineWidth, h = OutlineHeight;
        if (x < 0) {
            w += x;
            x = 0;
        }
        if (y < 0) {
            h += y;
            y = 0;
        }
        if (x + w > ClientWidth)
            w = ClientWidth - x;
        if (y + h > ClientHeight)
            h = ClientHeight - y;
        if (w <= 0 || h <= 0)
            return;
        modMixBlt::ColorMaskFrameBlt(dc, x + 1, y + 1, w - 2, h - 2, dc, x + 1, y + 1, Green, picRedBrd.hDC(),
                                     x - OutlineLeft, y - OutlineTop, 9);
    }
    DrawFrameOutline(OutlineLeft, OutlineTop, OutlineWidth, OutlineHeight, RedBorderArc, false, White, Black,
                     false, false);
    // Handles are left out only when both sides are short; a long narrow frame keeps them.
    if (FrameWidth < 22 && FrameHeight < 22)
        return;
    const int32_t midX = ToInt(FrameLeft + FrameWidth / 2.0);
    // The sizing handles sit 8 or 9 pixels inside the edge and the turning handles 8 outside,
    // within the strips 14 wide that HitTest assigns to them.
    const int32_t hx[12] = {FrameLeft + 9,
                            FrameLeft + FrameWidth - 8,
                            midX,
                            midX,
                            FrameLeft + 8,
                            FrameLeft + FrameWidth - 8,
                            FrameLeft + FrameWidth - 8,
                            FrameLeft + 8,
                            FrameLeft - 8,
                            FrameLeft + FrameWidth + 8,
                            midX,
                            midX};
    const int32_t hy[12] = {cy,           cy,
                            FrameTop + 9, FrameTop + FrameHeight - 8,
                            FrameTop + 8, FrameTop + FrameHeight - 8,
                            FrameTop + 8, FrameTop + FrameHeight - 8,
                            cy,           cy,
                            FrameTop - 8, FrameTop + FrameHeight + 8};
    const int icon[12] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 7};
    const std::array<bool, 12> shown = HandlesShown();
    for (int i = 0; i < 12; ++i) {
        int32_t x = hx[i], y = hy[i];
        // On a turned frame the handles turn with it about its middle and are drawn without asking
        // HandlesShown, whose tests hold for an upright frame.
        if (RedBorderArc != 0)
            modAlsoInViewer::RotatePoint(RedBorderArc, cx, cy, hx[i], hy[i], x, y);
        else if (!shown[i])
            continue;
        // The mask in the lower half goes first and clears the spot. In the other order it would
        // wipe out the icon just drawn.
        gdi::BitBlt(dc, x - 7, y - 7, 14, 14, picArrows.hDC(), 14 * icon[i], 14, gdi::SRCAND);
        gdi::BitBlt(dc, x - 7, y - 7, 14, 14, picArrows.hDC(), 14 * icon[i], 0, gdi::SRCINVERT);
    }
}

// ---------------------------------------------------------------- the drag outline

void QzPicView::ShowDragFrame(int32_t Left, int32_t Top, int32_t Width, int32_t Height, float Arc,
                              bool IsMove, int32_t RefX, int32_t RefY)
{
    if (Left == DragLeft && Top == DragTop && Height == DragHeight && Width == DragWidth && Arc == DragArc &&
        DragFrameDrawn && RefX == TurnRefX && RefY == TurnRefY)
        return;
    picDest.DrawMode = VbInvert;
    // The rectangle is passed by reference and may come back corrected. The corrected values are
    // stored, because the next erase must repeat exactly these lines and picDest_MouseUp makes the
    // new frame from them.
    DrawDragFrame(Left, Top, Width, Height, Arc, IsMove, DragFrameDrawn, false, RefX, RefY);
    DragLeft = Left;
    DragTop = Top;
    DragWidth = Width;
    DragHeight = Height;
    DragArc = Arc;
    TurnRefX = RefX;
    TurnRefY = RefY;
    // The other drawing of this class expects the normal pen, so the inverting one must not stay
    // set.
    picDest.DrawMode = VbCopyPen;
    DragFrameDrawn = true;
    picDest.Refresh();
}

void QzPicView::DrawDragFrame(int32_t& Left, int32_t& Top, int32_t& Width, int32_t& Height, float Arc,
                              bool IsMove, bool EraseFirst, bool NoCorrection, int32_t RefX, int32_t RefY)
{
    // Draws the last outline a second time, which removes it. It works on copies since the
    // parameters are references, switches the corrections off so that the lines hit the same
    // pixels, and passes EraseFirst as false so that the call does not repeat itself.
    auto erase = [&] {
        int32_t l = DragLeft, t = DragTop, w = DragWidth, h = DragHeight;
        DrawDragFrame(l, t, w, h, DragArc, IsMove, false, true, TurnRefX, TurnRefY);
    };
    if (Arc == 0 && !Turning) {
        if (EraseFirst)
            erase();
        picDest.Line(Left, Top, Left + Width - 1, Top + Height - 1, Black, forms::PictureBox::Box);
        return;
    }
    int32_t cx, cy;
    // A moved frame turns about its own new middle, while a sized or turned one stays bound to the
    // middle of the frame it started from.
    if (IsMove) {
        cx = Left + Half(Width);
        cy = Top + Half(Height);
    } else {
        cx = FrameLeft + Half(FrameWidth);
        cy = FrameTop + Half(FrameHeight);
    }
    Corners c = TurnedCorners(Left, Top, Width, Height, Arc, cx, cy);
    if (Turning) {
        // While turning, the outline shrinks about its middle, a pixel at a time and in the
        // frame's proportions, until its corners lie within the picture. At a ratio of 1.5 a
        // height of 200 goes to 199 and the width to 298. The mouse handler passes the full frame
        // size each time, so the outline grows again when turned back.
        const double ratio = RedBorderHeight != 0 ? double(RedBorderWidth) / RedBorderHeight : 1.0;
        while (Width > 1 && Height > 1) {
            if (std::min(c.y[0], c.y[1]) < PicTop ||
                std::max(c.y[2], c.y[3]) >= int64_t(PicTop) + DispHeight) {
                --Height;
                Width = ToInt(ratio * Height);
            } else if (std::min(c.x[0], c.x[3]) < PicLeft ||
                       std::max(c.x[1], c.x[2]) >= int64_t(PicLeft) + DispWidth) {
                --Width;
                Height = ToInt(Width / ratio);
            } else {
                break;
            }
            Left = cx - Half(Width);
            Top = cy - Half(Height);
            c = TurnedCorners(Left, Top, Width, Height, Arc, cx, cy);
        }
    }
    if (IsMove && !Turning && !NoCorrection) {
        // A moved outline is pushed back by just the amount its outermost corner sticks out of the
        // picture.
        const int64_t right = int64_t(PicLeft) + DispWidth - 1, bottom = int64_t(PicTop) + DispHeight - 1;
        const int32_t minX = std::min(c.x[0], c.x[3]), maxX = std::max(c.x[1], c.x[2]);
        const int32_t minY = std::min(c.y[0], c.y[1]), maxY = std::max(c.y[2], c.y[3]);
        if (minX < PicLeft)
            Left += PicLeft - minX;
        else if (maxX > right)
            Left -= int32_t(maxX - right);
        if (minY < PicTop)
            Top += PicTop - minY;
        else if (maxY > bottom)
            Top -= int32_t(maxY - bottom);
        c = TurnedCorners(Left, Top, Width, Height, Arc, Left + Half(Width), Top + Half(Height));
    }
    if (!IsMove && !Turning && !NoCorrection && (Height > DragHeight || Width > DragWidth)) {
        if (std::max(c.x[1], c.x[2]) > int64_t(PicLeft) + DispWidth - 1 ||
            std::min(c.x[0], c.x[3]) < PicLeft || std::min(c.y[0], c.y[1]) < PicTop ||
            std::max(c.y[2], c.y[3]) > int64_t(PicTop) + DispHeight - 1) {
            // A turned frame that would grow out of the picture is refused: the caller gets the
            // last accepted rectangle back. Returning before the erase leaves the outline on the
            // screen as it is.
            Left = DragLeft;
            Top = DragTop;
            Width = DragWidth;
            Height = DragHeight;
            return;
        }
    }
    if (EraseFirst)
        erase();
    for (int i = 0; i < 4; ++i)
        picDest.Line(c.x[i], c.y[i], c.x[(i + 1) % 4], c.y[(i + 1) % 4], Black);
    // The corners have rounded to an upright rectangle, so the guide lines are left out. While
    // turning, a second box one pixel further out shows that the frame now stands straight.
    if (c.y[1] == c.y[0] && c.x[3] == c.x[0]) {
        if (Turning) {
            const float ox[4] = {float(c.x[0] - 1), float(c.x[1] + 1), float(c.x[2] + 1), float(c.x[3] - 1)};
            const float oy[4] = {float(c.y[0] - 1), float(c.y[1] - 1), float(c.y[2] + 1), float(c.y[3] + 1)};
            for (int i = 0; i < 4; ++i)
                picDest.Line(ox[i], oy[i], ox[(i + 1) % 4], oy[(i + 1) % 4], Black);
        }
        return;
    }
    if (Turning) {
        if (FrameLeft < RefX && RefX < FrameLeft + FrameWidth - 1) {
            // Shows where the frame was grabbed, as a share of its width carried over to the
            // turned top and bottom edges: RefX 150 in a frame from 100 with width 200 gives 0.25.
            const double t = double(RefX - FrameLeft) / FrameWidth;
            picDest.Line(float(c.x[0] + t * (c.x[1] - c.x[0])), float(c.y[0] + t * (c.y[1] - c.y[0])),
                         float(c.x[3] + t * (c.x[2] - c.x[3])), float(c.y[3] + t * (c.y[2] - c.y[3])), Black);
        }
        if (FrameTop < RefY && RefY < FrameTop + FrameHeight - 1) {
            const float u = float(double(RefY - FrameTop) / FrameHeight);
            // Near the middle this line would fall on the one between the side middles drawn
            // below, and two inverted lines on the same pixels cancel each other.
            if (!(u >= 0.48f && u <= 0.52f))
                picDest.Line(float(c.x[0] + u * (c.x[3] - c.x[0])), float(c.y[0] + u * (c.y[3] - c.y[0])),
                             float(c.x[1] + u * (c.x[2] - c.x[1])), float(c.y[1] + u * (c.y[2] - c.y[1])),
                             Black);
        }
    }
    auto mid = [&](int a, int b) {
        return QPoint(Half(int64_t(c.x[a]) + c.x[b]), Half(int64_t(c.y[a]) + c.y[b]));
    };
    const QPoint r = mid(1, 2), l = mid(0, 3), b1 = mid(3, 2), b2 = mid(2, 3);
    picDest.Line(r.x(), r.y(), l.x(), l.y(), Black);
    picDest.Line(b1.x(), b1.y(), l.x(), l.y(), Black);
    picDest.Line(b2.x(), b2.y(), r.x(), r.y(), Black);
}

// ---------------------------------------------------------------- mouse editing

void QzPicView::FrameCoords(float X, float Y, int32_t& MX, int32_t& MY) const
{
    if (RedBorderArc == 0) {
        MX = ToInt(X);
        MY = ToInt(Y);
        return;
    }
    // Turns the mouse point back by the frame's angle about its middle, so hit tests and sizing
    // can treat the frame as upright.
    modAlsoInViewer::RotatePoint(-RedBorderArc, FrameLeft + Half(FrameWidth), FrameTop + Half(FrameHeight),
                                 ToInt(X), ToInt(Y), MX, MY);
}

void QzPicView::HitTest(int32_t MX, int32_t MY)
{
    // Gives 0 outside, 1 for the first 14 pixels, 3 for the last 14 and 2 between. For a start of
    // 100 and a size of 200 that is 100 to 113, 286 to 299 and 114 to 285. A side of 28 or less
    // has no middle, and the first strip wins where both would apply.
    auto zone = [](int64_t m, int64_t start, int64_t size) {
        if (m < start || m >= start + size)
            return 0;
        if (m < start + 14)
            return 1;
        if (m < start + size - 14)
            return 2;
        return 3;
    };
    HitX = zone(MX, FrameLeft, FrameWidth);
    HitY = zone(MY, FrameTop, FrameHeight);
    // The turning zone is a strip 14 wide around the frame, corners included; a point on the frame
    // itself never counts as turning.
    if (HitX != 0 && HitY != 0)
        OverTurnZone = false;
    else
        OverTurnZone = int64_t(FrameLeft) - 14 <= MX && MX < int64_t(FrameLeft) + FrameWidth + 14 &&
                       int64_t(FrameTop) - 14 <= MY && MY < int64_t(FrameTop) + FrameHeight + 14;
}

void QzPicView::picDest_MouseDown(int Button, int Shift, float X, float Y)
{
    // Nothing to zoom or cut before the picture's size is known.
    if (LoadingError || (arriving_ && !storedSize_.isValid()))
        return;
    // HitX, HitY and OverTurnZone come from the last mouse move without a button; they are not
    // worked out again here.
    const bool onBorder = SizeMode != 0 && ((HitX != 0 && HitY != 0) || OverTurnZone);
    if ((Button == 1 || Button == 2) && !onBorder) {
        // The picture pixel under the pointer and the pointer's own place go to Zoom together, so
        // that pixel tends to stay under the pointer: X 300 with PicLeft 100 at zoom 0.5 is pixel
        // 400.
        const float px = float((X - PicLeft) / ZoomFactor), py = float((Y - PicTop) / ZoomFactor);
        AdjSize = false;
        double nf;
        if (Button == 1)
            nf = ZoomFactor < 1 ? ZoomFactor * 2 : ZoomFactor * 1.5;
        else
            nf = ZoomFactor < 1.5 ? ZoomFactor / 2 : ZoomFactor / 1.5;
        Zoom(nf, ToInt(X), ToInt(Y), ToInt(px), ToInt(py));
        return;
    }
    if (Button != 1 || SizeMode == 0)
        return;
    int32_t MX, MY;
    FrameCoords(X, Y, MX, MY);
    // The border leaves the screen for the length of the drag, and the timer pauses with it.
    // picDest_MouseUp or the escape key shows it again.
    ShowRedBorder = false;
    DrawPic(false);
    const int32_t cx = FrameLeft + Half(FrameWidth), cy = FrameTop + Half(FrameHeight);
    if (OverTurnZone) {
        TurnRefX = MX;
        TurnRefY = MY;
        Turning = true;
        // The frame turns by the difference to this angle, so it does not jump to the pointer when
        // the drag starts.
        DownAngle = modAlsoInViewer::VectorAngle(ToInt(X), ToInt(Y), cx, cy);
        SetPointer(105);
    } else {
        Moving = true;
    }
    // Moving works with plain view coordinates, as a shift does not depend on the turn, while
    // sizing uses DownX and DownY in the frame's own upright coordinates.
    GrabOffsetX = ToInt(X - FrameLeft);
    GrabOffsetY = ToInt(Y - FrameTop);
    DownX = MX;
    DownY = MY;
    DragWidth = FrameWidth;
    DragHeight = FrameHeight;
    DragArc = RedBorderArc;
    // Draws the first outline at once, before the mouse has moved.
    picDest_MouseMove(Button, Shift, X, Y);
}

void QzPicView::picDest_MouseMove(int Button, int /*Shift*/, float X, float Y)
{
    if (MouseMove)
        MouseMove();
    if (SizeMode == 0)
        return;
    int32_t MX, MY;
    FrameCoords(X, Y, MX, MY);
    const int32_t cx = FrameLeft + Half(FrameWidth), cy = FrameTop + Half(FrameHeight);
    const int64_t picRight = int64_t(PicLeft) + DispWidth, picBottom = int64_t(PicTop) + DispHeight;
    if (Button != 0 && Moving) {
        int32_t L = FrameLeft, T = FrameTop, W = FrameWidth, H = FrameHeight;
        if (HitX == 2 && HitY == 2) {
            L = ToInt(X - GrabOffsetX);
            T = ToInt(Y - GrabOffsetY);
            // The right and bottom limits come first and left and top last, so for a frame larger
            // than the picture the upper left edge wins.
            if (int64_t(L) + W > picRight)
                L = int32_t(picRight - W);
            if (int64_t(T) + H > picBottom)
                T = int32_t(picBottom - H);
            L = std::max(L, PicLeft);
            T = std::max(T, PicTop);
        } else {
            // The side opposite the grabbed one stays put. On the left that means moving L and
            // taking W from the right edge: a frame from 100 with width 200, pulled 190 to the
            // right, would leave 10, so W becomes 20 and L 280.
            if (HitX == 3) {
                W = std::max<int64_t>(int64_t(MX) - DownX + FrameWidth, 20);
                if (int64_t(L) + W > picRight)
                    W = int32_t(picRight - L);
            } else if (HitX == 1) {
                L = int32_t(std::max<int64_t>(int64_t(MX) - DownX + FrameLeft, PicLeft));
                W = FrameLeft + FrameWidth - L;
                if (W < 20) {
                    W = 20;
                    L = FrameLeft + FrameWidth - 20;
                }
            }
            if (HitY == 3) {
                H = std::max<int64_t>(int64_t(MY) - DownY + FrameHeight, 20);
                if (int64_t(T) + H > picBottom)
                    H = int32_t(picBottom - T);
            } else if (HitY == 1) {
                T = int32_t(std::max<int64_t>(int64_t(MY) - DownY + FrameTop, PicTop));
                H = FrameTop + FrameHeight - T;
                if (H < 20) {
                    H = 20;
                    T = FrameTop + FrameHeight - 20;
                }
            }
            // Only the corners keep the side ratio; a handle in the middle of a side changes that
            // side alone.
            if (HitX != 2 && HitY != 2)
                KeepFrameRatio(L, T, W, H, HitX == 1, HitY == 1);
        }
        ShowDragFrame(L, T, W, H, RedBorderArc, HitX == 2 && HitY == 2, 0, 0);
        return;
    }
    if (Button != 0 && Turning) {
        // The angle the frame already had plus the way the pointer has turned since the button
        // went down.
        float a = modAlsoInViewer::VectorAngle(ToInt(X), ToInt(Y), cx, cy) + RedBorderArc - DownAngle;
        // Folds the angle into half a turn either way, so 3.3 becomes about -2.98.
        while (a > 3.1415927f)
            a = float(a - 6.28318530717958);
        while (a < float(-3.14159265358979))
            a = float(a + 6.28318530717958);
        if (Only45Degrees)
            a = std::clamp(a, float(-M_PI / 4), float(M_PI / 4));
        ShowDragFrame(FrameLeft, FrameTop, FrameWidth, FrameHeight, a, false, TurnRefX, TurnRefY);
        return;
    }
    if (Button != 0)
        return;
    // With no button down the zone under the pointer is noted here for the next click and shown by
    // the pointer's shape.
    HitTest(MX, MY);
    // The rows are HitY 1 to 3, the columns HitX 1 to 3. Opposite corners share a pointer: top
    // right and bottom left both have 6.
    static const int32_t onBorder[3][3] = {{8, 7, 6}, {9, 5, 9}, {6, 7, 8}};
    if (OverTurnZone) {
        if (MX < FrameLeft)
            SetPointer(101);
        else if (MX >= int64_t(FrameLeft) + FrameWidth)
            SetPointer(102);
        else if (MY < FrameTop)
            SetPointer(103);
        else
            SetPointer(104);
    } else if (HitX != 0 && HitY != 0) {
        SetPointer(onBorder[HitY - 1][HitX - 1]);
    } else {
        SetPointer(99);
    }
}

void QzPicView::KeepFrameRatio(int32_t& L, int32_t& T, int32_t& W, int32_t& H, bool FromLeft,
                               bool FromTop) const
{
    // A red border narrower or lower than one picture pixel has no side
    // ratio: the corner then sizes freely.
    if (RedBorderWidth < 1 || RedBorderHeight < 1 || H == 0)
        return;
    // The ratio comes from the frame in picture pixels, which a drag does not change, so rounding
    // at small zooms does not add up.
    const double r = double(RedBorderWidth) / RedBorderHeight;
    const int64_t picRight = int64_t(DispWidth) + PicLeft, picBottom = int64_t(DispHeight) + PicTop;
    // When the left or top side is dragged, the opposite side must stay where it was, so the
    // position follows from the new size.
    auto anchor = [&] {
        if (FromLeft)
            L = FrameLeft + FrameWidth - W;
        if (FromTop)
            T = FrameTop + FrameHeight - H;
    };
    // The side that is too short for the ratio grows: at r = 1.5 a size of 150 x 120 has 1.25 and
    // becomes 180 x 120.
    if (double(W) / H <= r)
        W = ToInt(H * r);
    else
        H = ToInt(W / r);
    anchor();
    // Each limit can undo an earlier one (the height that fits the top can
    // make the frame too wide again), so the limits repeat until none moves it.
    for (int round = 0; round < 4; ++round) {
        const std::array<int32_t, 4> before = {L, T, W, H};
        if (L < PicLeft) {
            W = FrameLeft + FrameWidth - PicLeft;
            H = ToInt(W / r);
        }
        if (T < PicTop) {
            H = FrameTop + FrameHeight - PicTop;
            W = ToInt(H * r);
        }
        if (int64_t(L) + W > picRight) {
            W = int32_t(picRight - L);
            H = ToInt(W / r);
        }
        if (int64_t(T) + H > picBottom) {
            H = int32_t(picBottom - T);
            W = ToInt(H * r);
        }
        anchor();
        if (before == std::array<int32_t, 4>{L, T, W, H})
            break;
    }
}

void QzPicView::picDest_MouseUp(int Button, int /*Shift*/, float /*X*/, float /*Y*/)
{
    if (Button != 1 || (!Moving && !Turning))
        return;
    const float cx = float(FrameLeft + Half(FrameWidth)), cy = float(FrameTop + Half(FrameHeight));
    // The outline was turned about the old middle, but the frame is later drawn about its own. The
    // middle between two opposite turned corners is the new centre, and the unturned rectangle is
    // laid around it so that the frame stays where the outline was.
    if (Moving && (DragWidth != FrameWidth || DragHeight != FrameHeight)) {
        float x1, y1, x2, y2;
        modAlsoInViewer::RotatePointF(RedBorderArc, cx, cy, float(DragLeft), float(DragTop), x1, y1);
        modAlsoInViewer::RotatePointF(RedBorderArc, cx, cy, float(int64_t(DragLeft) + DragWidth - 1),
                                      float(int64_t(DragTop) + DragHeight - 1), x2, y2);
        DragLeft = ToInt((double(x1) + x2 - DragWidth) / 2);
        DragTop = ToInt((double(y1) + y2 - DragHeight) / 2);
    }
    if (Turning && !Moving) {
        RedBorderArc = DragArc;
        float x1, y1, x2, y2;
        modAlsoInViewer::RotatePointF(RedBorderArc, cx, cy, float(DragLeft), float(DragTop), x1, y1);
        modAlsoInViewer::RotatePointF(RedBorderArc, cx, cy, float(int64_t(DragLeft) + DragWidth - 1),
                                      float(DragTop), x2, y2);
        // If both top corners fall on the same pixel row the turn cannot be seen, and the angle is
        // set to exactly 0, which the code for upright frames asks for.
        if (ToInt(y1) == ToInt(y2))
            RedBorderArc = 0;
    }
    // Undoes CalcRedBorderPos: DragLeft 250 with PicLeft -50 at zoom 2 is picture pixel 150.
    RedBorderLeft = ToInt((double(DragLeft) - PicLeft) / ZoomFactor);
    RedBorderTop = ToInt((double(DragTop) - PicTop) / ZoomFactor);
    RedBorderWidth = ToInt(DragWidth / ZoomFactor);
    RedBorderHeight = ToInt(DragHeight / ZoomFactor);
    // At a small zoom one view pixel covers several picture pixels, so an outline over the full
    // width is set to the exact size instead of the rounded one.
    if (DragWidth == DispWidth)
        RedBorderWidth = PicWidth;
    if (DragHeight == DispHeight)
        RedBorderHeight = PicHeight;
    // At a large zoom a side can end below one picture pixel: keep one.
    RedBorderWidth = std::max(RedBorderWidth, 1);
    RedBorderHeight = std::max(RedBorderHeight, 1);
    Moving = Turning = false;
    ShowRedBorder = true;
    CalcRedBorderPos();
    DrawPic(false);
    if (RedBorderChanged)
        RedBorderChanged();
}

void QzPicView::picDest_KeyDown(int& KeyCode, int Shift)
{
    // Escape drops the drag. RedBorder and Frame values change only when the button is released,
    // so redrawing is enough to bring the old frame back.
    if (KeyCode == 27 && (Moving || Turning)) {
        Moving = Turning = false;
        ShowRedBorder = true;
        DrawPic(false);
    } else if (KeyDown) {
        KeyDown(KeyCode, Shift);
    }
    KeyCode = 0; // handled here; the control itself does not raise it again
}

void QzPicView::tmrTurningLine_Timer()
{
    // The phase runs 5, 4, 3, 2, 1, 0 and begins again; the wrap to 6 comes before the step down.
    if (TurnPhase == 0)
        TurnPhase = 6;
    --TurnPhase;
    // During a drag ShowRedBorder is false, so the moving line does not disturb the inverted
    // outline.
    if (!ShowRedBorder || !Frame.Visible())
        return;
    // An upright frame uses the trimmed rectangle left by DrawRedBorder. For a turned one the
    // guides are left out, as they are already on the screen.
    if (RedBorderArc == 0)
        modTurningLine::DrawTurningLine(picDest, TurnPhase, OutlineLeft, OutlineTop, OutlineWidth,
                                        OutlineHeight, White, Black);
    else
        DrawFrameOutline(FrameLeft, FrameTop, FrameWidth, FrameHeight, RedBorderArc, false, White, Black,
                         true, false);
}

// The strips between frame and picture edge, in pixels of the turned picture: a width of 400 with
// the frame from 40 and 240 wide leaves 40 on the left and 120 on the right. A frame that sticks
// out counts as 0, not as a negative margin.
void FrameMargins(const QzPicView& View, int32_t& L, int32_t& T, int32_t& R, int32_t& B)
{
    auto margin = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, INT32_MAX)); };
    L = margin(View.RedBorderLeft);
    T = margin(View.RedBorderTop);
    R = margin(int64_t(View.PicWidth) - View.RedBorderWidth - View.RedBorderLeft);
    B = margin(int64_t(View.PicHeight) - View.RedBorderHeight - View.RedBorderTop);
}

void FrameToStoredCut(const QzPicView& View, int32_t Arc, int32_t& LeftCut, int32_t& TopCut, int32_t& RightCut,
                      int32_t& BottomCut)
{
    int32_t L, T, R, B;
    FrameMargins(View, L, T, R, B);
    // Leads the margins back to the unturned picture, the reverse of CalcRedBorderFromCut: at 90,
    // margins of 40 left, 10 top, 20 right and 30 bottom give cuts of 10 left, 20 top, 30 right
    // and 40 bottom. Any other Arc leaves the caller's values untouched.
    switch (Arc) {
    case 0: LeftCut = L, TopCut = T, RightCut = R, BottomCut = B; break;
    case 90: LeftCut = T, TopCut = R, RightCut = B, BottomCut = L; break;
    case 180: LeftCut = R, TopCut = B, RightCut = L, BottomCut = T; break;
    case 270: LeftCut = B, TopCut = L, RightCut = T, BottomCut = R; break;
    default: break;
    }
}
