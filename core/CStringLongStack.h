#pragma once
// A growable 1-based list of texts with a number each.

#include "core/CStringStack.h"

class CStringLongStack {
public:
    // Growth step of the storage; must be at least 1 (a smaller step counts as 1).
    int32_t SizeStep = 10;

    int32_t Count() const { return count_; }
    void SetCount(int32_t value);

    // Item 1 to Count (any allocated slot is accepted); another index throws
    // std::out_of_range.
    int32_t ItemIndex(int32_t Index) const;
    void SetItemIndex(int32_t Index, int32_t Value);
    QString ItemText(int32_t Index) const;
    void SetItemText(int32_t Index, const QString& Value);

    // Appends an item and returns its index. With
    // OnlyIfTextDoesntAlreadyExists, an item whose text equals Text (case
    // counts) makes it add nothing and return 0.
    int32_t AddItem(int32_t Index, const QString& Text, bool OnlyIfTextDoesntAlreadyExists = false);
    // The first item whose text equals Text without regard to case; 0 when none.
    int32_t FindItem(const QString& Text) const;

    int32_t Capacity() const { return capacity_; }

private:
    struct Slot {
        int32_t index = 0;
        QString text;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1);
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};
