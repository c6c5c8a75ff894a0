#pragma once
// A growable 1-based list of texts. The storage grows and shrinks in whole
// chunks of SizeStep slots; slot 0 is never used.

#include <QString>

#include <cstdint>
#include <vector>

namespace stringstack_detail {

// The smallest multiple of sizeStep that is not below count. A step below 1
// counts as 1.
int32_t CapacityFor(int32_t count, int32_t sizeStep);

// Sets the number of items of a list whose slots 0 to capacity are `storage`:
// the capacity follows the new count in whole chunks; slots that remain keep
// what they held, new slots are empty. A negative count counts as 0.
template <class Slot>
void ApplyCount(std::vector<Slot>& storage, int32_t& capacity, int32_t& count, int32_t newCount,
                int32_t sizeStep)
{
    if (newCount < 0)
        newCount = 0;
    const int32_t newCapacity = CapacityFor(newCount, sizeStep);
    if (newCapacity != capacity || storage.empty()) {
        storage.resize(size_t(newCapacity) + 1);
        capacity = newCapacity;
    }
    count = newCount;
}

// Throws std::out_of_range unless 0 <= index <= capacity.
void CheckSlot(int32_t index, int32_t capacity);

} // namespace stringstack_detail

class CStringStack {
public:
    // Growth step of the storage; must be at least 1 (a smaller step counts as 1).
    int32_t SizeStep = 10;

    int32_t Count() const { return count_; }
    // Sets the number of items; a larger value brings the slots behind the
    // old last item in as items.
    void SetCount(int32_t value);
    // Cuts (or extends) the storage to exactly Count slots.
    void CloseStack();

    // Item 1 to Count (any allocated slot 0 to the capacity is accepted);
    // another index throws std::out_of_range.
    QString Item(int32_t Index) const;
    void SetItem(int32_t Index, const QString& Text);

    // Appends Text and returns its index. With OnlyIfTextDoesntAlreadyExists,
    // an item equal to Text (case counts) makes it add nothing and return 0.
    int32_t AddItem(const QString& Text, bool OnlyIfTextDoesntAlreadyExists = false);
    // Removes the last item equal to Text (case counts), if any.
    void RemoveItem(const QString& Text);
    // Removes item Item; nothing for an index outside 1 to Count.
    void Remove(int32_t Item);
    // Sorts items First to Last (0: 1 and Count) ascending, without regard to
    // case in the collation order of the locale; equal texts keep their order.
    void Sort(int32_t First = 0, int32_t Last = 0);

    // The number of allocated slots behind slot 0.
    int32_t Capacity() const { return capacity_; }

private:
    std::vector<QString> items_ = std::vector<QString>(1);
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};
