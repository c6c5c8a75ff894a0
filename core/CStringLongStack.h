#pragma once
// Growable 1-based lists of texts with a number each, and with a second value
// each (a text or a date). One template keeps the storage; the three classes
// give it the names and argument orders their callers use.

#include "core/CStringStack.h"

#include <QDateTime>

#include <variant>

// The list of (number, text, extra) slots; Extra is std::monostate when an
// item has no third value.
template <class Extra> class CStringLongStackOf {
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

    int32_t Capacity() const { return capacity_; }

protected:
    struct Slot {
        int32_t index = 0;
        QString text;
        Extra extra{};
    };

    // Slot Index; throws std::out_of_range outside 0 to Capacity.
    const Slot& At(int32_t Index) const;
    Slot& At(int32_t Index);

    // Appends an item and returns its index. With onlyIfNew, an item whose
    // text equals text (case counts) makes it add nothing and return 0.
    int32_t Append(int32_t index, const QString& text, Extra extra, bool onlyIfNew);

private:
    std::vector<Slot> slots_ = std::vector<Slot>(1);
    int32_t count_ = 0;
    int32_t capacity_ = 0;
};

extern template class CStringLongStackOf<std::monostate>;
extern template class CStringLongStackOf<QString>;
extern template class CStringLongStackOf<QDateTime>;

// Texts with a number each.
class CStringLongStack : public CStringLongStackOf<std::monostate> {
public:
    int32_t AddItem(int32_t Index, const QString& Text, bool OnlyIfTextDoesntAlreadyExists = false)
    {
        return Append(Index, Text, {}, OnlyIfTextDoesntAlreadyExists);
    }
    // The first item whose text equals Text without regard to case; 0 when none.
    int32_t FindItem(const QString& Text) const
    {
        const QString wanted = Text.toLower();
        for (int32_t i = 1; i <= Count(); ++i) {
            if (At(i).text.toLower() == wanted)
                return i;
        }
        return 0;
    }
};

// Texts with a number and a second text each.
class CStringLongStringStack : public CStringLongStackOf<QString> {
public:
    QString ItemData(int32_t Index) const { return At(Index).extra; }
    void SetItemData(int32_t Index, const QString& Value) { At(Index).extra = Value; }
    int32_t AddItem(const QString& Data, int32_t Index, const QString& Text,
                    bool OnlyIfTextDoesntAlreadyExists = false)
    {
        return Append(Index, Text, Data, OnlyIfTextDoesntAlreadyExists);
    }
};

// Texts with a number and a date each; an empty slot's date is the null QDateTime.
class CStringLongDateStack : public CStringLongStackOf<QDateTime> {
public:
    QDateTime itemDate(int32_t Index) const { return At(Index).extra; }
    void SetItemDate(int32_t Index, const QDateTime& Value) { At(Index).extra = Value; }
    int32_t AddItem(const QString& Text, int32_t Index, const QDateTime& DateVal,
                    bool OnlyIfTextDoesntAlreadyExists = false)
    {
        return Append(Index, Text, DateVal, OnlyIfTextDoesntAlreadyExists);
    }
};
