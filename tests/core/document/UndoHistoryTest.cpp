// The undo history: step and list storage, filing steps with the 50-step
// limit, and the merge rules of the property recorder.
#include "UndoAlbumFixture.h"
#include "core/CGradation.h"

#include <stdexcept>

namespace {

// A step numbers its entries from 1, and its capacity follows its count by rule: none for an empty
// step, one slot for a single entry, then whole chunks of ten. Two entries therefore give 10 slots
// and eleven give 20, until Finish trims the spare ones.
TEST(UndoStep, StorageGrowsFromOneSlotToChunks)
{
    CUndoStep step;
    EXPECT_EQ(step.Count(), 0);
    EXPECT_EQ(step.Capacity(), 0);

    // AddItem returns the number of the entry it just added, which is also the new count.
    EXPECT_EQ(step.AddItem(CUndoStep::PropertyChanged, 3, QStringLiteral("Arc"), 90), 1);
    EXPECT_EQ(step.Count(), 1);
    EXPECT_EQ(step.Capacity(), 1); // a one-entry step stays small

    EXPECT_EQ(step.AddItem(CUndoStep::ThumbnailMarker, 3, QString()), 2);
    EXPECT_EQ(step.Capacity(), 10);
    // Entries 3 to 10 fill the first chunk without a change of capacity; the eleventh opens the
    // second chunk. The item number equals the entry number here, so Item(11) can be checked
    // below.
    for (int i = 3; i <= 11; ++i)
        step.AddItem(CUndoStep::ItemInserted, i, QString());
    EXPECT_EQ(step.Count(), 11);
    EXPECT_EQ(step.Capacity(), 20);

    // Entries survive growth.
    EXPECT_EQ(step.Action(1), CUndoStep::PropertyChanged);
    EXPECT_EQ(step.Item(1), 3);
    EXPECT_EQ(step.Prop(1), "Arc");
    EXPECT_EQ(std::get<int32_t>(step.Value(1)), 90);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(step.Value(2))); // the missing value

    // Finish cuts the capacity from 20 to the 11 entries in use and has to keep the last one
    // readable.
    step.Finish();
    EXPECT_EQ(step.Capacity(), 11);
    EXPECT_EQ(step.Item(11), 11);

    // With no entries left the step holds no slots, so even number 1 is out of range and throws
    // instead of returning a default.
    step.SetCount(0);
    EXPECT_EQ(step.Capacity(), 0);
    EXPECT_THROW(step.Action(1), std::out_of_range);

    // Back to one entry from empty: one slot again.
    step.SetCount(1);
    EXPECT_EQ(step.Capacity(), 1);
}

// Recording many entries, or filing many steps, moves what is held to new
// memory only a few times (in chunks of ten it moved at every tenth, so a
// step of n entries cost n * n / 20 entry copies), while the capacity still
// follows the chunks and is given back when emptied or finished.
TEST(UndoStep, ManyEntriesMoveToNewMemoryOnlyAFewTimes)
{
    // Moving at each tenth entry would mean about 2000 moves for 20000 entries. Memory that grows
    // by a factor needs a few dozen at most, so the bound of 40 tells the two apart without fixing
    // the exact growth factor.
    constexpr int kEntries = 20000;
    CUndoStep step;
    step.AddItem(CUndoStep::ItemRemoved, 1, QString(), 1);
    // The address of entry 1's value serves as the probe: it changes when the entries move to
    // another block of memory, and stays the same while new entries fit behind the old ones.
    const PropValue* first = &step.Value(1);
    int moves = 0;
    for (int i = 2; i <= kEntries; ++i) {
        step.AddItem(CUndoStep::ItemRemoved, i, QString(), i);
        if (&step.Value(1) != first) {
            ++moves;
            first = &step.Value(1);
        }
    }
    EXPECT_LE(moves, 40);
    EXPECT_EQ(step.Count(), kEntries);
    // 20000 is a multiple of ten, so count and capacity meet exactly. The reported capacity
    // follows the chunk rule and not the larger memory block that may lie behind it, which is why
    // one more entry gives 20010.
    EXPECT_EQ(step.Capacity(), kEntries);
    step.AddItem(CUndoStep::ItemRemoved, 7, QString());
    EXPECT_EQ(step.Capacity(), kEntries + 10);
    EXPECT_EQ(std::get<int32_t>(step.Value(kEntries)), kEntries);

    // A smaller count lets go of what the slots beyond the capacity held.
    auto photo = std::make_shared<CPhoto>();
    // The count is 20001 at this point. The photo goes into entry 19995, and the count then drops
    // to 19975, which rounds up to a capacity of 19980. The photo's slot lies beyond that, so its
    // reference has to be released although the memory block may still be there.
    step.SetValue(kEntries - 5, photo);
    step.SetCount(kEntries - 25);
    EXPECT_EQ(step.Capacity(), kEntries - 20);
    EXPECT_EQ(photo.use_count(), 1);
    // 19981 is the first number past the capacity of 19980, so access is checked against the
    // capacity and not against the size of the memory behind it.
    EXPECT_THROW(step.Action(kEntries - 19), std::out_of_range);
    step.Finish();
    EXPECT_EQ(step.Capacity(), kEntries - 25);

    CUndoList list;
    // The list gets the same check as the step. One real step followed by null pointers is enough,
    // because only the place of the slots matters here; Item returns a reference to the slot, so
    // its address shows a move.
    list.AddStep(std::make_shared<CUndoStep>());
    const std::shared_ptr<CUndoStep>* oldest = &list.Item(1);
    moves = 0;
    for (int i = 2; i <= kEntries; ++i) {
        list.AddStep(nullptr);
        if (&list.Item(1) != oldest) {
            ++moves;
            oldest = &list.Item(1);
        }
    }
    EXPECT_LE(moves, 40);
    EXPECT_EQ(list.Capacity(), kEntries);
    // 19999 steps still round up to 20000 slots, so removing one step changes nothing until Finish
    // trims the list to its count.
    list.RemoveLastStep();
    EXPECT_EQ(list.Capacity(), kEntries);
    list.Finish();
    EXPECT_EQ(list.Capacity(), kEntries - 1);
}

TEST(UndoStep, ObjectsAreHeldByReference)
{
    // The step stores shared pointers, so the comparisons below are between addresses: a copied
    // photo or curve would fail them. Once the step is emptied, the local pointers must be the
    // sole owners again.
    CUndoStep step;
    auto photo = std::make_shared<CPhoto>();
    auto curve = std::make_shared<CGradation>();
    step.AddItem(CUndoStep::ItemRemoved, 1, QString(), photo);
    step.AddItem(CUndoStep::CurveChanged, 1, QString(), curve);
    EXPECT_EQ(std::get<std::shared_ptr<CPhoto>>(step.Value(1)), photo);
    EXPECT_EQ(std::get<std::shared_ptr<CGradation>>(step.Value(2)), curve);

    step.SetCount(0); // releases what it held
    EXPECT_EQ(photo.use_count(), 1);
    EXPECT_EQ(curve.use_count(), 1);
}

TEST(UndoList, AddRemoveAndStorage)
{
    CUndoList list;
    std::vector<std::shared_ptr<CUndoStep>> steps;
    // AddStep returns the number of the new step, counted from 1, so steps[i - 1] in the vector is
    // step i in the list. Twelve steps take two chunks of ten.
    for (int i = 1; i <= 12; ++i) {
        steps.push_back(std::make_shared<CUndoStep>());
        EXPECT_EQ(list.AddStep(steps.back()), i);
    }
    EXPECT_EQ(list.Capacity(), 20);

    // The first removal leaves 11 steps, which still need 20 slots. The second leaves 10, and the
    // capacity falls to one chunk.
    EXPECT_EQ(list.RemoveLastStep(), steps[11]);
    EXPECT_EQ(list.Count(), 11);
    EXPECT_EQ(list.RemoveLastStep(), steps[10]);
    EXPECT_EQ(list.Capacity(), 10); // shrinks through the count

    // Removing the oldest step moves the others down by one number: steps[1] becomes step 1 and
    // steps[9] becomes step 9. Slot 10 is still inside the capacity but no longer in use, and it
    // must read as null instead of repeating the last step.
    list.RemoveFirstStep();
    EXPECT_EQ(list.Count(), 9);
    EXPECT_EQ(list.Capacity(), 10); // not resized
    EXPECT_EQ(list.Item(1), steps[1]);
    EXPECT_EQ(list.Item(9), steps[9]);
    EXPECT_EQ(list.Item(10), nullptr);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Removing from an empty list is allowed at both ends: the last-step call returns null and the
    // first-step call does nothing.
    EXPECT_EQ(list.RemoveLastStep(), nullptr);
    list.RemoveFirstStep(); // nothing to remove
    EXPECT_EQ(list.Count(), 0);
    // The vector is the one remaining owner of the first step, so the list kept no hidden
    // reference after the removal and Clear.
    EXPECT_EQ(steps[0].use_count(), 1);
}

class UndoRecording : public UndoAlbumFixture {
protected:
    // Steps are numbered from 1, so the count is the number of the newest one. The history must
    // hold at least one step, which is why most callers check the count first.
    std::shared_ptr<CUndoStep> Newest() { return Album().UndoSteps().Item(Album().UndoSteps().Count()); }

    // Entries of the newest step as "item:prop=value" for readable checks.
    static QStringList Entries(const std::shared_ptr<CUndoStep>& step)
    {
        // The action number comes first in each text. In the expected lists below, 1 is a changed
        // property and 2 a thumbnail marker, so "2/3:=" is a marker for item 3 without name or
        // value. Values other than numbers and texts, such as objects or the missing value, come
        // out blank.
        QStringList out;
        for (int i = 1; i <= step->Count(); ++i) {
            QString value;
            if (const auto* n = std::get_if<int32_t>(&step->Value(i)))
                value = QString::number(*n);
            else if (const auto* t = std::get_if<QString>(&step->Value(i)))
                value = *t;
            out << QStringLiteral("%1/%2:%3=%4")
                       .arg(step->Action(i))
                       .arg(step->Item(i))
                       .arg(step->Prop(i), value);
        }
        return out;
    }
};

TEST_F(UndoRecording, TheFiftyFirstStepDropsTheOldest)
{
    // The limit is 50, so filing step 51 pushes out steps[0]; steps[1] moves up to number 1 and
    // steps[50] becomes number 50.
    MakeAlbum(1);
    std::vector<std::shared_ptr<CUndoStep>> steps;
    for (int i = 1; i <= 51; ++i) {
        steps.push_back(std::make_shared<CUndoStep>());
        Album().PushUndoStep(steps.back());
    }
    EXPECT_EQ(Album().UndoSteps().Count(), AlbumDocument::MaxUndoSteps);
    EXPECT_EQ(Album().UndoSteps().Item(1), steps[1]);
    EXPECT_EQ(Album().UndoSteps().Item(50), steps[50]);
    EXPECT_EQ(steps[0].use_count(), 1); // released
    EXPECT_TRUE(View().undoEnabled);
}

TEST_F(UndoRecording, FilingAStepEmptiesTheRedoList)
{
    MakeAlbum(2);
    // The recorder stores the value the item has at the time of the call, so recording comes
    // before the change. Undoing then moves the step to the redo list, which leaves the undo list
    // empty before the next step is filed.
    At(1).Arc = 90;
    Album().AddUndoProp(1, QStringLiteral("Arc"), true);
    At(1).Arc = 180;
    Album().UndoRedo(true);
    ASSERT_EQ(Album().RedoSteps().Count(), 1);
    ASSERT_TRUE(View().redoEnabled);

    Album().PushUndoStep(std::make_shared<CUndoStep>());

    EXPECT_EQ(Album().RedoSteps().Count(), 0);
    EXPECT_FALSE(View().redoEnabled);
    EXPECT_EQ(Album().UndoSteps().Count(), 1);
}

TEST_F(UndoRecording, OnePropertyOfSeveralItemsIsOneStep)
{
    // Three selected items get a new transition effect through the property
    // panel, then another one right after.
    MakeAlbum(7);
    At(2).Animation = 1;
    At(5).Animation = 2;
    At(7).Animation = 3;
    bool newStep = true; // the panel's flag: set for a new selection, cleared after the first recording
    // The second effect finds the three items already in the step and adds nothing. The entries
    // keep the values 1, 2 and 3 from before the first effect, so a single undo goes back past
    // both changes.
    for (int effect : {10, 11}) {
        for (int i : {2, 5, 7}) {
            Album().AddUndoProp(i, QStringLiteral("Animation"), newStep);
            newStep = false;
            At(i).Animation = effect;
        }
    }
    ASSERT_EQ(Album().UndoSteps().Count(), 1);
    EXPECT_EQ(Entries(Newest()), (QStringList{"1/2:Animation=1", "1/5:Animation=2", "1/7:Animation=3"}));

    Album().UndoRedo(true);
    EXPECT_EQ(At(2).Animation, 1);
    EXPECT_EQ(At(5).Animation, 2);
    EXPECT_EQ(At(7).Animation, 3);
}

TEST_F(UndoRecording, MergeRules)
{
    // Each case: a newest step prepared in UndoList, then one recording.
    struct Case {
        const char* name;
        std::function<void()> prepare;
        int item;
        const char* prop;
        bool newStep, appendToNewest;
        int steps;                 // steps in UndoList afterwards
        QStringList newestEntries; // entries of the newest step afterwards
    };
    // Builds a step as the recorder would leave it. An empty property name stands for a marker
    // entry, and the value -7 tells prepared entries from recorded ones, which carry the 4 set in
    // the loop below.
    auto propertyStep = [this](std::initializer_list<std::pair<int, const char*>> entries) {
        auto step = std::make_shared<CUndoStep>();
        for (auto [item, prop] : entries) {
            if (QString::fromLatin1(prop).isEmpty())
                step->AddItem(CUndoStep::ThumbnailMarker, item, QString());
            else
                step->AddItem(CUndoStep::PropertyChanged, item, QString::fromLatin1(prop), -7);
        }
        // This mark makes the step open to merging; without it the recorder starts a new step, as
        // the case with Special 0 shows.
        step->Special = CUndoStep::SpecialPropertyStep;
        Album().PushUndoStep(step);
    };
    const Case cases[] = {
        {"empty history: new step", [] {}, 3, "Animation", false, false, 1, {"1/3:Animation=4"}},
        {"same property, other item: joins",
         [&] {
             propertyStep({{2, "Animation"}});
         },
         3,
         "Animation",
         false,
         false,
         1,
         {"1/2:Animation=-7", "1/3:Animation=4"}},
        {"same property, same item: nothing",
         [&] {
             // Item 3 is already recorded, so its older value -7 has to stay; replacing it with 4
             // would make undo stop at an intermediate state.
             propertyStep({{2, "Animation"}, {3, "Animation"}});
         },
         3,
         "Animation",
         false,
         false,
         1,
         {"1/2:Animation=-7", "1/3:Animation=-7"}},
        {"another property: new step",
         [&] {
             propertyStep({{3, "Arc"}});
         },
         3,
         "Animation",
         false,
         false,
         2,
         {"1/3:Animation=4"}},
        {"names compare exactly",
         [&] {
             // Property lookup ignores case, but merging does not: "animation" and "Animation"
             // count as two properties here.
             propertyStep({{2, "animation"}});
         },
         3,
         "Animation",
         false,
         false,
         2,
         {"1/3:Animation=4"}},
        {"newStep forces a new step",
         [&] {
             // The same step would accept item 3 if newStep were false, as in the second case, so
             // the flag alone causes the second step.
             propertyStep({{2, "Animation"}});
         },
         3,
         "Animation",
         true,
         false,
         2,
         {"1/3:Animation=4"}},
        {"property then marker, same item: nothing",
         [&] {
             propertyStep({{3, "Animation"}, {3, ""}});
         },
         3,
         "Animation",
         false,
         false,
         1,
         {"1/3:Animation=-7", "2/3:="}},
        {"property then marker, other item: nothing",
         [&] {
             propertyStep({{3, "Animation"}, {3, ""}});
         },
         4,
         "Animation",
         false,
         false,
         1,
         {"1/3:Animation=-7", "2/3:="}},
        {"appendToNewest appends even a recorded item",
         [&] {
             // The step is the same as in the two cases before, where nothing was added.
             // appendToNewest passes over those checks, so item 3 is entered a second time, behind
             // the marker.
             propertyStep({{3, "Animation"}, {3, ""}});
         },
         3,
         "Animation",
         false,
         true,
         1,
         {"1/3:Animation=-7", "2/3:=", "1/3:Animation=4"}},
        {"newest step not from the property recorder: new step",
         [this] {
             // appendToNewest is set in this case too, yet it cannot reach into a step that lacks
             // the recorder's mark.
             auto step = std::make_shared<CUndoStep>();
             step->AddItem(CUndoStep::PropertyChanged, 3, QStringLiteral("Animation"), -7);
             Album().PushUndoStep(step); // Special 0
         },
         3,
         "Animation",
         false,
         true,
         2,
         {"1/3:Animation=4"}},
        {"empty newest step: new step",
         [this] {
             // The mark is right, but there is no entry whose property could be compared. The
             // empty step stays in the list, hence two steps afterwards.
             auto step = std::make_shared<CUndoStep>();
             step->Special = CUndoStep::SpecialPropertyStep;
             Album().PushUndoStep(step);
         },
         3,
         "Animation",
         false,
         false,
         2,
         {"1/3:Animation=4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases rely on MakeAlbum leaving an empty history, since the expected step counts
        // include nothing from the case before.
        MakeAlbum(4);
        At(3).Animation = 4;
        At(4).Animation = 4;
        c.prepare();
        Album().AddUndoProp(c.item, QString::fromLatin1(c.prop), c.newStep, false, c.appendToNewest);
        // A wrong count ends the test here, because Newest would then return another step than the
        // one the case describes.
        ASSERT_EQ(Album().UndoSteps().Count(), c.steps);
        EXPECT_EQ(Entries(Newest()), c.newestEntries);
    }
}

TEST_F(UndoRecording, AfterAnUndoTheNextChangeStartsANewStep)
{
    MakeAlbum(3);
    // The first two calls share one step for Caption, and Comment opens a second one. The undo
    // takes the Comment step away, so the Caption step is the newest again and would be open to
    // item 3.
    Album().AddUndoProp(1, QStringLiteral("Caption"), true);
    Album().AddUndoProp(2, QStringLiteral("Caption"), false);
    Album().AddUndoProp(1, QStringLiteral("Comment"), true);
    Album().UndoRedo(true);
    ASSERT_EQ(Album().UndoSteps().Count(), 1);
    ASSERT_EQ(Album().RedoSteps().Count(), 1);

    Album().AddUndoProp(3, QStringLiteral("Caption"), false); // would join without the redo step

    EXPECT_EQ(Album().UndoSteps().Count(), 2);
    EXPECT_EQ(Entries(Newest()), QStringList{"1/3:Caption=3"});
    EXPECT_EQ(Album().RedoSteps().Count(), 0);
}

TEST_F(UndoRecording, NewStepWithMarker)
{
    MakeAlbum(2);
    // The fourth argument adds a marker entry for the same item right behind the property entry.
    Album().AddUndoProp(2, QStringLiteral("FileName"), true, true);
    ASSERT_EQ(Album().UndoSteps().Count(), 1);
    EXPECT_EQ(Entries(Newest()), (QStringList{"1/2:FileName=", "2/2:="}));
}

TEST_F(UndoRecording, RecordingForTheRedoListIsNotFiledAsANewEdit)
{
    MakeAlbum(2);
    Album().AddUndoProp(1, QStringLiteral("Arc"), true);
    CUndoList other;
    // AddUndoPropTo records into the list it is given, so the new step must appear in that list
    // alone, and the album's undo and redo lists keep their counts.
    Album().AddUndoPropTo(2, QStringLiteral("Arc"), true, other, false, false);
    EXPECT_EQ(Album().UndoSteps().Count(), 1); // untouched
    EXPECT_EQ(Album().RedoSteps().Count(), 0);
    EXPECT_EQ(other.Count(), 1);
}

TEST_F(UndoRecording, UnknownItemOrPropertyRecordsNothing)
{
    MakeAlbum(2);
    // With two items, 3 lies past the end and 0 before the first, as items count from 1. newStep
    // is set in these calls, so the test also shows that no empty step is filed when there is
    // nothing to record.
    Album().AddUndoProp(3, QStringLiteral("Arc"), true);
    Album().AddUndoProp(0, QStringLiteral("Arc"), true);
    Album().AddUndoProp(1, QStringLiteral("NoSuchField"), true);
    EXPECT_EQ(Album().UndoSteps().Count(), 0);
}

} // namespace
