/*
 * Swaps the measure and draw handlers of a menu's items for ones that copy pictures out of a skin,
 * and puts the old ones back later. A table keyed by menu address holds the skin and the saved
 * handlers; HookMenu fills an entry, the installed draw handlers read it at each draw, and
 * UnhookMenu removes it.
 */
#include "gfx/modBitMenu.h"

#include <QHash>
#include <algorithm>
#include <functional>

namespace modBitMenu {

namespace {

using MeasureHandler = std::function<void(int&, int&)>;
using DrawHandler = std::function<void(gdi::HDC, const gdi::RECT&, int)>;

struct SavedItem {
    forms::Menu* item;
    MeasureHandler measure;
    DrawHandler draw;
};

struct Hook {
    const COffScreenDC* skin = nullptr;
    std::vector<SavedItem> saved;
};

// The hooked menus with the handlers their items had before.
QHash<const forms::Menu*, Hook>& Hooks()
{
    static QHash<const forms::Menu*, Hook> hooks;
    return hooks;
}

constexpr int kItemWidth = 285;
constexpr int kFirstHeight = 50;
constexpr int kItemHeight = 35;
constexpr int kMaxWidth = 320;
constexpr int kNormalX = 52;
constexpr int kSelectedX = 372;

} // namespace

void MeasureItem(int32_t itemData, int& width, int& height)
{
    width = kItemWidth;
    height = itemData == 0 ? kFirstHeight : kItemHeight;
}

void DrawItem(gdi::HDC skin, int32_t itemData, gdi::HDC dc, const gdi::RECT& rect, int state)
{
    // Item 3 starts at 50 + 2 * 35 = 120. The 64-bit product cannot overflow, and the check below
    // rejects rows outside the int range.
    const int64_t sourceY = itemData == 0 ? 0 : kFirstHeight + (int64_t(itemData) - 1) * kItemHeight;
    const int limit = itemData == 0 ? kFirstHeight : kItemHeight;
    if (sourceY < 0 || sourceY > INT32_MAX)
        return;
    // The coordinates are used as they are, as sizes.
    const int width = std::min<int>(rect.right, kMaxWidth);
    const int height = std::min<int>(rect.bottom, limit);
    if (width < 1 || height < 1)
        return;
    const int sourceX = (state & forms::ODS_SELECTED) ? kSelectedX : kNormalX;
    gdi::BitBlt(dc, rect.left, rect.top, width, height, skin, sourceX, int(sourceY), gdi::SRCCOPY);
}

void HookMenu(forms::Menu& menu, const COffScreenDC& skin)
{
    auto& hooks = Hooks();
    // Must be asked before hooks[&menu], which inserts a missing entry. Saving again on a second
    // hook would record our own handlers as the old ones.
    const bool hooked = hooks.contains(&menu);
    Hook& hook = hooks[&menu];
    hook.skin = &skin;
    if (hooked)
        return;
    const std::vector<forms::Menu*>& items = menu.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        forms::Menu* item = items[i];
        hook.saved.push_back({item, item->MeasureItem, item->DrawItem});
        const int32_t itemData = int32_t(i);
        // The handler keeps the menu's address, not the Hook: a later insert can move entries in a
        // QHash, and looking the entry up at each draw also picks up a changed skin.
        const forms::Menu* owner = &menu;
        item->MeasureItem = [itemData](int& Width, int& Height) { MeasureItem(itemData, Width, Height); };
        item->DrawItem = [itemData, owner](gdi::HDC dc, const gdi::RECT& rect, int state) {
            const auto found = Hooks().constFind(owner);
            if (found != Hooks().constEnd() && found->skin)
                DrawItem(found->skin->hdc(), itemData, dc, rect, state);
        };
    }
}

void UnhookMenu(forms::Menu& menu)
{
    auto& hooks = Hooks();
    const auto found = hooks.find(&menu);
    if (found == hooks.end())
        return;
    // Copied first, because erasing the entry destroys the saved handlers that the loop still
    // needs.
    const Hook hook = *found;
    hooks.erase(found);
    const std::vector<forms::Menu*>& items = menu.Items();
    // A saved pointer is only compared until it is found among the current items, so a destroyed
    // item is not touched.
    for (const SavedItem& s : hook.saved) {
        // Items removed from the menu meanwhile are gone.
        if (std::find(items.begin(), items.end(), s.item) == items.end())
            continue;
        s.item->MeasureItem = s.measure;
        s.item->DrawItem = s.draw;
    }
}

bool IsHooked(const forms::Menu& menu)
{
    return Hooks().contains(&menu);
}

} // namespace modBitMenu
