#pragma once
// The editor's own scroll bar: two arrow buttons and a thumb in the 3-D
// style over a dithered track. Steps by SmallChange on the arrows and by
// LargeChange on the track, repeats while a button is held (200 ms, then
// every 20 ms), lets the thumb be dragged, and reports through events.

#include "controls/PTB_Area.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"

#include <array>
#include <cstdint>
#include <functional>

class NewScrollbar {
public:
    explicit NewScrollbar(forms::Container* container);
    NewScrollbar(const NewScrollbar&) = delete;
    NewScrollbar& operator=(const NewScrollbar&) = delete;

    // 1 horizontal, any other value vertical.
    int32_t Orientation() const { return orientation_; }
    void SetOrientation(int32_t value);
    int32_t Min() const { return min_; }
    void SetMin(int32_t value);
    int32_t Max() const { return max_; }
    void SetMax(int32_t value);
    // Stored for the hosts; drawing and mouse handling do not consult it.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    int32_t Value() const { return value_; }
    void SetValue(int32_t value);
    // Moves the bar as a turn of the mouse wheel does: SmallChange a notch.
    void Wheel(int notches);
    int32_t SmallChange() const { return smallChange_; }
    void SetSmallChange(int32_t value);
    int32_t LargeChange() const { return largeChange_; }
    void SetLargeChange(int32_t value);

    // Events.
    std::function<void(bool FirstClick)> Change;
    std::function<void()> Scroll;
    std::function<void()> Activated;
    std::function<void()> MouseMove;

    // The bar's surface on its container.
    forms::PictureBox& Face() { return face_; }
    void Move(int left, int top, int width, int height) { face_.Move(left, top, width, height); }

    // A named part: a rectangle of the surface used for placement and hit-testing.
    struct Part {
        int32_t Left = 0;
        int32_t Top = 0;
        int32_t Width = 0;
        int32_t Height = 0;
        bool Visible = true;
        bool Contains(float x, float y) const
        {
            return Visible && x >= Left && y >= Top && x < Left + Width && y < Top + Height;
        }
    };
    std::array<Part, 2> Pfeil;   // arrow buttons: 0 up or left, 1 down or right
    Part ScArea;                 // the track
    Part MoveBar;                // the thumb
    PTB_Area ScAreaSrc;          // the track pattern
    forms::Timer ScrollWaiter;   // the first repeat after 200 ms
    forms::Timer ScrollInterval; // further repeats every 20 ms

    // Track length, thumb length and thumb offset in pixels (0: no track).
    int32_t TrackLength() const { return trackLength_; }
    int32_t ThumbLength() const { return thumbLength_; }
    int32_t ThumbOffset() const { return thumbOffset_; }

    // Event handlers.
    void UserControl_Resize();
    void UserControl_MouseDown(int Button, int Shift, float X, float Y);
    void UserControl_MouseMove(int Button, int Shift, float X, float Y);
    void UserControl_MouseUp(int Button, int Shift, float X, float Y);
    void Pfeil_MouseDown(int Index, int Button, int Shift, float X, float Y);
    void Pfeil_MouseMove(int Index, int Button, int Shift, float X, float Y);
    void Pfeil_MouseUp(int Index, int Button, int Shift, float X, float Y);
    void ScArea_MouseDown(int Button, int Shift, float X, float Y);
    void ScArea_MouseMove(int Button, int Shift, float X, float Y);
    void ScArea_MouseUp(int Button, int Shift, float X, float Y);
    void MoveBar_MouseDown(int Button, int Shift, float X, float Y);
    void MoveBar_MouseMove(int Button, int Shift, float X, float Y);
    void MoveBar_MouseUp(int Button, int Shift, float X, float Y);
    void ScrollWaiter_Timer();
    void ScrollInterval_Timer();

private:
    enum class Hit { None, Arrow0, Arrow1, Track, Thumb };
    bool Horizontal() const { return orientation_ == 1; }
    void Layout();
    void PlaceThumb(bool FirstClick);
    void DrawTrack();
    void DrawArrows(int16_t Pressed);
    void StepOnce(bool FirstClick);
    Hit PartAt(float x, float y) const;
    void Dispatch(Hit part, int kind, int Button, int Shift, float X, float Y);

    forms::PictureBox face_;
    int32_t orientation_ = 0;
    int32_t min_ = 0;
    int32_t max_ = 100;
    bool enabled_ = true;
    int32_t value_ = 0;
    int32_t smallChange_ = 1;
    int32_t largeChange_ = 1;

    int32_t lastReported_ = 0;
    int32_t trackLength_ = 0;
    int32_t thumbLength_ = 0;
    int32_t thumbOffset_ = 0;
    int32_t step_ = 0;
    bool trackPressed_ = false;
    float grabX_ = 0;
    float grabY_ = 0;
    Hit captured_ = Hit::None; // the part that took the mouse at a press
};
