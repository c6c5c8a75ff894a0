#pragma once
// Single steps of the main window's page layouts. A control keeps whole
// pixels (a computed value is rounded, halves to the even neighbour); a size
// below 0, or a value that is no number or does not fit, is rejected: that
// property keeps its old value and the layout goes on with its next step.

#include "platform/forms/Control.h"
#include "platform/forms/PictureBox.h"
#include "platform/sys/Convert.h"

#include <cmath>
#include <functional>
#include <limits>

namespace LayoutSteps {

// The whole pixel a position or size value stands for; false when it is no
// number or out of range.
inline bool ToPixel(double value, int& pixel)
{
    if (!std::isfinite(value))
        return false;
    const double rounded = sys::RoundHalfEven(value);
    if (rounded < double(std::numeric_limits<int>::min()) ||
        rounded > double(std::numeric_limits<int>::max()))
        return false;
    pixel = int(rounded);
    return true;
}

inline bool ToSize(double value, int& pixel)
{
    return ToPixel(value, pixel) && pixel >= 0;
}

inline void Left(forms::Control& c, double value)
{
    if (int v = 0; ToPixel(value, v))
        c.SetLeft(v);
}

inline void Top(forms::Control& c, double value)
{
    if (int v = 0; ToPixel(value, v))
        c.SetTop(v);
}

inline void Width(forms::Control& c, double value)
{
    if (int v = 0; ToSize(value, v))
        c.SetWidth(v);
}

inline void Height(forms::Control& c, double value)
{
    if (int v = 0; ToSize(value, v))
        c.SetHeight(v);
}

// Move left, top: the size stays.
inline void Move(forms::Control& c, double left, double top)
{
    int l = c.Left();
    int t = c.Top();
    if (int v = 0; ToPixel(left, v))
        l = v;
    if (int v = 0; ToPixel(top, v))
        t = v;
    c.Move(l, t);
}

// Move left, top, width, height in one step; a rejected value keeps that
// property's old value, the others are still set.
inline void Move(forms::Control& c, double left, double top, double width, double height)
{
    int l = c.Left();
    int t = c.Top();
    int w = c.Width();
    int h = c.Height();
    if (int v = 0; ToPixel(left, v))
        l = v;
    if (int v = 0; ToPixel(top, v))
        t = v;
    if (int v = 0; ToSize(width, v))
        w = v;
    if (int v = 0; ToSize(height, v))
        h = v;
    c.Move(l, t, w, h);
}

// Places a child picture box whose resize event runs its layout: when it
// already has the rectangle its layout runs directly, otherwise it is moved
// in one move; when the move left its surface's size as it was (no resize
// event), the layout runs directly. Either way the layout runs exactly once.
inline void PlaceChild(forms::PictureBox& box, double left, double top, double width, double height,
                       const std::function<void()>& layout)
{
    int l = 0, t = 0, w = 0, h = 0;
    const bool valid = ToPixel(left, l) && ToPixel(top, t) && ToSize(width, w) && ToSize(height, h);
    if (valid && box.Left() == l && box.Top() == t && box.Width() == w && box.Height() == h) {
        layout();
        return;
    }
    const int scaleWidth = box.ScaleWidth();
    const int scaleHeight = box.ScaleHeight();
    Move(box, left, top, width, height);
    if (box.ScaleWidth() == scaleWidth && box.ScaleHeight() == scaleHeight)
        layout();
}

} // namespace LayoutSteps
