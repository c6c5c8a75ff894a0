// The on-screen icon bar.
#include "show/CShowOSD.h"

#include "core/modKorviGlobals.h"
#include "gfx/modKorviIcons.h"
#include "gfx/modMixBlt.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int32_t SelectionMarker = 33; // strip icons of the bar's own marks
constexpr int32_t HoverHighlight = 34;
// The fade level runs from 0, hidden, to this value; drawing turns it into a fraction by dividing
// by 10.
constexpr int32_t MaxLevel = 10;

uint8_t ToByte(double value)
{
    // Clamped before the conversion, as a plain cast would wrap round: 300 would become 44.
    return uint8_t(std::clamp(sys::CLng(value), 0, 255));
}
} // namespace

// ---------------------------------------------------------------- icons

void CShowOSD::SetUpModeBar(forms::PictureBox& Carrier, gdi::HDC Background, forms::Control& TipControl,
                            forms::Timer& Timer)
{
    Height = 50;
    LeftOnDest = 0;
    // The carrier is both the surface drawn into and the separate control, so Target hands out
    // this DC directly and no buffer is made.
    DestDC = Carrier.hDC();
    BGSrcDC = Background;
    ToolTipControl = &TipControl;
    SeperateControl = &Carrier;
    UseSeperateControl = true;
    NeedRefresh = true;
    OSDTimer = &Timer;
    // Has to come before the width, which is computed from the count, and before the icons and
    // tips, which it clears.
    SetIconCount(3);
    Width = IconCount() * IconSpace + 60;
    SetIcon(1, 37);
    SetToolTip(1, QStringLiteral("Album-Show"));
    SetIcon(2, 35);
    SetToolTip(2, QStringLiteral("Seitenansicht (Zwei Seiten)"));
    SetIcon(3, 36);
    SetToolTip(3, QStringLiteral("Seitenansicht (Eine Seite)"));
    SelectedIcon = 2;
    Carrier.Move(0, 0, Width, Height);
}

void CShowOSD::SetIconCount(int32_t Count)
{
    Count = std::clamp(Count, 0, 1000);
    // Drops all earlier icons and tips, even when the count stays the same.
    icons_.assign(size_t(Count), 0);
    toolTips_.assign(size_t(Count), QString());
}

int32_t CShowOSD::Icon(int32_t Index) const
{
    // Positions count from 1. Outside the range the answer is 0, which the drawing code treats as
    // "no icon".
    return ValidIndex(Index) ? icons_[size_t(Index - 1)] : 0;
}

void CShowOSD::SetIcon(int32_t Index, int32_t IconNumber)
{
    if (ValidIndex(Index))
        icons_[size_t(Index - 1)] = IconNumber;
}

QString CShowOSD::ToolTip(int32_t Index) const
{
    return ValidIndex(Index) ? toolTips_[size_t(Index - 1)] : QString();
}

void CShowOSD::SetToolTip(int32_t Index, const QString& Text)
{
    if (ValidIndex(Index))
        toolTips_[size_t(Index - 1)] = Text;
}

// ---------------------------------------------------------------- mouse

int32_t CShowOSD::PositionAt(int32_t X) const
{
    if (IconSpace <= 0)
        return 0;
    // A cell begins 5 pixels left of its icon, which is drawn at IconSpace times its position.
    // With an IconSpace of 50, icon 1 answers to bar positions 45 to 94, the same strip
    // DrawIconCell repaints.
    const int32_t offset = X - LeftOnDest - LeftOnSrc + 5;
    if (offset < 0)
        return 0;
    const int32_t p = offset / IconSpace;
    return (p >= 1 && p <= IconCount()) ? p : 0;
}

int32_t CShowOSD::MouseDown(int32_t X, int32_t Y) const
{
    // Only the left and lower edges are checked here; PositionAt gives 0 to the right of the last
    // icon.
    if (X < LeftOnDest + LeftOnSrc || Y >= Height)
        return 0;
    return PositionAt(X);
}

void CShowOSD::MouseMoved(int32_t X, int32_t Y)
{
    // Set by the timer whenever it lowers the level: the next move report is swallowed, so it
    // neither raises the bar again nor changes the recorded mouse position.
    if (ignoreNextMove_) {
        ignoreNextMove_ = false;
        return;
    }
    if (X >= LeftOnDest + LeftOnSrc && Y < Height) {
        // Over the bar: it fades in, and at full level the icon under the mouse lights up.
        holdTicks_ = 100;
        // One level is gained per move, and the timer adds the others while fadingIn_ is set.
        // Hovering waits for the full level, because DrawOSD drops any highlight and DrawIconCell
        // paints only the full-level look.
        if (OSDVisibility < MaxLevel) {
            fadingIn_ = true;
            ++OSDVisibility;
            DrawOSD();
            return;
        }
        const int32_t p = PositionAt(X);
        // Tip and cells change only when the mouse enters another cell, not on each move within
        // one.
        if (p != hoverIcon_) {
            if (ToolTipControl) {
                const QString text = ToolTip(p);
                SetTip(text.isEmpty() ? QString() : QLatin1Char(' ') + text + QLatin1Char(' '));
            }
            // The old cell is repainted plain first, so that no two cells are lit at once.
            if (hoverIcon_ != 0)
                DrawIconCell(hoverIcon_, false);
            if (p != 0)
                DrawIconCell(p, true);
            hoverIcon_ = p;
        }
        return;
    }
    // Off the bar: movement raises it, rest lets it fade.
    fadingIn_ = false;
    holdTicks_ = 0;
    // Distance from the last recorded position, not from the last move. Returning early leaves
    // that position alone, so small moves in one direction add up.
    const int32_t d = std::abs(X - lastX_) + std::abs(Y - lastY_);
    if (d > 4)
        moveHoldTicks_ = 8;
    if (OSDVisibility >= MaxLevel || modKorvi::CfgOSDOnlyInCorner)
        return;
    // -1000 marks that no position is recorded yet; without this case the huge distance would show
    // the bar on the first move.
    if (lastX_ == -1000) {
        // The first move only records where the mouse is.
    } else if (OSDVisibility == 0) {
        // A hidden bar needs 61 pixels of travel, a partly visible one only 5: a move of 40 across
        // and 25 down gives 65 and shows it.
        if (d < 61)
            return;
        OSDVisibility = 1;
        DrawOSD();
    } else {
        if (d < 5)
            return;
        ++OSDVisibility;
        DrawOSD();
    }
    lastX_ = X;
    lastY_ = Y;
}

// Each tick does one thing, in this order: fade in, wait out recent movement off the bar, wait out
// the hold over the bar, then drop one level. At level 0 DrawOSD stops the timer.
void CShowOSD::OSDTimer_Timer()
{
    if (fadingIn_) {
        if (OSDVisibility < MaxLevel) {
            ++OSDVisibility;
            DrawOSD();
        }
        if (OSDVisibility >= MaxLevel)
            fadingIn_ = false;
    } else if (moveHoldTicks_ > 0) {
        --moveHoldTicks_;
    } else if (holdTicks_ > 0) {
        // The last tick of the hold already lowers the level; the final branch takes it down from
        // there.
        if (--holdTicks_ == 0) {
            OSDVisibility = std::max(0, OSDVisibility - 1);
            ignoreNextMove_ = true;
            DrawOSD();
        }
    } else if (OSDVisibility > 0) {
        --OSDVisibility;
        ignoreNextMove_ = true;
        DrawOSD();
    }
}

// ---------------------------------------------------------------- drawing

void CShowOSD::SetTip(const QString& text)
{
    if (ToolTipControl)
        ToolTipControl->SetToolTipText(text);
}

gdi::HDC CShowOSD::Target()
{
    // A separate control is drawn into directly. Otherwise the bar is composed in a buffer and
    // copied over in one go, and the buffer is made anew when the bar's size changes.
    if (UseSeperateControl)
        return DestDC;
    if (buffer_.Invalid() || buffer_.ScaleWidth() != Width || buffer_.ScaleHeight() != Height)
        buffer_.Create(DestDC, std::max(1, Width), std::max(1, Height));
    return buffer_.hdc();
}

void CShowOSD::DrawOSD()
{
    // A full redraw drops the hover highlight.
    if (ToolTipControl && hoverIcon_ != 0)
        SetTip(QString());
    hoverIcon_ = 0;
    OSDVisibility = std::clamp(OSDVisibility, 0, MaxLevel);

    // Hidden: the timer stops and the background comes back.
    if (OSDVisibility == 0) {
        if (timerRunning_ && OSDTimer)
            OSDTimer->SetEnabled(false);
        timerRunning_ = false;
        if (UseSeperateControl) {
            if (SeperateControl)
                SeperateControl->SetVisible(false);
        } else if (DestDC && BGSrcDC) {
            // The background is read from the same place the bar covered, shifted by LeftOnSrc, so
            // the picture beneath fits without a seam.
            gdi::BitBlt(DestDC, LeftOnDest, 0, Width, Height, BGSrcDC, LeftOnDest + LeftOnSrc, 0,
                        gdi::SRCCOPY);
            // In direct mode the separate control, when there is one, is the
            // control whose own picture DestDC draws into: refreshed, it
            // shows what was drawn (as after drawing a single icon cell).
            if (NeedRefresh && SeperateControl)
                SeperateControl->Refresh();
        }
        return;
    }

    // Started only once per appearance, so redraws during a fade do not set it up again.
    if (!timerRunning_ && OSDTimer) {
        OSDTimer->SetInterval(30);
        OSDTimer->SetEnabled(true);
    }
    timerRunning_ = true;

    // Placed while still hidden and made visible only after drawing, so the bar first appears
    // finished and in its place.
    if (UseSeperateControl && SeperateControl && !SeperateControl->Visible())
        SeperateControl->Move(LeftOnSrc, 0, Width, Height);
    gdi::HDC target = Target();
    if (!target || Width <= 0 || Height <= 0)
        return;

    // The background, darkened towards the top.
    const double f = OSDVisibility / 10.0;
    // The darkened part grows from about half the bar to all of it: with a Height of 50 it is 27
    // rows at level 1 and 50 at level 10, while the strength rises from 14 to 140.
    const int32_t h = std::min(Height, sys::CLng(f * Height) / 2 + Height / 2);
    const uint8_t s = ToByte(f * 140);
    if (BGSrcDC) {
        modMixBlt::DrawShadow(target, 0, 0, Width, h, BGSrcDC, LeftOnDest + LeftOnSrc, 0, true, s, false,
                              false, true, false, false);
        // The rows below get the plain background again; while fading out they would otherwise
        // keep the darker look of the level before.
        if (h < Height)
            gdi::BitBlt(target, 0, h, Width, Height - h, BGSrcDC, LeftOnDest + LeftOnSrc, h, gdi::SRCCOPY);
    }

    // The icons slide down as they fade in.
    const int32_t y = sys::CLng(f * 30 - 27);
    // The row y runs from -24 at level 1 to 3 at level 10, the fixed row DrawIconCell uses.
    for (int32_t i = 1; i <= IconCount(); ++i) {
        const int32_t icon = Icon(i);
        if (icon == 0)
            continue;
        const bool selected = i == SelectedIcon;
        // The marker goes first so that the icon lies on top of it.
        if (selected)
            modKorvi::DrawStripIcon(SelectionMarker, target, IconSpace * i + 1, y, 40, ToByte(f * 255));
        modKorvi::DrawStripIcon(icon, target, IconSpace * i, y, 40, ToByte((selected ? 255 : 190) * f));
    }

    // The finished bar onto the destination, or onto its own control.
    if (!UseSeperateControl) {
        gdi::BitBlt(DestDC, LeftOnDest, 0, Width, Height, target, 0, 0, gdi::SRCCOPY);
        if (NeedRefresh && SeperateControl)
            SeperateControl->Refresh();
    } else if (SeperateControl) {
        if (NeedRefresh)
            SeperateControl->Refresh();
        if (!SeperateControl->Visible())
            SeperateControl->SetVisible(true);
    }
}

// Repaints one cell as DrawOSD shows it at full level, with shadow 140 and row 3, so it fits its
// neighbours only at that level.
void CShowOSD::DrawIconCell(int32_t Index, bool Highlight)
{
    gdi::HDC target = Target();
    if (!target)
        return;
    const int32_t x0 = Index * IconSpace - 5;
    // Painting the darkened background anew removes the previous icon and highlight before the
    // cell is drawn again.
    if (BGSrcDC)
        modMixBlt::DrawShadow(target, x0, 0, IconSpace, Height, BGSrcDC, LeftOnDest + LeftOnSrc + x0, 0, true,
                              140, false, false, false, false, false);
    const int32_t icon = Icon(Index);
    if (icon != 0) {
        const bool selected = Index == SelectedIcon;
        if (selected)
            modKorvi::DrawStripIcon(SelectionMarker, target, x0 + 6, 3, 40, 255);
        modKorvi::DrawStripIcon(icon, target, x0 + 5, 3, 40, (Highlight || selected) ? 255 : 190);
        if (Highlight)
            modKorvi::DrawStripIcon(HoverHighlight, target, x0 + 6, 3, 40, 255);
    }
    // In direct mode only this cell is copied from the buffer, not the whole bar.
    if (!UseSeperateControl && DestDC)
        gdi::BitBlt(DestDC, x0 + LeftOnDest, 0, IconSpace, Height, target, x0, 0, gdi::SRCCOPY);
    if (NeedRefresh && SeperateControl)
        SeperateControl->Refresh();
}

void CShowOSD::HideOSD()
{
    if (OSDVisibility == 0)
        return;
    OSDVisibility = 0;
    // Fade-in and hold end too, or a later tick could raise the bar again; DrawOSD at level 0 then
    // stops the timer and brings the background back.
    fadingIn_ = false;
    holdTicks_ = 0;
    DrawOSD();
}
