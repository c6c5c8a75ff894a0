#pragma once
// Shared inner workings of the drawing layer: object bookkeeping and a
// painter set up from a device context's state.

#include "platform/gdi/Gdi.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <optional>

namespace gdi {

// Keeps track of live handles and their reference counts.
struct ObjectTable {
    template <typename T> static T* Register(T* object)
    {
        Live(object, true);
        return object;
    }
    static bool IsLive(const GdiObject* object);       // created, not deleted
    static bool IsAlive(const GdiObject* object);      // still in memory
    static void Retain(GdiObject* object);
    static void Release(GdiObject* object);
    static bool Delete(GdiObject* object);
    static void MakeStock(GdiObject* object) { object->stock_ = true; }
    static bool IsStock(const GdiObject* object) { return object->stock_; }

private:
    static void Live(GdiObject* object, bool live);
};

// A live object of the wanted kind, or null.
template <typename T> T* As(HGDIOBJ object, ObjectKind kind)
{
    return ObjectTable::IsLive(object) && object->Kind() == kind ? static_cast<T*>(object) : nullptr;
}

// The device context behind a handle when it is live, else null.
Dc* LiveDc(HDC dc);

// A painter on a context's surface with its clip and draw mode applied.
// Painted() is false when the draw mode is R2_NOP (nothing to do).
class DcPainter {
public:
    explicit DcPainter(Dc& dc);
    QPainter& painter() { return painter_; }
    bool Painted() const { return paint_; }

private:
    QPainter painter_;
    bool paint_ = true;
};

// a mod b within 0..b - 1 (b > 0), also for a negative a.
inline int Mod(int64_t a, int b)
{
    return int(((a % b) + b) % b);
}

// Whether a line of a hatch brush passes through pixel (x, y): the hatch's
// 8 x 8 cell repeats from the brush origin on.
inline bool OnHatch(int hatch, int64_t x, int64_t y, POINT origin)
{
    const int hx = Mod(x - origin.x, 8), hy = Mod(y - origin.y, 8);
    switch (hatch) {
    case HS_HORIZONTAL:
        return hy == 4;
    case HS_VERTICAL:
        return hx == 4;
    case HS_FDIAGONAL:
        return hx == hy;
    case HS_BDIAGONAL:
        return hx == 7 - hy;
    case HS_CROSS:
        return hx == 4 || hy == 4;
    case HS_DIAGCROSS:
        return hx == hy || hx == 7 - hy;
    default:
        return false;
    }
}

inline QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The part of [left, right) x [top, bottom), given in 64 bits with any
// values, that lies within `bounds`; empty when none does. (QRect itself
// cannot hold a rectangle that starts at the very start of the number range.)
inline QRect Within(int64_t left, int64_t top, int64_t right, int64_t bottom, const QRect& bounds)
{
    left = std::max<int64_t>(left, bounds.left());
    top = std::max<int64_t>(top, bounds.top());
    right = std::min<int64_t>(right, int64_t(bounds.right()) + 1);
    bottom = std::min<int64_t>(bottom, int64_t(bounds.bottom()) + 1);
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

// Surface pixel helpers: a clamp of a rectangle to a surface.
inline QRect Clamp(const QRect& r, const QImage& image)
{
    return r.intersected(image.rect());
}

} // namespace gdi
