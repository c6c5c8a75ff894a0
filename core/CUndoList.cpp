/*
 * Stores undo steps in slots from 1 upward, oldest first, and hands the newest back through
 * RemoveLastStep. SetCount clears the slots behind the count, so dropped steps are let go even
 * while their slots stay allocated. Resize keeps capacity_ matched to the vector's size.
 */
#include "core/CUndoList.h"

#include "core/CStringStack.h"

#include <algorithm>

void CUndoList::SetCount(int32_t value)
{
    if (value < 0)
        value = 0;
    const int32_t capacity = stringstack_detail::CapacityFor(value, SizeStep);
    if (capacity != capacity_)
        Resize(capacity, value == 0);
    // Slots that were left behind by a smaller count hold nothing.
    for (int32_t i = value + 1; i <= capacity_; ++i)
        steps_[size_t(i)].reset();
    count_ = value;
}

void CUndoList::Resize(int32_t capacity, bool release)
{
    // As for the entries of a step: the memory at least doubles when it must
    // grow and shrinks only when released.
    const size_t size = size_t(capacity) + 1;
    // If 31 slots are needed and there is memory for 21, room for 42 is reserved.
    if (size > steps_.capacity())
        steps_.reserve(std::max(size, 2 * steps_.capacity()));
    steps_.resize(size);
    if (release)
        steps_.shrink_to_fit();
    capacity_ = capacity;
}

void CUndoList::Finish()
{
    Resize(count_, true);
}

const std::shared_ptr<CUndoStep>& CUndoList::Item(int32_t index) const
{
    stringstack_detail::CheckSlot(index, capacity_);
    return steps_[size_t(index)];
}

void CUndoList::SetItem(int32_t index, std::shared_ptr<CUndoStep> step)
{
    stringstack_detail::CheckSlot(index, capacity_);
    steps_[size_t(index)] = std::move(step);
}

int32_t CUndoList::AddStep(std::shared_ptr<CUndoStep> step)
{
    SetCount(count_ + 1);
    steps_[size_t(count_)] = std::move(step);
    return count_;
}

std::shared_ptr<CUndoStep> CUndoList::RemoveLastStep()
{
    if (count_ < 1)
        return nullptr;
    // Taken out before SetCount, which would clear or remove the slot.
    std::shared_ptr<CUndoStep> step = std::move(steps_[size_t(count_)]);
    SetCount(count_ - 1);
    return step;
}

void CUndoList::RemoveFirstStep()
{
    if (count_ < 1)
        return;
    for (int32_t i = 2; i <= count_; ++i)
        steps_[size_t(i - 1)] = std::move(steps_[size_t(i)]);
    // Moving has already emptied this slot when there were several steps; with a single step the
    // loop does not run, and this releases it.
    steps_[size_t(count_)].reset();
    --count_;
}
