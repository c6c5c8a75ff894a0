// Inserting, moving, copying and removing items of the open album, with the
// undo steps the operations on the selection record.
#include "UndoAlbumFixture.h"
#include "core/AlbumDocument.h"

namespace {

class AlbumOps : public UndoAlbumFixture {};

TEST_F(AlbumOps, InsertPhotoSlotOpensASlotAndForgetsTheMarkedItem)
{
    MakeAlbum({"A", "B", "C", "D"});
    Select({2});
    ASSERT_EQ(Album().Album_MarkedPhoto, 2);

    Album().InsertPhotoSlot(3);

    EXPECT_EQ(Order(), "A,B,C,C,D"); // slot 3 still refers to C until filled
    EXPECT_EQ(Photos()[3], Photos()[4]);
    EXPECT_FALSE(At(2).Selected);
    EXPECT_EQ(Album().Album_MarkedPhoto, 0);
    EXPECT_TRUE(Album().Album_Changed);
}

TEST_F(AlbumOps, InsertPhotoSlotOnePastTheEndMovesNothing)
{
    MakeAlbum({"A", "B", "C", "D"});
    const auto before = Items();

    Album().InsertPhotoSlot(5);

    ASSERT_EQ(Count(), 5);
    EXPECT_EQ(Photos()[5], nullptr);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Photos()[size_t(i)], before[size_t(i - 1)]);
}

TEST_F(AlbumOps, InsertPhotoSlots)
{
    struct Case {
        int position, count;
        const char* order; // before the caller fills the slots
        int first;
    };
    const Case cases[] = {
        {2, 2, "A,B,C,B,C,D", 2}, {1, 1, "A,A,B,C,D", 1}, {0, 2, "A,B,C,D,-,-", 5}, // outside: the last slots
        {4, 2, "A,B,C,D,-,D", 4}, // the last item moves behind the slots
        {5, 2, "A,B,C,D,-,-", 5}, // past the end: the last slots
        {-3, 1, "A,B,C,D,-", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << ", count " << c.count);
        MakeAlbum({"A", "B", "C", "D"});
        EXPECT_EQ(Album().InsertPhotoSlots(c.position, c.count, false), c.first);
        EXPECT_EQ(Order(), c.order);
        EXPECT_TRUE(Album().Album_Changed);
    }
}

TEST_F(AlbumOps, InsertPhotoSlotsIntoAnArrayGrownBefore)
{
    MakeAlbum({"A", "B", "C", "D"});
    std::vector<std::shared_ptr<CPhoto>> items = Photos();
    items.resize(items.size() + 2);
    Album().SetPhotos(items);
    EXPECT_EQ(Album().InsertPhotoSlots(2, 2, true), 2);
    EXPECT_EQ(Order(), "A,B,C,B,C,D");
}

TEST_F(AlbumOps, MovePhoto)
{
    struct Case {
        int from, to;
        const char* order;
    };
    const Case cases[] = {
        {2, 4, "A,C,D,B,E"}, {4, 2, "A,D,B,C,E"}, {3, 3, "A,B,C,D,E"},
        {1, 5, "B,C,D,E,A"}, {5, 1, "E,A,B,C,D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        MakeAlbum({"A", "B", "C", "D", "E"});
        Album().MovePhoto(c.from, c.to, true);
        EXPECT_EQ(Order(), c.order);
        EXPECT_TRUE(Album().Album_Changed); // also for a move onto itself
    }
}

TEST_F(AlbumOps, MovePhotoOutsideTheItemsChangesNothing)
{
    for (auto [from, to] : {std::pair{0, 2}, {2, 6}, {6, 1}, {-1, 1}}) {
        MakeAlbum({"A", "B", "C", "D", "E"});
        Album().MovePhoto(from, to, false);
        EXPECT_EQ(Order(), "A,B,C,D,E");
        EXPECT_EQ(Count(), 5);
    }
}

TEST_F(AlbumOps, MoveSelectedPhotosAndOneUndo)
{
    struct Case {
        int position;
        const char* order;
    };
    const Case cases[] = {
        {5, "1,4,2,3,5,6"}, // behind item 4
        {0, "1,4,5,6,2,3"}, // to the end
        {1, "2,3,1,4,5,6"}, // to the front
        {3, "1,2,3,4,5,6"}, // before an item of the selection itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position);
        MakeAlbum(6);
        const auto before = Items();
        Select({2, 3});

        Album().MoveSelectedPhotos(c.position, true);

        EXPECT_EQ(Order(), c.order);
        EXPECT_TRUE(Album().Album_Changed);
        EXPECT_EQ(SelectedIndexes().size(), 2u); // the moved items stay selected
        ASSERT_EQ(Album().UndoSteps().Count(), 1);
        EXPECT_EQ(Album().UndoSteps().Item(1)->Special, CUndoStep::SpecialMoveStep);

        Album().UndoRedo(true);

        EXPECT_EQ(Order(), "1,2,3,4,5,6");
        EXPECT_EQ(Items(), before); // the same objects
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(At(i).ThumbNailIndex, i * 10) << "item " << i << " keeps its thumbnail";
        EXPECT_EQ(SelectedIndexes(), (std::vector<int>{2, 3}));
        ASSERT_EQ(Album().RedoSteps().Count(), 1);
        EXPECT_EQ(Album().RedoSteps().Item(1)->Special, CUndoStep::SpecialMoveStep);

        Album().UndoRedo(false);
        EXPECT_EQ(Order(), c.order);
    }
}

TEST_F(AlbumOps, MoveSelectedPhotosWithoutSelectionDoesNothing)
{
    MakeAlbum(4);
    Album().MoveSelectedPhotos(1, false);
    Album().CopySelectedPhotos(1, false);
    EXPECT_EQ(Order(), "1,2,3,4");
    EXPECT_FALSE(Album().Album_Changed);
    EXPECT_EQ(Album().UndoSteps().Count(), 0);
}

TEST_F(AlbumOps, CopySelectedPhotosUndoAndRedo)
{
    MakeAlbum(5);
    At(2).Comment = QStringLiteral("zwei");
    At(2).Gradation->SetValue(10, 40);
    Select({2, 4});

    Album().CopySelectedPhotos(1, true);

    EXPECT_EQ(Order(), "2,4,1,2,3,4,5");
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{1, 2})); // the copies, not the originals
    EXPECT_EQ(At(1).ThumbNailIndex, 0);
    EXPECT_EQ(At(2).ThumbNailIndex, 0);
    EXPECT_EQ(At(4).ThumbNailIndex, 20); // the original keeps its thumbnail
    EXPECT_EQ(At(1).Comment, "zwei");
    EXPECT_NE(At(1).Gradation, At(4).Gradation); // copies share nothing
    EXPECT_TRUE(Album().Album_Changed);
    ASSERT_EQ(Album().UndoSteps().Count(), 1);
    EXPECT_EQ(Album().UndoSteps().Item(1)->Count(), 2);
    const auto copies = std::vector{Photos()[1], Photos()[2]};

    Album().UndoRedo(true);
    EXPECT_EQ(Order(), "1,2,3,4,5");
    EXPECT_TRUE(SelectedIndexes().empty());

    Album().UndoRedo(false);
    EXPECT_EQ(Order(), "2,4,1,2,3,4,5");
    EXPECT_EQ(Photos()[1], copies[0]); // the same objects come back
    EXPECT_EQ(Photos()[2], copies[1]);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{1, 2}));
    EXPECT_EQ(At(1).ThumbNailIndex, 0);
}

TEST_F(AlbumOps, CopySelectedPhotosAtTheEnd)
{
    MakeAlbum(3);
    Select({1});
    Album().CopySelectedPhotos(0, false);
    EXPECT_EQ(Order(), "1,2,3,1");
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{4}));
}

TEST_F(AlbumOps, CopyTrustsOnlyTheSelectionFlags)
{
    // A stale count of selected items must neither overwrite an item nor
    // leave an empty slot.
    MakeAlbum(4);
    Select({1});
    At(3).Selected = true; // not counted yet
    ASSERT_EQ(Album().SelectedCount, 1);

    Album().CopySelectedPhotos(2, false);

    EXPECT_EQ(Order(), "1,1,3,2,3,4");
    Album().UndoRedo(true);
    EXPECT_EQ(Order(), "1,2,3,4");
}

TEST_F(AlbumOps, RemovePhotoSlot)
{
    MakeAlbum({"A", "B", "C", "D"});
    Album().RemovePhotoSlot(2);
    EXPECT_EQ(Order(), "A,C,D");
    EXPECT_FALSE(Album().Album_Changed); // the caller marks the change
    Album().RemovePhotoSlot(3);          // the last one: only shrinks
    EXPECT_EQ(Order(), "A,C");
    Album().RemovePhotoSlot(3); // outside: nothing
    Album().RemovePhotoSlot(0);
    EXPECT_EQ(Order(), "A,C");

    MakeAlbum(0);
    Album().RemovePhotoSlot(1);
    EXPECT_EQ(Photos().size(), 1u); // the spare item stays
}

TEST_F(AlbumOps, InsertedItemUndoAndRedo)
{
    // An empty page inserted as a command of the album editing records it.
    MakeAlbum({"A", "B", "C"});
    auto page = std::make_shared<CPhoto>();
    page->Comment = QStringLiteral("Leere Seite");
    page->Caption = QStringLiteral("P");
    Album().InsertPhotoSlot(2);
    Album().SetPhotoAt(2, page);
    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::ItemInserted, 2, QString());
    Album().PushUndoStep(step);
    ASSERT_EQ(Order(), "A,P,B,C");

    Album().UndoRedo(true);
    EXPECT_EQ(Order(), "A,B,C");
    Album().UndoRedo(false);
    EXPECT_EQ(Order(), "A,P,B,C");
    EXPECT_EQ(Photos()[2], page);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{2}));
    EXPECT_EQ(Album().Album_MarkedPhoto, 2);
}

TEST_F(AlbumOps, RemovedItemsUndoAndRedo)
{
    // Removing items 2 and 4 records them from the highest index down.
    MakeAlbum({"A", "B", "C", "D", "E"});
    const auto before = Items();
    auto step = std::make_shared<CUndoStep>();
    for (int i : {4, 2}) {
        step->AddItem(CUndoStep::ItemRemoved, i, QString(), Photos()[size_t(i)]);
        Album().RemovePhotoSlot(i);
    }
    Album().PushUndoStep(step);
    ASSERT_EQ(Order(), "A,C,E");

    Album().UndoRedo(true);
    EXPECT_EQ(Items(), before);
    EXPECT_EQ(SelectedIndexes(), (std::vector<int>{2, 4}));
    EXPECT_EQ(At(2).ThumbNailIndex, 0); // no move step: thumbnails are made again
    EXPECT_EQ(At(3).ThumbNailIndex, 30);

    Album().UndoRedo(false);
    EXPECT_EQ(Order(), "A,C,E");
}

} // namespace
