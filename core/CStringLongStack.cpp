#include "core/CStringLongStack.h"

using namespace stringstack_detail;

void CStringLongStack::SetCount(int32_t value)
{
    ApplyCount(slots_, capacity_, count_, value, SizeStep);
}

int32_t CStringLongStack::ItemIndex(int32_t Index) const
{
    CheckSlot(Index, capacity_);
    return slots_[size_t(Index)].index;
}

void CStringLongStack::SetItemIndex(int32_t Index, int32_t Value)
{
    CheckSlot(Index, capacity_);
    slots_[size_t(Index)].index = Value;
}

QString CStringLongStack::ItemText(int32_t Index) const
{
    CheckSlot(Index, capacity_);
    return slots_[size_t(Index)].text;
}

void CStringLongStack::SetItemText(int32_t Index, const QString& Value)
{
    CheckSlot(Index, capacity_);
    slots_[size_t(Index)].text = Value;
}

int32_t CStringLongStack::AddItem(int32_t Index, const QString& Text, bool OnlyIfTextDoesntAlreadyExists)
{
    if (OnlyIfTextDoesntAlreadyExists) {
        for (int32_t i = 1; i <= count_; ++i) {
            if (slots_[size_t(i)].text == Text)
                return 0;
        }
    }
    SetCount(count_ + 1);
    slots_[size_t(count_)] = Slot{Index, Text};
    return count_;
}

int32_t CStringLongStack::FindItem(const QString& Text) const
{
    const QString wanted = Text.toLower();
    for (int32_t i = 1; i <= count_; ++i) {
        if (slots_[size_t(i)].text.toLower() == wanted)
            return i;
    }
    return 0;
}
