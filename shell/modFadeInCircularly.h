#pragma once
// Reveals a window through a growing circle.

#include <cstdint>
#include <functional>

namespace forms {
class Form;
}

namespace modFadeInCircularly {

// Shows Window (not activated, owned by Owner) where it was placed, also
// where a window manager puts it elsewhere as it maps it, through a circle
// around (CenterX, CenterY) that grows by Step pixels every Delay seconds
// until it covers the Width x Height rectangle, then takes the window's
// shape away.
void FadeInCircularly(forms::Form& Window, int32_t CenterX, int32_t CenterY, int32_t Width, int32_t Height,
                      int32_t Step, double Delay, forms::Form* Owner = nullptr);

// Called with the radius and the clock at the start of every frame (tests).
inline std::function<void(int32_t Radius, double Clock)> FrameObserver;

} // namespace modFadeInCircularly
