/*
 * Provides the capacity and index rules that the lists share, and the plain text list built on
 * them. Items occupy slots 1 to count_ without gaps, which is why Remove shifts and the searches
 * stop at count_. AddItem and Remove change the count through SetCount, while CloseStack trims the
 * storage directly.
 */
#include "core/CStringStack.h"

#include "platform/sys/TextOrder.h"

#include <stdexcept>

namespace stringstack_detail {

int32_t CapacityFor(int32_t count, int32_t sizeStep)
{
    const int64_t step = sizeStep < 1 ? 1 : sizeStep;
    // Rounds up: with a step of 10, count 11 gives 20 / 10 = 2 chunks and capacity 20, count 10
    // gives one chunk and count 0 none. The 64-bit arithmetic keeps counts near INT32_MAX from
    // overflowing.
    const int64_t chunks = (int64_t(count) + step - 1) / step;
    const int64_t capacity = chunks * step;
    // A step larger than what a 32-bit count can reach is cut back to the count.
    return capacity > INT32_MAX ? count : int32_t(capacity);
}

void CheckSlot(int32_t index, int32_t capacity)
{
    if (index < 0 || index > capacity)
        throw std::out_of_range("Index außerhalb des gültigen Bereichs");
}

} // namespace stringstack_detail

using namespace stringstack_detail;

void CStringStack::SetCount(int32_t value)
{
    ApplyCount(items_, capacity_, count_, value, SizeStep);
}

void CStringStack::CloseStack()
{
    if (capacity_ == count_)
        return;
    // One more than the count because of slot 0. The next AddItem goes back to whole chunks: 3
    // items closed to capacity 3 grow to 10 with a step of 10.
    items_.resize(size_t(count_) + 1);
    capacity_ = count_;
}

QString CStringStack::Item(int32_t Index) const
{
    CheckSlot(Index, capacity_);
    return items_[size_t(Index)];
}

void CStringStack::SetItem(int32_t Index, const QString& Text)
{
    CheckSlot(Index, capacity_);
    items_[size_t(Index)] = Text;
}

int32_t CStringStack::AddItem(const QString& Text, bool OnlyIfTextDoesntAlreadyExists)
{
    if (OnlyIfTextDoesntAlreadyExists) {
        for (int32_t i = 1; i <= count_; ++i) {
            if (items_[size_t(i)] == Text)
                return 0;
        }
    }
    SetCount(count_ + 1);
    items_[size_t(count_)] = Text;
    return count_;
}

void CStringStack::RemoveItem(const QString& Text)
{
    if (count_ == 0)
        return;
    int32_t found = 0;
    // The scan runs to the end instead of stopping at a match, so the last match wins.
    for (int32_t i = 1; i <= count_; ++i) {
        if (items_[size_t(i)] == Text)
            found = i;
    }
    if (found > 0)
        Remove(found);
}

void CStringStack::Remove(int32_t Item)
{
    if (count_ == 0 || Item < 1 || Item > count_)
        return;
    // The old last slot keeps its text, as a slot beyond Count does.
    for (int32_t i = Item; i < count_; ++i)
        items_[size_t(i)] = items_[size_t(i) + 1];
    SetCount(count_ - 1);
}

void CStringStack::Sort(int32_t First, int32_t Last)
{
    if (First == 0)
        First = 1;
    if (Last == 0)
        Last = count_;
    // Only items that exist take part.
    if (First < 1)
        First = 1;
    if (Last > count_)
        Last = count_;
    // The distance between the ends, one less than the number of items; an empty list gives 0 - 1
    // = -1 and leaves here.
    const int32_t n = Last - First;
    if (n < 1)
        return;

    const sys::TextOrder order;
    QString* a = items_.data() + First;

    // Shell sort with the gaps 1, 4, 13, 40, ...
    int32_t h = 0;
    while (h <= n)
        h = 3 * h + 1;
    // The loop above overshoots by one gap, and the integer division steps back: for n = 5 it
    // stops at 13, and the passes use 4 and then 1. The pass with gap 1 is a plain insertion sort
    // and completes the order.
    for (h /= 3; h > 0; h /= 3) {
        for (int32_t i = h; i <= n; ++i) {
            QString pending = std::move(a[i]);
            int32_t j = i;
            while (j >= h && order.Compare(a[j - h], pending) > 0) {
                a[j] = std::move(a[j - h]);
                j -= h;
            }
            a[j] = std::move(pending);
        }
    }
}
