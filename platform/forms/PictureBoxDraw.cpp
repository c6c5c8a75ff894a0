// The drawing methods of the picture box, through the drawing layer.
#include "platform/forms/Constants.h"
#include "platform/forms/PictureBox.h"

#include <QStringList>
#include <QWidget>
#include <cmath>

namespace forms {

namespace {

// Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int Px(float v)
{
    return int(std::lround(v));
}

// Style 0 and values outside 1 to 6 give a solid pen.
int PenStyle(int drawStyle)
{
    switch (drawStyle) {
    case 1:
        return gdi::PS_DASH;
    case 2:
        return gdi::PS_DOT;
    case 3:
        return gdi::PS_DASHDOT;
    case 4:
        return gdi::PS_DASHDOTDOT;
    case 5:
        return gdi::PS_NULL;
    case 6:
        return gdi::PS_INSIDEFRAME;
    default:
        return gdi::PS_SOLID;
    }
}

// Returns null when the style has no brush. DrawDc then selects the stock null brush instead, and
// EndDraw has nothing to delete.
gdi::HBRUSH FillBrush(int fillStyle, gdi::COLORREF color)
{
    switch (fillStyle) {
    case vbFSSolid:
        return gdi::CreateSolidBrush(color);
    case vbHorizontalLine:
        return gdi::CreateHatchBrush(gdi::HS_HORIZONTAL, color);
    case vbVerticalLine:
        return gdi::CreateHatchBrush(gdi::HS_VERTICAL, color);
    case vbUpwardDiagonal:
        return gdi::CreateHatchBrush(gdi::HS_BDIAGONAL, color);
    case vbDownwardDiagonal:
        return gdi::CreateHatchBrush(gdi::HS_FDIAGONAL, color);
    case vbCross:
        return gdi::CreateHatchBrush(gdi::HS_CROSS, color);
    case vbDiagonalCross:
        return gdi::CreateHatchBrush(gdi::HS_DIAGCROSS, color);
    default:
        return nullptr;
    }
}

} // namespace

gdi::HFONT PictureBox::MakeFont() const
{
    gdi::LOGFONT lf;
    // Points become pixels at 96 per inch: 12 points give 12 * 96 / 72 = 16, passed as -16. The
    // minus sign asks for the character height; a positive value would mean the cell height,
    // internal leading included, and give smaller letters.
    lf.lfHeight = -int(std::lround(FontSize * 96.0f / 72.0f));
    lf.lfWeight = FontBold ? gdi::FW_BOLD : gdi::FW_NORMAL;
    lf.lfItalic = FontItalic ? 1 : 0;
    lf.lfUnderline = FontUnderline ? 1 : 0;
    lf.lfStrikeOut = FontStrikethru ? 1 : 0;
    lf.lfFaceName = FontName;
    return gdi::CreateFontIndirect(&lf);
}

// Sets up the context for a drawing method: a pen of DrawWidth and
// DrawStyle in the colour, a brush (a solid one in the colour when filled,
// else FillColor by FillStyle or none), the draw mode.
gdi::HDC PictureBox::DrawDc(int64_t color, bool filled, gdi::HPEN* pen, gdi::HBRUSH* brush)
{
    // A negative colour stands for ForeColor. Otherwise the low 24 bits count, so 0x010000FF draws
    // as 0x0000FF.
    const gdi::COLORREF c = color < 0 ? ForeColor : gdi::COLORREF(color) & 0xFFFFFF;
    *pen = gdi::CreatePen(PenStyle(DrawStyle), std::max(1, DrawWidth), c);
    *brush = filled ? gdi::CreateSolidBrush(c) : FillBrush(FillStyle, FillColor);
    gdi::SelectObject(dc_, *pen);
    // Without a brush of its own, a shape gets the stock null brush, which leaves its interior
    // untouched; otherwise the brush selected before would still fill it.
    gdi::SelectObject(dc_, *brush ? static_cast<gdi::HGDIOBJ>(*brush) : gdi::GetStockObject(gdi::NULL_BRUSH));
    gdi::SetROP2(dc_, std::clamp(DrawMode, 1, 16));
    return dc_;
}

// Must follow each DrawDc with the same pen and brush. The stock objects go in first, so that
// neither of the two is still selected when it is deleted, and the draw mode returns to plain
// copying.
void PictureBox::EndDraw(gdi::HPEN pen, gdi::HBRUSH brush)
{
    gdi::SelectObject(dc_, gdi::GetStockObject(gdi::BLACK_PEN));
    gdi::SelectObject(dc_, gdi::GetStockObject(gdi::WHITE_BRUSH));
    gdi::SetROP2(dc_, gdi::R2_COPYPEN);
    gdi::DeleteObject(pen);
    if (brush)
        gdi::DeleteObject(brush);
    Changed();
}

void PictureBox::Line(float x1, float y1, float x2, float y2, int64_t color, LineKind kind)
{
    gdi::HPEN pen;
    gdi::HBRUSH brush;
    gdi::HDC dc = DrawDc(color, kind == BoxFilled, &pen, &brush);
    // The corners of a box may come in any order, since min and max sort them after rounding. From
    // (10, 20) to (4, 5) the call is Rectangle(4, 5, 11, 21), as the right and bottom edges are
    // exclusive.
    const int ax = Px(x1), ay = Px(y1), bx = Px(x2), by = Px(y2);
    if (kind == LineOnly) {
        gdi::MoveToEx(dc, ax, ay, nullptr);
        gdi::LineTo(dc, bx, by);
    } else {
        // Both corners belong to the box.
        gdi::Rectangle(dc, std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1);
    }
    EndDraw(pen, brush);
    // The end point is kept unrounded, so a chain of LineTo calls adds up no rounding errors.
    CurrentX = x2;
    CurrentY = y2;
}

void PictureBox::LineTo(float x2, float y2, int64_t color, LineKind kind)
{
    Line(CurrentX, CurrentY, x2, y2, color, kind);
}

// The interior follows FillStyle and FillColor, and the current position moves to the centre.
void PictureBox::Circle(float x, float y, float radius, int64_t color)
{
    gdi::HPEN pen;
    gdi::HBRUSH brush;
    gdi::HDC dc = DrawDc(color, false, &pen, &brush);
    // A negative radius counts as 0. With centre 10 and radius 3 the ellipse gets the bounds 7 to
    // 14, the last one exclusive, so the centre pixel lies in the middle of seven.
    const int cx = Px(x), cy = Px(y), r = std::max(0, Px(radius));
    gdi::Ellipse(dc, cx - r, cy - r, cx + r + 1, cy + r + 1);
    EndDraw(pen, brush);
    CurrentX = x;
    CurrentY = y;
}

void PictureBox::PSet(float x, float y, int64_t color)
{
    // The same colour rule as in DrawDc, repeated because the single pixel below is set without a
    // pen or brush.
    const gdi::COLORREF c = color < 0 ? ForeColor : gdi::COLORREF(color) & 0xFFFFFF;
    if (DrawWidth <= 1) {
        // The coordinate is floored before Px, which then only converts it: 2.7 sets pixel 2,
        // where rounding would give 3.
        gdi::SetPixel(dc_, Px(std::floor(x)), Px(std::floor(y)), c);
        Changed();
    } else {
        gdi::HPEN pen;
        gdi::HBRUSH brush;
        // Asking for a filled shape gives the dot a brush in the point's own colour, whatever
        // FillStyle says.
        gdi::HDC dc = DrawDc(color, true, &pen, &brush);
        const int r = DrawWidth / 2;
        gdi::Ellipse(dc, Px(x) - r, Px(y) - r, Px(x) - r + DrawWidth, Px(y) - r + DrawWidth);
        EndDraw(pen, brush);
    }
    CurrentX = x;
    CurrentY = y;
}

// Writes from the current position and moves it on. With a line height of 16, "A\nB" printed at
// (30, 10) puts A there and B at (0, 26). The position then stays at y 26 behind B, or goes to (0,
// 42) when newline is set.
void PictureBox::Print(const QString& text, bool newline)
{
    gdi::HFONT font = MakeFont();
    gdi::HGDIOBJ old = gdi::SelectObject(dc_, font);
    gdi::SetTextColor(dc_, ForeColor);
    // Shows only in OPAQUE mode, where the text's cells are painted in the back colour.
    gdi::SetBkColor(dc_, backColor_);
    gdi::SetBkMode(dc_, FontTransparent ? gdi::TRANSPARENT : gdi::OPAQUE);
    gdi::SetTextAlign(dc_, gdi::TA_LEFT | gdi::TA_TOP);
    gdi::TEXTMETRIC tm;
    gdi::GetTextMetrics(dc_, &tm);
    const int lineHeight = std::max(1, tm.tmHeight + tm.tmExternalLeading);
    QString all = text;
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The list has at least one entry, even for empty text, so an empty Print with newline still
    // moves down one line.
    const QStringList lines = all.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        gdi::TextOut(dc_, Px(CurrentX), Px(CurrentY), lines[i]);
        const bool last = i == lines.size() - 1;
        // Only the last line without a newline leaves the position behind its text; the others
        // return to the left edge, not to the column where printing began.
        if (last && !newline) {
            gdi::SIZE size;
            gdi::GetTextExtentPoint32(dc_, lines[i], &size);
            CurrentX += float(size.cx);
        } else {
            CurrentX = 0;
            CurrentY += float(lineHeight);
        }
    }
    // The old font goes back first, so that the new one is no longer selected when it is deleted.
    gdi::SelectObject(dc_, old);
    gdi::DeleteObject(font);
    Changed();
}

// Measures with the same font and line splitting as Print and returns the widest line, not the sum
// of them.
float PictureBox::TextWidth(const QString& text)
{
    gdi::HFONT font = MakeFont();
    gdi::HGDIOBJ old = gdi::SelectObject(dc_, font);
    int widest = 0;
    for (const QString& line :
         QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'))) {
        gdi::SIZE size;
        gdi::GetTextExtentPoint32(dc_, line, &size);
        widest = std::max(widest, int(size.cx));
    }
    gdi::SelectObject(dc_, old);
    gdi::DeleteObject(font);
    return float(widest);
}

// Counts line breaks plus one, so empty text is one line high and "a\r\nb" two, at the same line
// distance that Print uses.
float PictureBox::TextHeight(const QString& text)
{
    gdi::HFONT font = MakeFont();
    gdi::HGDIOBJ old = gdi::SelectObject(dc_, font);
    gdi::TEXTMETRIC tm;
    gdi::GetTextMetrics(dc_, &tm);
    gdi::SelectObject(dc_, old);
    gdi::DeleteObject(font);
    const int lines =
        int(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).count(QLatin1Char('\n'))) + 1;
    return float(lines * (tm.tmHeight + tm.tmExternalLeading));
}

// The bitmap stays the caller's; only the source context made for it is deleted here.
void PictureBox::PaintPicture(gdi::HBITMAP picture, float x, float y, float width, float height, float xSrc,
                              float ySrc, float widthSrc, float heightSrc, gdi::DWORD rop)
{
    gdi::SIZE size;
    if (!gdi::GetBitmapSize(picture, &size))
        return;
    gdi::HDC src = gdi::CreateBitmapDC(picture);
    if (!src)
        return;
    // A negative source size means the bitmap's full size, and a negative target size means the
    // source size. With widthSrc 16, a width of -1 copies 16 pixels unscaled, while a width of 32
    // stretches them to double.
    const int sw = widthSrc < 0 ? size.cx : Px(widthSrc);
    const int sh = heightSrc < 0 ? size.cy : Px(heightSrc);
    const int w = width < 0 ? sw : Px(width);
    const int h = height < 0 ? sh : Px(height);
    if (w == sw && h == sh)
        gdi::BitBlt(dc_, Px(x), Px(y), w, h, src, Px(xSrc), Px(ySrc), rop);
    else
        gdi::StretchBlt(dc_, Px(x), Px(y), w, h, src, Px(xSrc), Px(ySrc), sw, sh, rop);
    gdi::DeleteDC(src);
    Changed();
}

void PictureBox::PaintPicture(const QImage& picture, float x, float y, float width, float height, float xSrc,
                              float ySrc, float widthSrc, float heightSrc, gdi::DWORD rop)
{
    if (picture.isNull())
        return;
    // This temporary bitmap belongs to this method. The call below has already deleted its source
    // context on return, so the bitmap can be deleted.
    gdi::HBITMAP bitmap = gdi::CreateBitmapFromImage(picture);
    PaintPicture(bitmap, x, y, width, height, xSrc, ySrc, widthSrc, heightSrc, rop);
    gdi::DeleteObject(bitmap);
}

} // namespace forms
