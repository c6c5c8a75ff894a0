#pragma once
// A growable 1-based list of texts with a number and a date each.

#include "core/CStringStack.h"

#include <QDateTime>

class CStringLongDateStack {
public:
    // Growth step of the storage; must be at least 1 (a smaller step counts as 1).
    int32_t SizeStep = 10;

    int32_t Count() const { return count_; }
    void SetCount(int32_t value);

    // Item 1 to Count (any allocated slot is accepted); another index throws
    // std::out_of_range. An empty slot's date is the null QDateTime.
    int32_t ItemIndex(int32_t Index) const;
    void SetItemIndex(int32_t Index, int32_t Value);
    QString ItemText(int32_t Index) const;
    void SetItemText(int32_t Index, const QString& Value);
    QDateTime itemDate(int32_t Index) const;
    void SetItemDate(int32_t Index, const QDateTime& Value);

    // Appends an item and returns its index. With
    // OnlyIfTextDoesntAlreadyExists, an item whose text equals Text (case
    // counts) makes it add nothing and return 0.
    int32_t AddItem(const QString& Text, int32_t Index, const QDateTime& DateVal,
                    bool OnlyIfTextDoesntAlreadyExists = false);

    int32_t Capacity() const { return capacity_; }

private:
    struct Slot {
        int32_t index = 0;
        QString text;
        QDateTime date;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(1);
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};
