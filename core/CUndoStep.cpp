#include "core/CUndoStep.h"

#include "core/CStringStack.h"

#include <algorithm>

void CUndoStep::SetCount(int32_t value)
{
    if (value < 0)
        value = 0;
    // Most steps hold one entry: the first one gets exactly one slot.
    const int32_t capacity = count_ == 0 && value == 1 ? 1 : stringstack_detail::CapacityFor(value, SizeStep);
    if (capacity != capacity_)
        Resize(capacity, value == 0);
    count_ = value;
}

void CUndoStep::Resize(int32_t capacity, bool release)
{
    // The memory behind the slots at least doubles when it must grow, so that
    // recording many entries moves them only a few times; it shrinks only
    // when released. Slots beyond the capacity hold nothing either way.
    const size_t size = size_t(capacity) + 1;
    if (size > entries_.capacity())
        entries_.reserve(std::max(size, 2 * entries_.capacity()));
    entries_.resize(size);
    if (release)
        entries_.shrink_to_fit();
    capacity_ = capacity;
}

const CUndoStep::Entry& CUndoStep::At(int32_t index) const
{
    stringstack_detail::CheckSlot(index, capacity_);
    return entries_[size_t(index)];
}

CUndoStep::Entry& CUndoStep::At(int32_t index)
{
    stringstack_detail::CheckSlot(index, capacity_);
    return entries_[size_t(index)];
}

int32_t CUndoStep::Action(int32_t index) const
{
    return At(index).action;
}

void CUndoStep::SetAction(int32_t index, int32_t value)
{
    At(index).action = value;
}

int32_t CUndoStep::Item(int32_t index) const
{
    return At(index).item;
}

void CUndoStep::SetItem(int32_t index, int32_t value)
{
    At(index).item = value;
}

QString CUndoStep::Prop(int32_t index) const
{
    return At(index).prop;
}

void CUndoStep::SetProp(int32_t index, const QString& value)
{
    At(index).prop = value;
}

const PropValue& CUndoStep::Value(int32_t index) const
{
    return At(index).value;
}

void CUndoStep::SetValue(int32_t index, const PropValue& value)
{
    At(index).value = value;
}

int32_t CUndoStep::AddItem(int32_t Action, int32_t Item, const QString& Prop, const PropValue& Value)
{
    SetCount(count_ + 1);
    Entry& e = At(count_);
    e.action = Action;
    e.item = Item;
    e.prop = Prop;
    e.value = Value;
    return count_;
}

void CUndoStep::AddProperties(int32_t Item, const CPhoto& Photo, std::initializer_list<const char*> Props)
{
    for (const char* prop : Props) {
        const QString name = QString::fromLatin1(prop);
        AddItem(PropertyChanged, Item, name, PhotoProperties::Get(Photo, name));
    }
}

void CUndoStep::Finish()
{
    Resize(count_, true);
}
