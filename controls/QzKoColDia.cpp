/*
 * Keeps a table of 256 output levels and a list of points lying on that curve, and turns mouse
 * actions and contrast, brightness or inversion requests into table changes. Table writes go
 * through SetTableValue, which keeps CurveSum in step, and UpdateSegment rebuilds the stretch
 * between two neighbouring points once their positions and values are set. A press or a contrast
 * change first calls TakeSnapshot, so that bent stretches are re-sampled from the saved shape and
 * not from their last result. Entries may lie outside 0..255; they are limited when drawn or
 * hit-tested, not when stored. The contrast, brightness and inversion setters do not draw, so the
 * host calls Redraw after them.
 */
#include "controls/QzKoColDia.h"

#include "core/modAlsoInViewer.h"
#include "platform/forms/Constants.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// One point for each of the 256 input levels at most.
constexpr int32_t kMaxPoints = 256;

int32_t Limit(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, 0, 255));
}

// Division truncating toward zero on 64-bit values (0 for a divisor of 0).
int64_t Div(int64_t a, int64_t b)
{
    return b == 0 ? 0 : a / b;
}

} // namespace

// The points and the table must be set up before the first drawing, since Redraw reads PointX
// through PX.
QzKoColDia::QzKoColDia(forms::Container* container) : face_(container)
{
    face_.SetAutoRedraw(true);
    face_.SetBackColor(gdi::GetSysColor(gdi::COLOR_WINDOW));
    face_.ForeColor = gdi::GetSysColor(gdi::COLOR_WINDOWTEXT);
    face_.MouseDown = [this](int b, int s, float x, float y) { UserControl_MouseDown(b, s, x, y); };
    face_.MouseMove = [this](int b, int s, float x, float y) { UserControl_MouseMove(b, s, x, y); };
    face_.MouseUp = [this](int b, int s, float x, float y) { UserControl_MouseUp(b, s, x, y); };
    face_.SetMousePointer(forms::vbCrosshair);
    face_.Move(0, 0, 260, 260);
    SetPointCount(2);
    ResetValues();
    // Connected last, because a resize redraws and PointX is empty until SetPointCount has run.
    face_.Resize = [this] { UserControl_Resize(); };
}

// ---------------------------------------------------------------- public members

void QzKoColDia::SetPointCount(int32_t nVal)
{
    pointCount_ = std::clamp(nVal, 2, kMaxPoints);
    // One element more than there are points, so that points count from 1. Old positions, curve
    // flags and snapshot positions are all dropped here, so a caller that still needs a position
    // must read it first.
    PointX.assign(size_t(pointCount_) + 1, 0);
    Curved.assign(size_t(pointCount_) + 1, false);
    SavedX.assign(size_t(pointCount_) + 1, 0);
    PX(1) = 0;
    PX(pointCount_) = 255;
    ArrangePoints();
}

// Spaces the inner points evenly between the first and the last, which stay put. Steps are
// truncated: three points over 0..255 put the middle one at 255 / 2 = 127.
void QzKoColDia::ArrangePoints()
{
    const int32_t n = pointCount_;
    const int64_t first = PX(1);
    const int64_t span = int64_t(PX(n)) - first;
    for (int32_t i = 2; i <= n - 1; ++i)
        PX(i) = sys::ClampToLong(Div(int64_t(i - 1) * span, n - 1) + first);
}

void QzKoColDia::ResetValues()
{
    for (int32_t i = 0; i < 256; ++i)
        SetTableValue(i, i);
    Redraw();
}

int32_t QzKoColDia::GradValue(int32_t X) const
{
    return X >= 0 && X <= 255 ? CurveTable[size_t(X)] : 0;
}

void QzKoColDia::SetGradValue(int32_t X, int32_t nVal)
{
    if (X >= 0 && X <= 255)
        SetTableValue(X, nVal);
}

int32_t QzKoColDia::PointPos(int32_t Index) const
{
    return Index >= 1 && Index <= pointCount_ ? PX(Index) : 0;
}

// Stores the position as it is and leaves the table alone. The caller has to keep the positions
// ascending, as FindOrInsertPoint and the limits of a drag rely on that order.
void QzKoColDia::SetPointPos(int32_t Index, int32_t nVal)
{
    if (Index >= 1 && Index <= pointCount_)
        PX(Index) = nVal;
}

// Compares the width dx of the changing stretch with its height dy. A flat slope gives dy * 255 /
// dx - 255, so dx 255 and dy 127 make -128; a steep one gives 255 - dx * 255 / dy, so dx 150 and
// dy 255 make 105. Equal sides give 0 and a level curve -255. The end values are ordered by size,
// so an inverted curve measures the same.
int32_t QzKoColDia::CalcContrast() const
{
    const int64_t x1 = FirstChangeX();
    const int64_t x2 = LastChangeX();
    const int64_t lo = LowerEndValue();
    const int64_t hi = UpperEndValue();
    const int64_t dx = x2 - x1;
    const int64_t dy = hi - lo;
    int64_t result = -255;
    if (dy < dx && dx > 0)
        result = Div(dy * 255, dx) - 255;
    else if (dy >= 1)
        result = 255 - Div(dx * 255, dy);
    return int32_t(std::clamp<int64_t>(result, -255, 255));
}

// Reduces the curve to the two points that bound its change and saves its shape, from which each
// later SetContrast with AlreadyPrepared works. Both positions are read before SetPointCount,
// which overwrites them.
void QzKoColDia::PrepareToSetContrast()
{
    const int32_t x1 = FirstChangeX();
    const int32_t x2 = LastChangeX();
    SetPointCount(2);
    PX(1) = x1;
    PX(2) = x2;
    TakeSnapshot();
    // The middle of the two end values relative to 127, so that a contrast change keeps the
    // brightness. The identity gives (0 + 255) / 2 - 127 = 0.
    ContrastOffset = sys::ClampToLong(Div(int64_t(GetTableValue(x1, false)) + GetTableValue(x2, false), 2) - 127);
}

// Finds where the table itself starts and stops changing, whatever the present points are, and
// moves the outer points there.
void QzKoColDia::SetPointsByContrast()
{
    int32_t first = 0;
    bool found = false;
    for (int32_t i = 1; i <= 254; ++i) {
        if (CurveTable[size_t(i)] != CurveTable[size_t(i - 1)]) {
            first = i;
            found = true;
            break;
        }
    }
    // The first change marks the end of a step, so its start is estimated by going back the
    // distance to the next change: changes at 10 and 12 give 8, and the identity with 1 and 2
    // gives 0. Without a second change the point goes to 0.
    if (found) {
        int32_t j = -1;
        for (int32_t k = first + 1; k <= 255; ++k) {
            if (CurveTable[size_t(k)] != CurveTable[size_t(k - 1)]) {
                j = k;
                break;
            }
        }
        first = j >= 0 ? 2 * first - j : 0;
    }

    // The same from the right end: in the identity the changes at 254 and 253 give 255.
    int32_t last = 255;
    found = false;
    for (int32_t i = 254; i >= 1; --i) {
        if (CurveTable[size_t(i)] != CurveTable[size_t(i + 1)]) {
            last = i;
            found = true;
            break;
        }
    }
    if (found) {
        int32_t j = -1;
        for (int32_t k = last - 1; k >= 0; --k) {
            if (CurveTable[size_t(k)] != CurveTable[size_t(k + 1)]) {
                j = k;
                break;
            }
        }
        last = j >= 0 ? 2 * last - j : 255;
    }

    first = std::max(first, 0);
    last = std::min(last, 255);
    // Estimates that meet or cross would break the ascending order, so the full range is used
    // instead.
    if (first >= last) {
        first = 0;
        last = 255;
    }
    PX(1) = first;
    PX(pointCount_) = last;
    ArrangePoints();
}

// Places two end points for the contrast, raises or lowers them by the offset and fits the saved
// shape between them. With AlreadyPrepared, PrepareToSetContrast must have run before and left two
// points and a snapshot.
void QzKoColDia::SetContrast(int32_t nVal, bool AlreadyPrepared)
{
    // Read before the points move, since it compares the values at the present first and last
    // point.
    const bool inv = Inverted();
    int64_t offset = ContrastOffset;
    if (!AlreadyPrepared) {
        const int32_t x1 = FirstChangeX();
        const int32_t x2 = LastChangeX();
        SetPointCount(2);
        PX(1) = x1;
        PX(2) = x2;
        TakeSnapshot();
        offset = Div(int64_t(GetTableValue(x1, false)) + GetTableValue(x2, false), 2) - 127;
    }
    const int32_t c = std::clamp(nVal, -255, 255);
    // Half the contrast is taken from each side. 100 puts the ends at x 50 and 205 with values 0
    // and 255; -100 leaves x at 0 and 255 and makes the values 50 and 205. At 255 the positions
    // are 127 and 128, so the two points never coincide.
    const int32_t h = c / 2;
    int64_t v1 = 0;
    int64_t v2 = 255;
    if (c >= 0) {
        PX(1) = h;
        PX(2) = 255 - h;
    } else {
        PX(1) = 0;
        PX(2) = 255;
        v1 = -h;
        v2 = 255 + h;
    }
    if (inv) {
        v1 = 255 - v1;
        v2 = 255 - v2;
    }
    // The end values have to be in the table before the segments are updated, because
    // UpdateSegment reads them from there. The stretches outside the two points then become level.
    SetTableValue(PX(1), v1 + offset);
    SetTableValue(PX(2), v2 + offset);
    UpdateSegment(0, 1, false);
    UpdateSegment(1, 2, CurvedAt(1));
    UpdateSegment(2, 3, false);
}

bool QzKoColDia::Inverted() const
{
    return GetTableValue(PX(1), true) > GetTableValue(PX(pointCount_), true);
}

// Mirrors the unlimited entries, so values beyond 0..255 keep their distance: 275 becomes -20, and
// inverting again gives 275 back.
void QzKoColDia::SetInverted(bool nVal)
{
    if (nVal == Inverted())
        return;
    for (int32_t i = 0; i < 256; ++i)
        SetTableValue(i, 255 - int64_t(CurveTable[size_t(i)]));
}

// The mean of the table less 127, taken from the running sum without a loop. The identity sums to
// 32640, which gives 127 - 127 = 0.
int32_t QzKoColDia::Brightness() const
{
    return sys::ClampToLong(Div(CurveSum, 256) - 127);
}

void QzKoColDia::SetBrightness(int32_t nVal)
{
    // Worked out once before the loop, because each write changes the sum that Brightness reads.
    // Entries are shifted without a limit to 0..255, so the curve's shape survives a later shift
    // back.
    const int64_t d = int64_t(nVal) - Brightness();
    for (int32_t i = 0; i < 256; ++i)
        SetTableValue(i, CurveTable[size_t(i)] + d);
}

void QzKoColDia::Redraw()
{
    face_.Cls();
    const gdi::COLORREF fill = gdi::GetSysColor(gdi::COLOR_CAPTIONTEXT);
    const gdi::COLORREF frame = gdi::GetSysColor(gdi::COLOR_ACTIVECAPTION);
    // Filled squares under the curve, then the curve, then the outlines.
    for (int32_t i = 1; i <= pointCount_; ++i) {
        // The surface counts y downward, so level v is drawn at 255 - v.
        const float x = float(PX(i));
        const float y = float(255 - GetTableValue(PX(i), true));
        face_.Line(x - 2, y - 2, x + 2, y + 2, fill, forms::PictureBox::BoxFilled);
    }
    for (int32_t i = 1; i <= 255; ++i)
        face_.Line(float(i - 1), float(255 - GetTableValue(i - 1, true)), float(i),
                   float(255 - GetTableValue(i, true)), face_.ForeColor);
    for (int32_t i = 1; i <= pointCount_; ++i) {
        const float x = float(PX(i));
        const float y = float(255 - GetTableValue(PX(i), true));
        face_.Line(x - 4, y - 4, x + 4, y + 4, frame, forms::PictureBox::Box);
        face_.Line(x - 3, y - 3, x + 3, y + 3, frame, forms::PictureBox::Box);
    }
    face_.Refresh();
    forms::Raise(Modified);
}

// ---------------------------------------------------------------- private operations

int32_t QzKoColDia::GetTableValue(int32_t x, bool limited) const
{
    const int32_t v = CurveTable[size_t(std::clamp(x, 0, 255))];
    return limited ? Limit(v) : v;
}

// The one place that writes CurveTable. The old entry leaves the sum as the new one enters, and a
// write outside the table is ignored; writing to the array directly would make Brightness wrong.
void QzKoColDia::SetTableValue(int32_t x, int64_t v)
{
    if (x < 0 || x > 255)
        return;
    const int32_t value = sys::ClampToLong(v);
    CurveSum = CurveSum - CurveTable[size_t(x)] + value;
    CurveTable[size_t(x)] = value;
}

// The index is limited, so the neighbours 0 and PointCount + 1 of the outer points can be asked
// for without leaving the vector.
int32_t& QzKoColDia::PX(int32_t i)
{
    return PointX[size_t(std::clamp(i, 0, pointCount_))];
}

int32_t QzKoColDia::PX(int32_t i) const
{
    return PointX[size_t(std::clamp(i, 0, pointCount_))];
}

// Flag i describes the segment from point i to point i + 1.
bool QzKoColDia::CurvedAt(int32_t i) const
{
    return i >= 0 && i <= pointCount_ && Curved[size_t(i)];
}

int32_t QzKoColDia::SavedXAt(int32_t i) const
{
    return i >= 0 && i <= pointCount_ ? std::clamp(SavedX[size_t(i)], 0, 255) : 0;
}

int32_t QzKoColDia::SavedCurveAt(int32_t x) const
{
    return SavedCurve[size_t(std::clamp(x, 0, 255))];
}

// Puts a point behind point "after", where 0 means in front of the first. Does nothing once the
// limit is reached.
void QzKoColDia::InsertPoint(int32_t after, int32_t x)
{
    if (pointCount_ >= kMaxPoints)
        return;
    const int32_t n = pointCount_ + 1;
    PointX.resize(size_t(n) + 1, 0);
    Curved.resize(size_t(n) + 1, false);
    // The saved positions no longer match the shifted indexes, so they are cleared. Bent segments
    // can be re-sampled again only after the next TakeSnapshot.
    SavedX.assign(size_t(n) + 1, 0);
    pointCount_ = n;
    after = std::clamp(after, 0, n - 1);
    // Runs from the end downward so that no position is overwritten before it has been moved.
    for (int32_t j = n; j > after + 1; --j)
        PX(j) = PX(j - 1);
    PX(after + 1) = x;
}

// At least two points stay. The table is not touched, so the caller rebuilds the gap.
void QzKoColDia::RemovePoint(int32_t i)
{
    if (pointCount_ <= 2 || i < 1 || i > pointCount_)
        return;
    const int32_t n = pointCount_;
    for (int32_t j = i; j <= n - 1; ++j)
        PX(j) = PX(j + 1);
    PointX.resize(size_t(n));
    Curved.resize(size_t(n));
    SavedX.assign(size_t(n), 0);
    pointCount_ = n - 1;
}

// Returns the index of the point at x, adding one in ascending order if there is none: with points
// at 0, 100 and 255, x = 50 becomes point 2. When the list is full, it returns the nearest point
// to the left, or point 1.
int32_t QzKoColDia::FindOrInsertPoint(int32_t x)
{
    int32_t k = 0;
    for (int32_t i = pointCount_; i >= 1; --i) {
        if (PX(i) == x)
            return i;
        if (PX(i) < x) {
            k = i;
            break;
        }
    }
    if (pointCount_ >= kMaxPoints)
        return std::max(k, 1);
    InsertPoint(k, x);
    return k + 1;
}

// Tests the same square, 4 pixels to each side, that Redraw outlines. It goes from the last point
// down because later points are drawn over earlier ones.
int32_t QzKoColDia::HitTest(int32_t x, int32_t y) const
{
    for (int32_t i = pointCount_; i >= 1; --i) {
        const int32_t px = PX(i);
        const int32_t v = GetTableValue(px, true);
        if (px - 4 <= x && x <= px + 4 && 251 - v <= y && y <= 259 - v)
            return i;
    }
    return 0;
}

// Fills the entries strictly between a and b with a line; the two end entries are only read.
// Neighbouring or equal positions leave nothing to fill.
void QzKoColDia::InterpolateRange(int32_t a, int32_t b)
{
    const int64_t va = GetTableValue(a, false);
    const int64_t vb = GetTableValue(b, false);
    for (int32_t x = std::max(a + 1, 0); x <= std::min(b - 1, 255); ++x)
        SetTableValue(x, va + Div((vb - va) * (x - a), int64_t(b) - a));
}

bool QzKoColDia::IsStraightSegment(int32_t a, int32_t b) const
{
    const int64_t va = GetTableValue(a, false);
    const int64_t vb = GetTableValue(b, false);
    for (int32_t x = std::max(a + 1, 0); x <= std::min(b - 1, 255); ++x) {
        // The same formula as in InterpolateRange, so a stretch filled there counts as straight.
        // Differences of up to 2 levels are accepted.
        const int64_t line = va + Div((vb - va) * (x - a), int64_t(b) - a);
        if (std::llabs(int64_t(CurveTable[size_t(x)]) - line) > 2)
            return false;
    }
    return true;
}

void QzKoColDia::ClassifySegments()
{
    for (int32_t i = 1; i <= pointCount_ - 1; ++i)
        Curved[size_t(i)] = !IsStraightSegment(PX(i), PX(i + 1));
}

// Must run before a gesture changes the table or the points. Re-sampling from this copy keeps
// rounding errors from adding up over many mouse moves.
void QzKoColDia::TakeSnapshot()
{
    SavedCurve = CurveTable;
    SavedX = PointX;
    ClassifySegments();
}

// Rebuilds the table between two neighbouring points from their present values. Left of the first
// point and right of the last, the curve continues level with that point's value.
void QzKoColDia::UpdateSegment(int32_t from, int32_t to, bool curved)
{
    if (from <= 0) {
        const int32_t end = std::clamp(PX(to), 0, 255);
        const int32_t v = GetTableValue(end, false);
        for (int32_t x = 0; x <= end; ++x)
            SetTableValue(x, v);
        return;
    }
    if (to > pointCount_) {
        const int32_t start = std::clamp(PX(from), 0, 255);
        const int32_t v = GetTableValue(start, false);
        for (int32_t x = start; x <= 255; ++x)
            SetTableValue(x, v);
        return;
    }
    const int32_t xa = PX(from);
    const int32_t xb = PX(to);
    const int32_t oxa = SavedXAt(from);
    const int32_t oxb = SavedXAt(to);
    const double ova = SavedCurveAt(oxa);
    const double ovb = SavedCurveAt(oxb);
    // Equal saved end values would make the scaling below divide by zero, so such a segment
    // becomes a line.
    if (!curved || ova == ovb) {
        InterpolateRange(xa, xb);
        return;
    }
    // Re-sample the snapshot's shape between the new end values.
    const double va = GetTableValue(xa, false);
    const double vb = GetTableValue(xb, false);
    // Each x is mapped to the same relative place in the saved segment, and the height there, as a
    // share of the saved rise, is applied to the new rise. If 0..100 with values 0..200 shrinks to
    // 0..50 with values 0..100, x = 25 reads saved position 50; a value of 150 there is a share of
    // 0.75 and gives 75.
    for (int32_t x = std::max(xa + 1, 0); x <= std::min(xb - 1, 255); ++x) {
        const double t = double(x - xa) / double(xb - xa);
        const double ox = (oxb - oxa) * t + oxa;
        const int32_t i0 = int32_t(std::floor(ox));
        const int32_t i1 = int32_t(std::ceil(ox));
        const double f = ox - std::floor(ox);
        const double s0 = (SavedCurveAt(i0) - ova) / (ovb - ova);
        const double s1 = (SavedCurveAt(i1) - ova) / (ovb - ova);
        SetTableValue(x, sys::CLng(((1 - f) * s0 + f * s1) * (vb - va) + va));
    }
}

// Compares the values at the points only, not the entries between them. Points at 0, 50, 200 and
// 255 with values 0, 0, 255 and 255 give 50 here and 200 in LastChangeX. A level curve gives the
// full range, 0 and 255.
int32_t QzKoColDia::FirstChangeX() const
{
    for (int32_t i = 2; i <= pointCount_; ++i)
        if (GetTableValue(PX(i), false) != GetTableValue(PX(i - 1), false))
            return PX(i - 1);
    return 0;
}

int32_t QzKoColDia::LastChangeX() const
{
    for (int32_t i = pointCount_ - 1; i >= 1; --i)
        if (GetTableValue(PX(i), false) != GetTableValue(PX(i + 1), false))
            return PX(i + 1);
    return 255;
}

int32_t QzKoColDia::LowerEndValue() const
{
    return modAlsoInViewer::MinLong(GetTableValue(PX(1), false), GetTableValue(PX(pointCount_), false));
}

int32_t QzKoColDia::UpperEndValue() const
{
    return modAlsoInViewer::MaxLong(GetTableValue(PX(1), false), GetTableValue(PX(pointCount_), false));
}

void QzKoColDia::SetPointer(int pointer)
{
    // Mouse moves come in quick succession, so the pointer is set only when it differs.
    if (face_.MousePointer() != pointer)
        face_.SetMousePointer(pointer);
}

// ---------------------------------------------------------------- mouse

void QzKoColDia::UserControl_MouseDown(int Button, int Shift, float X, float Y)
{
    const int32_t rx = sys::CLng(X);
    const int32_t ry = sys::CLng(Y);
    if (Button == forms::vbLeftButton) {
        DragIndex = HitTest(rx, ry);
        // A press beyond the table's ends starts the stroke at the nearest end.
        LastX = std::clamp(rx, 0, 255);
        LastY = ry;
        TakeSnapshot();
        if (DragIndex > 0) {
            // The distance from the cursor to the point's centre is kept during the drag, so that
            // the point does not jump when it is grabbed off centre.
            GrabDX = sys::CLng(X - PX(DragIndex));
            GrabDY = sys::CLng(Y - (255 - GetTableValue(PX(DragIndex), true)));
        } else {
            GrabDX = 0;
            GrabDY = 0;
            DrawMinX = LastX;
            DrawMaxX = LastX;
        }
        // Set before the call below, as the move handler ignores the left button otherwise.
        // Through that call a click without any movement already draws.
        Dragging = true;
        UserControl_MouseMove(Button, Shift, X, Y);
    } else if (Button == forms::vbRightButton) {
        const int32_t i = HitTest(rx, ry);
        if (pointCount_ > 2 && i > 0) {
            RemovePoint(i);
            // After the removal index i belongs to the former right neighbour, so this joins the
            // two neighbours with a line. If an outer point was removed, the curve becomes level
            // up to the new end point.
            UpdateSegment(i - 1, i, false);
        }
        Redraw();
    }
}

void QzKoColDia::UserControl_MouseMove(int Button, int, float X, float Y)
{
    if (Button == 0) {
        SetPointer(HitTest(sys::CLng(X), sys::CLng(Y)) > 0 ? forms::vbArrow : forms::vbCrosshair);
        return;
    }
    if (!(Button & forms::vbLeftButton))
        return;
    const int32_t nx = std::clamp(sys::CLng(double(X) - GrabDX), 0, 255);
    const int32_t ny = std::clamp(sys::CLng(double(Y) - GrabDY), 0, 255);
    if (!Dragging)
        return;

    if (DragIndex > 0) {
        const int32_t i = DragIndex;
        int32_t x = nx;
        // A dragged point stays at least one level away from its neighbours, which keeps the
        // positions ascending: with the left neighbour at 100 it stops at 101.
        if (i > 1 && x <= PX(i - 1))
            x = PX(i - 1) + 1;
        if (i < pointCount_ && x >= PX(i + 1))
            x = PX(i + 1) - 1;
        x = std::clamp(x, 0, 255);
        PX(i) = x;
        SetTableValue(x, 255 - ny);
        // Both adjoining segments together cover the point's former position, so no stale entry is
        // left there.
        UpdateSegment(i - 1, i, CurvedAt(i - 1));
        UpdateSegment(i, i + 1, CurvedAt(i));
        Redraw();
        return;
    }

    // Free-hand drawing.
    SetTableValue(nx, sys::CLng(255.0 - Y));
    // A fast stroke skips levels between two mouse events; they are filled with a line from the
    // last position.
    if (std::abs(nx - LastX) > 1)
        InterpolateRange(std::min(nx, LastX), std::max(nx, LastX));
    DrawMinX = std::min(DrawMinX, nx);
    DrawMaxX = std::max(DrawMaxX, nx);
    // The stroke's two ends become points. An end that moved more than 2 levels from the saved
    // curve is joined to the next point outside by a line; a smaller difference leaves the curve
    // outside as it is.
    const int32_t a = FindOrInsertPoint(std::max(DrawMinX, 0));
    if (std::abs(GetTableValue(DrawMinX, true) - SavedCurveAt(DrawMinX)) > 2)
        UpdateSegment(a - 1, a, false);
    const int32_t b = DrawMinX != DrawMaxX ? FindOrInsertPoint(std::min(DrawMaxX, 255)) : a;
    if (std::abs(GetTableValue(DrawMaxX, true) - SavedCurveAt(DrawMaxX)) > 2)
        UpdateSegment(b, b + 1, false);
    // Points strictly inside the stroke are dropped, including ends of its earlier, shorter
    // extent. Counting down keeps the shift in RemovePoint from skipping one.
    for (int32_t i = pointCount_; i >= 1; --i)
        if (DrawMinX < PX(i) && PX(i) < DrawMaxX)
            RemovePoint(i);
    LastX = nx;
    LastY = ny;
    Redraw();
}

void QzKoColDia::UserControl_MouseUp(int Button, int, float, float)
{
    if (Button == forms::vbLeftButton && Dragging)
        Dragging = false;
}

void QzKoColDia::UserControl_Resize()
{
    Redraw();
}
