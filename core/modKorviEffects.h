#pragma once
// The names of the transition effects, animated photo effects and caption
// styles (their positions are the numbers stored in albums), the fillers
// that put them into a list or combo box, and the pool of transitions that
// the random effect picks from.

#include "core/modAlsoInViewer.h" // RandomEffectList, RandomEffectCount

#include <QString>
#include <QStringList>

#include <concepts>
#include <cstdint>

namespace modKorvi {

// The highest caption style number; set by FillTitleFormats.
inline int32_t MaxTitleFormat = 0;

// The registry key (below HKEY_CURRENT_USER) of the effects left out of the
// random pool: one number value per excluded effect, named by its number.
inline const QString RandomDontUseKey = QStringLiteral("Software\\Tesmo\\Korvi\\Show\\RandomDontUse");

// The names in number order.
const QStringList& TitleFormatNames(); // 5 caption styles
const QStringList& EffectNames();      // 35 transition effects
const QStringList& FunimationNames();  // 16 animated photo effects

// What the fillers need of a list or combo box.
class IListFill {
public:
    virtual ~IListFill() = default;
    virtual void AddItem(const QString& item) = 0;
    virtual int32_t ListCount() const = 0;
    virtual void SetListIndex(int32_t index) = 0;
};

// Any list with AddItem, ListCount and SetListIndex as an IListFill.
template <class List> class ListFillAdapter : public IListFill {
public:
    explicit ListFillAdapter(List& list) : list_(list) {}
    void AddItem(const QString& item) override { list_.AddItem(item); }
    int32_t ListCount() const override { return int32_t(list_.ListCount()); }
    void SetListIndex(int32_t index) override { list_.SetListIndex(index); }

private:
    List& list_;
};

// Append the names in number order (the list is not cleared) and select
// entry `index` when it is in the list; otherwise (e.g. -1) the selection
// stays. FillTitleFormats also sets MaxTitleFormat.
void FillTitleFormats(IListFill& list, int32_t index);
void FillEffects(IListFill& list, int32_t index);
void FillFunimations(IListFill& list, int32_t index);

template <class List>
requires(!std::derived_from<List, IListFill>) void FillTitleFormats(List& list, int32_t index)
{
    ListFillAdapter<List> adapter(list);
    FillTitleFormats(static_cast<IListFill&>(adapter), index);
}
template <class List>
requires(!std::derived_from<List, IListFill>) void FillEffects(List& list, int32_t index)
{
    ListFillAdapter<List> adapter(list);
    FillEffects(static_cast<IListFill&>(adapter), index);
}
template <class List>
requires(!std::derived_from<List, IListFill>) void FillFunimations(List& list, int32_t index)
{
    ListFillAdapter<List> adapter(list);
    FillFunimations(static_cast<IListFill&>(adapter), index);
}

// Builds RandomEffectList and RandomEffectCount from the transitions 1 and 3
// to 34 that the registry does not exclude.
void LoadRandomEffects();

} // namespace modKorvi
