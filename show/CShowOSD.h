#pragma once
// The on-screen icon bar: a row of strip icons at the top edge of a picture
// surface that fades in and out in ten steps, highlights the icon under the
// mouse with its tool tip and tells its host which icon was clicked. It owns
// no window and no timer: the host gives it the surfaces, a timer and
// (optionally) a picture box that carries the bar, and forwards its mouse
// moves, clicks and timer ticks.

#include "gfx/COffScreenDC.h"
#include "platform/gdi/Gdi.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace forms {
class Control;
class PictureBox;
class Timer;
} // namespace forms

class CShowOSD {
public:
    forms::Timer* OSDTimer = nullptr;
    gdi::HDC DestDC = nullptr;  // surface the bar is drawn on
    gdi::HDC BGSrcDC = nullptr; // surface with the clean background
    int32_t LeftOnDest = 0;     // the bar's left edge on DestDC
    int32_t LeftOnSrc = 0;      // added for BGSrcDC and the host's mouse coordinates
    forms::PictureBox* SeperateControl = nullptr;
    bool UseSeperateControl = false;
    bool NeedRefresh = false;
    int32_t Height = 0;
    int32_t Width = 0;
    forms::Control* ToolTipControl = nullptr;
    int32_t SelectedIcon = 0;  // position drawn selected, 0 none
    int32_t OSDVisibility = 0; // fade level 0 (hidden) to 10
    int32_t IconSpace = 50;

    // The position clicked (1-based), 0 when (X, Y) is not on an icon position.
    int32_t MouseDown(int32_t X, int32_t Y) const;
    void MouseMoved(int32_t X, int32_t Y);
    void OSDTimer_Timer();
    // Draws the bar at its fade level (level 0 removes it).
    void DrawOSD();
    // Removes the bar at once.
    void HideOSD();

    int32_t IconCount() const { return int32_t(icons_.size()); }
    // Makes positions 1..Count, all empty.
    void SetIconCount(int32_t Count);
    int32_t Icon(int32_t Index) const;
    void SetIcon(int32_t Index, int32_t IconNumber);
    QString ToolTip(int32_t Index) const;
    void SetToolTip(int32_t Index, const QString& Text);

    // Sets the bar up as the choice of presentation (album show, two pages,
    // one page, two pages chosen) drawn on Carrier over the clean background
    // Background, its tips shown over TipControl, fading by Timer.
    void SetUpModeBar(forms::PictureBox& Carrier, gdi::HDC Background, forms::Control& TipControl,
                      forms::Timer& Timer);

    int32_t HoverIcon() const { return hoverIcon_; }

private:
    bool ValidIndex(int32_t Index) const { return Index >= 1 && Index <= IconCount(); }
    // The position under host x (0 when none).
    int32_t PositionAt(int32_t X) const;
    gdi::HDC Target();
    void DrawIconCell(int32_t Index, bool Highlight);
    void SetTip(const QString& text);

    std::vector<int32_t> icons_;
    std::vector<QString> toolTips_;
    COffScreenDC buffer_;
    bool fadingIn_ = false;
    int32_t hoverIcon_ = 0;
    bool timerRunning_ = false;
    int32_t lastX_ = -1000;
    int32_t lastY_ = -1000;
    int32_t holdTicks_ = 0;
    int32_t moveHoldTicks_ = 0;
    bool ignoreNextMove_ = false;
};
