#pragma once
// The undo or the redo history: steps indexed from 1 to Count, the newest
// last. The capacity grows in chunks of SizeStep; the memory behind it grows
// by doubling and is given back when the list is emptied or finished.

#include "core/CUndoStep.h"

#include <cstdint>
#include <memory>
#include <vector>

class CUndoList {
public:
    int32_t SizeStep = 10; // growth step of the step storage (below 1 counts as 1)

    int32_t Count() const { return count_; }
    // Sets the number of steps; the storage follows in whole chunks. Steps
    // beyond the storage kept are released; new slots are empty.
    void SetCount(int32_t value);
    // Trims the storage to Count.
    void Finish();

    // The step at 1-based index (any slot 0 .. capacity; another index throws
    // std::out_of_range). Empty slots give null.
    const std::shared_ptr<CUndoStep>& Item(int32_t index) const;
    void SetItem(int32_t index, std::shared_ptr<CUndoStep> step);

    // Appends a step and returns its index.
    int32_t AddStep(std::shared_ptr<CUndoStep> step);
    // Removes and returns the newest step; null when the list is empty.
    std::shared_ptr<CUndoStep> RemoveLastStep();
    // Removes the oldest step (the storage keeps its size).
    void RemoveFirstStep();
    // Removes all steps.
    void Clear() { SetCount(0); }

    int32_t Capacity() const { return capacity_; }

private:
    // Sets the capacity; Release gives back the memory beyond it.
    void Resize(int32_t capacity, bool Release);

    std::vector<std::shared_ptr<CUndoStep>> steps_ = std::vector<std::shared_ptr<CUndoStep>>(1);
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};
