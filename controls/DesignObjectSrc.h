#pragma once
// Where one object of a design bar lies in the skin picture: its place on the
// bar (negative: measured from the right or bottom edge), its size, whether
// it reacts to the mouse, and the top-left corner of its picture for each of
// the four looks (1 normal, 2 hover, 3 held, 4 pressed).

#include <array>
#include <cstdint>

class DesignObjectSrc {
public:
    int32_t DestLeft = 0;
    int32_t DestTop = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool MouseOverable = false;
    bool Clickable = false;

    // State 1 to 4; any other state throws std::out_of_range.
    int32_t Left(int32_t State) const;
    void SetLeft(int32_t State, int32_t Value);
    int32_t Top(int32_t State) const;
    void SetTop(int32_t State, int32_t Value);

private:
    static std::size_t Slot(int32_t State);
    std::array<int32_t, 4> left_{};
    std::array<int32_t, 4> top_{};
};
