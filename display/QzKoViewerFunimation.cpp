// The animated photo effects: after the transition the still photo keeps
// moving (it shakes, zooms, scrolls as a panorama, beats, is lit by
// spotlights or waves) until the show ends the effect, which then plays its
// own ending. Each timer tick draws one frame from the active picture onto
// the surface; the active picture itself stays as it is.
#include "display/FrameDrawing.h"
#include "display/QzKoViewer.h"
#include "display/Transitions.h"

#include "core/modAlsoInViewer.h"
#include "gfx/modMixBlt.h"
#include "platform/sys/Swallowed.h"

#include <cmath>
#include <exception>

using namespace gdi;
using namespace framedraw;

namespace {

constexpr double kPi = 3.14159265358979;

// The timer interval of each kind in milliseconds (0: none of its own).
int32_t TickInterval(int32_t kind)
{
    switch (kind) {
    case 1:
        return 50;
    case 2:
        return 40;
    case 3:
    case 4:
    case 5:
    case 6:
    case 12:
    case 13:
    case 14:
    case 15:
        return 20;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
        return 30;
    default:
        return 0;
    }
}

bool IsSpotKind(int32_t kind)
{
    return kind >= 8 && kind <= 11;
}

} // namespace

void QzKoViewer::StartFunimation()
{
    if (CurrFunimation == 0 || unloaded_)
        return;
    transitions::Randomize();
    FirstTick = true;
    EndRequested = false;
    const int32_t interval = TickInterval(CurrFunimation);
    if (interval > 0)
        tmrFunimation.SetInterval(interval);
    if (CurrFunimation == 2 || CurrFunimation == 7 || (CurrFunimation >= 12 && CurrFunimation <= 15))
        SetStretchBltMode(UserControl.hDC(), COLORONCOLOR);
    // The spots begin on a black screen before the first tick of the timer.
    if (IsSpotKind(CurrFunimation))
        tmrFunimation_Timer();
    FunimationRunning = true;
    tmrFunimation.SetEnabled(true);
}

void QzKoViewer::StopFunimation(bool DrawFromScreen, bool AtNewPhoto)
{
    if (!FunimationRunning)
        return;
    FunimationRunning = false;
    tmrFunimation.SetEnabled(false);
    if (!DrawFromScreen || unloaded_)
        return;
    // The last frame becomes a still picture: the old picture of the coming
    // transition, or the picture shown from now on.
    DisplayPicture* target = AtNewPhoto ? OtherPic() : activePic_;
    if (!target)
        return;
    const int32_t W = viewWidth_, H = viewHeight_;
    // A panorama's wide picture becomes one of the view's size, made afresh
    // (nothing of the wide one kept) as the last frame covers it whole.
    if (target->ScaleWidth() > W) {
        target->FollowSize(W, H);
        target->Cls();
    }
    Copy(target->hDC(), 0, 0, W, H, UserControl.hDC(), 0, 0);
}

void QzKoViewer::EndFunimation()
{
    EndRequested = true;
}

void QzKoViewer::FunimationDone(bool DrawFromScreen)
{
    StopFunimation(DrawFromScreen, false);
    CurrFunimation = 0;
}

void QzKoViewer::tmrFunimation_Timer()
{
    if (!activePic_ || unloaded_ || activePic_->Invalid())
        return;
    try {
        switch (CurrFunimation) {
        case 1:
            FunShake();
            break;
        case 2:
            FunWildZoom();
            break;
        case 3:
        case 5:
            FunPanorama(false);
            break;
        case 4:
        case 6:
            FunPanorama(true);
            break;
        case 7:
            FunHeartbeat();
            break;
        case 8:
        case 9:
        case 10:
        case 11:
            FunSpotlights();
            break;
        case 12:
        case 13:
        case 14:
        case 15:
            FunWaves(CurrFunimation - 11);
            break;
        default:
            break;
        }
        ShowSurface();
    } catch (...) {
        // A failing frame is left out; the next tick draws again.
        sys::LogSwallowed("the photo's animation");
    }
    FirstTick = false;
}

void QzKoViewer::FunShake()
{
    const int32_t W = viewWidth_, H = viewHeight_;
    HDC screen = UserControl.hDC(), picture = activePic_->hDC();
    if (EndRequested) {
        Copy(screen, 0, 0, W, H, picture, 0, 0);
        FunimationDone(false);
        return;
    }
    // A slightly enlarged picture that jumps around at random.
    const int32_t dx = Nearest(transitions::Rnd() * 40), dy = Nearest(transitions::Rnd() * 40);
    if (W > 40 && H > 40)
        Stretch(screen, 0, 0, W, H, picture, dx, dy, W - 40, H - 40);
}

void QzKoViewer::FunWildZoom()
{
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC(), picture = activePic_->hDC();
    if (FirstTick || (ZoomStep == 0 && ZoomingOut)) {
        // A new area to zoom into; nothing drawn in this tick.
        ZoomStep = 0;
        ZoomingOut = false;
        ZoomTargetX = Nearest(transitions::Rnd() * hW);
        ZoomTargetY = Nearest(transitions::Rnd() * hH);
        return;
    }
    ZoomStep += ZoomingOut ? -1 : 1;
    if (!ZoomingOut && ZoomStep > 20) {
        ZoomingOut = true;
        ZoomStep = 20;
    }
    if (ZoomStep == 0) {
        // Zoomed out: the whole picture as it is.
        Copy(screen, 0, 0, W, H, picture, 0, 0);
    } else {
        const double t = ZoomStep / 20.0;
        const int32_t sw = Nearest((1 - t) * hW + hW), sh = Nearest((1 - t) * hH + hH);
        const int32_t sx = Nearest(t * ZoomTargetX), sy = Nearest(t * ZoomTargetY);
        Stretch(screen, 0, 0, W, H, picture, sx, sy, sw, sh);
    }
    if (EndRequested && ZoomStep == 0 && ZoomingOut)
        FunimationDone(false);
}

void QzKoViewer::FunPanorama(bool Is360)
{
    const int32_t W = viewWidth_, H = viewHeight_, P = currPanoramaWidth_;
    HDC screen = UserControl.hDC(), picture = activePic_->hDC();
    if (EndRequested) {
        // The view shown stays as the still picture.
        CurrentIsPanorama = false;
        FunimationDone(true);
        return;
    }
    if (FirstTick) {
        if (CurrentIsPanorama) {
            PanOffset = 0;
            PanBack = false;
        } else {
            DisplayWarning(
                P > W ? QStringLiteral("Für die Panoramaanimation dürfen das Bild und der "
                                       "Bildausschnitt nicht gedreht sein.")
                      : QStringLiteral("Für die Panoramaanimation muss das Bildformat breiter als das "
                                       "Bildschirmformat sein."),
                nullptr, true);
            return;
        }
    } else {
        if (!CurrentIsPanorama)
            return;
        PanOffset += PanBack ? 2 : -2;
    }
    int32_t wrap = 0;
    if (!Is360) {
        // Back and forth between the two ends.
        if (PanOffset <= W - P && !PanBack) {
            PanBack = true;
            PanOffset = W - P;
        } else if (PanBack && PanOffset >= 0) {
            PanBack = false;
            PanOffset = 0;
        }
    } else if (PanOffset <= -P) {
        PanOffset += P;
    } else if (PanOffset < W - P) {
        // The start of the panorama follows its end without a seam.
        wrap = PanOffset + P;
    }
    Copy(screen, 0, 0, W, H, picture, -PanOffset, 0);
    if (wrap != 0)
        Copy(screen, wrap, 0, W - wrap, H, picture, 0, 0);
}

void QzKoViewer::FunHeartbeat()
{
    const int32_t W = viewWidth_, H = viewHeight_;
    HDC screen = UserControl.hDC(), picture = activePic_->hDC();
    if (FirstTick) {
        BeatCount = 0;
        BeatDX = W / 15;
        BeatDY = H / 15;
        return;
    }
    if (++BeatCount > 30)
        BeatCount = 0;
    // Counts 1 to 5 zoom in, 6 to 10 zoom out, 0 shows the whole picture.
    if (BeatCount <= 10) {
        const int32_t k = BeatCount <= 5 ? BeatCount : 10 - BeatCount;
        const double f = k / 5.0;
        Stretch(screen, 0, 0, W, H, picture, Nearest(f * BeatDX), Nearest(f * BeatDY),
                Nearest(W - 2 * f * BeatDX), Nearest(H - 2 * f * BeatDY));
    }
    if (EndRequested && BeatCount == 0)
        FunimationDone(false);
}

void QzKoViewer::FunSpotlights()
{
    const int32_t W = viewWidth_, H = viewHeight_, hW = W / 2, hH = H / 2;
    HDC screen = UserControl.hDC();
    int32_t radius = 0;
    if (EndRequested) {
        // The spots stand still and grow until the picture is uncovered.
        if (EndGrowth == 0) {
            int32_t corner = 0;
            MaxCornerDistance(GuideX, GuideY, corner);
            EndGrowth = corner - SpotRadius;
        }
        ++EndTicks;
        radius = Nearest(EndTicks / 30.0 * EndGrowth + SpotRadius);
        if (EndTicks > 30) {
            // The spots grow about the guide point, which need not uncover
            // every corner: the still picture is the whole photo.
            Copy(screen, 0, 0, W, H, activePic_->hDC(), 0, 0);
            FunimationDone(true);
            return;
        }
    } else if (FirstTick) {
        SpotRadius = H / 10;
        MaxGuideDistance = H / 3;
        MaxGuideDistance2 = MaxGuideDistance * MaxGuideDistance;
        GuideX = hW;
        GuideY = hH;
        SpotX = GuideX;
        SpotY = GuideY;
        GuideStepX = int32_t(sys::Int(transitions::Rnd() * 5)) - 2;
        GuideStepY = int32_t(sys::Int(transitions::Rnd() * 5)) - 2;
        SpinSign = int32_t(sys::Int(transitions::Rnd() * 2));
        if (SpinSign == 0)
            SpinSign = -1;
        GrowTicks = EndTicks = EndGrowth = 0;
        UserControl.ForeColor = 0xFFFFFF;
        UserControl.FillColor = 0xFFFFFF;
        UserControl.FillStyle = 0;
    } else {
        // The guide wanders, now and then in a new direction per axis ...
        if (Nearest(transitions::Rnd() * 10) == 0)
            GuideStepX = int32_t(sys::Int(transitions::Rnd() * 5)) - 2;
        if (Nearest(transitions::Rnd() * 10) == 0)
            GuideStepY = int32_t(sys::Int(transitions::Rnd() * 5)) - 2;
        GuideX += 5 * GuideStepX;
        GuideY += 5 * GuideStepY;
        // ... bounces off the edges so that the spot stays in the view ...
        const int32_t d = Nearest(std::hypot(double(GuideX - SpotX), double(GuideY - SpotY)));
        if (GuideX < SpotRadius + d - 20) {
            GuideX -= GuideStepX;
            GuideStepX = 1;
        }
        if (GuideX > W - d - SpotRadius + 20) {
            GuideX -= GuideStepX;
            GuideStepX = -1;
        }
        if (GuideY < SpotRadius + d - 20) {
            GuideY -= GuideStepY;
            GuideStepY = 1;
        }
        if (GuideY > H - d - SpotRadius + 20) {
            GuideY -= GuideStepY;
            GuideStepY = -1;
        }
        // ... and is pulled back when it runs too far from the spot.
        const double q =
            double(SpotX - GuideX) * (SpotX - GuideX) + double(SpotY - GuideY) * (SpotY - GuideY);
        if (q > MaxGuideDistance2) {
            GuideX = Nearest(MaxGuideDistance2 / q * (GuideX - SpotX) + SpotX);
            GuideY = Nearest(MaxGuideDistance2 / q * (GuideY - SpotY) + SpotY);
        }
        // The spot circles the guide.
        const int32_t x = SpotX, y = SpotY;
        modAlsoInViewer::RotatePoint(SpinSign * 0.05, GuideX, GuideY, x, y, SpotX, SpotY);
        if (GrowTicks < 10) {
            ++GrowTicks;
            radius = Nearest(GrowTicks / 10.0 * SpotRadius);
        } else {
            radius = SpotRadius;
        }
    }

    // Black, with the picture showing through the spots.
    FilledBox(screen, 0, 0, W - 1, H - 1, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (radius > 0 && W > 0 && H > 0) {
        DrawSpot(SpotX, SpotY, radius, CurrFunimation == 8);
        if (CurrFunimation == 10 || CurrFunimation == 11)
            DrawSpot(W - SpotX, H - SpotY, radius, false);
        if (CurrFunimation == 11) {
            DrawSpot(Nearest(double(SpotY) / H * W), Nearest(H - double(SpotX) / W * H), radius, false);
            DrawSpot(Nearest(W - double(SpotY) / H * W), Nearest(double(SpotX) / W * H), radius, false);
        }
    }
}

void QzKoViewer::DrawSpot(int32_t X, int32_t Y, int32_t Radius, bool SquareSpot)
{
    HDC screen = UserControl.hDC();
    if (SquareSpot) {
        HPEN pen = CreatePen(PS_SOLID, 1, 0xFFFFFF);
        HBRUSH brush = CreateSolidBrush(0xFFFFFF);
        HGDIOBJ oldPen = SelectObject(screen, pen), oldBrush = SelectObject(screen, brush);
        const int32_t corner = (2 * Radius) / 3;
        RoundRect(screen, X - Radius, Y - Radius, X + Radius - 1, Y + Radius - 1, corner, corner);
        SelectObject(screen, oldPen);
        SelectObject(screen, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    } else {
        UserControl.Circle(float(X - 1), float(Y - 1), float(Radius - 1), 0xFFFFFF);
    }
    // White lets the picture through, black stays black.
    BitBlt(screen, X - Radius, Y - Radius, 2 * Radius, 2 * Radius, activePic_->hDC(), X - Radius, Y - Radius,
           SRCAND);
}

void QzKoViewer::MaxCornerDistance(int32_t X, int32_t Y, int32_t& distance) const
{
    const int32_t W = viewWidth_, H = viewHeight_;
    distance = 0;
    for (const auto& [cx, cy] : {std::pair{0, 0}, std::pair{W, 0}, std::pair{0, H}, std::pair{W, H}})
        distance = std::max(distance, Nearest(std::hypot(double(X - cx), double(Y - cy))));
}

void QzKoViewer::FunWaves(int32_t Variant)
{
    const int32_t W = viewWidth_, H = viewHeight_, hH = H / 2;
    HDC screen = UserControl.hDC(), picture = activePic_->hDC();
    if (FirstTick) {
        WaveAmplitude = 0;
        WavePhase = 0;
        HalfWave = W / 5;
        MaxAmplitude = H / 40;
    }
    // The waves grow in and calm down by about 5 % and a pixel a tick.
    if (EndRequested)
        WaveAmplitude = std::max(0, WaveAmplitude - WaveAmplitude / 20 - 1);
    else if (WaveAmplitude < MaxAmplitude)
        WaveAmplitude = std::min(MaxAmplitude, WaveAmplitude + WaveAmplitude / 20 + 1);
    // A view narrower than five pixels has no wave length: it stays flat.
    WavePhase = HalfWave > 0 ? (WavePhase + 10) % (2 * HalfWave) : 0;
    const int32_t a = WaveAmplitude;
    // The lower half of an odd height is one row higher than the upper one.
    const int32_t lowH = H - hH;
    // Columns 3 pixels wide, each stretched and shifted by the wave at its place.
    waveStrips_.clear();
    for (int32_t x = 0; x <= W; x += 3) {
        const int32_t o = HalfWave > 0 ? Nearest(std::sin(double(x - WavePhase) / HalfWave * kPi) * a) : 0;
        switch (Variant) {
        case 1: // the whole column moves up and down
            waveStrips_.push_back({x, 3, o - a, H + 2 * a, 0, H});
            break;
        case 2: // the top edge with the wave, the bottom edge against it
            waveStrips_.push_back({x, 3, o - a, H - 2 * o + 2 * a, 0, H});
            break;
        case 3: // the top stays, the bottom edge waves
            waveStrips_.push_back({x, 3, 0, H + o + a, 0, H});
            break;
        default: // the lower half only
            waveStrips_.push_back({x, 3, hH, lowH + o + a, hH, lowH});
            break;
        }
    }
    modMixBlt::StretchColumnsBlt(screen, picture, waveStrips_.data(), waveStrips_.size());
    if (EndRequested && WaveAmplitude == 0)
        FunimationDone(false);
}
