/*
 * Keeps a number and two texts in each slot of one vector, with slot 0 as an unused place so that
 * item numbers serve directly as positions. SetCount sizes the vector, and the accessors reject an
 * index beyond its last slot.
 */
#include "core/CStringLongStringStack.h"

using namespace stringstack_detail;

void CStringLongStringStack::SetCount(int32_t value)
{
    ApplyCount(slots_, capacity_, count_, value, SizeStep);
}

int32_t CStringLongStringStack::ItemIndex(int32_t Index) const
{
    CheckSlot(Index, capacity_);
    return slots_[size_t(Index)].index;
}

void CStringLongStringStack::SetItemIndex(int32_t Index, int32_t Value)
{
    CheckSlot(Index, capacity_);
    slots_[size_t(Index)].index = Value;
}

QString CStringLongStringStack::ItemText(int32_t Index) const
{
    CheckSlot(Index, capacity_);
    return slots_[size_t(Index)].text;
}

void CStringLongStringStack::SetItemText(int32_t Index, const QString& Value)
{
    CheckSlot(Index, capacity_);
    slots_[size_t(Index)].text = Value;
}

QString CStringLongStringStack::ItemData(int32_t Index) const
{
    CheckSlot(Index, capacity_);
    return slots_[size_t(Index)].data;
}

void CStringLongStringStack::SetItemData(int32_t Index, const QString& Value)
{
    CheckSlot(Index, capacity_);
    slots_[size_t(Index)].data = Value;
}

int32_t CStringLongStringStack::AddItem(const QString& Data, int32_t Index, const QString& Text,
                                        bool OnlyIfTextDoesntAlreadyExists)
{
    // Only the text is compared: an item with the same text but other Data or Index still counts
    // as a duplicate.
    if (OnlyIfTextDoesntAlreadyExists) {
        for (int32_t i = 1; i <= count_; ++i) {
            if (slots_[size_t(i)].text == Text)
                return 0;
        }
    }
    SetCount(count_ + 1);
    // The whole slot is replaced, so nothing remains of what it held under an earlier, larger
    // count.
    slots_[size_t(count_)] = Slot{Index, Text, Data};
    return count_;
}
