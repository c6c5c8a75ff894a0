#pragma once
// The editor's icon strip and a few small procedures many windows share:
// drawing one icon of the strip, asking a keyed list for a key, the list of
// installed font names and the upper bound of an array that may have none.

#include "core/CStringStack.h"
#include "gfx/COffScreenDC.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/gdi/Gdi.h"

#include <QList>
#include <QString>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace modKorvi {

// ---------------------------------------------------------------- globals

// The skin icon strip (icons.kxg of the program folder), loaded when the main
// window loads. Icons are 40 pixels wide, icon n (from 1) at x = (n - 1) * 40;
// an icon up to 40 high has its mask 40 pixels below it, a taller one in the
// next column. Lives until the program ends (never destroyed, so no drawing
// object outlives the drawing layer at exit).
inline COffScreenDC& IconStrip = *new COffScreenDC;

// The names of the installed screen fonts, as the system lists them; made by
// LoadFontList, null before.
inline std::unique_ptr<CStringStack> FontList;

// ---------------------------------------------------------------- procedures

// Draws icon `icon` of the strip, 40 wide and `size` high, at (x, y) of destDC
// over what is there, through its mask; with an opacity below 255 the mask is
// scaled by opacity / 255 first.
void DrawStripIcon(int32_t icon, gdi::HDC destDC, int32_t x, int32_t y, int32_t size, uint8_t opacity);
// Draws a picture with transparency (an icon) at size x size pixels at (x, y)
// of destDC over what is there.
void DrawAlphaPicture(const gdi::AlphaImage& picture, gdi::HDC destDC, int32_t x, int32_t y, int32_t size);
// A dialog's picture: the strip icon, 40 x 40 and opaque, in a picture box
// placed in the margin left of the dialog's top label, level with it.
void DrawDialogIcon(int32_t icon, forms::PictureBox& picture, const forms::Label& topLabel);

// True when the keyed list holds the key (by the list's own comparison of
// keys). Takes lists with contains (QHash, QMap, QSet), with find (standard
// maps and sets) or with KeyExists, also through a pointer (null: False).
template <typename Collection> bool CollectionKeyExists(const Collection& collection, const QString& key)
{
    if constexpr (std::is_pointer_v<Collection>)
        return collection && CollectionKeyExists(*collection, key);
    else if constexpr (requires { collection.KeyExists(key); })
        return collection.KeyExists(key);
    else if constexpr (requires { collection.contains(key); })
        return collection.contains(key);
    else
        return collection.find(key) != collection.end();
}
template <typename Collection>
bool CollectionKeyExists(const std::unique_ptr<Collection>& collection, const QString& key)
{
    return CollectionKeyExists(collection.get(), key);
}
template <typename Collection>
bool CollectionKeyExists(const std::shared_ptr<Collection>& collection, const QString& key)
{
    return CollectionKeyExists(collection.get(), key);
}

// Fills FontList anew (SizeStep 20) with the installed font names; with
// onlyIfMissing nothing happens when the list already exists.
void LoadFontList(bool onlyIfMissing);

// The upper bound of an array's first dimension: its element count - 1, and 0
// for an empty array, an array that was never made, or anything that is no
// array.
namespace detail {
inline int32_t UpperBound(size_t count)
{
    return count == 0 ? 0 : int32_t(std::min<size_t>(count - 1, size_t(INT32_MAX)));
}
} // namespace detail

template <typename T, typename A> int32_t SafeUBound(const std::vector<T, A>& array)
{
    return detail::UpperBound(array.size());
}
template <typename T> int32_t SafeUBound(const QList<T>& array)
{
    return detail::UpperBound(size_t(array.size()));
}
template <typename T, size_t N> int32_t SafeUBound(const std::array<T, N>&)
{
    return detail::UpperBound(N);
}
template <typename T, size_t N> int32_t SafeUBound(const T (&)[N])
{
    return detail::UpperBound(N);
}
template <typename T> int32_t SafeUBound(const std::unique_ptr<T>& array)
{
    return array ? SafeUBound(*array) : 0;
}
template <typename T> int32_t SafeUBound(const std::shared_ptr<T>& array)
{
    return array ? SafeUBound(*array) : 0;
}
template <typename T> int32_t SafeUBound(const T&)
{
    return 0;
}

} // namespace modKorvi
