// Applying undo and redo: every entry kind, the inverse step, the selection
// and current item afterwards, thumbnail markers, and the undo of a file that
// was moved into the photos folder.
#include "UndoAlbumFixture.h"
#include "core/AlbumDocument.h"
#include "core/CGradation.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <map>
#include <random>

namespace {

// Runs a real AlbumDocument through UndoRedo, where true undoes and false redoes, and compares the
// items, the selection and the two step lists with what is expected. Steps come from the
// document's own recording or are built by hand and pushed; a hand-built step holds the older
// values, so the album must already show the newer ones. Applying a step yields its inverse on the
// opposite list, which most tests then apply as well. UndoItemRuns checks the document against a
// plain slot-by-slot model, and UndoMovedFile works with real files under the test home folder.
class UndoApply : public UndoAlbumFixture {};

TEST_F(UndoApply, EmptyListsChangeNothing)
{
    MakeAlbum(3);
    // Applying a step clears the earlier selection, so item 2 still being selected at the end
    // shows that a call on an empty list does not get that far.
    Select({2});
    Album().UndoRedo(true);
    Album().UndoRedo(false);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>{2});
    EXPECT_FALSE(Album().Album_Changed);
    EXPECT_EQ(Album().UndoSteps().Count(), 0);
    EXPECT_EQ(Album().RedoSteps().Count(), 0);
}

TEST_F(UndoApply, PropertyEntriesOfSeveralItems)
{
    MakeAlbum(8);
    for (int i : {2, 5, 7})
        At(i).Caption = QStringLiteral("neu %1").arg(i);
    // The album shows the newer values; the step holds the older ones.
    auto step = std::make_shared<CUndoStep>();
    for (int i : {2, 5, 7})
        step->AddItem(CUndoStep::PropertyChanged, i, QStringLiteral("Caption"),
                      QStringLiteral("alt %1").arg(i));
    Album().PushUndoStep(step);
    // Item 1 is not named by the step. Selecting it first lets the check below catch a selection
    // that is only added to and not replaced.
    Select({1});

    Album().UndoRedo(true);

    for (int i : {2, 5, 7})
        EXPECT_EQ(At(i).Caption, QStringLiteral("alt %1").arg(i));
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{2, 5, 7}));
    EXPECT_EQ(Album().SelectedCount, 3);
    EXPECT_TRUE(Album().Album_Changed);
    ASSERT_EQ(Album().RedoSteps().Count(), 1);
    const auto inverse = Album().RedoSteps().Item(1);
    ASSERT_EQ(inverse->Count(), 3);
    EXPECT_EQ(inverse->Special, 0); // the property recorder's mark is not carried over
    // The inverse may list the items in another order than the step did, so each value is matched
    // with the item its own entry names.
    for (int e = 1; e <= 3; ++e)
        EXPECT_EQ(std::get<QString>(inverse->Value(e)), QStringLiteral("neu %1").arg(inverse->Item(e)));
    // The view sets these flags only when the document calls ChangeUndoState or ChangeRedoState,
    // so they test the notifications as well as the lists.
    EXPECT_TRUE(View().redoEnabled);
    EXPECT_FALSE(View().undoEnabled);

    Album().UndoRedo(false);

    for (int i : {2, 5, 7})
        EXPECT_EQ(At(i).Caption, QStringLiteral("neu %1").arg(i));
    EXPECT_EQ(Album().UndoSteps().Count(), 1);
    EXPECT_EQ(Album().RedoSteps().Count(), 0);
    EXPECT_TRUE(View().undoEnabled);
    EXPECT_FALSE(View().redoEnabled);
}

TEST_F(UndoApply, ValuesOfEveryKindComeBack)
{
    // Recorded through the property recorder: number, point number, Boolean,
    // text and the file name with its photos-folder flag.
    struct Case {
        const char* prop;
        std::function<void(CPhoto&)> change;
        // One predicate serves both directions: it must hold after the undo and fail after the
        // redo.
        std::function<bool(const CPhoto&)> isOld;
    };
    // The fractions used, such as 0.25, 2.5 and 7.125, are exact in binary, so comparing with ==
    // is sound. Arc and HideInShow are not set in the loop and rely on the defaults of a new
    // CPhoto. The two file names share the base name bild.jpg, so the folder part and the
    // InPhotoFld flag have to come back too.
    const Case cases[] = {
        {"Arc", [](CPhoto& p) { p.Arc = 270; }, [](const CPhoto& p) { return p.Arc == 0; }},
        {"CutArc", [](CPhoto& p) { p.CutArc = 2.5f; }, [](const CPhoto& p) { return p.CutArc == 0.25f; }},
        {"AutoShowNext", [](CPhoto& p) { p.AutoShowNext = 7.125; },
         [](const CPhoto& p) { return p.AutoShowNext == 3.5; }},
        {"HideInShow", [](CPhoto& p) { p.HideInShow = true; }, [](const CPhoto& p) { return !p.HideInShow; }},
        {"SoundFile", [](CPhoto& p) { p.SoundFile = QStringLiteral("/x/b.wav"); },
         [](const CPhoto& p) { return p.SoundFile == "/x/a.wav"; }},
        {"filename", [](CPhoto& p) { p.SetFileName(QStringLiteral("/x/bild.jpg")); },
         [](const CPhoto& p) { return p.FileName() == "<AlbumPhotosPath>\\bild.jpg" && p.InPhotoFld(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        MakeAlbum(2);
        CPhoto& p = At(2);
        p.CutArc = 0.25f;
        p.AutoShowNext = 3.5;
        p.SoundFile = QStringLiteral("/x/a.wav");
        p.SetFileName(QStringLiteral("<AlbumPhotosPath>\\bild.jpg"));

        // AddUndoProp is given only the property's name and takes the value from the item itself,
        // so it has to run before the change.
        Album().AddUndoProp(2, QString::fromLatin1(c.prop), true);
        c.change(p);
        Album().UndoRedo(true);
        EXPECT_TRUE(c.isOld(p));
        Album().UndoRedo(false);
        EXPECT_FALSE(c.isOld(p));
    }
}

TEST_F(UndoApply, SelectionAndCurrentItemAfterUndo)
{
    // The earlier selection is cleared wherever it lies, the first and the
    // last item included: only the step's item is selected afterwards.
    const std::vector<std::vector<int>> earlier = {{1, 2}, {1}, {5}, {1, 3, 5}, {4, 5}};
    // With {4, 5} the step's item is itself part of the earlier selection, so 5 must be cleared
    // while 4 ends up selected. With {1} or {5} there is also an earlier current item to replace.
    for (const std::vector<int>& selected : earlier) {
        SCOPED_TRACE(testing::PrintToString(selected));
        MakeAlbum(5);
        for (int i : selected)
            At(i).Selected = true;
        View().ShowSelection();
        Album().AddUndoProp(4, QStringLiteral("Comment"), true);
        At(4).Comment = QStringLiteral("x");

        Album().UndoRedo(true);

        EXPECT_EQ(SelectedIndexes(), std::vector<int>{4});
        // The recording view recounts when it is told PhotosChanged: one selected item gives a
        // count of 1 and makes that item current, here 4.
        EXPECT_EQ(Album().SelectedCount, 1);
        EXPECT_EQ(Album().Album_MarkedPhoto, 4);
    }
}

TEST_F(UndoApply, CurrentItemRemovedByUndoIsForgotten)
{
    MakeAlbum(3);
    Select({3});
    Album().CopySelectedPhotos(0, false); // the copy becomes item 4
    // Makes the copy the current item, so that the undo takes away the very item Album_MarkedPhoto
    // points to. Index 4 would lie past the end of the three items left.
    Select({4});
    ASSERT_EQ(Album().Album_MarkedPhoto, 4);

    Album().UndoRedo(true);

    EXPECT_EQ(Count(), 3);
    EXPECT_TRUE(SelectedIndexes().empty());
    EXPECT_EQ(Album().Album_MarkedPhoto, 0);
}

TEST_F(UndoApply, ThumbnailMarkerInBothDirections)
{
    MakeAlbum(3);
    // The fourth argument adds a thumbnail marker to the same step, as its second entry. On undo
    // the marker sets the item's ThumbNailIndex from 20 to 0, while item 3 keeps its 30.
    Album().AddUndoProp(2, QStringLiteral("Arc"), true, true);
    At(2).Arc = 90;
    // Cleared so that the flag seen after the undo can only have been set by the undo.
    Album().Album_ThumbNailsChanged = false;

    Album().UndoRedo(true);
    EXPECT_EQ(At(2).Arc, 0);
    EXPECT_EQ(At(2).ThumbNailIndex, 0);
    EXPECT_EQ(At(3).ThumbNailIndex, 30);
    EXPECT_TRUE(Album().Album_ThumbNailsChanged);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>{2});

    // The undo left 0 here. Without a new nonzero value, the check after the redo would pass even
    // if the redo did not reset the thumbnail.
    At(2).ThumbNailIndex = 55; // made again meanwhile
    Album().Album_ThumbNailsChanged = false;
    Album().UndoRedo(false);
    EXPECT_EQ(At(2).Arc, 90);
    EXPECT_EQ(At(2).ThumbNailIndex, 0);
    EXPECT_TRUE(Album().Album_ThumbNailsChanged);
    ASSERT_EQ(Album().UndoSteps().Count(), 1);
    // The step has been inverted twice by now, and the marker must still be there, again as the
    // second entry.
    EXPECT_EQ(Album().UndoSteps().Item(1)->Action(2), CUndoStep::ThumbnailMarker);
}

TEST_F(UndoApply, AlbumProperties)
{
    MakeAlbum(2);
    Album().Album_Header_Caption = QStringLiteral("Urlaub 2004");
    Album().Album_Header_StretchSmall = 1;
    Album().Album_Infinite = true;
    auto step = std::make_shared<CUndoStep>();
    // Album entries use 0 as the item, since they belong to no photo, and name the property
    // without its Album_ prefix. The three entries cover a text, a number and a Boolean value.
    step->AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("Header_Caption"), QStringLiteral("Urlaub"));
    step->AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("Header_StretchSmall"), -1);
    step->AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("Infinite"), false);
    Album().PushUndoStep(step);

    Album().UndoRedo(true);
    EXPECT_EQ(Album().Album_Header_Caption, "Urlaub");
    EXPECT_EQ(Album().Album_Header_StretchSmall, -1);
    EXPECT_FALSE(Album().Album_Infinite);
    // None of the entries names a photo, so the undo leaves nothing selected.
    EXPECT_TRUE(SelectedIndexes().empty());

    Album().UndoRedo(false);
    EXPECT_EQ(Album().Album_Header_Caption, "Urlaub 2004");
    EXPECT_EQ(Album().Album_Header_StretchSmall, 1);
    EXPECT_TRUE(Album().Album_Infinite);
}

TEST_F(UndoApply, ToneCurvesAreSwappedNotShared)
{
    MakeAlbum(2);
    const auto oldCurve = At(1).Gradation;
    auto step = std::make_shared<CUndoStep>();
    // The entry holds the curve object itself, not a copy, so the comparisons below test for the
    // identical object.
    step->AddItem(CUndoStep::CurveChanged, 1, QString(), oldCurve);
    // The brightness is changed on a clone because the step still refers to oldCurve; changing
    // that object would alter the value to be restored.
    auto newCurve = oldCurve->Clone();
    newCurve->ChangeBrightness(20);
    At(1).Gradation = newCurve;
    Album().PushUndoStep(step);

    Album().UndoRedo(true);
    EXPECT_EQ(At(1).Gradation, oldCurve);
    EXPECT_FALSE(At(1).Gradation->IsSet());
    // The curve replaced by the undo moves into the inverse step, which is how the redo can bring
    // back the same object with its brightness of 20.
    EXPECT_EQ(std::get<std::shared_ptr<CGradation>>(Album().RedoSteps().Item(1)->Value(1)), newCurve);

    Album().UndoRedo(false);
    EXPECT_EQ(At(1).Gradation, newCurve);
    EXPECT_EQ(At(1).Gradation->Value(0), 20);
}

TEST_F(UndoApply, MoveEntry)
{
    // A show command moved item 2 to index 4 and recorded the move.
    MakeAlbum({"A", "B", "C", "D", "E"});
    Album().MovePhoto(2, 4, false);
    auto step = std::make_shared<CUndoStep>();
    // A move entry names the index the item came from and holds the index it went to. Undo
    // therefore takes B from 4 back to 2, redo takes it from 2 to 4 again, and the item is
    // selected where it lands.
    step->AddItem(CUndoStep::ItemMoved, 2, QString(), 4);
    Album().PushUndoStep(step);
    ASSERT_EQ(Order(), "A,C,D,B,E");

    Album().UndoRedo(true);
    EXPECT_EQ(Order(), "A,B,C,D,E");
    EXPECT_EQ(SelectedIndexes(), std::vector<int>{2});
    Album().UndoRedo(false);
    EXPECT_EQ(Order(), "A,C,D,B,E");
    EXPECT_EQ(SelectedIndexes(), std::vector<int>{4});
}

TEST_F(UndoApply, FullUndoListUndoThenRedo)
{
    MakeAlbum(1);
    // Arc runs through 90, 180, 270 and 0, so neighbouring steps hold different values. The undo
    // leaves 49 steps and the redo brings the list back to 50, without dropping another step.
    for (int i = 0; i < 50; ++i) {
        Album().AddUndoProp(1, QStringLiteral("Arc"), true);
        At(1).Arc = (At(1).Arc + 90) % 360;
    }
    ASSERT_EQ(Album().UndoSteps().Count(), 50);
    Album().UndoRedo(true);
    Album().UndoRedo(false);
    EXPECT_EQ(Album().UndoSteps().Count(), 50);
    EXPECT_EQ(Album().RedoSteps().Count(), 0);
}

TEST_F(UndoApply, UnknownEntryKindsAreSkipped)
{
    MakeAlbum(2);
    auto step = std::make_shared<CUndoStep>();
    // A kind the document does not know has no effect and adds nothing to the inverse, so only the
    // caption entry shows up there. The other entry of the step must still be applied.
    step->AddItem(99, 1, QString());
    step->AddItem(CUndoStep::PropertyChanged, 1, QStringLiteral("Caption"), QStringLiteral("x"));
    Album().PushUndoStep(step);
    Album().UndoRedo(true);
    EXPECT_EQ(At(1).Caption, "x");
    EXPECT_EQ(Album().RedoSteps().Item(1)->Count(), 1);
}

// ------------------------------------------------------------ items taken out and put back

// Steps that take items out and put items back, applied as undo and then as
// redo, leave the album exactly as applying their entries one at a time,
// slot by slot, does: the order, each item's selection and thumbnail, and
// the inverse step.
class UndoItemRuns : public UndoAlbumFixture {
protected:
    // An entry: a property entry (1) writes the comment "c<entry>"; an
    // entry putting an item back (6) holds the object captioned held, none
    // for "", a null object for "null".
    struct Spec {
        // The kinds name what was done, and undoing does the opposite: ItemInserted (5) takes the
        // item out, ItemRemoved (6) puts the held object back in.
        int32_t action;
        int32_t item;
        QString held;
    };

    // The items and every object a step may hold, by caption.
    struct World {
        // Slot 0 is a placeholder, as in the document, so items count from 1 and an empty album
        // has one slot.
        std::vector<std::shared_ptr<CPhoto>> photos;
        // The map is sorted by caption, which makes State list the objects of both worlds in the
        // same order.
        std::map<QString, std::shared_ptr<CPhoto>> objects;
        // Used by the model only; the document keeps its own value in Album_MarkedPhoto.
        int32_t marked = 0;
    };

    // Objects "h1" .. "h6" held by steps, outside the album.
    static void AddHeld(World& world)
    {
        for (int i = 1; i <= 6; ++i) {
            auto photo = std::make_shared<CPhoto>();
            photo->Caption = QStringLiteral("h%1").arg(i);
            // Any nonzero value would do: it shows whether putting the object back reset the
            // thumbnail to 0 or, for a move step, kept it.
            photo->ThumbNailIndex = 7;
            world.objects[photo->Caption] = photo;
        }
    }

    // Objects are looked up by caption in the given world, so the same specs give the document and
    // the model separate steps on separate objects. A caption that the world lacks makes at()
    // throw.
    static std::shared_ptr<CUndoStep> MakeStep(const std::vector<Spec>& specs, World& world, bool keep)
    {
        auto step = std::make_shared<CUndoStep>();
        for (size_t e = 0; e < specs.size(); ++e) {
            const Spec& s = specs[e];
            if (s.action == CUndoStep::PropertyChanged)
                step->AddItem(s.action, s.item, QStringLiteral("Comment"), QStringLiteral("c%1").arg(e + 1));
            else if (s.action == CUndoStep::ItemRemoved && s.held == QLatin1String("null"))
                step->AddItem(s.action, s.item, QString(), std::shared_ptr<CPhoto>());
            else if (s.action == CUndoStep::ItemRemoved && !s.held.isEmpty())
                step->AddItem(s.action, s.item, QString(), world.objects.at(s.held));
            else
                step->AddItem(s.action, s.item, QString());
        }
        step->Special = keep ? CUndoStep::SpecialMoveStep : 0;
        return step;
    }

    // The entries of a step as text: "action/item/comment or caption".
    static QStringList Describe(const CUndoStep& step)
    {
        QStringList out;
        // The two worlds hold different objects, so photos are described by caption. An entry
        // without a value leaves the last part empty, as in "5/3/", and a null object reads
        // "6/2/null".
        for (int32_t e = 1; e <= step.Count(); ++e) {
            QString value;
            if (const auto* t = std::get_if<QString>(&step.Value(e)))
                value = *t;
            else if (const auto* p = std::get_if<std::shared_ptr<CPhoto>>(&step.Value(e)))
                value = *p ? (*p)->Caption : QStringLiteral("null");
            out << QStringLiteral("%1/%2/%3").arg(step.Action(e)).arg(step.Item(e)).arg(value);
        }
        return out;
    }

    // Every object as "caption:selected:thumbnail:comment", and the order.
    static QString State(const World& world)
    {
        QStringList order;
        for (size_t i = 1; i < world.photos.size(); ++i)
            order << (world.photos[i] ? world.photos[i]->Caption : QStringLiteral("-"));
        QStringList objects;
        // Includes objects that are not in the album at the moment, so a selection flag or
        // thumbnail left wrong on an item taken out is noticed too.
        for (const auto& [caption, photo] : world.objects)
            objects << QStringLiteral("%1:%2:%3:%4")
                           .arg(caption)
                           .arg(photo->Selected)
                           .arg(photo->ThumbNailIndex)
                           .arg(photo->Comment);
        return order.join(QLatin1Char(',')) + QStringLiteral(" | ") + objects.join(QLatin1Char(' '));
    }

    // The entries of step applied one at a time from the last, each item
    // taken out or put back slot by slot; the inverse entries in the order
    // they are made.
    static std::shared_ptr<CUndoStep> OneByOne(World& world, const CUndoStep& step)
    {
        auto& photos = world.photos;
        auto inverse = std::make_shared<CUndoStep>();
        const bool keep = (step.Special & CUndoStep::SpecialMoveStep) != 0;
        inverse->Special = keep ? step.Special : 0;
        for (size_t i = 1; i < photos.size(); ++i)
            photos[i]->Selected = false;
        // Each index refers to the album as the entries after it have left it, hence the walk from
        // the last. Take items 1 to 5 and the entries 6/2/h1, 6/2/h2, 6/2/h3, 5/2: item 2 goes
        // first, then h3, h2 and h1 enter at 2, giving 1,h1,h2,h3,3,4,5.
        for (int32_t e = step.Count(); e >= 1; --e) {
            const int32_t item = step.Item(e);
            const int32_t ub = int32_t(photos.size()) - 1;
            // Worked out anew for each entry because the number of items changes on the way. Slot
            // 0 and indexes past the end name no item, and their entries leave no inverse.
            const bool isItem = item >= 1 && item <= ub && photos[size_t(item)];
            switch (step.Action(e)) {
            case CUndoStep::PropertyChanged:
                if (isItem) {
                    CPhoto& p = *photos[size_t(item)];
                    inverse->AddItem(1, item, QStringLiteral("Comment"), p.Comment);
                    p.Comment = std::get<QString>(step.Value(e));
                    p.Selected = true;
                }
                break;
            case CUndoStep::ItemInserted:
                if (isItem) {
                    // Recorded before the erase: the inverse needs the pointer from this slot, and
                    // it keeps the object alive for the redo.
                    inverse->AddItem(6, item, QString(), photos[size_t(item)]);
                    photos.erase(photos.begin() + item);
                }
                break;
            case CUndoStep::ItemRemoved: {
                const auto* held = std::get_if<std::shared_ptr<CPhoto>>(&step.Value(e));
                // One past the last item is allowed and appends. An entry with no value or a null
                // object is skipped.
                if (held && *held && item >= 1 && item <= ub + 1) {
                    inverse->AddItem(5, item, QString());
                    // Opening a slot deselects the current item once and forgets it; an index past
                    // the end waits until the items reach it. With 3 items, marked 5 and h3, h2,
                    // h1 put in at 4, the first two inserts find only 3 and 4 items. At the third,
                    // slot 5 holds h3, which loses its selection.
                    if (world.marked >= 1 && world.marked <= ub) {
                        photos[size_t(world.marked)]->Selected = false;
                        world.marked = 0;
                    }
                    photos.insert(photos.begin() + item, *held);
                    if (!keep)
                        (*held)->ThumbNailIndex = 0;
                    (*held)->Selected = true;
                }
                break;
            }
            default:
                break;
            }
        }
        return inverse;
    }

    // The album of n items and the model's world of the same objects.
    void Compare(int n, int32_t marked, const std::vector<Spec>& specs, bool keep)
    {
        MakeAlbum(n);
        World album;
        // Copies the list of pointers, not the photos, so later changes to the items show through.
        // The order does not follow along, which is why the list is fetched again after each
        // UndoRedo.
        album.photos = Photos();
        for (size_t i = 1; i < album.photos.size(); ++i)
            album.objects[album.photos[i]->Caption] = album.photos[i];
        AddHeld(album);
        World model;
        model.photos.push_back(std::make_shared<CPhoto>());
        for (int i = 1; i <= n; ++i) {
            auto photo = std::make_shared<CPhoto>();
            photo->Caption = QString::number(i);
            // Matches the thumbnail cells MakeAlbum hands out, so both worlds start with equal
            // State text.
            photo->ThumbNailIndex = i * 10;
            model.photos.push_back(photo);
            model.objects[photo->Caption] = photo;
        }
        AddHeld(model);
        model.marked = marked;

        Album().PushUndoStep(MakeStep(specs, album, keep));
        // Set directly instead of through Select, so no item is flagged as selected and the index
        // may even lie past the end.
        Album().Album_MarkedPhoto = marked;
        auto inverse = OneByOne(model, *MakeStep(specs, model, keep));
        Album().UndoRedo(true);
        album.photos = Photos();
        ASSERT_EQ(State(album).toStdString(), State(model).toStdString()) << "undo";
        ASSERT_EQ(Album().RedoSteps().Count(), 1);
        ASSERT_EQ(Describe(*Album().RedoSteps().Item(1)).join(" ").toStdString(),
                  Describe(*inverse).join(" ").toStdString())
            << "undo";
        EXPECT_EQ(Album().RedoSteps().Item(1)->Special, inverse->Special);

        // The redo applies the inverse: a step of the other shape.
        model.marked = Album().Album_MarkedPhoto;
        // The model does not choose a current item as the view does after a change, so it starts
        // the redo with the one the album ended up with.
        const auto again = OneByOne(model, *inverse);
        Album().UndoRedo(false);
        album.photos = Photos();
        ASSERT_EQ(State(album).toStdString(), State(model).toStdString()) << "redo";
        ASSERT_EQ(Describe(*Album().UndoSteps().Item(1)).join(" ").toStdString(),
                  Describe(*again).join(" ").toStdString())
            << "redo";
    }
};

TEST_F(UndoItemRuns, StepsOfEveryShapeEndAsSlotBySlot)
{
    struct Case {
        const char* what;
        int items;
        int32_t marked;
        std::vector<Spec> specs;
        bool keep;
    };
    // The entries of a case take effect from the last to the first. In the first case h1 enters an
    // empty album at 1, then h2 at 2 and so on, each as an append. In "scattered taken out" the
    // two entries for 4 remove items 4 and 5, then index 7 is item 9 and index 2 is item 2,
    // leaving 1,3,6,7,8.
    const Case cases[] = {
        {"all removed: put back from the first",
         0,
         0,
         {{6, 6, "h6"}, {6, 5, "h5"}, {6, 4, "h4"}, {6, 3, "h3"}, {6, 2, "h2"}, {6, 1, "h1"}},
         false},
        {"copies dropped at the front taken out", 8, 0, {{5, 1, ""}, {5, 2, ""}, {5, 3, ""}}, false},
        {"copies dropped at the end taken out", 8, 0, {{5, 6, ""}, {5, 7, ""}, {5, 8, ""}}, false},
        {"scattered, recorded from the highest",
         4,
         2,
         {{6, 8, "h4"}, {6, 6, "h3"}, {6, 3, "h2"}, {6, 1, "h1"}},
         false},
        {"scattered, recorded from the lowest", 6, 0, {{6, 1, "h1"}, {6, 3, "h2"}, {6, 5, "h3"}}, false},
        {"scattered taken out", 9, 0, {{5, 2, ""}, {5, 7, ""}, {5, 4, ""}, {5, 4, ""}}, false},
        {"the same index again and again",
         5,
         0,
         {{6, 2, "h1"}, {6, 2, "h2"}, {6, 2, "h3"}, {5, 2, ""}},
         false},
        {"the same object twice", 3, 0, {{6, 1, "h1"}, {6, 3, "h1"}}, false},
        {"entries that name no item are skipped",
         3,
         0,
         {{5, 0, ""},
          {5, 9, ""},
          {6, 0, "h1"},
          {6, 9, "h2"},
          {6, 2, ""},
          {6, 2, "null"},
          {6, 4, "h3"},
          {5, 3, ""}},
         false},
        {"a move of the selection back, thumbnails kept",
         5,
         0,
         {{6, 3, "3"}, {6, 2, "2"}, {5, 4, ""}, {5, 5, ""}},
         true},
        {"the current item loses its selection when a slot opens",
         5,
         3,
         {{6, 2, "h1"}, {1, 3, ""}, {5, 5, ""}},
         false},
        {"a current item past the end: the last item once the items reach it",
         3,
         5,
         {{6, 4, "h1"}, {6, 4, "h2"}, {6, 4, "h3"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Compare(c.items, c.marked, c.specs, c.keep);
        // A failed ASSERT inside Compare returns only from Compare, so the loop has to stop by
        // itself.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(UndoItemRuns, RandomStepsEndAsSlotBySlot)
{
    // The fixed seed makes each run of a build try the same steps, so a failing round can be
    // repeated by its number.
    std::mt19937 random(106);
    // Gives 0 to n - 1; n must be greater than 0, which is why callers add to counts that can be
    // 0.
    const auto below = [&](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 300; ++round) {
        const int items = below(12);
        std::vector<Spec> specs;
        // A rough running count that keeps most indexes near the real range. It need not be exact:
        // it follows the entries forwards while they are applied backwards, and entries that name
        // no item are to be covered as well.
        int ub = items;
        const int entries = 1 + below(14);
        for (int e = 0; e < entries; ++e) {
            const int kind = below(10);
            // The index runs from 0 to ub + 2, so it can name the placeholder slot, an append or a
            // place past the end.
            Spec s{CUndoStep::ItemInserted, below(ub + 3), QString()};
            if (kind < 2) {
                s.action = CUndoStep::PropertyChanged;
            } else if (kind < 6) {
                s.action = CUndoStep::ItemRemoved;
                // Mostly an object outside the album, else one of its items,
                // no value or a null object.
                const int held = below(9);
                // 0 to 5 pick h1 to h6, 6 picks an item of the album, 7 a null object. With 8, or
                // with 6 in an empty album, held stays empty and the entry gets no value.
                if (held < 6)
                    s.held = QStringLiteral("h%1").arg(held + 1);
                else if (held == 6 && items > 0)
                    s.held = QString::number(1 + below(items));
                else if (held == 7)
                    s.held = QStringLiteral("null");
                ++ub;
            } else {
                ub = std::max(0, ub - 1);
            }
            specs.push_back(s);
        }
        SCOPED_TRACE(round);
        // The current item ranges from 0, meaning none, to one past the last item.
        Compare(items, below(items + 2), specs, below(2) == 1);
        if (HasFatalFailure())
            return;
    }
}

// An item whose file was moved into the photos folder; undo copies the file
// back to where it came from.
class UndoMovedFile : public UndoAlbumFixture {
protected:
    void SetUp() override
    {
        // The base class connects the view to the document, and the test later reads from that
        // view whether a question was asked.
        UndoAlbumFixture::SetUp();
        root = testsupport::HomeDir() + QStringLiteral("/Alben");
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Urlaub_Photos")));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Kamera")));
        formerPath = root + QStringLiteral("/Kamera/strand.jpg");
        // Only the photos folder gets a file. Nothing lies at formerPath, so a file found there
        // after the undo was put there by it.
        Write(root + QStringLiteral("/Urlaub_Photos/strand.jpg"), "photo");

        MakeAlbum({"A", "S"});
        Album().Album_FileName = root + QStringLiteral("/Urlaub.kvb");
        At(2).SetFileName(QStringLiteral("<AlbumPhotosPath>/strand.jpg"));
        // Each record reads "former path|name in the photos folder". This one belongs to no item
        // here and must survive the undo, which may remove only the strand.jpg record.
        Album().Album_MovedFiles.AddItem(QStringLiteral("/other|x.jpg"));
        Album().Album_MovedFiles.AddItem(formerPath + QStringLiteral("|strand.jpg"));
        auto step = std::make_shared<CUndoStep>();
        step->AddItem(CUndoStep::FileMovedIn, 2, formerPath);
        Album().PushUndoStep(step);
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // The file is closed when f goes out of scope, so its bytes are on disk before the
        // document reads them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        // The marker text keeps a missing file apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void ExpectItemForgotten()
    {
        // Undoing the move also takes the item out of the album. The step's inverse is therefore
        // an ItemRemoved entry holding the item, so a redo just puts it back.
        EXPECT_EQ(Order(), "A");
        ASSERT_EQ(Album().Album_MovedFiles.Count(), 1);
        EXPECT_EQ(Album().Album_MovedFiles.Item(1), "/other|x.jpg");
        ASSERT_EQ(Album().RedoSteps().Count(), 1);
        EXPECT_EQ(Album().RedoSteps().Item(1)->Action(1), CUndoStep::ItemRemoved);
    }

    QString root;
    QString formerPath;
};

TEST_F(UndoMovedFile, CopiedBackToTheFormerPath)
{
    Album().UndoRedo(true);

    EXPECT_EQ(Read(formerPath), "photo");
    // The undo copies and does not move, so the file in the photos folder stays.
    EXPECT_EQ(Read(root + QStringLiteral("/Urlaub_Photos/strand.jpg")), "photo");
    ExpectItemForgotten();
    EXPECT_TRUE(View().asked.isEmpty()); // no question may be asked

    // Redo puts the item back without moving the file again.
    const auto item = std::get<std::shared_ptr<CPhoto>>(Album().RedoSteps().Item(1)->Value(1));
    Album().UndoRedo(false);
    // Compares pointers: the redo must bring back the very object the redo step held, at its old
    // index 2.
    EXPECT_EQ(Photos()[2], item);
    EXPECT_EQ(Album().Album_MovedFiles.Count(), 1);
}

TEST_F(UndoMovedFile, AFileNowAtTheFormerPathIsNeverReplaced)
{
    // Occupies the former path before the undo, which then has to choose a free name: the number
    // goes before the extension, giving "strand (2).jpg".
    Write(formerPath, "new picture");

    Album().UndoRedo(true);

    EXPECT_EQ(Read(formerPath), "new picture");
    EXPECT_EQ(Read(root + QStringLiteral("/Kamera/strand (2).jpg")), "photo");
    ExpectItemForgotten();
    EXPECT_TRUE(View().asked.isEmpty()); // no question may be asked
}

} // namespace
