#pragma once
// The drawing layer: device contexts over 32-bit surfaces and the drawing
// functions the rest of the product calls, with the classic semantics
// (raster operations, end-pixel rules, bottom-up pixel arrays, COLORREF
// colours with red in the low byte).
//
// Handles are plain pointers to reference-counted objects. A handle stays
// valid until DeleteObject / DeleteDC; an object that is still selected into
// a device context lives on until it is selected out. Every function accepts
// a null or already deleted handle and then fails without touching memory.

#include <QImage>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <memory>

class QFont;

namespace gdi {

// ---------------------------------------------------------------- values

using COLORREF = uint32_t; // 0x00BBGGRR
using DWORD = uint32_t;
using UINT = uint32_t;
using BYTE = uint8_t;

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(uint8_t(r)) | (COLORREF(uint8_t(g)) << 8) | (COLORREF(uint8_t(b)) << 16);
}
constexpr int GetRValue(COLORREF c)
{
    return int(c & 0xFF);
}
constexpr int GetGValue(COLORREF c)
{
    return int((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c)
{
    return int((c >> 16) & 0xFF);
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// A surface pixel (QImage RGB32: 0xAARRGGBB in memory order B, G, R, A) to a
// COLORREF and back (the fourth byte of a surface pixel is always 0xFF).
constexpr COLORREF PixelToColor(uint32_t px)
{
    return ((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16);
}
constexpr uint32_t ColorToPixel(COLORREF c)
{
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};
struct SIZE {
    int32_t cx = 0;
    int32_t cy = 0;
};
struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// ---------------------------------------------------------------- objects

enum class ObjectKind { Bitmap, Pen, Brush, Font, Region };

class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : kind_(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ObjectKind Kind() const { return kind_; }

private:
    ObjectKind kind_;
    friend struct ObjectTable;
    int refs_ = 1;
    bool stock_ = false;
    bool deleted_ = false;
};

class Bitmap final : public GdiObject {
public:
    explicit Bitmap(QImage image) : GdiObject(ObjectKind::Bitmap), image(std::move(image)) {}
    QImage image; // always Format_RGB32
};

// Pen styles.
enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6
};

class Pen final : public GdiObject {
public:
    Pen(int style, int width, COLORREF color)
        : GdiObject(ObjectKind::Pen), style(style), width(width), color(color)
    {
    }
    int style;
    int width;
    COLORREF color;
};

// Brush styles and hatches.
enum : int { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2, BS_PATTERN = 3 };
enum : int {
    HS_HORIZONTAL = 0,
    HS_VERTICAL = 1,
    HS_FDIAGONAL = 2,
    HS_BDIAGONAL = 3,
    HS_CROSS = 4,
    HS_DIAGCROSS = 5
};

class Brush final : public GdiObject {
public:
    Brush(int style, COLORREF color, int hatch = 0)
        : GdiObject(ObjectKind::Brush), style(style), color(color), hatch(hatch)
    {
    }
    int style;
    COLORREF color;
    int hatch;
    QImage pattern; // for BS_PATTERN: an 8 x 8 (or any size) tile
};

// Font weights and quality.
enum : int {
    FW_DONTCARE = 0,
    FW_THIN = 100,
    FW_LIGHT = 300,
    FW_NORMAL = 400,
    FW_MEDIUM = 500,
    FW_SEMIBOLD = 600,
    FW_BOLD = 700,
    FW_HEAVY = 900
};
enum : int { DEFAULT_CHARSET = 1, ANSI_CHARSET = 0, SYMBOL_CHARSET = 2 };
enum : int { DEFAULT_QUALITY = 0, NONANTIALIASED_QUALITY = 3, ANTIALIASED_QUALITY = 4 };

struct LOGFONT {
    int32_t lfHeight = 0; // < 0: character height in pixels; > 0: cell height; 0: default
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0; // tenths of a degree, counter-clockwise
    int32_t lfOrientation = 0;
    int32_t lfWeight = FW_NORMAL;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = DEFAULT_CHARSET;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = DEFAULT_QUALITY;
    uint8_t lfPitchAndFamily = 0;
    QString lfFaceName;
};

class Font final : public GdiObject {
public:
    explicit Font(const LOGFONT& lf) : GdiObject(ObjectKind::Font), logfont(lf) {}
    LOGFONT logfont;
};

class Region final : public GdiObject {
public:
    explicit Region(QRegion region) : GdiObject(ObjectKind::Region), region(std::move(region)) {}
    QRegion region;
};

using HGDIOBJ = GdiObject*;
using HBITMAP = Bitmap*;
using HPEN = Pen*;
using HBRUSH = Brush*;
using HFONT = Font*;
using HRGN = Region*;

// ---------------------------------------------------------------- device contexts

enum : int { TRANSPARENT = 1, OPAQUE = 2 };                                        // background modes
enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 }; // stretch modes
enum : int { ALTERNATE = 1, WINDING = 2 };                                         // polygon fill modes
// Draw modes (binary raster operations of pens and brushes).
enum : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16
};
// Text alignment.
enum : UINT {
    TA_LEFT = 0,
    TA_TOP = 0,
    TA_UPDATECP = 1,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_BOTTOM = 8,
    TA_BASELINE = 24
};

class Dc {
public:
    Dc();
    ~Dc();
    Dc(const Dc&) = delete;
    Dc& operator=(const Dc&) = delete;

    // The selected surface (never null: a new context has a 1 x 1 stock bitmap).
    QImage& Surface() const;

    HBITMAP bitmap = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position; // current position of MoveToEx / LineTo
    POINT brushOrigin;
    bool hasClip = false;
    QRegion clip; // in surface coordinates, when hasClip

    // The drawable area: the surface bounds, cut by the clip region.
    QRegion DrawableRegion() const;
    // Whether that area is one rectangle: no clip, or a clip of one.
    bool DrawableIsOneRect() const { return !hasClip || clip.rectCount() == 1; }
};
using HDC = Dc*;

// Creates a memory device context (the reference context may be null).
HDC CreateCompatibleDC(HDC reference);
// A device context that draws into an existing bitmap, as the context of a
// window's persistent surface; DeleteDC releases only the context.
HDC CreateBitmapDC(HBITMAP bitmap);
bool DeleteDC(HDC dc);
bool IsValidDC(HDC dc);

// Selects a pen, brush, font, bitmap or region (a region sets the clip, see
// SelectClipRgn) and returns the object selected before (for a region: a
// region result code).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
bool DeleteObject(HGDIOBJ object);
bool IsValidObject(HGDIOBJ object);

enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    DEFAULT_GUI_FONT = 17,
    DEFAULT_BITMAP = 99
};
HGDIOBJ GetStockObject(int index);

enum : int { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_FONT = 6, OBJ_BITMAP = 7 };
HGDIOBJ GetCurrentObject(HDC dc, int type);

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);
bool SetBrushOrgEx(HDC dc, int x, int y, POINT* previous);

enum : int {
    HORZSIZE = 4,
    VERTSIZE = 6,
    HORZRES = 8,
    VERTRES = 10,
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    RASTERCAPS = 38,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    SIZEPALETTE = 104
};
enum : int {
    RC_BITBLT = 1,
    RC_PALETTE = 0x100,
    RC_DI_BITMAP = 0x80,
    RC_STRETCHBLT = 0x800,
    RC_STRETCHDIB = 0x2000
};
// Always 32 bits per pixel, one plane, no palette, 96 dots per inch.
int GetDeviceCaps(HDC dc, int index);

// ---------------------------------------------------------------- bitmaps and blits

// The largest surface: 32767 pixels on a side and 256 million pixels.
constexpr int32_t kMaxSurfaceSide = 32767;
constexpr int64_t kMaxSurfacePixels = 256LL * 1024 * 1024;
// Whether a picture of width x height pixels may be held in memory at all:
// both at least 1 and no more pixels than a surface may have. Only a
// surface, which is drawn on, also has its sides limited.
constexpr bool PixelCountAllowed(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxSurfacePixels && height <= kMaxSurfacePixels &&
           width * height <= kMaxSurfacePixels;
}
// Whether a surface of width x height pixels can be made: both at least 1
// and within the limits.
constexpr bool SurfaceSizeAllowed(int64_t width, int64_t height)
{
    return PixelCountAllowed(width, height) && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide;
}
// A new, uninitialised RGB32 picture for a surface (null when it cannot be
// had). Picture-sized blocks are backed by huge pages where the system offers
// them, and the memory of large surfaces let go of is used again for the next
// of about the same size, so a fresh surface does not stall on page faults.
QImage NewSurfaceImage(int width, int height);
// The same for a picture that is never drawn on, which may be larger than a
// surface (PixelCountAllowed): a photo read or worked on at its full size.
// Its huge pages also spare the program's other threads: mapping, touching
// and letting go of a gigabyte page by page holds every thread of the
// program while the system updates its tables.
QImage NewPictureImage(int width, int height);
// A bitmap of w x h pixels (black); null for sizes below 1 or too large.
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);
// A bitmap of w x h pixels of one colour, filled once; null as above.
HBITMAP CreateFilledBitmap(int width, int height, COLORREF color);
// Wraps a picture as a bitmap (converted to RGB32).
HBITMAP CreateBitmapFromImage(const QImage& image);
bool GetBitmapSize(HBITMAP bitmap, SIZE* size);

// Ternary raster operations (the ones with names; any code works).
enum : DWORD {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328,
    NOTSRCCOPY = 0x00330008,
    NOTSRCERASE = 0x001100A6,
    MERGECOPY = 0x00C000CA,
    MERGEPAINT = 0x00BB0226,
    PATCOPY = 0x00F00021,
    PATPAINT = 0x00FB0A09,
    PATINVERT = 0x005A0049,
    DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062
};

// Copies a rectangle, combining source, destination and the destination's
// brush by the raster operation. Source and destination may be the same
// context, also with overlapping rectangles. Clipped to both surfaces.
bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
bool PatBlt(HDC dst, int x, int y, int width, int height, DWORD rop);
// Stretching copy: HALFTONE filters (area average), other modes pick the
// nearest pixel; a negative width or height mirrors.
bool StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, DWORD rop);

struct BLENDFUNCTION {
    BYTE BlendOp = 0; // AC_SRC_OVER
    BYTE BlendFlags = 0;
    BYTE SourceConstantAlpha = 255;
    BYTE AlphaFormat = 0; // AC_SRC_ALPHA: the source's fourth byte is a premultiplied alpha
};
enum : BYTE { AC_SRC_OVER = 0, AC_SRC_ALPHA = 1 };
// dst = src * a + dst * (1 - a), per channel, with a = SourceConstantAlpha / 255.
bool AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int widthSrc,
                int heightSrc, BLENDFUNCTION blend);

struct BITMAPINFOHEADER {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0; // > 0: rows bottom-up; < 0: top-down
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 32; // 32 or 24
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
};
enum : UINT { DIB_RGB_COLORS = 0, BI_RGB = 0 };

// Reads rows of a bitmap into a pixel array (rows bottom-up for a positive
// biHeight, 4 bytes a pixel for 32 bits, rows padded to 4 bytes for 24 bits).
// The bitmap's size is the array's width; start row 0 is the bottom row.
// With bits null only fills in the header. Returns the rows copied, 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
// Writes a pixel array to a rectangle of a device context (clipped); returns
// the rows written, 0 on failure.
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, UINT width, UINT height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);

COLORREF GetPixel(HDC dc, int x, int y); // CLR_INVALID outside the surface or clip
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);

// ---------------------------------------------------------------- pixel rows

// The rows of a rectangle of a context's surface, for loops that work on
// whole rows: row y (0 at the rectangle's top) holds the rectangle's width
// of 32-bit pixels 0xAARRGGBB from its left edge on. A view is empty (false)
// unless the whole rectangle lies on the surface.
//
// ConstPixelRows only reads, and keeps the pixels it shows alive (shared, not
// copied), also when the context moves on to another surface; while it
// lives, writing to those pixels first copies them.
class ConstPixelRows {
public:
    ConstPixelRows() = default;
    ConstPixelRows(HDC dc, const RECT& area);
    explicit operator bool() const { return first_ != nullptr; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    const uint32_t* Row(int32_t y) const { return reinterpret_cast<const uint32_t*>(first_ + y * stride_); }
    // Pixels from one row to the next.
    ptrdiff_t Stride() const { return stride_ / 4; }

private:
    QImage pixels_;
    const uint8_t* first_ = nullptr;
    ptrdiff_t stride_ = 0;
    int32_t width_ = 0, height_ = 0;
};

// Whether two contexts draw on the same pixels (false when either is no context).
bool SameSurface(HDC a, HDC b);

// A bitmap that shows a rectangle of a context's surface without copying it,
// to be read from (drawing into it copies its pixels first); the surface's
// pixels must stay where they are while it lives. Null unless the rectangle
// lies wholly on the surface.
HBITMAP CreateBitmapView(HDC source, const RECT& area);

// Rows to write: also empty when the context's clip region cuts the
// rectangle, so that everything written is drawn.
class PixelRows {
public:
    PixelRows() = default;
    PixelRows(HDC dc, const RECT& area);
    explicit operator bool() const { return first_ != nullptr; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    uint32_t* Row(int32_t y) const { return reinterpret_cast<uint32_t*>(first_ + y * stride_); }
    ptrdiff_t Stride() const { return stride_ / 4; }

private:
    uint8_t* first_ = nullptr;
    ptrdiff_t stride_ = 0;
    int32_t width_ = 0, height_ = 0;
};

// ---------------------------------------------------------------- pens, brushes and shapes

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);

// Lines leave out their last pixel; rectangles, ellipses and round rectangles
// leave out their right and bottom edge; all use the selected pen, brush,
// draw mode and clip.
bool MoveToEx(HDC dc, int x, int y, POINT* previous);
bool LineTo(HDC dc, int x, int y);
bool Polyline(HDC dc, const POINT* points, int count);
bool Polygon(HDC dc, const POINT* points, int count);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// FillRect with one colour, without a brush of the caller's.
int FillSolid(HDC dc, int left, int top, int right, int bottom, COLORREF color);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
bool InvertRect(HDC dc, const RECT* rect);

// ---------------------------------------------------------------- regions and clipping

enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
bool PtInRegion(HRGN region, int x, int y);
int GetRgnBox(HRGN region, RECT* box);
bool FillRgn(HDC dc, HRGN region, HBRUSH brush);
// Sets the clip region of a context to a copy of the region (null: no clip).
int SelectClipRgn(HDC dc, HRGN region);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

// Deletes a drawing object when its holder lets go of it, for a region or a
// bitmap kept for longer than one function.
struct ObjectDeleter {
    void operator()(GdiObject* object) const { DeleteObject(object); }
};
using RegionPtr = std::unique_ptr<Region, ObjectDeleter>;
using BitmapPtr = std::unique_ptr<Bitmap, ObjectDeleter>;

// ---------------------------------------------------------------- 3-D edges, frame controls, system colours

enum : UINT {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
    EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER
};
enum : UINT {
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_RECT = 0xF,
    BF_MIDDLE = 0x800,
    BF_SOFT = 0x1000,
    BF_ADJUST = 0x2000,
    BF_FLAT = 0x4000,
    BF_MONO = 0x8000
};
bool DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);

enum : UINT { DFC_CAPTION = 1, DFC_MENU = 2, DFC_SCROLL = 3, DFC_BUTTON = 4 };
enum : UINT {
    DFCS_SCROLLUP = 0x0,
    DFCS_SCROLLDOWN = 0x1,
    DFCS_SCROLLLEFT = 0x2,
    DFCS_SCROLLRIGHT = 0x3,
    DFCS_CAPTIONCLOSE = 0x0,
    DFCS_BUTTONCHECK = 0x0,
    DFCS_BUTTONRADIO = 0x4,
    DFCS_BUTTONPUSH = 0x10,
    DFCS_INACTIVE = 0x100,
    DFCS_PUSHED = 0x200,
    DFCS_CHECKED = 0x400,
    DFCS_FLAT = 0x4000,
    DFCS_MONO = 0x8000
};
bool DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state);

enum : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24
};
// One fixed classic palette.
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// ---------------------------------------------------------------- fonts and text

// The classic font names (Arial, Times New Roman, Courier New, MS Sans Serif,
// Tahoma, Verdana, ...) resolve to metric-compatible installed fonts.
HFONT CreateFontIndirect(const LOGFONT* logfont);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const QString& faceName);
// The Qt font a logical font stands for (pixel size, weight, style, family).
QFont ToQFont(const LOGFONT& logfont);
// A font family's name without the foundry that tells apart several fonts of
// the family ("C059 [UKWN]" is "C059"); other names stay as they are.
QString FamilyName(const QString& family);

struct TEXTMETRIC {
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
};
bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
bool GetTextExtentPoint32(HDC dc, const QString& text, SIZE* size);
// Draws text at a point with the text alignment, colour, background mode and
// escapement of the selected font.
bool TextOut(HDC dc, int x, int y, const QString& text);

enum : UINT {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_PATH_ELLIPSIS = 0x4000,
    DT_END_ELLIPSIS = 0x8000,
    DT_MODIFYSTRING = 0x10000,
    DT_WORD_ELLIPSIS = 0x40000,
    DT_HIDEPREFIX = 0x100000
};
// Formats text into a rectangle; returns the height of the text drawn (0 on
// failure). With DT_CALCRECT only measures and sets the rectangle's extent.
int DrawText(HDC dc, const QString& text, RECT* rect, UINT format);

} // namespace gdi
