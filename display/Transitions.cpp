// The transition table and the random choice.
#include "display/Transitions.h"

#include "core/modAlsoInViewer.h"
#include "platform/sys/Convert.h"

#include <chrono>
#include <random>

namespace transitions {

namespace {

// Takes the fields in the order Entry declares them, which keeps a table row on one line; a new
// field in Entry needs its place here as well.
constexpr Entry E(Routine r, Argument a, int32_t v, int32_t frames, int32_t ms, bool old)
{
    return Entry{r, a, v, frames, ms, old};
}

using R = Routine;
using A = Argument;

// The row's place is its transition number, and albums store that number: a row inserted or moved
// changes what stored albums show. A row left out at the end would compile and become a default
// Entry, a plain copy.
const std::array<Entry, 35> kTable = {{
    E(R::PlainCopy, A::None, 0, 0, 0, false),       // 0
    E(R::PageTurn, A::Backward, 0, 52, 13, false),  // 1
    E(R::PlainCopy, A::None, 0, 0, 0, false),       // 2: random, resolved before
    E(R::FlyIn, A::Fixed, 1, 50, 9, false),         // 3
    E(R::FlyIn, A::Fixed, 2, 50, 9, false),         // 4
    E(R::FlyIn, A::Fixed, 3, 50, 9, false),         // 5
    E(R::FlyIn, A::Fixed, 4, 50, 9, false),         // 6
    E(R::FlyIn, A::Fixed, 5, 50, 9, false),         // 7
    E(R::FlyIn, A::Fixed, 6, 50, 9, false),         // 8
    E(R::FlyIn, A::Fixed, 7, 50, 9, false),         // 9
    E(R::FlyIn, A::Fixed, 8, 50, 9, false),         // 10
    E(R::FlyIn, A::Random8, 0, 50, 9, false),       // 11
    E(R::PushIn, A::Fixed, 1, 50, 9, false),        // 12
    E(R::PushIn, A::Fixed, 2, 50, 9, false),        // 13
    E(R::PushIn, A::Fixed, 3, 50, 9, false),        // 14
    E(R::PushIn, A::Fixed, 4, 50, 9, false),        // 15
    E(R::PushIn, A::Random4, 0, 50, 9, false),      // 16
    E(R::OffsetZoom, A::None, 0, 14, 30, true),     // 17
    E(R::Strips, A::None, 0, 50, 9, false),         // 18
    E(R::SlideOpen, A::Fixed, 0, 50, 9, false),     // 19
    E(R::SlideOpen, A::Fixed, 1, 50, 9, false),     // 20
    E(R::SlideShut, A::Fixed, 0, 50, 9, false),     // 21
    E(R::SlideShut, A::Fixed, 1, 50, 9, false),     // 22
    E(R::FoldOpen, A::Fixed, 0, 25, 20, true),      // 23
    E(R::FoldOpen, A::Fixed, 1, 25, 20, true),      // 24
    E(R::FoldShut, A::Fixed, 0, 24, 20, true),      // 25
    E(R::FoldShut, A::Fixed, 1, 24, 20, true),      // 26
    E(R::SideBySide, A::None, 0, 14, 30, true),     // 27
    E(R::Pixelate, A::None, 0, 25, 40, true),       // 28
    E(R::FadeFromTop, A::None, 0, 20, 20, true),    // 29
    E(R::MirrorTurn, A::Backward, 0, 42, 20, true), // 30
    E(R::CrossFade, A::None, 0, 11, 40, false),     // 31
    E(R::Rotate, A::Backward, 0, 54, 20, true),     // 32: y axis
    E(R::Rotate, A::Backward, 1, 54, 20, true),     // 33: x axis
    E(R::Rotate, A::RandomAxis, 0, 54, 20, true),   // 34
}};

// Empty until SetRandomSource fills it, and empty means that Generator supplies the numbers. As a
// local static it is built on first use, so it exists whenever it is asked for.
RandomSource& Source()
{
    static RandomSource source;
    return source;
}

std::mt19937& Generator()
{
    static std::mt19937 generator(uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

} // namespace

// The reference points into the static table and stays valid. Numbers -1 and 35 both give row 0.
const Entry& Lookup(int32_t number)
{
    return number >= 0 && number < int32_t(kTable.size()) ? kTable[size_t(number)] : kTable[0];
}

// A replaced source is passed on unchecked, so callers clamp what they derive from it.
double Rnd()
{
    if (Source())
        return Source()();
    return std::uniform_real_distribution<double>(0.0, 1.0)(Generator());
}

// Does nothing while a source is set, so a scripted sequence runs on undisturbed through the calls
// in Resolve.
void Randomize()
{
    if (!Source())
        Generator().seed(uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
}

void SetRandomSource(RandomSource source)
{
    Source() = std::move(source);
}

// The number is kept even when the table has no row for it: mode 40 gives number 40 with the plain
// copy. Mode 2 without a pool stays 2, whose row is a plain copy too, and so does a 2 drawn from
// the pool, as the draw is not repeated.
Choice Resolve(int32_t mode, bool backward, const int32_t* pool, int32_t count)
{
    Randomize();
    if (mode == 2 && pool) {
        if (count <= 0) {
            mode = 0;
        } else {
            // With 5 numbers a draw of 0.73 gives 3.65, so index 3. A draw of 1.0 would give 5,
            // which the minimum brings back to 4, inside the pool.
            const int32_t pick = std::min(count - 1, int32_t(Rnd() * count));
            mode = pool[pick];
        }
    }
    Choice c;
    c.number = mode;
    const Entry& e = Lookup(mode);
    c.routine = e.routine;
    switch (e.argument) {
    case Argument::None:
        break;
    case Argument::Fixed:
        // One value fills both fields and the routine tells which one counts: number 20 gets
        // direction 1 and vertical true.
        c.direction = e.value;
        c.vertical = e.value != 0;
        c.xAxis = e.routine == Routine::Rotate && e.value != 0;
        break;
    case Argument::Backward:
        c.backward = backward;
        // Here the value picks the axis: 0 in row 32, 1 in row 33.
        c.xAxis = e.value != 0;
        break;
    case Argument::Random8:
        Randomize();
        // A draw of 0.5 gives 4 + 1 = 5; the minimum keeps a draw of 1.0 from giving 9.
        c.direction = std::min(8, int32_t(Rnd() * 8) + 1);
        break;
    case Argument::Random4:
        Randomize();
        c.direction = std::min(4, int32_t(Rnd() * 4) + 1);
        break;
    case Argument::RandomAxis:
        Randomize();
        c.backward = backward;
        // Draws below 0.5 give the y axis, the others the x axis.
        c.xAxis = int32_t(Rnd() * 2) != 0;
        break;
    }
    if (e.routine == Routine::Rotate && e.argument != Argument::RandomAxis)
        c.backward = backward;
    return c;
}

namespace {

// Seen from Distance: f = 1 / (Z / Distance + 1); a point at or behind the
// eye (f not positive or not finite) is left as it is.
void Project(double X, double Y, double Z, int32_t Distance, int32_t CenterX, int32_t CenterY, int32_t& outX,
             int32_t& outY)
{
    if (Distance == 0)
        return;
    const double depth = Z / Distance + 1.0;
    // Negated so that a NaN would return here as well.
    if (!(depth > 1e-6))
        return;
    const double f = 1.0 / depth;
    // A point as far behind the view as the eye is in front has depth 2 and f 0.5: X 100 with
    // CenterX 50 lands on 75.
    outX = sys::CLng(f * X + (1.0 - f) * CenterX);
    outY = sys::CLng(f * Y + (1.0 - f) * CenterY);
}

} // namespace

void ProjectPointY(int32_t X, int32_t Y, int32_t Z, double Angle, int32_t Distance, int32_t CenterX,
                   int32_t CenterY, int32_t CenterZ, int32_t& outX, int32_t& outY)
{
    int32_t x = X, z = Z;
    // The axis is vertical, so Y goes to Project unchanged.
    if (Angle != 0)
        modAlsoInViewer::RotatePoint(-Angle, CenterX, CenterZ, X, Z, x, z);
    Project(x, Y, z, Distance, CenterX, CenterY, outX, outY);
}

void ProjectPointXY(int32_t X, int32_t Y, int32_t Z, double AngleX, double AngleY, int32_t Distance,
                    int32_t CenterX, int32_t CenterY, int32_t CenterZ, int32_t& outX, int32_t& outY)
{
    int32_t x = X, y = Y, z = Z;
    if (AngleY != 0)
        modAlsoInViewer::RotatePoint(-AngleY, CenterX, CenterZ, X, Z, x, z);
    if (AngleX != 0) {
        // The second turn starts from the z the first one left, so the two cannot be swapped.
        // Copies go in because z and y receive the result.
        const int32_t z0 = z, y0 = y;
        modAlsoInViewer::RotatePoint(-AngleX, CenterZ, CenterY, z0, y0, z, y);
    }
    Project(x, y, z, Distance, CenterX, CenterY, outX, outY);
}

// Backward swaps the two greys, so the same blend runs the other way. Forward on a light back,
// frame 0 is 0x505050, frame 26 is 0x949494 and frame 52 would be 0xD8D8D8.
PageColours PageTurnColours(bool Backward, bool DarkBack)
{
    const int32_t light = DarkBack ? 0xB0B0B0 : 0xD8D8D8;
    const int32_t dark = DarkBack ? 0x202020 : 0x505050;
    PageColours c;
    c.first = Backward ? dark : light;
    c.second = Backward ? light : dark;
    c.edge = DarkBack ? 0x404040 : 0x808080;
    return c;
}

} // namespace transitions
