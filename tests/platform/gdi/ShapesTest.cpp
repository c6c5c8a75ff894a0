// Lines, shapes, draw modes, clipping, 3-D edges, frame controls and system colours.
#include "platform/gdi/Gdi.h"
#include "support/ClipOfParts.h"
#include "support/Snapshot.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace gdi;

namespace {

// Draws through the GDI calls into small bitmaps in memory and compares the resulting pixels with
// exact expectations. A test builds a Surface, selects pens and brushes through it, calls a
// drawing function on its context and then reads the bitmap's image back as character rows, as a
// set of coordinates or as single colours. Tests share no surface, so pens, draw modes and clips
// set in one do not reach the next. Many expectations lean on the state of a fresh context: a
// black one-pixel pen, a white brush, opaque background mode and position 0, 0. The last test
// paints a whole sheet, saves it as a picture and probes chosen points.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory context with its own bitmap, freed at the end of the test; the
// pen and brush selected into it are deleted with it.
struct Surface {
    // The bitmap stays selected into this context for the whole life of the surface, so drawing
    // through dc shows up directly in bitmap->image.
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    // Null means that no pen of the surface is selected. Otherwise it holds the context's original
    // pen, to be put back before the context goes. oldBrush works the same way.
    HGDIOBJ oldPen = nullptr;
    HGDIOBJ oldBrush = nullptr;
    // A new surface is one flat colour. Tests pass a fill that the shape itself does not use when
    // they must tell an untouched pixel from one painted white.
    Surface(int w, int h, COLORREF fill = kWhite)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        SelectObject(dc, bitmap);
        Fill(fill);
    }
    // The order matters: the original pen and brush go back first, which frees the selected ones,
    // then the context goes, and the bitmap last because it is still selected until then.
    ~Surface()
    {
        SetPen(nullptr);
        SetBrush(nullptr);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // Writes the image directly, so the clip region and draw mode of the context do not affect it.
    void Fill(COLORREF c) { bitmap->image.fill(ColorToPixel(c)); }
    // The coordinates must lie on the bitmap; there is no check here, and reading a QImage outside
    // its bounds is undefined.
    COLORREF At(int x, int y) const { return PixelToColor(bitmap->image.pixel(x, y)); }
    int Width() const { return bitmap->image.width(); }
    int Height() const { return bitmap->image.height(); }
    // Selects a pen it owns (null: back to the original one).
    void SetPen(HPEN pen)
    {
        // The new pen is selected before the previous one is deleted, so a pen is not freed while
        // the context uses it. The first call saves the original in oldPen; a second call gets the
        // first pen back as previous and deletes it. The caller must not delete a pen handed in
        // here. Stock pens take the same route through DeleteObject.
        HGDIOBJ previous = SelectObject(dc, pen ? HGDIOBJ(pen) : oldPen);
        if (!oldPen)
            oldPen = previous;
        else if (previous != oldPen)
            DeleteObject(previous);
        // Forgetting the original makes the next SetPen save it afresh. It also makes a null call
        // on a surface without a pen harmless to this bookkeeping: oldPen ends as null either way.
        if (!pen)
            oldPen = nullptr;
    }
    void SetBrush(HBRUSH brush)
    {
        // Same ownership scheme as SetPen: the first call keeps the original brush, later calls
        // delete the brush they replace.
        HGDIOBJ previous = SelectObject(dc, brush ? HGDIOBJ(brush) : oldBrush);
        if (!oldBrush)
            oldBrush = previous;
        else if (previous != oldBrush)
            DeleteObject(previous);
        if (!brush)
            oldBrush = nullptr;
    }
    // The picture as rows of characters: '.' white, '#' black, 'r' red, 'b'
    // blue, '?' anything else (or the extra colours given).
    std::string Art(const std::map<COLORREF, char>& extra = {}) const
    {
        // The extra map is looked up before the built-in colours, so a test can also give white,
        // black, red or blue another letter.
        std::string out;
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                const COLORREF c = At(x, y);
                auto it = extra.find(c);
                out += it != extra.end() ? it->second
                       : c == kWhite     ? '.'
                       : c == kBlack     ? '#'
                       : c == kRed       ? 'r'
                       : c == kBlue      ? 'b'
                                         : '?';
            }
            // The last row gets a line break too, which is the form Rows builds; the two must stay
            // alike for the comparisons to work.
            out += '\n';
        }
        return out;
    }
    // Holds pairs of x and y. As a set it forgets drawing order and repeated hits, so it tells
    // which pixels were covered but not how often.
    std::set<std::pair<int, int>> PixelsOf(COLORREF c) const
    {
        std::set<std::pair<int, int>> pixels;
        for (int y = 0; y < Height(); ++y)
            for (int x = 0; x < Width(); ++x)
                if (At(x, y) == c)
                    pixels.insert({x, y});
        return pixels;
    }
};

// Builds the expected text for Surface::Art from one string per row, top row first. A string of
// the wrong length makes the comparison fail rather than being padded.
std::string Rows(std::initializer_list<const char*> rows)
{
    std::string out;
    for (const char* r : rows)
        out += std::string(r) + '\n';
    return out;
}

// Pixels a line covers, drawn black on white.
std::set<std::pair<int, int>> LinePixels(int w, int h, POINT a, POINT b)
{
    // Uses the pen of a fresh context, and pixels beyond w by h are lost, so callers choose a
    // surface that holds the whole line when they count pixels.
    Surface s(w, h);
    MoveToEx(s.dc, a.x, a.y, nullptr);
    LineTo(s.dc, b.x, b.y);
    return s.PixelsOf(kBlack);
}

} // namespace

// ---------------------------------------------------------------- end pixels

TEST(Shapes, RectangleLeavesOutRightAndBottomEdge)
{
    Surface s(6, 5);
    s.SetBrush(CreateSolidBrush(kRed));
    // The box 0, 0, 4, 3 covers columns 0 to 3 and rows 0 to 2. The outline takes the border of
    // that, which leaves two red pixels in row 1.
    ASSERT_TRUE(Rectangle(s.dc, 0, 0, 4, 3));
    EXPECT_EQ(s.Art(), Rows({"####..", "#rr#..", "####..", "......", "......"}));

    // Corners given the other way round make the same rectangle.
    Surface t(6, 5);
    t.SetBrush(CreateSolidBrush(kRed));
    // The edges left out are those with the larger coordinates, x 4 and y 3, not those of
    // whichever corner is passed second.
    Rectangle(t.dc, 4, 3, 0, 0);
    EXPECT_EQ(t.Art(), s.Art());
}

// Every pixel of rectangles of every narrow size, partly off the surface and
// under a clip of two parts: the outline on the first and last row and
// column of the box (right and bottom edge left out), the brush inside,
// nothing outside the box or the clip.
TEST(Shapes, RectanglesOfEverySizeHoldOutlineAndBrushWhereTheBoxSays)
{
    constexpr int W = 24, H = 20;
    struct Case {
        const char* name;
        int left, top, right, bottom;
        std::vector<RECT> clip; // none when empty; else the union of these
    };
    // The narrow sizes sit on both sides of the point where an inside appears: two wide is outline
    // alone, as columns 3 and 4 are both edges, while three wide has one brush column at x 4.
    const Case cases[] = {
        {"one pixel", 3, 3, 4, 4, {}},
        {"two wide", 3, 3, 5, 9, {}},
        {"three wide", 3, 3, 6, 9, {}},
        {"two high", 3, 3, 12, 5, {}},
        {"three high", 3, 3, 12, 6, {}},
        {"large", 2, 1, 21, 18, {}},
        {"off the top left", -5, -4, 8, 7, {}},
        {"off the bottom right", 10, 9, 40, 35, {}},
        {"off every edge", -100, -100, 100, 100, {}},
        {"under a clip of two parts", 1, 1, 22, 19, {{0, 0, 10, 8}, {12, 10, 24, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s(W, H, kBlue);
        s.SetBrush(CreateSolidBrush(kRed));
        testsupport::ClipToParts(s.dc, c.clip);
        ASSERT_TRUE(Rectangle(s.dc, c.left, c.top, c.right, c.bottom));
        // R and B are the last column and row covered, hence the minus one: the large case ends at
        // column 20 and row 17 although its box says 21 and 18.
        const int L = c.left, T = c.top, R = c.right - 1, B = c.bottom - 1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                COLORREF expected = kBlue;
                // The outline belongs to the box's own edges, not to where the surface or clip
                // cuts it. For the box -5, -4, 8, 7, row 0 is red from column 0 to 6 and black at
                // column 7, with no black along the surface edge.
                if (testsupport::InParts(c.clip, x, y) && x >= L && x <= R && y >= T && y <= B)
                    expected = x == L || x == R || y == T || y == B ? kBlack : kRed;
                // ASSERT ends the test at the first wrong pixel, so one misplaced edge does not
                // print hundreds of failures.
                ASSERT_EQ(s.At(x, y), expected) << "at " << x << ", " << y;
            }
    }
}

TEST(Shapes, NullPenFillsOnePixelLessOnRightAndBottom)
{
    Surface s(6, 5);
    s.SetPen(static_cast<HPEN>(GetStockObject(NULL_PEN)));
    s.SetBrush(CreateSolidBrush(kRed));
    // With a pen the box would cover columns 0 to 3 and rows 0 to 2. Without one the brush gets
    // columns 0 to 2 and rows 0 to 1, starting right at the top left corner instead of one pixel
    // in.
    Rectangle(s.dc, 0, 0, 4, 3);
    Ellipse(s.dc, 0, 4, 3, 5); // one row high: the null pen leaves nothing
    EXPECT_EQ(s.Art(), Rows({"rrr...", "rrr...", "......", "......", "......"}));
}

TEST(Shapes, NullBrushDrawsOnlyTheOutline)
{
    // The blue ground shows that the inside is left alone; on white, a white filling would look
    // the same.
    Surface s(7, 7, kBlue);
    s.SetBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    Rectangle(s.dc, 1, 1, 6, 6);
    EXPECT_EQ(s.Art(), Rows({"bbbbbbb", "b#####b", "b#bbb#b", "b#bbb#b", "b#bbb#b", "b#####b", "bbbbbbb"}));
}

TEST(Shapes, EllipseAndRoundRectStayInTheirBox)
{
    Surface s(7, 7);
    s.SetBrush(CreateSolidBrush(kRed));
    // The box covers columns and rows 1 to 5, and the outline must reach all four of those sides
    // without entering the margin.
    Ellipse(s.dc, 1, 1, 6, 6);
    EXPECT_EQ(s.Art(), Rows({".......", "..###..", ".#rrr#.", ".#rrr#.", ".#rrr#.", "..###..", "......."}));

    Surface r(8, 6);
    r.SetBrush(CreateSolidBrush(kRed));
    // A corner size of 3 by 3 takes just one pixel off each corner of the 8 by 6 box.
    RoundRect(r.dc, 0, 0, 8, 6, 3, 3);
    EXPECT_EQ(r.Art(), Rows({".######.", "#rrrrrr#", "#rrrrrr#", "#rrrrrr#", "#rrrrrr#", ".######."}));

    // Every ellipse size keeps to its box, touches all four sides and is symmetric.
    for (int w = 1; w <= 12; ++w)
        for (int h = 1; h <= 12; ++h) {
            // The box starts at 1 and is at most 12 wide and high, so a free pixel remains on each
            // side for a stray outline to show. The default white brush keeps the inside out of
            // the black set.
            Surface e(14, 14);
            Ellipse(e.dc, 1, 1, 1 + w, 1 + h);
            const auto pixels = e.PixelsOf(kBlack);
            // The starting values are impossible coordinates, so an ellipse that draws nothing
            // fails the four side checks below.
            int minX = 99, maxX = -1, minY = 99, maxY = -1;
            for (auto [x, y] : pixels) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
                // The mirrored column comes to w + 1 - x: for a width of 5, column 1 pairs with 5
                // and column 2 with 4. The row works the same way with h.
                EXPECT_EQ(e.At(w + 1 - (x - 1) - 1, y), kBlack) << w << "x" << h << " not mirrored";
                EXPECT_EQ(e.At(x, h + 1 - (y - 1) - 1), kBlack) << w << "x" << h << " not mirrored";
            }
            EXPECT_EQ(minX, 1) << w << "x" << h;
            EXPECT_EQ(maxX, w) << w << "x" << h;
            EXPECT_EQ(minY, 1) << w << "x" << h;
            EXPECT_EQ(maxY, h) << w << "x" << h;
        }
}

TEST(Lines, LeaveOutTheLastPixelInEveryDirection)
{
    struct Case {
        const char* name;
        POINT from, to;
        std::set<std::pair<int, int>> pixels;
    };
    // Exact halves round to the smaller y in both directions. In the flat case y is 0.5 at x 1 and
    // gives 0, and 1.5 at x 3 gives 1; the reversed line picks the same pixels there. The single
    // point is empty because its one pixel is also the last.
    const Case cases[] = {
        {"horizontal", {1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {"horizontal back", {5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
        {"vertical", {2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
        {"vertical up", {2, 3}, {2, 0}, {{2, 3}, {2, 2}, {2, 1}}},
        {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"diagonal up-left", {3, 3}, {0, 0}, {{3, 3}, {2, 2}, {1, 1}}},
        {"flat", {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"flat back", {4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
        {"steep", {0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {"steep back", {2, 5}, {0, 0}, {{2, 5}, {2, 4}, {1, 3}, {1, 2}, {0, 1}}},
        {"single point", {3, 3}, {3, 3}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinePixels(8, 8, c.from, c.to), c.pixels) << c.name;
}

TEST(Lines, ReverseLineCoversTheSamePixelsBetweenItsEnds)
{
    // A line and its reverse differ only in which end is left out.
    for (int x = -6; x <= 6; ++x)
        for (int y = -6; y <= 6; ++y) {
            // The centre at 8 and offsets up to 6 keep the ends between 2 and 14, so the 17 by 17
            // surface cuts nothing and the pixel counts hold.
            const POINT a{8, 8}, b{8 + x, 8 + y};
            auto forward = LinePixels(17, 17, a, b);
            auto backward = LinePixels(17, 17, b, a);
            if (x == 0 && y == 0) {
                EXPECT_TRUE(forward.empty());
                continue;
            }
            // A line takes one pixel per step along its longer axis, without the end point. An
            // offset of 3, -6 gives 6 pixels.
            EXPECT_EQ(int(forward.size()), std::max(std::abs(x), std::abs(y)));
            // Adding the end that each direction left out completes both sets. They can then be
            // equal only if rounding does not depend on the direction of travel.
            forward.insert({b.x, b.y});
            backward.insert({a.x, a.y});
            EXPECT_EQ(forward, backward) << "to " << x << "," << y;
        }
}

TEST(Lines, LineToMovesTheCurrentPositionAndPolylineDoesNot)
{
    Surface s(8, 8);
    // Starts at a value the context does not report, so the 0 below shows that MoveToEx really
    // wrote the old position.
    POINT previous{-1, -1};
    MoveToEx(s.dc, 1, 1, &previous);
    EXPECT_EQ(previous.x, 0);
    // Leaves pixel 5, 1 undrawn but moves the current position onto it, which is why the next line
    // starts with that pixel and the corner has no gap.
    LineTo(s.dc, 5, 1);
    LineTo(s.dc, 5, 4); // continues from the end of the first line
    MoveToEx(s.dc, 0, 0, &previous);
    EXPECT_EQ(previous.x, 5);
    EXPECT_EQ(previous.y, 4);
    EXPECT_EQ(s.At(5, 1), kBlack); // the corner is drawn once, by the second line
    EXPECT_EQ(s.At(5, 3), kBlack);
    EXPECT_EQ(s.At(5, 4), kWhite);

    const POINT points[] = {{0, 6}, {3, 6}, {3, 7}};
    // Parks the position away from the polyline's points, so the MoveToEx after it would reveal a
    // Polyline that had moved it.
    MoveToEx(s.dc, 7, 7, nullptr);
    EXPECT_TRUE(Polyline(s.dc, points, 3));
    MoveToEx(s.dc, 0, 0, &previous);
    EXPECT_EQ(previous.x, 7);
    // The segments join as separate LineTo calls do: the first covers x 0 to 2 in row 6, the
    // second adds the corner 3, 6, and the final point 3, 7 is left out.
    EXPECT_EQ(s.At(2, 6), kBlack);
    EXPECT_EQ(s.At(3, 6), kBlack);
    EXPECT_EQ(s.At(3, 7), kWhite);
    // One point makes no segment, and a missing array is refused; both report failure instead of
    // quietly drawing nothing.
    EXPECT_FALSE(Polyline(s.dc, points, 1));
    EXPECT_FALSE(Polyline(s.dc, nullptr, 3));
}

TEST(Lines, DashedAndDottedPensFollowTheirPatternAndBackground)
{
    Surface s(14, 3);
    s.SetPen(CreatePen(PS_DOT, 1, kBlack));
    // The background mode is still opaque here, so the gaps of the dotted line are painted in this
    // colour instead of being skipped.
    SetBkColor(s.dc, kRed);
    MoveToEx(s.dc, 0, 0, nullptr);
    LineTo(s.dc, 14, 0);
    SetBkMode(s.dc, TRANSPARENT);
    MoveToEx(s.dc, 13, 2, nullptr);
    // The end at -1 is off the surface and left out, so column 0 is drawn. The pattern counts from
    // the start of the line, not from the left: 13 to 11 on, 10 to 8 off, 7 to 5 on, 4 to 2 off,
    // then 1 and 0 on.
    LineTo(s.dc, -1, 2);
    EXPECT_EQ(s.Art(), Rows({"###rrr###rrr##", "..............", "##...###...###"}));

    // The pattern runs on around the corners of a rectangle: 18 on, 6 off.
    Surface d(12, 5);
    d.SetPen(CreatePen(PS_DASH, 1, kBlack));
    d.SetBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    SetBkMode(d.dc, TRANSPARENT);
    // The outline is 24 pixels long and runs clockwise from the top left. The 18 on are 10 along
    // the top, 2 down the right side and 6 back along the bottom; the 6 off are the other 4 of the
    // bottom row and 2 up the left side.
    Rectangle(d.dc, 0, 0, 10, 4);
    EXPECT_EQ(d.Art(),
              Rows({"##########..", ".........#..", ".........#..", "....######..", "............"}));

    // Wider styled pens draw solid.
    Surface w(8, 3);
    w.SetPen(CreatePen(PS_DOT, 3, kBlack));
    MoveToEx(w.dc, 1, 1, nullptr);
    // In the thin pattern x 1 to 3 would be on and x 4 the first pixel of a gap, so a black x 4
    // tells solid from dotted.
    LineTo(w.dc, 6, 1);
    EXPECT_EQ(w.At(3, 1), kBlack);
    EXPECT_EQ(w.At(4, 1), kBlack);
}

TEST(Lines, DottedEllipseIsHalfOfTheSolidOutline)
{
    Surface solid(24, 14), dotted(24, 14);
    for (Surface* s : {&solid, &dotted})
        s->SetBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    dotted.SetPen(CreatePen(PS_DOT, 1, kBlack));
    SetBkMode(dotted.dc, TRANSPARENT);
    Ellipse(solid.dc, 1, 1, 23, 13);
    Ellipse(dotted.dc, 1, 1, 23, 13);
    // The dotted set is compared with the solid one twice: by position, to show that both pens
    // follow the same path, and by number, to show that about half of it is left out.
    const auto all = solid.PixelsOf(kBlack), dots = dotted.PixelsOf(kBlack);
    for (const auto& p : dots)
        EXPECT_TRUE(all.count(p)) << p.first << "," << p.second;
    // Runs of 3 on, 3 off along the outline.
    EXPECT_GE(dots.size(), all.size() / 2 - 3);
    // The slack covers an outline whose length is no multiple of 6. With 6k + 3 pixels, for
    // example, 3k + 3 are on while half the length rounds down to 3k + 1.
    EXPECT_LE(dots.size(), all.size() / 2 + 3);
}

TEST(Pens, WidthThreeIsCentredOnThePath)
{
    Surface s(12, 9);
    s.SetPen(CreatePen(PS_SOLID, 3, kBlack));
    s.SetBrush(CreateSolidBrush(kRed));
    // The path runs through columns 2 to 9 and rows 2 to 6, and the pen adds one pixel on either
    // side, giving columns 1 to 10 and rows 1 to 7. Of the inside, columns 4 to 7 of row 4 remain
    // for the brush.
    Rectangle(s.dc, 2, 2, 10, 7);
    EXPECT_EQ(s.Art(), Rows({"............", ".##########.", ".##########.", ".##########.", ".###rrrr###.",
                             ".##########.", ".##########.", ".##########.", "............"}));

    // PS_INSIDEFRAME keeps the same pen inside the box.
    Surface f(12, 9);
    f.SetPen(CreatePen(PS_INSIDEFRAME, 3, kBlack));
    f.SetBrush(CreateSolidBrush(kRed));
    // This box is one pixel larger on each side than the one above, yet the picture is the same,
    // because the path moves inwards until the pen's outer side meets the box.
    Rectangle(f.dc, 1, 1, 11, 8);
    EXPECT_EQ(f.Art(), Rows({"............", ".##########.", ".##########.", ".##########.", ".###rrrr###.",
                             ".##########.", ".##########.", ".##########.", "............"}));

    // A wide line has round ends that reach past both end points.
    Surface l(12, 5);
    l.SetPen(CreatePen(PS_SOLID, 3, kBlack));
    MoveToEx(l.dc, 2, 2, nullptr);
    // Unlike a one-pixel line, a wide one covers its end point: from x 2 to 9 with width 3 it
    // fills columns 1 to 10.
    LineTo(l.dc, 9, 2);
    EXPECT_EQ(l.Art(),
              Rows({"............", ".##########.", ".##########.", ".##########.", "............"}));

    // Even widths lean one pixel up and left.
    Surface e(6, 6);
    e.SetPen(CreatePen(PS_SOLID, 2, kBlack));
    MoveToEx(e.dc, 3, 0, nullptr);
    // A width of 2 cannot be centred on x 3, so it takes columns 2 and 3.
    LineTo(e.dc, 3, 6);
    EXPECT_EQ(e.Art(), Rows({"..##..", "..##..", "..##..", "..##..", "..##..", "..##.."}));
}

TEST(Shapes, PolygonUsesTheFillModeOfTheContext)
{
    // A five-pointed star drawn in one stroke: its centre is inside only when winding.
    const POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    for (int mode : {ALTERNATE, WINDING}) {
        Surface s(21, 21);
        // Without a pen the probes below see the filling alone, not an outline crossing the star's
        // centre.
        s.SetPen(static_cast<HPEN>(GetStockObject(NULL_PEN)));
        s.SetBrush(CreateSolidBrush(kRed));
        SetPolyFillMode(s.dc, mode);
        ASSERT_TRUE(Polygon(s.dc, star, 5));
        // The outline winds twice around the centre. Alternate filling counts two crossings, an
        // even number, as outside; winding filling takes a count other than zero as inside.
        EXPECT_EQ(s.At(10, 11), mode == WINDING ? kRed : kWhite);
        EXPECT_EQ(s.At(10, 3), kRed); // a point of the star
        EXPECT_EQ(s.At(2, 17), kWhite);
    }
    // A square polygon with a pen covers what a rectangle one pixel larger covers.
    Surface p(6, 6), r(6, 6);
    const POINT square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    p.SetBrush(CreateSolidBrush(kRed));
    r.SetBrush(CreateSolidBrush(kRed));
    // The pen draws on the corner points themselves, so x 5 and y 5 are covered here, whereas
    // Rectangle has to be given 6 to reach them.
    Polygon(p.dc, square, 4);
    Rectangle(r.dc, 1, 1, 6, 6);
    EXPECT_EQ(p.Art(), r.Art());
}

TEST(Brushes, HatchesUseTheBackgroundModeAndColour)
{
    Surface s(8, 8, kBlue);
    s.SetPen(static_cast<HPEN>(GetStockObject(NULL_PEN)));
    s.SetBrush(CreateHatchBrush(HS_CROSS, kBlack));
    SetBkColor(s.dc, kRed);
    // The null pen takes one pixel off the right and bottom, so 9 and 5 fill columns 0 to 7 and
    // rows 0 to 3. The second rectangle then starts at row 4 without overlapping.
    Rectangle(s.dc, 0, 0, 9, 5); // opaque: gaps in the background colour
    SetBkMode(s.dc, TRANSPARENT);
    Rectangle(s.dc, 0, 4, 9, 9); // transparent: gaps left alone
    EXPECT_EQ(s.Art(), Rows({"rrrr#rrr", "rrrr#rrr", "rrrr#rrr", "rrrr#rrr", "########", "bbbb#bbb",
                             "bbbb#bbb", "bbbb#bbb"}));
}

TEST(Brushes, PatternBrushTilesFromTheBrushOrigin)
{
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.setPixel(0, 0, ColorToPixel(kRed));
    tile.setPixel(1, 0, ColorToPixel(kBlue));
    tile.setPixel(0, 1, ColorToPixel(kBlue));
    tile.setPixel(1, 1, ColorToPixel(kRed));
    HBITMAP bitmap = CreateBitmapFromImage(tile);
    Surface s(5, 3);
    s.SetBrush(CreatePatternBrush(bitmap));
    // The bitmap goes before the brush is used, so the brush has to paint without help from the
    // handle it was made from.
    DeleteObject(bitmap);
    const RECT r{0, 0, 5, 3};
    // Surface keeps no handle to the brush it owns, so it is fetched back from the context. Pixel
    // x, y takes tile pixel x % 2, y % 2, which makes column 4 of row 0 red again.
    FillRect(s.dc, &r, static_cast<HBRUSH>(GetCurrentObject(s.dc, OBJ_BRUSH)));
    EXPECT_EQ(s.Art(), Rows({"rbrbr", "brbrb", "rbrbr"}));
}

// ---------------------------------------------------------------- draw modes

TEST(DrawModes, EveryModeCombinesPenAndBackground)
{
    // The red parts 0xF0 and 0xCC pair their bits in all four ways: 1 with 1, 1 with 0, 0 with 1
    // and 0 with 0. The sixteen modes therefore give sixteen different results; for instance AND
    // gives 0xC0 and XOR gives 0x3C.
    const COLORREF pen = RGB(0xF0, 0x3C, 0x55);
    const COLORREF back = RGB(0xCC, 0x0F, 0xAA);
    // A complement also sets the top byte of the 32-bit value, and m cuts it back to the 24 colour
    // bits. The single letters keep the table below close to its formulas.
    const COLORREF p = pen, d = back, m = 0xFFFFFF;
    const std::pair<int, COLORREF> cases[] = {
        {R2_BLACK, 0},
        {R2_NOTMERGEPEN, ~(p | d) & m},
        {R2_MASKNOTPEN, ~p & d & m},
        {R2_NOTCOPYPEN, ~p & m},
        {R2_MASKPENNOT, p & ~d & m},
        {R2_NOT, ~d & m},
        {R2_XORPEN, p ^ d},
        {R2_NOTMASKPEN, ~(p & d) & m},
        {R2_MASKPEN, p & d},
        {R2_NOTXORPEN, ~(p ^ d) & m},
        {R2_NOP, d},
        {R2_MERGENOTPEN, (~p | d) & m},
        {R2_COPYPEN, p},
        {R2_MERGEPENNOT, (p | ~d) & m},
        {R2_MERGEPEN, p | d},
        {R2_WHITE, m},
    };
    for (const auto& [mode, expected] : cases) {
        Surface s(8, 5, back);
        s.SetPen(CreatePen(PS_SOLID, 1, pen));
        s.SetBrush(CreateSolidBrush(pen));
        SetROP2(s.dc, mode);
        MoveToEx(s.dc, 0, 0, nullptr);
        LineTo(s.dc, 8, 0);          // pen pixels
        // Starts at row 1, clear of the line in row 0, because a second pass over the same pixels
        // would combine the pen with an already changed background.
        Rectangle(s.dc, 0, 1, 8, 5); // outline and brush pixels
        EXPECT_EQ(s.At(3, 0), expected) << "mode " << mode << " line";
        EXPECT_EQ(s.At(0, 2), expected) << "mode " << mode << " outline";
        EXPECT_EQ(s.At(3, 2), expected) << "mode " << mode << " brush";
        // The modes must work on the colour bits alone. Inverting or blackening the whole 32-bit
        // pixel would clear the top byte, which PixelToColor comparisons need not show.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(s.bitmap->image.pixel(x, y) >> 24, 0xFFu) << "mode " << mode;
    }
}

TEST(DrawModes, NotTwiceRestoresThePicture)
{
    // Every shape, pen and brush touches each of its pixels once, so drawing
    // it twice with R2_NOT gives back the picture (drag frames rely on this).
    const std::vector<std::pair<const char*, std::function<void(HDC)>>> draws = {
        {"line",
         [](HDC dc) {
             MoveToEx(dc, 1, 2, nullptr);
             LineTo(dc, 17, 9);
         }},
        {"steep line",
         [](HDC dc) {
             MoveToEx(dc, 15, 0, nullptr);
             LineTo(dc, 12, 19);
         }},
        {"quad outline",
         [](HDC dc) {
             // The first point is repeated to close the outline. As Polyline leaves out its last
             // pixel, 2, 2 is drawn by the first segment and not again by the last.
             const POINT q[] = {{2, 2}, {17, 3}, {15, 15}, {3, 12}, {2, 2}};
             Polyline(dc, q, 5);
         }},
        {"rectangle", [](HDC dc) { Rectangle(dc, 2, 3, 15, 14); }},
        {"ellipse", [](HDC dc) { Ellipse(dc, 1, 1, 18, 12); }},
        {"round rect", [](HDC dc) { RoundRect(dc, 1, 2, 19, 18, 7, 5); }},
        {"polygon",
         [](HDC dc) {
             const POINT p[] = {{1, 1}, {18, 4}, {9, 18}, {12, 6}};
             Polygon(dc, p, 4);
         }},
        {"wide line",
         [](HDC dc) {
             // The drawing function brings its own pen. Selecting the old one back returns the new
             // one, which is deleted only once the context has let go of it; the other functions
             // with a pen do the same.
             HGDIOBJ old = SelectObject(dc, CreatePen(PS_SOLID, 5, kBlack));
             const POINT p[] = {{2, 2}, {17, 5}, {4, 16}};
             Polyline(dc, p, 3);
             DeleteObject(SelectObject(dc, old));
         }},
        {"dotted ellipse",
         [](HDC dc) {
             HGDIOBJ old = SelectObject(dc, CreatePen(PS_DASHDOTDOT, 1, kBlack));
             Ellipse(dc, 1, 3, 19, 17);
             DeleteObject(SelectObject(dc, old));
         }},
        {"wide ellipse",
         [](HDC dc) {
             HGDIOBJ old = SelectObject(dc, CreatePen(PS_SOLID, 4, kBlack));
             Ellipse(dc, 2, 2, 18, 15);
             DeleteObject(SelectObject(dc, old));
         }},
        {"wide polygon",
         [](HDC dc) {
             HGDIOBJ old = SelectObject(dc, CreatePen(PS_SOLID, 3, kBlack));
             const POINT p[] = {{3, 3}, {17, 5}, {8, 17}};
             Polygon(dc, p, 3);
             DeleteObject(SelectObject(dc, old));
         }},
    };
    for (const auto& [name, draw] : draws) {
        Surface s(20, 20);
        // Gives neighbouring pixels different colours, so a wrong restore is visible wherever it
        // happens. The factor 12 keeps 19 * 12 = 228 within a byte, while x * y reaches 361 and
        // needs the mask.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                s.bitmap->image.setPixel(x, y, ColorToPixel(RGB(x * 12, y * 12, (x * y) & 0xFF)));
        // A deep copy, so the picture to compare with stays unchanged while the bitmap is drawn
        // on.
        const QImage before = s.bitmap->image.copy();
        // R2_NOT does not use the brush colour; the brush matters because a filled shape then
        // inverts its inside as well as its outline.
        s.SetBrush(CreateSolidBrush(kBlue));
        SetROP2(s.dc, R2_NOT);
        draw(s.dc);
        // Guards the check after it, which a shape that drew nothing would pass without proving
        // anything.
        EXPECT_NE(s.bitmap->image, before) << name << " drew nothing";
        draw(s.dc);
        EXPECT_EQ(s.bitmap->image, before) << name;
    }
}

TEST(DrawModes, FillRectIgnoresTheDrawModeAndInvertRectInverts)
{
    Surface s(6, 4, kBlue);
    // Under this mode an obedient FillRect would turn the blue ground yellow. Red in the picture
    // below shows that the brush was copied as it is.
    SetROP2(s.dc, R2_NOT);
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT r{1, 1, 4, 3};
    EXPECT_EQ(FillRect(s.dc, &r, red), 1);
    EXPECT_EQ(s.Art(), Rows({"bbbbbb", "brrrbb", "brrrbb", "bbbbbb"}));
    // Left equals right, so the rectangle has no width and the black brush must leave no trace.
    const RECT empty{2, 2, 2, 5};
    FillRect(s.dc, &empty, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(s.Art(), Rows({"bbbbbb", "brrrbb", "brrrbb", "bbbbbb"}));

    const RECT all{0, 0, 6, 4};
    EXPECT_TRUE(InvertRect(s.dc, &all));
    // Inverting takes each part from 255: blue 0, 0, 255 becomes 255, 255, 0, and red becomes 0,
    // 255, 255. A second inversion therefore brings the picture back.
    EXPECT_EQ(s.At(0, 0), RGB(255, 255, 0));
    EXPECT_EQ(s.At(1, 1), RGB(0, 255, 255));
    InvertRect(s.dc, &all);
    EXPECT_EQ(s.Art(), Rows({"bbbbbb", "brrrbb", "brrrbb", "bbbbbb"}));

    // The frame is one pixel thick, lies inside the rectangle and, like FillRect, is painted
    // plainly although R2_NOT is still set.
    EXPECT_EQ(FrameRect(s.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_EQ(s.Art(), Rows({"######", "#rrrb#", "#rrrb#", "######"}));
    // Unlike Rectangle, FrameRect does not swap corners given the wrong way round; it reports 0.
    const RECT inverted{4, 4, 0, 0};
    EXPECT_EQ(FrameRect(s.dc, &inverted, red), 0);
    EXPECT_EQ(FillRect(s.dc, &r, nullptr), 0);
    // This brush was passed as an argument and not selected through the surface, so the test has
    // to free it.
    DeleteObject(red);
}

TEST(DrawModes, FillRgnPaintsTheRegionWithTheDrawMode)
{
    Surface s(6, 4, RGB(0xF0, 0xF0, 0xF0));
    HRGN region = CreateRectRgn(1, 1, 3, 3);
    HRGN other = CreateRectRgn(4, 0, 6, 1);
    // The region is both a source and the destination, which makes it a union of two separate
    // parts: columns and rows 1 to 2, and columns 4 to 5 of row 0.
    CombineRgn(region, region, other, RGN_OR);
    HBRUSH brush = CreateSolidBrush(RGB(0x0F, 0xFF, 0x00));
    SetROP2(s.dc, R2_MASKPEN);
    EXPECT_TRUE(FillRgn(s.dc, region, brush));
    // R2_MASKPEN is a bitwise AND of brush and ground: 0xF0 & 0x0F = 0x00, 0xF0 & 0xFF = 0xF0 and
    // 0xF0 & 0x00 = 0x00. A plain copy would give 0x0F, 0xFF, 0x00 instead.
    const COLORREF masked = RGB(0x00, 0xF0, 0x00);
    EXPECT_EQ(s.Art({{masked, 'g'}, {RGB(0xF0, 0xF0, 0xF0), '.'}}),
              Rows({"....gg", ".gg...", ".gg...", "......"}));
    EXPECT_FALSE(FillRgn(s.dc, nullptr, brush));
    DeleteObject(region);
    DeleteObject(other);
    DeleteObject(brush);
}

// ---------------------------------------------------------------- clipping

namespace {

// Shapes of every kind, drawn at an offset, for comparisons of clipped and unclipped drawing.
void DrawSampleShapes(HDC dc, int dx, int dy)
{
    // The caller's pen and brush are saved and put back, so the function can be used on several
    // contexts in turn. The coordinates reach from about -9 to +20 around the offset, which
    // carries the shapes over all four edges of an 8 by 8 surface at offset 0.
    HPEN thin = CreatePen(PS_SOLID, 1, kBlack);
    HPEN wide = CreatePen(PS_SOLID, 4, kBlue);
    HPEN dashed = CreatePen(PS_DASHDOT, 1, kBlack);
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, kRed);
    HGDIOBJ oldPen = SelectObject(dc, thin);
    HGDIOBJ oldBrush = SelectObject(dc, hatch);
    Ellipse(dc, dx - 5, dy - 3, dx + 9, dy + 11);
    // Pens of this function replace one another without being deleted, since the thin and dashed
    // ones are selected again further down.
    SelectObject(dc, dashed);
    RoundRect(dc, dx + 4, dy - 6, dx + 14, dy + 4, 6, 6);
    SelectObject(dc, thin);
    MoveToEx(dc, dx - 9, dy + 10, nullptr);
    LineTo(dc, dx + 15, dy - 2);
    LineTo(dc, dx + 2, dy + 20);
    SelectObject(dc, dashed);
    Rectangle(dc, dx - 2, dy - 2, dx + 10, dy + 9);
    SelectObject(dc, wide);
    const POINT poly[] = {{dx - 4, dy + 2}, {dx + 12, dy + 5}, {dx + 3, dy + 14}};
    Polygon(dc, poly, 3);
    MoveToEx(dc, dx + 9, dy - 4, nullptr);
    LineTo(dc, dx - 1, dy + 12);
    // Both originals go back before the deletes below, so that none of the four objects is still
    // selected when it is freed.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(thin);
    DeleteObject(wide);
    DeleteObject(dashed);
    DeleteObject(hatch);
}

} // namespace

TEST(Clipping, ShapesCutAtEverySurfaceEdgeMatchTheUncutDrawing)
{
    // The same shapes on a small surface and, shifted by 16, on a large one:
    // the small picture must be the large one's middle, pixel for pixel.
    Surface small(8, 8), large(40, 40);
    DrawSampleShapes(small.dc, 0, 0);
    DrawSampleShapes(large.dc, 16, 16);
    // Holds only if dash positions, curves and slopes are worked out from the whole shape and not
    // from the part left after cutting. The shift of 16 is a multiple of the 8-pixel hatch cell,
    // so the hatch lines fall on the same places in both pictures.
    EXPECT_EQ(small.bitmap->image, large.bitmap->image.copy(16, 16, 8, 8));
    // Two blank pictures would also be equal, so the small one must show something.
    EXPECT_NE(small.Art(), Rows({"........", "........", "........", "........", "........", "........",
                                 "........", "........"}));
}

TEST(Clipping, ShapesKeepToTheClipRegion)
{
    Surface clipped(30, 30), free(30, 30);
    HRGN region = CreateEllipticRgn(3, 2, 27, 24);
    HRGN cut = CreateRectRgn(12, 0, 16, 30);
    // Cutting a stripe of columns 12 to 15 out of the ellipse leaves two curved parts, so spans
    // have to be split as well as shortened.
    CombineRgn(region, region, cut, RGN_DIFF);
    SelectClipRgn(clipped.dc, region);
    // Both contexts get the same calls; the clip region is the one difference between them.
    for (HDC dc : {clipped.dc, free.dc}) {
        RECT r{4, 4, 26, 26};
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        DrawSampleShapes(dc, 10, 10);
        RECT arrow{16, 10, 28, 22};
        DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLLEFT);
    }
    int inside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // The region itself decides what to expect: within it the pixel must match the
            // unclipped drawing, outside it the white ground must be untouched.
            if (PtInRegion(region, x, y)) {
                ++inside;
                EXPECT_EQ(clipped.At(x, y), free.At(x, y)) << "inside the clip at " << x << "," << y;
            } else {
                EXPECT_EQ(clipped.At(x, y), kWhite) << "outside the clip at " << x << "," << y;
            }
        }
    // Makes sure that the comparison inside the clip covered a fair number of pixels.
    EXPECT_GT(inside, 100);
    DeleteObject(region);
    DeleteObject(cut);
}

TEST(Clipping, ExtremeCoordinatesNeitherCrashNorHang)
{
    QElapsedTimer timer;
    timer.start();
    Surface s(8, 8);
    // The distance between these two is 4294967295, which does not fit in an int, so widths,
    // slopes and midpoints of the shapes below need wider arithmetic.
    constexpr int lo = INT32_MIN, hi = INT32_MAX;
    // The long diagonal through the surface still draws its exact pixels.
    MoveToEx(s.dc, lo, lo, nullptr);
    // Both axes span the same distance, so the line passes through pixels with x equal to y, and
    // rounding over the huge length must not push it off them.
    LineTo(s.dc, hi, hi);
    EXPECT_EQ(s.PixelsOf(kBlack), (std::set<std::pair<int, int>>{
                                      {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}));
    s.Fill(kWhite);
    MoveToEx(s.dc, lo, 3, nullptr);
    LineTo(s.dc, hi, 3);
    EXPECT_EQ(s.PixelsOf(kBlack).size(), 8u);

    s.SetBrush(CreateSolidBrush(kRed));
    // Runs the shapes with a one-pixel pen and with a wide one. SetPen frees the pen of the
    // previous round.
    for (int width : {1, 6}) {
        s.SetPen(CreatePen(PS_SOLID, width, kBlack));
        const POINT far[] = {{lo, lo}, {hi, 0}, {0, hi}, {lo, hi}, {hi, lo}};
        Polygon(s.dc, far, 5);
        Polyline(s.dc, far, 5);
        // Its edges lie billions of pixels away, so the brush alone decides the colour at the
        // centre of the surface.
        Rectangle(s.dc, lo, lo, hi, hi);
        EXPECT_EQ(s.At(4, 4), kRed) << "inside of the huge rectangle";
        Ellipse(s.dc, lo, lo, hi, hi);
        EXPECT_EQ(s.At(4, 4), kRed) << "inside of the huge ellipse";
        // The corner sizes are extreme too. The next call passes lo, whose absolute value is one
        // more than an int can hold.
        RoundRect(s.dc, lo, lo, hi, hi, hi, hi);
        RoundRect(s.dc, lo, lo, hi, hi, lo, lo);
        // A one-pixel box at the far end of the range, and after it one at the other end; adding a
        // margin to such coordinates could overflow.
        Ellipse(s.dc, hi - 1, hi - 1, hi, hi);
        Rectangle(s.dc, lo, lo, lo + 1, lo + 1);
        Ellipse(s.dc, -3, lo, 12, hi);
        MoveToEx(s.dc, hi, lo, nullptr);
        LineTo(s.dc, lo, hi);
    }
    const RECT huge{lo, lo, hi, hi};
    // Covers whatever the shapes left behind, so the 64 white pixels show that the huge rectangle
    // was cut to the whole surface and not dropped.
    FillRect(s.dc, &huge, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(s.PixelsOf(kWhite).size(), 64u);
    FrameRect(s.dc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InvertRect(s.dc, &huge);
    RECT edge = huge;
    DrawEdge(s.dc, &edge, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST);
    // A sunken edge has two rings, and BF_ADJUST moves each side inwards by one pixel per ring.
    // The check shows that this works next to the end of the range.
    EXPECT_EQ(edge.left, lo + 2);
    RECT control = huge;
    // Tries each state with each type, whether or not the flags belong together; the results are
    // not checked, only that the calls come back in time.
    for (UINT type : {DFC_SCROLL, DFC_BUTTON, DFC_CAPTION})
        for (UINT state : {0u, UINT(DFCS_BUTTONRADIO | DFCS_CHECKED), UINT(DFCS_SCROLLRIGHT | DFCS_PUSHED)})
            DrawFrameControl(s.dc, &control, type, state);
    // A loop over the full coordinate range, some four billion steps per line or row, would be
    // likely to miss this limit, while work cut to the surface stays far below it.
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(Shapes, ZeroSizeShapesDrawNothingAndDeadHandlesFail)
{
    Surface s(6, 6);
    // An empty box counts as success with nothing to draw, in contrast to the dead contexts
    // further down.
    EXPECT_TRUE(Rectangle(s.dc, 2, 2, 2, 5));
    EXPECT_TRUE(Ellipse(s.dc, 1, 3, 5, 3));
    EXPECT_TRUE(RoundRect(s.dc, 1, 1, 1, 1, 3, 3));
    // All 36 pixels of the surface are white. The default brush is white too, so this would catch
    // an outline but not a filling.
    EXPECT_EQ(s.PixelsOf(kWhite).size(), 36u);
    EXPECT_FALSE(Rectangle(nullptr, 0, 0, 3, 3));
    EXPECT_FALSE(LineTo(nullptr, 3, 3));
    // The handle was valid once and is not null, so a null check alone does not turn it away.
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    EXPECT_FALSE(Ellipse(gone, 0, 0, 3, 3));
    EXPECT_FALSE(DrawEdge(gone, nullptr, EDGE_RAISED, BF_RECT));
    // R2_NOP draws nothing at all.
    SetROP2(s.dc, R2_NOP);
    Rectangle(s.dc, 0, 0, 6, 6);
    MoveToEx(s.dc, 0, 0, nullptr);
    LineTo(s.dc, 5, 5);
    EXPECT_EQ(s.PixelsOf(kWhite).size(), 36u);
}

// ---------------------------------------------------------------- 3-D edges and frame controls

TEST(Edges, OuterAndInnerRingsTakeTheClassicColours)
{
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), high = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    struct Case {
        const char* name;
        UINT edge, flags;
        // The colours from outside to inside on the top and left, then from inside to outside on
        // the bottom and right: TL is top left, BR bottom right.
        COLORREF outerTL, innerTL, innerBR, outerBR;
    };
    // BF_SOFT swaps the two top-left colours of a raised edge, BF_FLAT takes the face colour for
    // the inner ring, and BF_MONO uses black and white instead of system colours.
    const Case cases[] = {
        {"raised", EDGE_RAISED, 0, light, high, shadow, dark},
        {"sunken", EDGE_SUNKEN, 0, shadow, dark, light, high},
        {"etched", EDGE_ETCHED, 0, shadow, high, shadow, high},
        {"bump", EDGE_BUMP, 0, light, dark, light, dark},
        {"raised soft", EDGE_RAISED, BF_SOFT, high, light, shadow, dark},
        {"flat", EDGE_SUNKEN, BF_FLAT, shadow, face, face, shadow},
        {"mono", EDGE_RAISED, BF_MONO, kBlack, kWhite, kWhite, kBlack},
    };
    for (const Case& c : cases) {
        Surface s(8, 8, kBlue);
        // Covers 1 to 6, so the outer ring lies at 1 and 6, the inner one at 2 and 5 and the
        // middle at 3 and 4, with a blue margin left around it.
        RECT r{1, 1, 7, 7};
        ASSERT_TRUE(DrawEdge(s.dc, &r, c.edge, c.flags | BF_RECT | BF_MIDDLE | BF_ADJUST)) << c.name;
        EXPECT_EQ(s.At(1, 1), c.outerTL) << c.name;
        EXPECT_EQ(s.At(3, 1), c.outerTL) << c.name;
        EXPECT_EQ(s.At(2, 2), c.innerTL) << c.name;
        EXPECT_EQ(s.At(5, 5), c.innerBR) << c.name;
        EXPECT_EQ(s.At(6, 6), c.outerBR) << c.name;
        EXPECT_EQ(s.At(6, 1), c.outerBR) << c.name << ": the bottom-right colour owns the corner";
        EXPECT_EQ(s.At(1, 6), c.outerBR) << c.name;
        // The middle follows the edge style: white for mono, the button face for the others.
        EXPECT_EQ(s.At(3, 3), (c.flags & BF_MONO) ? kWhite : face) << c.name << " middle";
        EXPECT_EQ(s.At(0, 0), kBlue) << c.name;
        EXPECT_EQ(s.At(7, 7), kBlue) << c.name;
        // Two rings were drawn, so the left side moves from 1 to 3 and the bottom from 7 to 5.
        EXPECT_EQ(r.left, 3) << c.name;
        EXPECT_EQ(r.bottom, 5) << c.name;
    }

    // Only the chosen sides; without BF_ADJUST the rectangle stays.
    Surface s(6, 6, kBlue);
    RECT r{0, 0, 6, 6};
    // One ring on two sides. With no right or bottom side to own the corners, the top and left
    // lines run their full length, to 5, 0 and 0, 5.
    DrawEdge(s.dc, &r, BDR_RAISEDINNER, BF_TOP | BF_LEFT);
    EXPECT_EQ(s.At(0, 0), high);
    EXPECT_EQ(s.At(5, 0), high);
    EXPECT_EQ(s.At(0, 5), high);
    EXPECT_EQ(s.At(5, 5), kBlue);
    EXPECT_EQ(s.At(1, 1), kBlue);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 6);
}

TEST(FrameControls, ScrollArrowsStayInsideTheirRectangleAndPointTheirWay)
{
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    struct Case {
        UINT direction;
        // A unit step towards the tip, used below to measure positions along the direction of the
        // arrow.
        int dx, dy; // towards the tip
    };
    const Case cases[] = {
        {DFCS_SCROLLUP, 0, -1}, {DFCS_SCROLLDOWN, 0, 1}, {DFCS_SCROLLLEFT, -1, 0}, {DFCS_SCROLLRIGHT, 1, 0}};
    for (const Case& c : cases) {
        for (UINT extra : {0u, UINT(DFCS_PUSHED | DFCS_FLAT), UINT(DFCS_INACTIVE)}) {
            Surface s(24, 24, kBlue);
            RECT r{4, 5, 20, 21};
            ASSERT_TRUE(DrawFrameControl(s.dc, &r, DFC_SCROLL, c.direction | extra));
            int arrow = 0;
            double sumAlong = 0, weightAlong = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    const bool inside = x >= 4 && x < 20 && y >= 5 && y < 21;
                    if (!inside) {
                        EXPECT_EQ(s.At(x, y), kBlue) << "drawn outside at " << x << "," << y;
                        continue;
                    }
                    // An inactive arrow is drawn in the shadow colour, which the button's frame
                    // uses as well; the window in the next condition therefore leaves out the
                    // frame.
                    const COLORREF ink = (extra & DFCS_INACTIVE) ? GetSysColor(COLOR_BTNSHADOW) : text;
                    // The button covers columns 4 to 19 and rows 5 to 20. Taking off the two rings
                    // leaves columns 6 to 17 and rows 7 to 18.
                    if (s.At(x, y) == ink && x > 5 && y > 6 && x < 18 && y < 19) {
                        ++arrow;
                        // The arrow is wide at its base: the tip side has fewer pixels.
                        sumAlong += (c.dx * (x - 11.5) + c.dy * (y - 12.5));
                        weightAlong += 1;
                    }
                }
            EXPECT_EQ(arrow, 16) << "direction " << c.direction << " state " << extra; // 7 + 5 + 3 + 1
            // Rows of 7, 5, 3 and 1 pixels put the average 14 / 16 = 0.875 rows from the base,
            // short of the arrow's middle at 1.5. An arrow drawn backwards would lean the other
            // way. With no arrow pixels the quotient is not a number and the check fails as well.
            EXPECT_LT(sumAlong / weightAlong, 0.5) << "direction " << c.direction;
            // The outer ring at the top left tells the states apart: shadow for the flat pushed
            // button, light for the raised one.
            const COLORREF corner = s.At(4, 5);
            EXPECT_EQ(corner,
                      (extra & DFCS_FLAT) ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_3DLIGHT));
        }
        // Pushed, the arrow moves one pixel right and down.
        Surface normal(24, 24, kBlue), pushed(24, 24, kBlue);
        RECT r{4, 5, 20, 21};
        DrawFrameControl(normal.dc, &r, DFC_SCROLL, c.direction);
        DrawFrameControl(pushed.dc, &r, DFC_SCROLL, c.direction | DFCS_PUSHED | DFCS_FLAT);
        std::set<std::pair<int, int>> moved;
        for (auto [x, y] : normal.PixelsOf(text))
            moved.insert({x + 1, y + 1});
        // Comparing whole sets also catches arrow pixels lost or added by the move, which a count
        // or a single probe could miss.
        EXPECT_EQ(pushed.PixelsOf(text), moved) << "direction " << c.direction;
    }
}

TEST(FrameControls, ButtonsCheckBoxesRadiosAndCloseBoxes)
{
    const COLORREF window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
    // Check box: sunken frame, white inside, a tick when checked.
    Surface c(15, 15, kBlue);
    RECT r{1, 1, 14, 14};
    ASSERT_TRUE(DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK));
    EXPECT_EQ(c.At(1, 1), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(c.At(2, 2), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(c.At(13, 13), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(c.At(7, 7), window);
    // Drawn over the earlier box without clearing, so each call has to repaint the inside; the
    // pushed box after it must likewise cover this tick.
    DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    // Counts black over the whole surface. The frame adds nothing to it, since its darkest colour,
    // COLOR_3DDKSHADOW, is 64, 64, 64.
    EXPECT_EQ(c.PixelsOf(kBlack).size(), 21u) << "the tick";
    DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_PUSHED);
    EXPECT_EQ(c.At(7, 7), face);

    // Radio: round, grey-and-white ring halves, a dot when checked, corners untouched.
    Surface o(14, 14, kBlue);
    // The button covers 1 to 12, and its round shape leaves the corner pixels 1, 1 and 12, 12 in
    // the blue of the ground.
    RECT q{1, 1, 13, 13};
    ASSERT_TRUE(DrawFrameControl(o.dc, &q, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED));
    EXPECT_EQ(o.At(1, 1), kBlue);
    EXPECT_EQ(o.At(12, 12), kBlue);
    // The ring changes colour between its halves, shadow at the top and highlight at the bottom,
    // which makes the circle look sunken.
    EXPECT_EQ(o.At(6, 1), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(o.At(6, 12), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(o.At(6, 6), kBlack);
    EXPECT_EQ(o.At(4, 4), window);

    // Push button: raised and soft; pushed: sunken.
    Surface p(10, 8, kBlue);
    RECT b{0, 0, 10, 8};
    ASSERT_TRUE(DrawFrameControl(p.dc, &b, DFC_BUTTON, DFCS_BUTTONPUSH));
    // A soft raised edge starts with the highlight, not with the light colour that the plain
    // raised scroll buttons have at this corner.
    EXPECT_EQ(p.At(0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(p.At(9, 7), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(p.At(4, 4), face);
    DrawFrameControl(p.dc, &b, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    EXPECT_EQ(p.At(0, 0), GetSysColor(COLOR_BTNSHADOW));

    // Close box: a cross symmetric about its middle, inside the button.
    Surface x(16, 14, kBlue);
    RECT k{0, 0, 16, 14};
    ASSERT_TRUE(DrawFrameControl(x.dc, &k, DFC_CAPTION, DFCS_CAPTIONCLOSE));
    const auto cross = x.PixelsOf(kBlack);
    EXPECT_GT(cross.size(), 20u);
    for (auto [px, py] : cross) {
        // Keeps the cross at least three pixels away from each side of the 16 by 14 button, clear
        // of its frame.
        EXPECT_TRUE(px > 2 && px < 13 && py > 2 && py < 11) << px << "," << py;
        // Columns 0 to 15 mirror as 15 - px, so 3 pairs with 12. An odd stroke leaning to one side
        // would fail here.
        EXPECT_TRUE(cross.count({15 - px, py})) << "not mirrored at " << px << "," << py;
    }
    // A control type that is not drawn reports failure, so a caller can tell it from success.
    EXPECT_FALSE(DrawFrameControl(x.dc, &k, DFC_MENU, 0));
}

// ---------------------------------------------------------------- system colours

TEST(SystemColours, FixedClassicPaletteAndStockBrushes)
{
    // The values are fixed numbers, so the pictures do not depend on the colours of the desktop
    // the tests run on.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(10, 36, 106));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), RGB(64, 64, 64));
    // An index outside the table gives 0, which cannot be told from black. GetSysColorBrush
    // returns null in that case.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(99), 0u);

    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    ASSERT_NE(face, nullptr);
    // Asking twice gives the same handle, so the brush is shared and callers do not own it.
    EXPECT_EQ(face, GetSysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(face->color, GetSysColor(COLOR_BTNFACE));
    DeleteObject(face); // stock: stays
    EXPECT_TRUE(IsValidObject(face));
    Surface s(3, 3);
    const RECT r{0, 0, 3, 3};
    FillRect(s.dc, &r, face);
    EXPECT_EQ(s.At(1, 1), RGB(212, 208, 200));
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

// ---------------------------------------------------------------- a picture to look at

TEST(Snapshot, EveryShapeEdgeAndFrameControl)
{
    Surface s(360, 200, GetSysColor(COLOR_BTNFACE));
    HDC dc = s.dc;
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // White paper under the left part, columns 0 to 179 and rows 0 to 99; the rest of the sheet
    // keeps the button face colour.
    const RECT paper{0, 0, 180, 100};
    FillRect(dc, &paper, white);

    s.SetBrush(CreateSolidBrush(RGB(250, 220, 120)));
    Rectangle(dc, 10, 10, 50, 40);
    Ellipse(dc, 60, 10, 100, 40);
    RoundRect(dc, 110, 10, 170, 40, 16, 12);
    // SetPen frees the pen before it, so the sheet can change pens freely without keeping their
    // handles. The brush stays and fills the ellipse and the triangle below.
    s.SetPen(CreatePen(PS_SOLID, 5, RGB(120, 60, 20)));
    Ellipse(dc, 14, 52, 56, 90);
    const POINT tri[] = {{70, 90}, {95, 52}, {120, 90}};
    Polygon(dc, tri, 3);
    s.SetPen(CreatePen(PS_DASH, 1, kBlack));
    s.SetBrush(CreateHatchBrush(HS_DIAGCROSS, RGB(0, 120, 0)));
    // Lets the paper show through the gaps of the hatch and the dashes. The mode is set back to
    // opaque afterwards for the dotted zigzag.
    SetBkMode(dc, TRANSPARENT);
    Rectangle(dc, 130, 50, 172, 92);
    SetBkMode(dc, OPAQUE);
    s.SetPen(CreatePen(PS_SOLID, 1, RGB(200, 0, 0)));
    // Twelve rays of length 40, 0.5236 radians or about 30 degrees apart. The first goes to 240,
    // 50 and leaves that point out, so it colours x 200 to 239 of row 50.
    for (int i = 0; i < 12; ++i) {
        MoveToEx(dc, 200, 50, nullptr);
        LineTo(dc, 200 + int(40 * std::cos(i * 0.5236)), 50 + int(40 * std::sin(i * 0.5236)));
    }
    s.SetPen(CreatePen(PS_DOT, 1, kBlack));
    const POINT zig[] = {{250, 15}, {270, 85}, {290, 15}, {310, 85}, {330, 15}};
    Polyline(dc, zig, 5);
    // The frame inverts what it crosses, whatever its pen colour. The null brush selected below
    // keeps the inside from being inverted too.
    SetROP2(dc, R2_NOT);
    s.SetPen(CreatePen(PS_SOLID, 1, kBlack));
    s.SetBrush(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    Rectangle(dc, 240, 30, 345, 70);
    // Needed before the remaining pieces, which would otherwise be inverted instead of painted in
    // their own colours.
    SetROP2(dc, R2_COPYPEN);

    s.SetPen(CreatePen(PS_DOT, 1, kBlack));
    Ellipse(dc, 10, 175, 100, 198);
    s.SetPen(CreatePen(PS_DASHDOT, 1, RGB(0, 0, 160)));
    RoundRect(dc, 110, 175, 180, 198, 12, 12);

    // Edges.
    const UINT edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED, EDGE_BUMP};
    for (int i = 0; i < 4; ++i) {
        // Four boxes of 40 by 30, 45 pixels apart, starting at x 10, 55, 100 and 145.
        RECT r{10 + i * 45, 110, 50 + i * 45, 140};
        DrawEdge(dc, &r, edges[i], BF_RECT | BF_MIDDLE);
        // The lower row repeats the edges without a middle. The first stays plain and the others
        // add flat, mono and soft in turn.
        RECT f{10 + i * 45, 150, 50 + i * 45, 170};
        DrawEdge(dc, &f, edges[i],
                 BF_RECT | (i == 1   ? UINT(BF_FLAT)
                            : i == 2 ? UINT(BF_MONO)
                            : i == 3 ? UINT(BF_SOFT)
                                     : 0u));
    }
    // Frame controls.
    const UINT arrows[] = {DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT};
    const UINT looks[] = {0, DFCS_PUSHED | DFCS_FLAT, DFCS_INACTIVE};
    // Directions run across and looks run down. Buttons of 16 pixels on an 18-pixel grid leave
    // gaps of two.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            RECT r{195 + i * 18, 110 + j * 18, 211 + i * 18, 126 + j * 18};
            DrawFrameControl(dc, &r, DFC_SCROLL, arrows[i] | looks[j]);
        }
    const UINT buttons[] = {
        DFCS_BUTTONCHECK, DFCS_BUTTONCHECK | DFCS_CHECKED, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE,
        DFCS_BUTTONRADIO, DFCS_BUTTONRADIO | DFCS_CHECKED, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_PUSHED};
    // Six buttons in two rows of three. Number 4 lands in column 1 of row 1, at 293, 128 to 306,
    // 141.
    for (int i = 0; i < 6; ++i) {
        RECT r{275 + (i % 3) * 18, 110 + (i / 3) * 18, 288 + (i % 3) * 18, 123 + (i / 3) * 18};
        DrawFrameControl(dc, &r, DFC_BUTTON, buttons[i]);
    }
    RECT push{275, 150, 325, 172};
    DrawFrameControl(dc, &push, DFC_BUTTON, DFCS_BUTTONPUSH);
    RECT pushed{275, 176, 325, 196};
    DrawFrameControl(dc, &pushed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    RECT close{330, 150, 346, 164};
    DrawFrameControl(dc, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    RECT closePushed{330, 168, 346, 182};
    DrawFrameControl(dc, &closePushed, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED);

    // An empty result counts as a failure to save, so the test also fails when the picture could
    // not be kept.
    EXPECT_FALSE(testsupport::SaveSnapshot(s.bitmap->image, "gdi-shapes").isEmpty());

    // A probe of each piece where the sheet shows it.
    const COLORREF face = GetSysColor(COLOR_BTNFACE), fill = RGB(250, 220, 120), brown = RGB(120, 60, 20);
    // Flipping the 24 colour bits of 212, 208, 200 gives 43, 47, 55, the result of R2_NOT on bare
    // ground.
    const COLORREF inverted = face ^ 0xFFFFFF;
    // The places follow the rules tested above: the box ending at 50, 40 has its last pixel at 49,
    // 39, and 50, 25 is paper again. Moving a piece of the sheet, or drawing over one, means
    // moving its probe too.
    const struct {
        const char* what;
        int x, y;
        COLORREF colour;
    } probes[] = {
        {"the paper", 5, 5, kWhite},
        {"the face beside it", 185, 5, face},
        {"the rectangle's top left", 10, 10, kBlack},
        {"its last pixel inside", 49, 39, kBlack},
        {"its filling", 30, 25, fill},
        {"the paper past its right edge", 50, 25, kWhite},
        {"the ellipse's filling", 80, 25, fill},
        {"the paper at the ellipse's corner", 61, 11, kWhite},
        {"the rounded rectangle's filling", 140, 25, fill},
        {"the paper at its rounded corner", 110, 10, kWhite},
        {"the thick ellipse's pen", 15, 71, brown},
        {"the thick ellipse's filling", 35, 71, fill},
        {"the triangle's filling", 95, 82, fill},
        {"the first red ray", 230, 50, RGB(200, 0, 0)},
        {"the inverted frame's left edge", 240, 60, inverted},
        {"inside the inverted frame", 300, 60, face},
    };
    // EXPECT lets the loop go on, so a run lists each wrong piece by name and not just the first.
    for (const auto& p : probes)
        EXPECT_EQ(s.At(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y;
}
