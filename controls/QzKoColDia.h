#pragma once
// The tone-curve editor: a 260 x 260 control showing a table of 256 output
// levels as a curve with draggable points. The user drags points, draws
// free-hand stretches of curve and removes points with the right button;
// hosts set brightness, contrast and inversion and copy the table through
// GradValue. Every redraw raises Modified.

#include "platform/forms/PictureBox.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QzKoColDia {
public:
    explicit QzKoColDia(forms::Container* container);
    QzKoColDia(const QzKoColDia&) = delete;
    QzKoColDia& operator=(const QzKoColDia&) = delete;

    // Sets the number of points (2..256): the first at 0, the last at 255,
    // the others spaced evenly; the table stays.
    void SetPointCount(int32_t nVal);
    void ArrangePoints();
    int32_t PointCount() const { return pointCount_; }
    // The identity table, drawn; the points stay.
    void ResetValues();
    // The table entry of input level X (not limited to 0..255); outside 0..255: 0.
    int32_t GradValue(int32_t X) const;
    void SetGradValue(int32_t X, int32_t nVal);
    // The x position of point Index (1..PointCount).
    int32_t PointPos(int32_t Index) const;
    void SetPointPos(int32_t Index, int32_t nVal);
    // The contrast of the current curve, -255..255.
    int32_t CalcContrast() const;
    // Prepares a series of SetContrast calls (a slider gesture).
    void PrepareToSetContrast();
    // The first and last point where the table starts and stops changing.
    void SetPointsByContrast();
    // Rebuilds the curve for a contrast; no redraw.
    void SetContrast(int32_t nVal, bool AlreadyPrepared);
    bool Inverted() const;
    void SetInverted(bool nVal);
    int32_t Brightness() const;
    void SetBrightness(int32_t nVal);
    // Draws the control and raises Modified.
    void Redraw();

    std::function<void()> Modified;

    forms::PictureBox& Face() { return face_; }
    void Move(int left, int top) { face_.Move(left, top, 260, 260); }

    // Event handlers of the surface.
    void UserControl_MouseDown(int Button, int Shift, float X, float Y);
    void UserControl_MouseMove(int Button, int Shift, float X, float Y);
    void UserControl_MouseUp(int Button, int Shift, float X, float Y);
    void UserControl_Resize();

private:
    int32_t GetTableValue(int32_t x, bool limited) const;
    void SetTableValue(int32_t x, int64_t v);
    int32_t& PX(int32_t i);
    int32_t PX(int32_t i) const;
    bool CurvedAt(int32_t i) const;
    int32_t SavedXAt(int32_t i) const;
    int32_t SavedCurveAt(int32_t x) const;
    void InsertPoint(int32_t after, int32_t x);
    void RemovePoint(int32_t i);
    int32_t FindOrInsertPoint(int32_t x);
    int32_t HitTest(int32_t x, int32_t y) const;
    void InterpolateRange(int32_t a, int32_t b);
    bool IsStraightSegment(int32_t a, int32_t b) const;
    void ClassifySegments();
    void TakeSnapshot();
    void UpdateSegment(int32_t from, int32_t to, bool curved);
    int32_t FirstChangeX() const;
    int32_t LastChangeX() const;
    int32_t LowerEndValue() const;
    int32_t UpperEndValue() const;
    void SetPointer(int pointer);

    forms::PictureBox face_;
    std::array<int32_t, 256> CurveTable{};
    int64_t CurveSum = 0;
    int32_t pointCount_ = 2;
    std::vector<int32_t> PointX; // 0..PointCount, element 0 belongs to no point
    std::vector<bool> Curved;    // 0..PointCount
    std::vector<int32_t> SavedX; // 0..PointCount
    std::array<int32_t, 256> SavedCurve{};
    int32_t ContrastOffset = 0;
    int32_t LastX = 0;
    int32_t LastY = 0;
    int32_t GrabDX = 0;
    int32_t GrabDY = 0;
    int32_t DrawMinX = 0;
    int32_t DrawMaxX = 0;
    int32_t DragIndex = 0;
    bool Dragging = false;
};
