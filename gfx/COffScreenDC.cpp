// The off-screen drawing surface.
#include "gfx/COffScreenDC.h"

#include "platform/sys/Convert.h"

using namespace gdi;

namespace {

// Dots per inch of a reference context (96 on every device of the drawing layer).
double Dpi(HDC dc, int index)
{
    const int dpi = GetDeviceCaps(dc, index);
    return dpi > 0 ? dpi : 96;
}

// The pen of the drawing members: none for a negative colour or a width
// below 1, else a solid pen made for this one call.
HPEN MakePen(int32_t lineColor, int32_t lineWidth)
{
    if (lineColor < 0 || lineWidth < 1)
        return nullptr;
    return CreatePen(PS_SOLID, lineWidth, COLORREF(lineColor) & 0xFFFFFF);
}

// Runs a drawing call with the call's pen (and brush, when `filled`)
// selected, then selects the previous objects back and deletes the new ones.
template <typename Draw>
void WithPenAndBrush(HDC dc, bool filled, int32_t fillColor, int32_t lineColor, int32_t lineWidth, Draw draw)
{
    if (!IsValidDC(dc))
        return;
    HPEN pen = MakePen(lineColor, lineWidth);
    HGDIOBJ oldPen = SelectObject(dc, pen ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
    HBRUSH brush = filled ? CreateSolidBrush(COLORREF(fillColor) & 0xFFFFFF) : nullptr;
    HGDIOBJ oldBrush = brush ? SelectObject(dc, brush) : nullptr;
    draw();
    if (oldBrush)
        SelectObject(dc, oldBrush);
    if (oldPen)
        SelectObject(dc, oldPen);
    if (brush)
        DeleteObject(brush);
    if (pen)
        DeleteObject(pen);
}

} // namespace

// ---------------------------------------------------------------- the reference window

double AnyForm::ScaleX(double himetric) const
{
    return himetric * Dpi(dc_, LOGPIXELSX) / 2540.0;
}

double AnyForm::ScaleY(double himetric) const
{
    return himetric * Dpi(dc_, LOGPIXELSY) / 2540.0;
}

// ---------------------------------------------------------------- the surface

COffScreenDC::~COffScreenDC()
{
    Free();
    picture_.reset();
}

bool COffScreenDC::MakeDc(HDC reference)
{
    if (!dc_)
        dc_ = CreateCompatibleDC(reference);
    return dc_ != nullptr;
}

void COffScreenDC::TakeBitmap(HBITMAP bitmap, bool own)
{
    // Without a bitmap of its own the context falls back to its default one.
    SelectObject(dc_, bitmap ? static_cast<HGDIOBJ>(bitmap) : GetStockObject(DEFAULT_BITMAP));
    if (ownBitmap_ && bitmap_ && bitmap_ != bitmap)
        DeleteObject(bitmap_);
    bitmap_ = bitmap;
    ownBitmap_ = own && bitmap;
}

void COffScreenDC::PictureSize(const AnyForm& anyForm, const gdi::Picture& picture)
{
    scaleWidth_ = sys::CLng(anyForm.ScaleX(picture.Width()));
    scaleHeight_ = sys::CLng(anyForm.ScaleY(picture.Height()));
}

void COffScreenDC::LoadPicture(const AnyForm& anyForm, const QString& FileName)
{
    TakePicture(anyForm, gdi::LoadArtwork(FileName));
}

void COffScreenDC::LoadPhoto(const AnyForm& anyForm, const QString& FileName, QSize fitInto)
{
    TakePicture(anyForm, gdi::LoadPicture(FileName, fitInto));
}

void COffScreenDC::TakePicture(const AnyForm& anyForm, std::shared_ptr<gdi::Picture> picture)
{
    // A file that cannot be loaded, or a picture that is no bitmap, leaves a
    // surface with a context at 1 x 1.
    if (!picture || (picture->Type() != PictureKind::Bitmap && dc_)) {
        if (dc_)
            Resize(1, 1, anyForm.hDC());
        return;
    }
    if (!MakeDc(anyForm.hDC()))
        return;
    PictureSize(anyForm, *picture);
    if (picture->Type() == PictureKind::Bitmap) {
        TakeBitmap(picture->Handle(), false);
    } else {
        // Only a fresh context gets here: it keeps its default bitmap, and
        // callers tell this case by the kind of the picture.
        if (ownBitmap_ && bitmap_)
            DeleteObject(bitmap_);
        bitmap_ = picture->Handle();
        ownBitmap_ = false;
    }
    picture_ = std::move(picture);
}

HBITMAP COffScreenDC::PutPicture(const AnyForm& anyForm, std::shared_ptr<gdi::Picture> TPic)
{
    if (!MakeDc(anyForm.hDC()))
        return nullptr;
    if (!TPic || !IsValidObject(TPic->Handle()))
        return nullptr;
    HGDIOBJ previous = SelectObject(dc_, TPic->Handle());
    if (!previous)
        return nullptr;
    PictureSize(anyForm, *TPic);
    // The bitmap selected before now belongs to the caller.
    bitmap_ = TPic->Handle();
    ownBitmap_ = false;
    picture_ = std::move(TPic);
    return static_cast<HBITMAP>(previous);
}

void COffScreenDC::Create(HDC CompatibleDC, int32_t Width, int32_t Height)
{
    if (!MakeDc(CompatibleDC))
        return;
    Resize(Width, Height, CompatibleDC);
}

void COffScreenDC::Resize(int32_t Width, int32_t Height, HDC CompatibleDC)
{
    if (!dc_ || (Width == scaleWidth_ && Height == scaleHeight_))
        return;
    HBITMAP bitmap = CreateCompatibleBitmap(CompatibleDC ? CompatibleDC : dc_, Width, Height);
    // A size no bitmap can be made of leaves the surface invalid at 0 x 0.
    scaleWidth_ = bitmap ? Width : 0;
    scaleHeight_ = bitmap ? Height : 0;
    TakeBitmap(bitmap, true);
    picture_.reset();
}

void COffScreenDC::Free()
{
    if (!dc_)
        return;
    DeleteDC(dc_);
    picture_.reset();
    scaleWidth_ = 0;
    scaleHeight_ = 0;
    if (ownBitmap_ && bitmap_)
        DeleteObject(bitmap_);
    ownBitmap_ = false;
    bitmap_ = nullptr;
    dc_ = nullptr;
}

// ---------------------------------------------------------------- shapes

void COffScreenDC::DrawPlg(int32_t x1, int32_t y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4,
                           int32_t Y4, int32_t FillColor, int32_t LineColor, int32_t LineWidth)
{
    WithPenAndBrush(dc_, true, FillColor, LineColor, LineWidth, [&] {
        const POINT points[4] = {{x1, y1}, {X2, Y2}, {X3, Y3}, {X4, Y4}};
        Polygon(dc_, points, 4);
    });
}

void COffScreenDC::DrawRect(int32_t x1, int32_t y1, int32_t X2, int32_t Y2, int32_t FillColor,
                            int32_t LineColor, int32_t LineWidth)
{
    WithPenAndBrush(dc_, true, FillColor, LineColor, LineWidth, [&] { Rectangle(dc_, x1, y1, X2, Y2); });
}

void COffScreenDC::DrawRoundRect(int32_t x1, int32_t y1, int32_t X2, int32_t Y2, int32_t RoundWidth,
                                 int32_t RoundHeight, int32_t FillColor, int32_t LineColor, int32_t LineWidth)
{
    WithPenAndBrush(dc_, true, FillColor, LineColor, LineWidth,
                    [&] { RoundRect(dc_, x1, y1, X2, Y2, RoundWidth, RoundHeight); });
}

void COffScreenDC::DrawEllipse(int32_t x1, int32_t y1, int32_t X2, int32_t Y2, int32_t FillColor,
                               int32_t LineColor, int32_t LineWidth)
{
    WithPenAndBrush(dc_, true, FillColor, LineColor, LineWidth, [&] { Ellipse(dc_, x1, y1, X2, Y2); });
}

void COffScreenDC::drawline(int32_t x1, int32_t y1, int32_t X2, int32_t Y2, int32_t LineColor,
                            int32_t LineWidth)
{
    // With the null pen the line draws nothing but still moves the current position.
    WithPenAndBrush(dc_, false, 0, LineColor, LineWidth, [&] {
        MoveToEx(dc_, x1, y1, nullptr);
        LineTo(dc_, X2, Y2);
    });
}
