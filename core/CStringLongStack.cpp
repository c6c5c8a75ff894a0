/*
 * Implements the shared list template, whose members are compiled here for three kinds of extra
 * value. Each accessor goes through At, which checks the index before it touches the vector.
 * Append writes number, text and extra value as one slot.
 */
#include "core/CStringLongStack.h"

using namespace stringstack_detail;

template <class Extra> void CStringLongStackOf<Extra>::SetCount(int32_t value)
{
    ApplyCount(slots_, capacity_, count_, value, SizeStep);
}

template <class Extra> int32_t CStringLongStackOf<Extra>::ItemIndex(int32_t Index) const
{
    return At(Index).index;
}

template <class Extra> void CStringLongStackOf<Extra>::SetItemIndex(int32_t Index, int32_t Value)
{
    At(Index).index = Value;
}

template <class Extra> QString CStringLongStackOf<Extra>::ItemText(int32_t Index) const
{
    return At(Index).text;
}

template <class Extra> void CStringLongStackOf<Extra>::SetItemText(int32_t Index, const QString& Value)
{
    At(Index).text = Value;
}

template <class Extra> auto CStringLongStackOf<Extra>::At(int32_t Index) const -> const Slot&
{
    CheckSlot(Index, capacity_);
    return slots_[size_t(Index)];
}

template <class Extra> auto CStringLongStackOf<Extra>::At(int32_t Index) -> Slot&
{
    CheckSlot(Index, capacity_);
    return slots_[size_t(Index)];
}

template <class Extra>
int32_t CStringLongStackOf<Extra>::Append(int32_t index, const QString& text, Extra extra, bool onlyIfNew)
{
    if (onlyIfNew) {
        for (int32_t i = 1; i <= count_; ++i) {
            if (slots_[size_t(i)].text == text)
                return 0;
        }
    }
    // Growing comes after the duplicate scan, so a refused text changes neither count nor storage.
    SetCount(count_ + 1);
    slots_[size_t(count_)] = Slot{index, text, std::move(extra)};
    return count_;
}

// The template bodies are visible only here, so a further Extra type needs its own instantiation
// in this list or its users fail to link.
template class CStringLongStackOf<std::monostate>;
template class CStringLongStackOf<QString>;
template class CStringLongStackOf<QDateTime>;
