/*
 * Keeps a number, a text and a date together in each slot of one vector. The accessors check
 * against capacity_ rather than count_, so allocated slots behind the last item can be read and
 * written too. AddItem and SetCount resize through ApplyCount, which keeps capacity_ one below the
 * vector's size.
 */
#include "core/CStringLongDateStack.h"

using namespace stringstack_detail;

void CStringLongDateStack::SetCount(int32_t value)
{
    ApplyCount(slots_, capacity_, count_, value, SizeStep);
}

int32_t CStringLongDateStack::ItemIndex(int32_t Index) const
{
    CheckSlot(Index, capacity_);
    return slots_[size_t(Index)].index;
}

void CStringLongDateStack::SetItemIndex(int32_t Index, int32_t Value)
{
    CheckSlot(Index, capacity_);
    slots_[size_t(Index)].index = Value;
}

QString CStringLongDateStack::ItemText(int32_t Index) const
{
    CheckSlot(Index, capacity_);
    return slots_[size_t(Index)].text;
}

void CStringLongDateStack::SetItemText(int32_t Index, const QString& Value)
{
    CheckSlot(Index, capacity_);
    slots_[size_t(Index)].text = Value;
}

QDateTime CStringLongDateStack::itemDate(int32_t Index) const
{
    CheckSlot(Index, capacity_);
    return slots_[size_t(Index)].date;
}

void CStringLongDateStack::SetItemDate(int32_t Index, const QDateTime& Value)
{
    CheckSlot(Index, capacity_);
    slots_[size_t(Index)].date = Value;
}

int32_t CStringLongDateStack::AddItem(const QString& Text, int32_t Index, const QDateTime& DateVal,
                                      bool OnlyIfTextDoesntAlreadyExists)
{
    if (OnlyIfTextDoesntAlreadyExists) {
        for (int32_t i = 1; i <= count_; ++i) {
            if (slots_[size_t(i)].text == Text)
                return 0;
        }
    }
    // The slot must exist before it is written: with a step of 10, item 11 first raises the
    // capacity from 10 to 20.
    SetCount(count_ + 1);
    slots_[size_t(count_)] = Slot{Index, Text, DateVal};
    return count_;
}
