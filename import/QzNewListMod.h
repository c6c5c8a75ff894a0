#pragma once
// The records of the list control: one per item, one per column. Arrays that
// hold them are 1-based with an unused element 0, so an array's upper bound
// is its count.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace QzNewListMod {

struct NewListItem {
    std::vector<QString> Captions; // per real column; entry 1 is the caption ("|", "||": not loaded yet)
    std::vector<QVariant> ColData; // per real column; compared by the sort when not empty
    std::vector<int32_t> ColIcons; // per real column; -1 none, <= 0 quick icon, >= 1 final
    std::vector<int32_t> SelIcons; // per real column; icon handles owned by the control, -1 none
    int32_t ImageList = 0;         // image list the icon indices refer to
    int32_t fColor = 0;            // text colour, <= 0: the window text colour
    int32_t bgColor = 0;           // background, <= -1: the window colour
    int32_t brdColor = 0;          // border, <= -1: none
    QString TagKey;
    QVariant Tag;
    QString Tag2;
    bool AlwaysUp = false;
    int32_t ItemType = 0;
    bool UnSortable = false;
    int32_t ItemFlags = 0;
    int32_t CaptionWidth = 0; // measured width of the caption, 0 = not measured yet
    bool Selected = false;
    bool PrevSelected = false; // selection before the last rubber-band update
    int16_t Indentation = 0;
    std::vector<bool> CaptionCut; // per real column: the caption did not fit when last painted
    bool LinkIcon = false;
    int32_t Group = 0;
    bool IsGroupHeader = false;
};

struct NewListColumn {
    QString Caption;
    int16_t Alignment = 0; // > 0: right-aligned
    int16_t SortMode = 0;  // 0, 1, 3, 4: values; 2: texts without case; other: all equal
    int32_t Width = 0;
    int32_t Left = 0;
    bool HasIcon = false;
};

} // namespace QzNewListMod
