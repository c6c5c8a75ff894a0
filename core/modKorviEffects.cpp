/*
 * Supplies the German names of caption styles, transitions and photo effects, puts them into
 * lists, and builds the pool for the random transition. A name's position is its number, so the
 * tables, the index passed to a filler and the effect numbers in the registry have to agree. The
 * fillers reach the control only through IListFill. LoadRandomEffects is separate from them: it
 * reads the registry and writes the pool into the globals of modAlsoInViewer.
 */
#include "core/modKorviEffects.h"

#include "core/modRegTools.h"

namespace modKorvi {

const QStringList& TitleFormatNames()
{
    static const QStringList names = {
        QStringLiteral("Unterhalb des Photos"),  QStringLiteral("Oberhalb des Photos"),
        QStringLiteral("Halbtransparent unten"), QStringLiteral("Halbtransparent oben"),
        QStringLiteral("Halbtransparent Mitte"),
    };
    return names;
}

const QStringList& EffectNames()
{
    // Inserting or reordering entries would change the meaning of numbers already stored in
    // albums. LoadRandomEffects also relies on this order: it skips 2, the random entry, and stops
    // at 34, the last one.
    static const QStringList names = {
        QStringLiteral("(Kein)"),
        QStringLiteral("Umblättern"),
        QStringLiteral("Zufällig"),
        QStringLiteral("Von rechts einfliegen"),
        QStringLiteral("Von oben einfliegen"),
        QStringLiteral("Von links einfliegen"),
        QStringLiteral("Von unten einfliegen"),
        QStringLiteral("Von links oben einfliegen"),
        QStringLiteral("Von links unten einfliegen"),
        QStringLiteral("Von rechts oben einfliegen"),
        QStringLiteral("Von rechts unten einfliegen"),
        QStringLiteral("Zufällig einfliegen"),
        QStringLiteral("Von rechts einschieben"),
        QStringLiteral("Von oben einschieben"),
        QStringLiteral("Von links einschieben"),
        QStringLiteral("Von unten einschieben"),
        QStringLiteral("Zufällig einschieben"),
        QStringLiteral("Versetzt verkleinern/vergrößern"),
        QStringLiteral("In Streifen einschieben"),
        QStringLiteral("Horizontal aufschieben"),
        QStringLiteral("Vertikal aufschieben"),
        QStringLiteral("Horizontal zuschieben"),
        QStringLiteral("Vertikal zuschieben"),
        QStringLiteral("Horizontal aufklappen"),
        QStringLiteral("Vertikal aufklappen"),
        QStringLiteral("Horizontal zuklappen"),
        QStringLiteral("Vertikal zuklappen"),
        QStringLiteral("Nebeneinander anordnen"),
        QStringLiteral("Rastern"),
        QStringLiteral("Von oben einblenden"),
        QStringLiteral("Gespiegelt umblättern"),
        QStringLiteral("Überblenden"),
        QStringLiteral("Um y-Achse rotieren"),
        QStringLiteral("Um x-Achse rotieren"),
        QStringLiteral("Zufällig rotieren"),
    };
    return names;
}

const QStringList& FunimationNames()
{
    static const QStringList names = {
        QStringLiteral("(Keine)"),
        QStringLiteral("Rütteln"),
        QStringLiteral("Wilder Zoom"),
        QStringLiteral("Panorama"),
        QStringLiteral("Panorama 360°"),
        QStringLiteral("Panorama ganzer Bildsch."),
        QStringLiteral("Panorama 360° ganzer Bildsch."),
        QStringLiteral("Herzklopfen"),
        QStringLiteral("Taschenlampe"),
        QStringLiteral("Scheinwerfer"),
        QStringLiteral("Zwei Scheinwerfer"),
        QStringLiteral("Vier Scheinwerfer"),
        QStringLiteral("Flagge im Wind"),
        QStringLiteral("Wellen - oben und unten"),
        QStringLiteral("Wellen - oben schwächer"),
        QStringLiteral("Wellen - nur untere Hälfte"),
    };
    return names;
}

namespace {

void Fill(IListFill& list, const QStringList& names, int32_t index)
{
    for (const QString& name : names)
        list.AddItem(name);
    // The bound is the length of the whole list, and index counts from its start. If the list
    // already held two entries, index 0 would select the first of those, not the first name added
    // here.
    if (index >= 0 && index < list.ListCount())
        list.SetListIndex(index);
}

} // namespace

void FillTitleFormats(IListFill& list, int32_t index)
{
    for (const QString& name : TitleFormatNames())
        list.AddItem(name);
    // This is the last position in TitleFormatNames, five names counted from 0, and must change
    // along with that table.
    MaxTitleFormat = 4;
    if (index >= 0 && index < list.ListCount())
        list.SetListIndex(index);
}

void FillEffects(IListFill& list, int32_t index)
{
    Fill(list, EffectNames(), index);
}

void FillFunimations(IListFill& list, int32_t index)
{
    Fill(list, FunimationNames(), index);
}

void LoadRandomEffects()
{
    using namespace modAlsoInViewer;
    // Starts from all 33 candidates (1 and 3 to 34) and drops by one per exclusion, so it ends
    // equal to k.
    RandomEffectCount = 33;
    RandomEffectList.fill(0);
    int32_t k = 0;
    for (int32_t effect = 1; effect <= 34; ++effect) {
        if (effect == 2)
            continue; // "Zufällig" itself
        // Any value other than 0 excludes the effect.
        if (modRegTools::GetLong(RandomDontUseKey, QString::number(effect), 0, registry::HKEY_CURRENT_USER) !=
            0) {
            --RandomEffectCount;
        } else {
            // k is raised before the store, so entry 0 stays 0 and the pool starts at 1. With 1
            // and 5 excluded, entries 1, 2 and 3 become 3, 4 and 6, and the count ends at 31. With
            // nothing excluded k reaches 33, the last index of the array; with everything excluded
            // the count is 0.
            ++k;
            RandomEffectList[size_t(k)] = effect;
        }
    }
}

} // namespace modKorvi
