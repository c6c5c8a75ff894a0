#include "shell/modFadeInCircularly.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/forms/OnScreen.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"

#include <QPoint>
#include <algorithm>
#include <cmath>

namespace modFadeInCircularly {

namespace {

int32_t Distance(int32_t dx, int32_t dy)
{
    return int32_t(sys::RoundHalfEven(std::sqrt(double(dx) * dx + double(dy) * dy)));
}

} // namespace

void FadeInCircularly(forms::Form& Window, int32_t CenterX, int32_t CenterY, int32_t Width, int32_t Height,
                      int32_t Step, double Delay, forms::Form* Owner)
{
    // The farthest corner decides how far the circle grows.
    const int32_t farthest =
        std::max({Distance(CenterX, CenterY), Distance(CenterX, CenterY - Height),
                  Distance(CenterX - Width, CenterY), Distance(CenterX - Width, CenterY - Height), 0});
    Step = std::max(Step, 1);
    // Where it was placed: a window manager may put it elsewhere as it maps it.
    const QPoint place(Window.Left(), Window.Top());
    int32_t r = Step;
    bool first = true;
    do {
        const double t0 = sys::GetClock();
        if (FrameObserver)
            FrameObserver(r, t0);
        if (gdi::HRGN circle = gdi::CreateEllipticRgn(CenterX - r, CenterY - r, CenterX + r, CenterY + r)) {
            Window.SetRegion(circle);
            gdi::DeleteObject(circle);
        }
        if (first) {
            // Shown once, without taking the focus.
            const bool noActivate = Window.ShowWithoutActivation();
            if (!noActivate)
                Window.SetShowWithoutActivation(true);
            Window.Show(forms::vbModeless, Owner);
            // Changing it back on a shown window maps it anew: only for a
            // window that takes the keyboard once it is up.
            if (!noActivate)
                Window.SetShowWithoutActivation(false);
            // The circle grows from its point where it was placed.
            forms::KeepPlace(Window, place);
            first = false;
        }
        r += Step;
        forms::DoEvents();
        // Closed meanwhile (a click or key of the user): the reveal ends.
        if (!Window.Loaded())
            return;
        sys::WaitUntil(t0 + Delay);
    } while (r <= farthest);
    Window.SetRegion(gdi::HRGN(nullptr)); // the whole rectangle again
}

} // namespace modFadeInCircularly
