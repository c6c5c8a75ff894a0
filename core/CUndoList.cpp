#include "core/CUndoList.h"

#include "core/CStringStack.h"

void CUndoList::SetCount(int32_t value)
{
    const int32_t oldCapacity = capacity_;
    stringstack_detail::ApplyCount(steps_, capacity_, count_, value, SizeStep);
    if (capacity_ != oldCapacity)
        steps_.shrink_to_fit();
    // Slots that were left behind by a smaller count hold nothing.
    for (size_t i = size_t(count_) + 1; i < steps_.size(); ++i)
        steps_[i].reset();
}

void CUndoList::Finish()
{
    steps_.resize(size_t(count_) + 1);
    steps_.shrink_to_fit();
    capacity_ = count_;
}

std::shared_ptr<CUndoStep> CUndoList::Item(int32_t index) const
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
    steps_[size_t(count_)].reset();
    --count_;
}
