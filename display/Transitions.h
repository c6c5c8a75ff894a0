#pragma once
// The 35 transition numbers that albums store (their names are the effect
// list's, in core): which routine each number runs, with which argument, how
// many frames of which length, and the random choice among the pool.

#include <array>
#include <cstdint>
#include <functional>

namespace transitions {

enum class Routine {
    PlainCopy,
    PageTurn,
    FlyIn,
    PushIn,
    OffsetZoom,
    Strips,
    SlideOpen,
    SlideShut,
    FoldOpen,
    FoldShut,
    SideBySide,
    Pixelate,
    FadeFromTop,
    MirrorTurn,
    CrossFade,
    Rotate,
};

// How an argument of a routine is chosen.
enum class Argument {
    None,      // the routine takes none
    Fixed,     // the value in the entry
    Backward,  // the direction of the change
    Random8,   // 1 to 8 at random
    Random4,   // 1 to 4 at random
    RandomAxis // the axis at random
};

struct Entry {
    Routine routine = Routine::PlainCopy;
    Argument argument = Argument::None;
    int32_t value = 0;          // the fixed argument (a direction, or 1 for "vertical" / "x axis")
    int32_t frames = 0;         // frames of the routine
    int32_t frameMs = 0;        // least time of a frame
    bool usesOldBuffer = false; // starts from the old picture buffer (and takes the screen into it first)
};

// The entry of a transition number; numbers outside 0..34 are the plain copy.
const Entry& Lookup(int32_t number);

// A transition resolved for one run.
struct Choice {
    int32_t number = 0; // after the random choice (2 becomes a number from the pool)
    Routine routine = Routine::PlainCopy;
    int32_t direction = 0; // fly-in and push-in direction
    bool vertical = false; // slide and fold effects
    bool backward = false; // page turn, mirror turn and rotation
    bool xAxis = false;    // rotation
};

// A uniform number in [0, 1); reseeded from the time of day by Randomize.
using RandomSource = std::function<double()>;
double Rnd();
void Randomize();
// Replaces the random numbers (tests); an empty function puts back the
// generator seeded from the time of day.
void SetRandomSource(RandomSource source);

// Resolves transition `mode`: 2 picks from the pool (0 for an empty pool),
// then the variants of 11, 16 and 34 are drawn. `pool` holds `count` numbers.
Choice Resolve(int32_t mode, bool backward, const int32_t* pool, int32_t count);

// The cube of the rotation in perspective: the point (X, Y, Z) turned about
// the vertical axis through (CenterX, CenterZ) by Angle, then seen from
// Distance in front of the view, with far points drawn towards the vanishing
// point (CenterX, CenterY). A point at or behind the eye leaves the outputs
// as they are.
void ProjectPointY(int32_t X, int32_t Y, int32_t Z, double Angle, int32_t Distance, int32_t CenterX,
                   int32_t CenterY, int32_t CenterZ, int32_t& outX, int32_t& outY);
// The same, turned about the vertical axis by AngleY first and then about the
// horizontal axis through (CenterZ, CenterY) by AngleX.
void ProjectPointXY(int32_t X, int32_t Y, int32_t Z, double AngleX, double AngleY, int32_t Distance,
                    int32_t CenterX, int32_t CenterY, int32_t CenterZ, int32_t& outX, int32_t& outY);

// The greys of the page turn: frame i of 52 fills the page with
// first x i / 52 + second x (1 - i / 52); its two edges have the edge colour.
struct PageColours {
    int32_t first = 0;
    int32_t second = 0;
    int32_t edge = 0;
};
PageColours PageTurnColours(bool Backward, bool DarkBack);

} // namespace transitions
