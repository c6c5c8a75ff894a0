// Fonts and text: height conventions, families, metrics, TextOut and DrawText.
#include "platform/gdi/Gdi.h"
#include "support/Snapshot.h"

#include <QFont>
#include <QFontInfo>
#include <QElapsedTimer>
#include <QPainter>
#include <gtest/gtest.h>

using namespace gdi;

namespace {

// Checks a GDI-style text interface that paints into Qt images, by drawing into memory bitmaps and
// then examining the pixels. Canvas owns a context, its bitmap and its font. Ink reduces the
// result to a bounding box, while DrawnText and Differences compare one drawing with another.
// Expected positions are mostly worked out from extents and metrics measured with the same font,
// not written as fixed numbers, so the tests hold for whichever fonts are installed. An opaque
// background turns the whole text cell into ink, which lets placement be compared exactly; with a
// transparent one the glyphs alone count.
const COLORREF kPaper = RGB(250, 250, 250);

// A negative height asks for a character height, a positive one for a cell height. The escapement
// is in tenths of a degree, so 900 is a quarter turn.
LOGFONT SansFont(int height, int escapement = 0, int quality = DEFAULT_QUALITY)
{
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    // The orientation follows the escapement so that the letters turn together with the line they
    // stand on.
    lf.lfOrientation = escapement;
    lf.lfQuality = uint8_t(quality);
    lf.lfFaceName = QStringLiteral("Arial");
    return lf;
}

// A memory context on its own bitmap filled with paper colour, with a font
// of its own; everything is freed at the end of the test.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HFONT font = nullptr;
    // The order matters: the bitmap has to be created and selected before anything can be drawn,
    // and UseFont needs the context. Black text on a transparent background is the state that
    // every test starts from.
    Canvas(int w, int h, LOGFONT lf = SansFont(-16))
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        SelectObject(dc, bitmap);
        // The image is filled directly and not through the context, so the selected brush, colours
        // and clip region have no part in it. Clear works the same way.
        bitmap->image.fill(ColorToPixel(kPaper));
        UseFont(lf);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
    }
    ~Canvas()
    {
        // The context goes first, so that neither the bitmap nor the font is still selected when
        // it is deleted.
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteObject(font);
    }
    // Replaces the font and takes ownership of the new one. A test that selects some other font by
    // hand must select canvas.font again itself, because this member does not notice.
    void UseFont(const LOGFONT& lf)
    {
        HFONT next = CreateFontIndirect(&lf);
        // The new font is selected before the old one is deleted, so the context does not hold a
        // deleted font in between. On the call from the constructor there is no old font yet.
        SelectObject(dc, next);
        DeleteObject(font);
        font = next;
    }
    void Clear() { bitmap->image.fill(ColorToPixel(kPaper)); }
    // This refers to the live bitmap, so later drawing shows through it; tests that go on drawing
    // take a copy first.
    const QImage& Image() const { return bitmap->image; }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    SIZE Extent(const QString& text) const
    {
        SIZE size;
        GetTextExtentPoint32(dc, text, &size);
        return size;
    }
    TEXTMETRIC Metrics() const
    {
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        return tm;
    }
};

// The bounding box of every pixel that is not paper (empty when none).
QRect Ink(const QImage& image, const QRect& area = {})
{
    // A default QRect is null and stands for the whole image. Any other area is cut to the image,
    // so scanning rows beyond the edge is allowed.
    const QRect r = area.isNull() ? image.rect() : area.intersected(image.rect());
    const uint32_t paper = ColorToPixel(kPaper);
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // Reads whole 32-bit pixels, so the image must have a 32-bit format.
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            // The alpha byte is forced to opaque before comparing, so that only the colour
            // decides, whatever the drawing left in the alpha bits.
            if ((line[x] | 0xFF000000u) != paper) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The limits start inverted, so an untouched left means that no ink was found. Both corners
    // are inclusive: ink in columns 10 to 14 gives right() 14 and width() 5.
    return left == INT_MAX ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Counts exact matches with alpha ignored, so antialiased edge pixels count neither as text nor as
// background.
int CountColor(const QImage& image, COLORREF color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xFF000000u) == ColorToPixel(color);
    return n;
}

// How many pixels of two equally large pictures differ within an area.
int Differences(const QImage& a, const QImage& b, const QRect& area)
{
    int n = 0;
    // The area is not cut to the images here, so the caller must pass one that lies inside both.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// Draws once on a fresh canvas, so two results differ only through their arguments. The rectangle
// is taken by value because DrawText gets a pointer to it.
QImage DrawnText(int w, int h, const QString& text, RECT rect, UINT format, LOGFONT lf = SansFont(-16))
{
    Canvas canvas(w, h, lf);
    DrawText(canvas.dc, text, &rect, format);
    // The canvas and its bitmap end with this function, hence the deep copy.
    return canvas.Image().copy();
}

} // namespace

// ---------------------------------------------------------------- fonts

TEST(Font, NegativeHeightIsCharacterHeightPositiveIsCellHeight)
{
    struct Case {
        const char* face;
        int height;
    };
    // The last face exists nowhere, so the height rules are also tried on whatever font stands in
    // for an unknown name.
    const Case cases[] = {{"Arial", 13},           {"Arial", 20},       {"Times New Roman", 19},
                          {"Times New Roman", 37}, {"Courier New", 16}, {"Tahoma", 11},
                          {"MS Sans Serif", 11},   {"Verdana", 24},     {"Unbekannte Schrift", 18}};
    // Four by four pixels are enough, since this canvas is used for measuring and never drawn on.
    Canvas canvas(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        LOGFONT lf;
        lf.lfFaceName = QString::fromLatin1(c.face);

        lf.lfHeight = -c.height;
        canvas.UseFont(lf);
        const TEXTMETRIC character = canvas.Metrics();
        // The character height is the cell height without the internal leading. For 13, a height
        // of -13 must give a difference of 12 to 14.
        EXPECT_NEAR(character.tmHeight - character.tmInternalLeading, c.height, 1);
        EXPECT_GT(character.tmInternalLeading, 0);
        EXPECT_EQ(character.tmAscent + character.tmDescent, character.tmHeight);

        lf.lfHeight = c.height;
        canvas.UseFont(lf);
        const TEXTMETRIC cell = canvas.Metrics();
        EXPECT_NEAR(cell.tmHeight, c.height, 1);
        // The same number read as a cell height must include the leading, so the resulting font is
        // smaller than the one asked for as a character height.
        EXPECT_LT(cell.tmHeight, character.tmHeight);
        EXPECT_EQ(canvas.Extent(QStringLiteral("Hg")).cy, cell.tmHeight);
    }

    LOGFONT byDefault;
    // A LOGFONT with nothing set must still give a usable font, with a cell of 14 to 18 pixels.
    canvas.UseFont(byDefault);
    EXPECT_NEAR(canvas.Metrics().tmHeight, 16, 2);
}

TEST(Font, ClassicNamesResolveToInstalledFamilies)
{
    // Either family is accepted for the generic sans-serif names, so the outcome may depend on
    // which of them is installed.
    const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    struct Case {
        const char* face;
        QStringList families;
        bool fixedPitch;
    };
    // Several names come in different letter case because the lookup must ignore case. Unknown and
    // empty names must end at a sans-serif family too.
    const Case cases[] = {
        {"Arial", {QStringLiteral("Liberation Sans")}, false},
        {"helvetica", {QStringLiteral("Liberation Sans")}, false},
        {"Times New Roman", {QStringLiteral("Liberation Serif")}, false},
        {"TIMES NEW ROMAN", {QStringLiteral("Liberation Serif")}, false},
        {"Courier New", {QStringLiteral("Liberation Mono")}, true},
        {"MS Sans Serif", sans, false},
        {"Ms Sans Serif", sans, false},
        {"Microsoft Sans Serif", sans, false},
        {"Tahoma", sans, false},
        {"tahoma", sans, false},
        {"Verdana", sans, false},
        {"Segoe UI", sans, false},
        {"System", sans, false},
        {"Marlett", sans, false},
        {"Gibt es nicht", sans, false},
        {"", sans, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        LOGFONT lf;
        lf.lfHeight = -16;
        lf.lfFaceName = QString::fromLatin1(c.face);
        const QFont font = ToQFont(lf);
        // QFontInfo reports the font that was really matched, whereas QFont would merely repeat
        // the requested family.
        const QFontInfo info(font);
        EXPECT_FALSE(info.family().isEmpty());
        EXPECT_TRUE(c.families.contains(info.family())) << info.family().toStdString();
        EXPECT_EQ(info.fixedPitch(), c.fixedPitch);
        EXPECT_EQ(font.pixelSize(), 16);
    }
}

TEST(Font, WeightStyleAndQualityCarryOver)
{
    LOGFONT lf;
    lf.lfHeight = -14;
    lf.lfFaceName = QStringLiteral("Tahoma");
    const QFont plain = ToQFont(lf);
    EXPECT_FALSE(plain.bold());
    EXPECT_FALSE(plain.italic());

    // The three ones after FW_BOLD are italic, underline and strikeout.
    HFONT styled = CreateFont(-14, 0, 0, 0, FW_BOLD, 1, 1, 1, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY,
                              0, QStringLiteral("Tahoma"));
    ASSERT_NE(styled, nullptr);
    const QFont font = ToQFont(styled->logfont);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(QFontInfo(font).italic());
    EXPECT_TRUE(font.underline());
    EXPECT_TRUE(font.strikeOut());
    EXPECT_TRUE(font.styleStrategy() & QFont::NoAntialias);

    Canvas canvas(4, 4, lf);
    const SIZE normalWidth = canvas.Extent(QStringLiteral("Fotoalbum"));
    // This bypasses UseFont, so canvas.font still names the plain font and can be selected again
    // below. That has to happen before styled is deleted.
    SelectObject(canvas.dc, styled);
    EXPECT_EQ(canvas.Metrics().tmWeight, FW_BOLD);
    EXPECT_GT(canvas.Extent(QStringLiteral("Fotoalbum")).cx, normalWidth.cx);
    SelectObject(canvas.dc, canvas.font);
    DeleteObject(styled);

    // A width narrows the characters to that average width.
    LOGFONT narrow = lf;
    // The plain font is selected again at this point, so this is half of its average width.
    narrow.lfWidth = canvas.Metrics().tmAveCharWidth / 2;
    canvas.UseFont(narrow);
    EXPECT_NEAR(canvas.Metrics().tmAveCharWidth, narrow.lfWidth, 1);
    // Half the width is expected, and two thirds leaves room for rounding: a word 75 pixels wide
    // must shrink below 50.
    EXPECT_LT(canvas.Extent(QStringLiteral("Fotoalbum")).cx, normalWidth.cx * 2 / 3);

    // The system font is a bold one.
    lf.lfFaceName = QStringLiteral("System");
    EXPECT_TRUE(ToQFont(lf).bold());
}

TEST(Font, NewContextUsesTheDefaultGuiFont)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // Compares handles, so the context must hold the stock object itself and not merely an equal
    // font.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    // The default font has characters of about 11 pixels in a cell of about 13, each within one
    // pixel.
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 11, 1);
    EXPECT_NEAR(tm.tmHeight, 13, 1);
    DeleteDC(dc);
}

TEST(Font, SymbolFontDrawsArrowheads)
{
    LOGFONT lf;
    lf.lfHeight = -24;
    lf.lfFaceName = QStringLiteral("Marlett");
    // Row widths of the ink from top to bottom: "5" points up, "6" down.
    for (const char* code : {"5", "6"}) {
        SCOPED_TRACE(code);
        Canvas canvas(40, 40, lf);
        TextOut(canvas.dc, 4, 4, QString::fromLatin1(code));
        const QRect ink = Ink(canvas.Image());
        // A minimum height makes sure that the top and bottom rows measured next are clearly
        // different rows of the arrowhead.
        ASSERT_GT(ink.height(), 4);
        const int top = Ink(canvas.Image(), QRect(0, ink.top(), 40, 1)).width();
        const int bottom = Ink(canvas.Image(), QRect(0, ink.bottom(), 40, 1)).width();
        // The tip must be less than half as wide as the base: a top row of 2 and a bottom row of
        // 11 pass as pointing up, since 4 is less than 11.
        if (code[0] == '5')
            EXPECT_LT(top * 2, bottom);
        else
            EXPECT_GT(top, bottom * 2);
    }
}

// ---------------------------------------------------------------- extents

TEST(TextExtent, GrowsWithTheTextAndCountsUmlautsAsOneCharacter)
{
    Canvas canvas(4, 4);
    const int height = canvas.Metrics().tmHeight;
    int previous = 0;
    // Each text extends the one before it, so every added letter must widen the extent. Starting
    // from zero also requires the first letter to have a width.
    for (const char* text : {"W", "Wo", "Wor", "Wort", "Worte", "Worte Worte"}) {
        const SIZE size = canvas.Extent(QString::fromLatin1(text));
        EXPECT_GT(size.cx, previous) << text;
        EXPECT_EQ(size.cy, height);
        previous = size.cx;
    }
    // An empty text has no width but keeps the full line height.
    EXPECT_EQ(canvas.Extent(QString()).cx, 0);
    EXPECT_EQ(canvas.Extent(QString()).cy, height);

    // An umlaut is one letter as wide as its base letter, written precomposed or not.
    const QString upper = QStringLiteral("ÄÖÜ");
    EXPECT_NEAR(canvas.Extent(upper).cx, canvas.Extent(QStringLiteral("AOU")).cx, 1);
    EXPECT_NEAR(canvas.Extent(QStringLiteral("Grüße")).cx, canvas.Extent(QStringLiteral("Gruße")).cx, 1);
    // Here the match is exact, not within a pixel: a letter followed by a combining diaeresis must
    // be shaped into the same glyph as the precomposed one.
    EXPECT_EQ(canvas.Extent(QStringLiteral("A\u0308")).cx, canvas.Extent(QStringLiteral("Ä")).cx);
}

// The extent call expands tabs itself. With an average width of 7 the stops lie at 56, 112 and so
// on, so one letter and a tab measure 56, and a second tab leads to 112.
TEST(TextExtent, TabsAdvanceToTheNextStopOfEightAverageCharacters)
{
    Canvas canvas(4, 4);
    const int stop = 8 * canvas.Metrics().tmAveCharWidth;
    EXPECT_NEAR(canvas.Extent(QStringLiteral("a\t")).cx, stop, 1);
    // Both "a" and "ab" end before the first stop, so the "b" after the tab starts at the same
    // place in either text.
    EXPECT_EQ(canvas.Extent(QStringLiteral("a\tb")).cx, canvas.Extent(QStringLiteral("ab\tb")).cx);
    EXPECT_NEAR(canvas.Extent(QStringLiteral("a\t\t")).cx, 2 * stop, 1);
}

TEST(Text, NullDeletedAndEmptyInputsFailQuietly)
{
    SIZE size;
    TEXTMETRIC tm;
    RECT rect{0, 0, 50, 20};
    EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
    EXPECT_FALSE(GetTextExtentPoint32(nullptr, QStringLiteral("x"), &size));
    EXPECT_FALSE(TextOut(nullptr, 0, 0, QStringLiteral("x")));
    EXPECT_EQ(DrawText(nullptr, QStringLiteral("x"), &rect, 0), 0);
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);

    // The handle is used again after DeleteDC on purpose: the calls must recognise a deleted
    // context and report failure.
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_FALSE(TextOut(gone, 0, 0, QStringLiteral("x")));
    EXPECT_EQ(DrawText(gone, QStringLiteral("x"), &rect, 0), 0);
    EXPECT_FALSE(GetTextMetrics(gone, &tm));

    Canvas canvas(40, 20);
    EXPECT_FALSE(GetTextMetrics(canvas.dc, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32(canvas.dc, QStringLiteral("x"), nullptr));
    EXPECT_EQ(DrawText(canvas.dc, QStringLiteral("x"), nullptr, 0), 0);
    // The two calls differ for an empty text: TextOut succeeds without drawing, while DrawText
    // returns its height, which is zero.
    EXPECT_TRUE(TextOut(canvas.dc, 0, 0, QString()));
    EXPECT_EQ(DrawText(canvas.dc, QString(), &rect, 0), 0);

    // A font deleted while selected still draws; selecting a deleted font fails.
    const LOGFONT small = SansFont(-12);
    HFONT font = CreateFontIndirect(&small);
    SelectObject(canvas.dc, font);
    // The context keeps using the font it has selected, although the handle can no longer be
    // selected anew.
    DeleteObject(font);
    EXPECT_TRUE(TextOut(canvas.dc, 0, 0, QStringLiteral("x")));
    EXPECT_TRUE(GetTextMetrics(canvas.dc, &tm));
    EXPECT_EQ(SelectObject(canvas.dc, font), nullptr);
    // The canvas font is put back so that the remaining calls do not depend on the deleted one.
    SelectObject(canvas.dc, canvas.font);

    // Text far outside the surface and an upside-down rectangle do nothing harmful.
    canvas.Clear();
    EXPECT_TRUE(TextOut(canvas.dc, -100000, 100000, QStringLiteral("weit weg")));
    // Left lies right of right and top below bottom, so the width available for breaking words is
    // negative.
    RECT inverted{40, 20, 0, 0};
    DrawText(canvas.dc, QStringLiteral("verkehrt herum"), &inverted, DT_WORDBREAK);
    // One look covers both calls, because the canvas was cleared before the first of them.
    EXPECT_TRUE(Ink(canvas.Image()).isNull());
}

// ---------------------------------------------------------------- TextOut

TEST(TextOut, OpaqueFillsTheTextCellTransparentDoesNot)
{
    const COLORREF back = RGB(255, 0, 0);
    for (int mode : {TRANSPARENT, OPAQUE}) {
        SCOPED_TRACE(mode);
        Canvas canvas(200, 60);
        SetBkColor(canvas.dc, back);
        SetBkMode(canvas.dc, mode);
        ASSERT_TRUE(TextOut(canvas.dc, 10, 10, QStringLiteral("Album")));
        const SIZE size = canvas.Extent(QStringLiteral("Album"));
        // The extent is the cell that an opaque background must fill, starting at the point passed
        // to TextOut.
        const QRect cell(10, 10, size.cx, size.cy);
        const QRect ink = Ink(canvas.Image());
        if (mode == TRANSPARENT) {
            EXPECT_EQ(CountColor(canvas.Image(), back), 0);
            EXPECT_TRUE(cell.contains(ink))
                << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        } else {
            // Red covers every pixel of the cell and black text blended over it never becomes
            // paper, so the ink box equals the cell exactly.
            EXPECT_EQ(ink, cell);
            // The far corners are tested because bottom() and right() are the last row and column
            // inside the cell, where a fill one pixel short would show.
            EXPECT_EQ(canvas.At(cell.left(), cell.bottom()), back);
            EXPECT_EQ(canvas.At(cell.right(), cell.top()), back);
        }
    }
}

TEST(TextOut, AlignmentPlacesTheCellAroundThePoint)
{
    const QString text = QStringLiteral("Hallo");
    Canvas canvas(300, 100);
    const SIZE size = canvas.Extent(text);
    const TEXTMETRIC tm = canvas.Metrics();
    struct Case {
        UINT align;
        QRect cell; // where the text cell lies for the point (150, 50)
    };
    // For a cell of 36 by 18, TA_RIGHT covers columns 114 to 149 and TA_BOTTOM rows 32 to 49: the
    // point itself lies just outside. Centring halves the width with integer division, so an odd
    // width must be rounded the same way by TextOut.
    const Case cases[] = {
        {TA_LEFT | TA_TOP, QRect(150, 50, size.cx, size.cy)},
        {TA_RIGHT | TA_TOP, QRect(150 - size.cx, 50, size.cx, size.cy)},
        {TA_CENTER | TA_TOP, QRect(150 - size.cx / 2, 50, size.cx, size.cy)},
        {TA_LEFT | TA_BOTTOM, QRect(150, 50 - size.cy, size.cx, size.cy)},
        {TA_LEFT | TA_BASELINE, QRect(150, 50 - tm.tmAscent, size.cx, size.cy)},
    };
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    // Opaque mode makes the ink box the whole cell, independent of where the letters' own pixels
    // lie in it.
    SetBkMode(canvas.dc, OPAQUE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        canvas.Clear();
        SetTextAlign(canvas.dc, c.align);
        TextOut(canvas.dc, 150, 50, text);
        EXPECT_EQ(Ink(canvas.Image()), c.cell);
    }

    // Transparent "H" on the baseline: ink ends on the row above the point.
    SetBkMode(canvas.dc, TRANSPARENT);
    canvas.Clear();
    SetTextAlign(canvas.dc, TA_BASELINE);
    TextOut(canvas.dc, 150, 50, QStringLiteral("H"));
    EXPECT_NEAR(Ink(canvas.Image()).bottom(), 49, 1);
}

TEST(TextOut, UpdateCurrentPositionMovesAlongTheText)
{
    Canvas canvas(300, 60);
    const int width = canvas.Extent(QStringLiteral("Foto")).cx;
    SetTextAlign(canvas.dc, TA_UPDATECP);
    // The current position is set straight in the context; TextOut must start there and not at its
    // arguments.
    canvas.dc->position = POINT{20, 10};
    TextOut(canvas.dc, 200, 40, QStringLiteral("Foto")); // the point is ignored
    // The position moves by exactly the measured width and keeps its height, so a following call
    // would continue the line.
    EXPECT_EQ(canvas.dc->position.x, 20 + width);
    EXPECT_EQ(canvas.dc->position.y, 10);
    EXPECT_LT(Ink(canvas.Image()).right(), 20 + width + 1);
}

TEST(TextOut, EscapementTurnsTheTextAboutTheReferencePoint)
{
    const QString word = QStringLiteral("Fotoalbum");
    struct Case {
        int escapement;
        bool tall;
    };
    // Angles count counterclockwise in tenths of a degree, so 900 runs upwards and 2700 downwards.
    // The limits of 149 and 150 below allow for a pixel of rounding.
    for (const Case& c : {Case{0, false}, Case{900, true}, Case{2700, true}, Case{1800, false}}) {
        SCOPED_TRACE(c.escapement);
        Canvas canvas(300, 300, SansFont(-19, c.escapement));
        // The extent is measured along the text whatever its direction, so it can bound the height
        // of upright ink: a length of 75 means ink from row 74 at the highest.
        const int length = canvas.Extent(word).cx;
        ASSERT_TRUE(TextOut(canvas.dc, 150, 150, word));
        const QRect ink = Ink(canvas.Image());
        ASSERT_FALSE(ink.isNull());
        EXPECT_EQ(ink.height() > ink.width(), c.tall);
        switch (c.escapement) {
        case 0: // right of and below the point
            EXPECT_GE(ink.left(), 150);
            EXPECT_GE(ink.top(), 150);
            break;
        case 900: // runs upwards from the point, the cell lies to its right
            EXPECT_LE(ink.bottom(), 150);
            EXPECT_GE(ink.top(), 150 - length - 1);
            EXPECT_GE(ink.left(), 149);
            EXPECT_GT(ink.height(), length - 4);
            break;
        case 2700: // runs downwards, the cell lies to its left
            EXPECT_GE(ink.top(), 149);
            EXPECT_LE(ink.right(), 150);
            break;
        case 1800: // upside down, left of and above the point
            EXPECT_LE(ink.right(), 150);
            EXPECT_LE(ink.bottom(), 150);
            break;
        }
    }
}

TEST(TextOut, ClipRegionAndQualityAreRespected)
{
    Canvas canvas(200, 60, SansFont(-24, 0, NONANTIALIASED_QUALITY));
    // The right edge is exclusive, so columns 30 to 59 remain. The text starts at 10 and is far
    // wider, so it is cut on both sides.
    IntersectClipRect(canvas.dc, 30, 0, 60, 60);
    TextOut(canvas.dc, 10, 10, QStringLiteral("WWWWWWWW"));
    const QRect ink = Ink(canvas.Image());
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 30);
    EXPECT_LE(ink.right(), 59);
    // Without antialiasing every pixel is text or paper.
    EXPECT_EQ(CountColor(canvas.Image(), 0) + CountColor(canvas.Image(), kPaper), 200 * 60);

    Canvas smooth(200, 60, SansFont(-24));
    TextOut(smooth.dc, 10, 10, QStringLiteral("WWWWWWWW"));
    // The counterpart with the default quality must contain blended pixels, which shows that the
    // sum above can fail at all.
    EXPECT_LT(CountColor(smooth.Image(), 0) + CountColor(smooth.Image(), kPaper), 200 * 60);
}

// ---------------------------------------------------------------- DrawText

TEST(DrawText, PlacesASingleLineWithinTheRectangle)
{
    const QString text = QStringLiteral("Mitte");
    Canvas canvas(300, 100);
    const SIZE size = canvas.Extent(text);
    const RECT box{20, 10, 220, 70};
    struct Case {
        UINT format;
        QPoint cellTopLeft;
        int result;
    };
    // With a cell height of 18 the free 42 rows are halved, so the cell starts at row 31.
    const int vTop = 10 + (60 - size.cy) / 2;
    // The result is the distance from the top of the rectangle to the bottom of the text, not the
    // text height. Centred, a height of 18 gives 21 + 18 = 39; at the bottom it is the full 60.
    const Case cases[] = {
        {DT_SINGLELINE, {20, 10}, size.cy},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, {20 + (200 - size.cx) / 2, vTop}, vTop - 10 + size.cy},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, {220 - size.cx, 70 - size.cy}, 60},
        {DT_CENTER | DT_VCENTER, {20 + (200 - size.cx) / 2, 10}, size.cy}, // vertical only for one line
    };
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, RGB(0, 200, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        canvas.Clear();
        // Each case gets a fresh rectangle, since DrawText can write to the one it is given.
        RECT r = box;
        EXPECT_EQ(DrawText(canvas.dc, text, &r, c.format), c.result);
        EXPECT_EQ(Ink(canvas.Image()), QRect(c.cellTopLeft, QSize(size.cx, size.cy)));
    }

    // The right and bottom edges passed in are far too small on purpose: for a single line,
    // measuring replaces them and keeps left and top.
    RECT measure{5, 5, 6, 6};
    EXPECT_EQ(DrawText(canvas.dc, text, &measure, DT_SINGLELINE | DT_CALCRECT), size.cy);
    EXPECT_EQ(measure.right, 5 + size.cx);
    EXPECT_EQ(measure.bottom, 5 + size.cy);
}

TEST(DrawText, ALongTextIsLaidOutOnlyAsFarAsItShows)
{
    // Texts of a megabyte, each drawn into a box of two lines: what shows is
    // the same as for the text's first few thousand characters, and it is
    // there at once (a layout of the whole text took many minutes).
    const QString word(1 << 20, QLatin1Char('x'));
    // The phrase has 15 characters and the line below 7 with its line end, so the repeats give
    // 1,048,575 and 1,048,572 characters, just under a megabyte of text.
    const QString words = QStringLiteral("Sommer am Meer ").repeated((1 << 20) / 15);
    const QString lines = QStringLiteral("Zeile\r\n").repeated((1 << 20) / 7);
    struct Case {
        const char* what;
        // A reference avoids copying the long texts, so they must outlive the table of cases.
        const QString& text;
        UINT format;
    };
    const Case cases[] = {
        {"one word, broken", word, DT_WORDBREAK},
        {"one word, broken, dots", word, DT_WORDBREAK | DT_END_ELLIPSIS},
        {"one word, one line, dots", word, DT_SINGLELINE | DT_END_ELLIPSIS},
        {"one word, path dots", word, DT_SINGLELINE | DT_PATH_ELLIPSIS},
        {"words, broken", words, DT_WORDBREAK | DT_NOPREFIX},
        {"words, broken, word dots", words, DT_WORDBREAK | DT_WORD_ELLIPSIS},
        {"words, one line, word dots", words, DT_SINGLELINE | DT_WORD_ELLIPSIS},
        {"lines", lines, DT_NOPREFIX},
        {"lines, broken, dots", lines, DT_WORDBREAK | DT_END_ELLIPSIS},
    };
    Canvas canvas(200, 80);
    const int line = canvas.Metrics().tmHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.Clear();
        RECT r{10, 10, 130, 10 + 2 * line};
        QElapsedTimer clock;
        clock.start();
        DrawText(canvas.dc, c.text, &r, c.format);
        EXPECT_LT(clock.elapsed(), 2000);
        // A copy is needed because the same canvas is cleared and drawn on again for the
        // comparison.
        const QImage whole = canvas.Image().copy();
        canvas.Clear();
        // The rectangle is set anew, so that both calls start from the same box even if the first
        // one changed it.
        r = RECT{10, 10, 130, 10 + 2 * line};
        // Four thousand characters still overflow two lines of 120 pixels many times over, so dots
        // and breaks must fall in the same places.
        DrawText(canvas.dc, c.text.left(4000), &r, c.format);
        EXPECT_EQ(whole, canvas.Image());
        // Without this, two empty pictures would count as equal.
        EXPECT_FALSE(Ink(whole).isNull());
    }
    // Measured, a caption of 32,767 characters in one word is broken into
    // lines in no time either.
    RECT measure{0, 0, 120, 0};
    QElapsedTimer clock;
    clock.start();
    const int height = DrawText(canvas.dc, word.left(32767), &measure, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_LT(clock.elapsed(), 2000);
    // If an "x" is at least 4 pixels wide, 120 pixels hold no more than 30 of them, so 32,767
    // characters need more than 1,092 lines.
    EXPECT_GT(height, 32767 / 30 * line);
    EXPECT_LE(measure.right, 120);
}

TEST(DrawText, WordBreakFillsSeveralLinesAndCalcRectMeasuresThem)
{
    const QString text = QStringLiteral("Ein Album für die schönsten Fotos des Sommers am Meer");
    Canvas canvas(300, 200);
    const int line = canvas.Metrics().tmHeight;

    // The rectangle starts with no height. Its width of 120 is the limit for breaking, and
    // measuring then shrinks it to the widest line.
    RECT measure{10, 10, 130, 10};
    const int height = DrawText(canvas.dc, text, &measure, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(height, 3 * line);
    // The height must be a whole number of lines, which the count of bands below relies on.
    EXPECT_EQ(height % line, 0);
    EXPECT_EQ(measure.bottom - measure.top, height);
    EXPECT_LE(measure.right, 130);
    EXPECT_GT(measure.right, 70);
    EXPECT_TRUE(Ink(canvas.Image()).isNull()); // measuring draws nothing

    // Drawn into the measured rectangle, centred: the same lines, all inside.
    RECT draw = measure;
    // The widest line fits the measured width exactly, so breaking again at that width must not
    // move a word to another line.
    EXPECT_EQ(DrawText(canvas.dc, text, &draw, DT_WORDBREAK | DT_CENTER), height);
    const QRect ink = Ink(canvas.Image());
    EXPECT_TRUE(QRect(10, 10, measure.right - 10, height).contains(ink));
    EXPECT_GT(ink.height(), height - line);
    // Counts lines by their pixels: a band begins at a row with ink that follows a row without.
    // This works as long as blank rows separate the lines and none splits a line.
    int bands = 0;
    bool inBand = false;
    for (int y = ink.top(); y <= ink.bottom() + 1; ++y) {
        const bool any = !Ink(canvas.Image(), QRect(0, y, 300, 1)).isNull();
        bands += any && !inBand;
        inBand = any;
    }
    EXPECT_EQ(bands, height / line);

    // Explicit line ends break also without DT_WORDBREAK; single line keeps one line.
    RECT lines{0, 0, 300, 0};
    // A carriage return with a line feed counts as one line end, so this makes three lines and not
    // four.
    EXPECT_EQ(DrawText(canvas.dc, QStringLiteral("Eins\r\nZwei\nDrei"), &lines, DT_CALCRECT), 3 * line);
    RECT one{0, 0, 300, 0};
    EXPECT_EQ(DrawText(canvas.dc, QStringLiteral("Eins\r\nZwei"), &one, DT_CALCRECT | DT_SINGLELINE), line);

    // A word longer than the line is broken inside.
    RECT narrow{0, 0, 60, 0};
    const int broken = DrawText(canvas.dc, QStringLiteral("Donaudampfschifffahrtsgesellschaft"), &narrow,
                                DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(broken, 3 * line);
    EXPECT_LE(narrow.right, 60);
    RECT none{0, 0, 0, 0};
    // A line takes at least one character even when nothing fits, and the space gets no line of
    // its own: "A", "b" and "c" make three.
    EXPECT_EQ(DrawText(canvas.dc, QStringLiteral("Ab c"), &none, DT_WORDBREAK | DT_CALCRECT), 3 * line);
}

TEST(DrawText, NothingOutsideTheRectangleUnlessNoClip)
{
    const QString text =
        QStringLiteral("Dieser Text ist viel zu lang für das kleine Kästchen und läuft über");
    const RECT box{40, 20, 120, 50};
    for (UINT format :
         {UINT(DT_SINGLELINE), UINT(DT_WORDBREAK), UINT(DT_SINGLELINE | DT_CENTER | DT_VCENTER)}) {
        SCOPED_TRACE(format);
        const QImage clipped = DrawnText(300, 200, text, box, format);
        const QRect ink = Ink(clipped);
        ASSERT_FALSE(ink.isNull());
        // The rectangle excludes its right and bottom edges, so the ink may cover columns 40 to
        // 119 and rows 20 to 49.
        EXPECT_TRUE(QRect(40, 20, 80, 30).contains(ink));
        const QImage free = DrawnText(300, 200, text, box, format | DT_NOCLIP);
        // Drawn without clipping the same text must leave the box. This proves that it is too
        // large, and that the check above did not pass merely because the text fitted.
        EXPECT_FALSE(QRect(40, 20, 80, 30).contains(Ink(free)));
    }
}

TEST(DrawText, EllipsesShortenTheTextToWhatFits)
{
    const LOGFONT lf = SansFont(-16);
    Canvas canvas(4, 4, lf);
    const QString title = QStringLiteral("Ein sehr langer Bildtitel für das Album");
    // Room for "Ein sehr langer B...", not for the next word.
    const int width = canvas.Extent(QStringLiteral("Ein sehr langer B...")).cx + 2;
    const RECT box{10, 10, 10 + width, 40};
    // Clipping is switched off so that text which was not shortened enough shows up beyond the box
    // instead of being cut away unnoticed.
    const UINT line = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;

    const QImage word = DrawnText(400, 50, title, box, line | DT_WORD_ELLIPSIS, lf);
    const QImage end = DrawnText(400, 50, title, box, line | DT_END_ELLIPSIS, lf);
    for (const QImage* image : {&word, &end}) {
        const QRect ink = Ink(*image);
        EXPECT_GE(ink.left(), 10);
        EXPECT_LT(ink.right(), box.right);
    }
    // The word ellipsis ends after a whole word, the end ellipsis uses the room left.
    const QImage expectedWord = DrawnText(400, 50, QStringLiteral("Ein sehr langer..."), box, line, lf);
    EXPECT_EQ(Differences(word, expectedWord, word.rect()), 0);
    EXPECT_GT(Ink(end).right(), Ink(word).right());
    const QImage expectedEnd = DrawnText(400, 50, QStringLiteral("Ein sehr langer B..."), box, line, lf);
    EXPECT_EQ(Differences(end, expectedEnd, end.rect()), 0);

    // Broken text that runs past the bottom: the last line that fits ends in dots.
    const QString story = QStringLiteral(
        "Am ersten Tag fuhren wir an den See, am zweiten Tag in die Berge und danach nach Hause");
    const RECT two{10, 10, 160, 10 + 2 * canvas.Metrics().tmHeight};
    const QImage cut = DrawnText(400, 200, story, two, DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOCLIP, lf);
    const QRect cutInk = Ink(cut);
    EXPECT_TRUE(QRect(10, 10, 150, two.bottom - 10).contains(cutInk));
    // The ink has to reach the second line; text shortened already in the first one would
    // otherwise pass.
    EXPECT_GT(cutInk.bottom(), 10 + canvas.Metrics().tmHeight);

    // CALCRECT measures the shortened line.
    RECT measured = box;
    DrawText(canvas.dc, title, &measured, DT_SINGLELINE | DT_CALCRECT | DT_WORD_ELLIPSIS);
    // The measured width is that of the text with its dots, not that of the box it had to fit.
    EXPECT_EQ(measured.right - measured.left, canvas.Extent(QStringLiteral("Ein sehr langer...")).cx);
}

TEST(DrawText, PathEllipsisKeepsTheStartAndTheFileName)
{
    const LOGFONT lf = SansFont(-16, 0, NONANTIALIASED_QUALITY);
    Canvas canvas(4, 4, lf);
    struct Case {
        QString path;
        QString head;
        QString expected;
    };
    // Folders are dropped from the middle until the rest fits, while the root and the end of the
    // path stay. Both kinds of separator must work and be kept.
    const Case cases[] = {
        {QStringLiteral("C:\\Dokumente\\Bilder\\Urlaub 2003\\Ordner\\Datei.jpg"), QStringLiteral("C:\\"),
         QStringLiteral("C:\\...\\Ordner\\Datei.jpg")},
        {QStringLiteral("/home/anna/Bilder/Urlaub 2003/Ordner/Datei.jpg"), QStringLiteral("/"),
         QStringLiteral("/.../Ordner/Datei.jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The box is made to fit the expected text with four pixels to spare, so a result that
        // keeps one more folder would not fit.
        const int width = canvas.Extent(c.expected).cx + 4;
        const RECT box{10, 5, 10 + width, 30};
        const UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS;
        const QImage drawn = DrawnText(400, 40, c.path, box, format, lf);
        const QImage expected = DrawnText(400, 40, c.expected, box, DT_SINGLELINE | DT_NOPREFIX, lf);
        EXPECT_EQ(Differences(drawn, expected, drawn.rect()), 0);
        EXPECT_LT(Ink(drawn).right(), box.right);

        // Too narrow even for one folder: "...\Datei.jpg" remains.
        const QString tail = QStringLiteral("...") + c.expected.right(10); // "\Datei.jpg" or "/Datei.jpg"
        const RECT small{10, 5, 10 + canvas.Extent(tail).cx + 2, 30};
        // When the folder no longer fits either, the root goes as well, and the dots stand
        // directly before the separator and file name.
        EXPECT_EQ(Differences(DrawnText(400, 40, c.path, small, format, lf),
                              DrawnText(400, 40, tail, small, DT_SINGLELINE | DT_NOPREFIX, lf),
                              QRect(0, 0, 400, 40)),
                  0);
    }
}

TEST(DrawText, PrefixUnderlinesTheNextCharacterUnlessNoPrefix)
{
    const RECT box{10, 10, 200, 40};
    const QImage plain = DrawnText(220, 50, QStringLiteral("Datei"), box, DT_SINGLELINE);
    const QImage prefixed = DrawnText(220, 50, QStringLiteral("&Datei"), box, DT_SINGLELINE);
    Canvas canvas(4, 4);
    const int dWidth = canvas.Extent(QStringLiteral("D")).cx;
    const int ascent = canvas.Metrics().tmAscent;
    // The underline lies below the baseline under the "D" only.
    const QRect extra = Ink(prefixed, QRect(0, 10 + ascent + 1, 220, 10));
    const QRect plainBelow = Ink(plain, QRect(0, 10 + ascent + 1, 220, 10));
    EXPECT_TRUE(plainBelow.isNull());
    ASSERT_FALSE(extra.isNull());
    EXPECT_GE(extra.left(), 10);
    EXPECT_LE(extra.right(), 10 + dWidth);
    // Above the baseline both pictures must be identical, so the ampersand takes up no room and
    // does not shift the letters.
    EXPECT_EQ(Differences(plain, prefixed, QRect(0, 0, 220, 10 + ascent)), 0);

    // "&&" is one ampersand; with DT_NOPREFIX the text is drawn as it is.
    EXPECT_EQ(Differences(DrawnText(220, 50, QStringLiteral("A&&B"), box, DT_SINGLELINE),
                          DrawnText(220, 50, QStringLiteral("A&B"), box, DT_SINGLELINE | DT_NOPREFIX),
                          plain.rect()),
              0);
    RECT a{0, 0, 200, 0}, b{0, 0, 200, 0};
    DrawText(canvas.dc, QStringLiteral("&Datei"), &a, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    DrawText(canvas.dc, QStringLiteral("&Datei"), &b, DT_SINGLELINE | DT_CALCRECT);
    // With DT_NOPREFIX the ampersand is an ordinary character and adds its width; otherwise it is
    // left out of the measurement too.
    EXPECT_GT(a.right, b.right);
}

// ---------------------------------------------------------------- a sheet to look at

TEST(Text, SampleSheet)
{
    Canvas canvas(640, 420);
    const QStringList faces = {QStringLiteral("Arial"),       QStringLiteral("Times New Roman"),
                               QStringLiteral("Courier New"), QStringLiteral("MS Sans Serif"),
                               QStringLiteral("Tahoma"),      QStringLiteral("Verdana"),
                               QStringLiteral("System"),      QStringLiteral("Marlett")};
    int y = 8;
    for (const QString& face : faces) {
        LOGFONT lf;
        lf.lfHeight = -15;
        lf.lfFaceName = face;
        canvas.UseFont(lf);
        // Marlett shows symbols in place of letters, so its own name would not be readable; a few
        // of its codes are drawn instead.
        const QString sample = face == QLatin1String("Marlett")
                                   ? QStringLiteral("r 3 4 5 6 g")
                                   : face + QStringLiteral(": Grüße aus Köln, äöüß 123");
        TextOut(canvas.dc, 10, y, sample);
        y += 22;
    }

    LOGFONT styled = SansFont(-15);
    styled.lfWeight = FW_BOLD;
    styled.lfItalic = 1;
    styled.lfUnderline = 1;
    canvas.UseFont(styled);
    TextOut(canvas.dc, 10, y, QStringLiteral("Fett, kursiv, unterstrichen"));
    styled = SansFont(-15, 0, NONANTIALIASED_QUALITY);
    styled.lfStrikeOut = 1;
    canvas.UseFont(styled);
    TextOut(canvas.dc, 260, y, QStringLiteral("Durchgestrichen, ohne Glättung"));
    y += 26;

    LOGFONT spine;
    spine.lfHeight = -19;
    // Both angles are set here by hand because this LOGFONT does not come from SansFont. The text
    // runs upwards from the point near the bottom right.
    spine.lfEscapement = spine.lfOrientation = 900;
    spine.lfFaceName = QStringLiteral("Times New Roman");
    canvas.UseFont(spine);
    TextOut(canvas.dc, 600, 400, QStringLiteral("Buchrücken: Sommer 2003"));

    // The upright font has to be selected again, or everything below would be drawn turned as
    // well.
    canvas.UseFont(SansFont(-13));
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, RGB(255, 230, 160));
    TextOut(canvas.dc, 10, y, QStringLiteral("Undurchsichtiger Hintergrund"));
    SetBkMode(canvas.dc, TRANSPARENT);
    y += 24;

    HBRUSH frame = CreateSolidBrush(RGB(200, 120, 60));
    HGDIOBJ oldBrush = SelectObject(canvas.dc, frame);
    // The frame is painted just outside the rectangle: for left 10 and right 170 it covers columns
    // 9 to 170, hence the width plus two. Clipped text therefore cannot touch it, and any overflow
    // is easy to see.
    auto boxed = [&](RECT r, const QString& text, UINT format) {
        const int w = r.right - r.left + 2, h = r.bottom - r.top + 2;
        PatBlt(canvas.dc, r.left - 1, r.top - 1, w, 1, PATCOPY);
        PatBlt(canvas.dc, r.left - 1, r.bottom, w, 1, PATCOPY);
        PatBlt(canvas.dc, r.left - 1, r.top - 1, 1, h, PATCOPY);
        PatBlt(canvas.dc, r.right, r.top - 1, 1, h, PATCOPY);
        DrawText(canvas.dc, text, &r, format);
    };
    boxed(RECT{10, y, 170, y + 60}, QStringLiteral("Ein Album für die schönsten Fotos des Sommers am Meer"),
          DT_WORDBREAK | DT_CENTER);
    boxed(RECT{190, y, 350, y + 24}, QStringLiteral("&Mitte und zentriert"),
          DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    boxed(RECT{370, y, 530, y + 24}, QStringLiteral("Ein sehr langer Bildtitel für das Album"),
          DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS);
    boxed(RECT{190, y + 36, 350, y + 60},
          QStringLiteral("C:\\Dokumente\\Bilder\\Urlaub 2003\\Ordner\\Datei.jpg"),
          DT_SINGLELINE | DT_VCENTER | DT_PATH_ELLIPSIS | DT_NOPREFIX);
    boxed(RECT{370, y + 36, 530, y + 60}, QStringLiteral("Ein sehr langer Bildtitel für das Album"),
          DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_RIGHT);
    boxed(RECT{10, y + 80, 170, y + 110},
          QStringLiteral("Dieser Text ist zu lang und wird abgeschnitten, ohne DT_NOCLIP"), DT_WORDBREAK);
    // Shows two lines made by a line feed alone, with both values lined up at the same tab stop.
    boxed(RECT{190, y + 80, 350, y + 110}, QStringLiteral("Name:\tAnna\nOrt:\tKöln"), DT_EXPANDTABS);
    // The old brush is selected again before the frame brush is deleted, so the context is not
    // left with a deleted one.
    SelectObject(canvas.dc, oldBrush);
    DeleteObject(frame);

    const QString path = testsupport::SaveSnapshot(canvas.Image(), QStringLiteral("gdi-text"));
    // Only the saving is checked here; the picture itself is meant for the eye.
    EXPECT_FALSE(path.isEmpty());
}
