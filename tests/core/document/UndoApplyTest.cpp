// Applying undo and redo: every entry kind, the inverse step, the selection
// and current item afterwards, thumbnail markers, and the undo of a file that
// was moved into the photos folder.
#include "UndoAlbumFixture.h"
#include "core/AlbumDocument.h"
#include "core/CGradation.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFile>

namespace {

class UndoApply : public UndoAlbumFixture {};

TEST_F(UndoApply, EmptyListsChangeNothing)
{
    MakeAlbum(3);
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
    for (int e = 1; e <= 3; ++e)
        EXPECT_EQ(std::get<QString>(inverse->Value(e)), QStringLiteral("neu %1").arg(inverse->Item(e)));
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
        std::function<bool(const CPhoto&)> isOld;
    };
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
        EXPECT_EQ(Album().SelectedCount, 1);
        EXPECT_EQ(Album().Album_MarkedPhoto, 4);
    }
}

TEST_F(UndoApply, CurrentItemRemovedByUndoIsForgotten)
{
    MakeAlbum(3);
    Select({3});
    Album().CopySelectedPhotos(0, false); // the copy becomes item 4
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
    Album().AddUndoProp(2, QStringLiteral("Arc"), true, true);
    At(2).Arc = 90;
    Album().Album_ThumbNailsChanged = false;

    Album().UndoRedo(true);
    EXPECT_EQ(At(2).Arc, 0);
    EXPECT_EQ(At(2).ThumbNailIndex, 0);
    EXPECT_EQ(At(3).ThumbNailIndex, 30);
    EXPECT_TRUE(Album().Album_ThumbNailsChanged);
    EXPECT_EQ(SelectedIndexes(), std::vector<int>{2});

    At(2).ThumbNailIndex = 55; // made again meanwhile
    Album().Album_ThumbNailsChanged = false;
    Album().UndoRedo(false);
    EXPECT_EQ(At(2).Arc, 90);
    EXPECT_EQ(At(2).ThumbNailIndex, 0);
    EXPECT_TRUE(Album().Album_ThumbNailsChanged);
    ASSERT_EQ(Album().UndoSteps().Count(), 1);
    EXPECT_EQ(Album().UndoSteps().Item(1)->Action(2), CUndoStep::ThumbnailMarker);
}

TEST_F(UndoApply, AlbumProperties)
{
    MakeAlbum(2);
    Album().Album_Header_Caption = QStringLiteral("Urlaub 2004");
    Album().Album_Header_StretchSmall = 1;
    Album().Album_Infinite = true;
    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("Header_Caption"), QStringLiteral("Urlaub"));
    step->AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("Header_StretchSmall"), -1);
    step->AddItem(CUndoStep::AlbumPropChanged, 0, QStringLiteral("Infinite"), false);
    Album().PushUndoStep(step);

    Album().UndoRedo(true);
    EXPECT_EQ(Album().Album_Header_Caption, "Urlaub");
    EXPECT_EQ(Album().Album_Header_StretchSmall, -1);
    EXPECT_FALSE(Album().Album_Infinite);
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
    step->AddItem(CUndoStep::CurveChanged, 1, QString(), oldCurve);
    auto newCurve = oldCurve->Clone();
    newCurve->ChangeBrightness(20);
    At(1).Gradation = newCurve;
    Album().PushUndoStep(step);

    Album().UndoRedo(true);
    EXPECT_EQ(At(1).Gradation, oldCurve);
    EXPECT_FALSE(At(1).Gradation->IsSet());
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
    step->AddItem(99, 1, QString());
    step->AddItem(CUndoStep::PropertyChanged, 1, QStringLiteral("Caption"), QStringLiteral("x"));
    Album().PushUndoStep(step);
    Album().UndoRedo(true);
    EXPECT_EQ(At(1).Caption, "x");
    EXPECT_EQ(Album().RedoSteps().Item(1)->Count(), 1);
}

// An item whose file was moved into the photos folder; undo copies the file
// back to where it came from.
class UndoMovedFile : public UndoAlbumFixture {
protected:
    void SetUp() override
    {
        UndoAlbumFixture::SetUp();
        root = testsupport::HomeDir() + QStringLiteral("/Alben");
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Urlaub_Photos")));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Kamera")));
        formerPath = root + QStringLiteral("/Kamera/strand.jpg");
        Write(root + QStringLiteral("/Urlaub_Photos/strand.jpg"), "photo");

        MakeAlbum({"A", "S"});
        Album().Album_FileName = root + QStringLiteral("/Urlaub.kvb");
        At(2).SetFileName(QStringLiteral("<AlbumPhotosPath>/strand.jpg"));
        Album().Album_MovedFiles.AddItem(QStringLiteral("/other|x.jpg"));
        Album().Album_MovedFiles.AddItem(formerPath + QStringLiteral("|strand.jpg"));
        auto step = std::make_shared<CUndoStep>();
        step->AddItem(CUndoStep::FileMovedIn, 2, formerPath);
        Album().PushUndoStep(step);
    }

    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void ExpectItemForgotten()
    {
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
    EXPECT_EQ(Read(root + QStringLiteral("/Urlaub_Photos/strand.jpg")), "photo");
    ExpectItemForgotten();
    EXPECT_TRUE(View().asked.isEmpty()); // no question may be asked

    // Redo puts the item back without moving the file again.
    const auto item = std::get<std::shared_ptr<CPhoto>>(Album().RedoSteps().Item(1)->Value(1));
    Album().UndoRedo(false);
    EXPECT_EQ(Photos()[2], item);
    EXPECT_EQ(Album().Album_MovedFiles.Count(), 1);
}

TEST_F(UndoMovedFile, AFileNowAtTheFormerPathIsNeverReplaced)
{
    Write(formerPath, "new picture");

    Album().UndoRedo(true);

    EXPECT_EQ(Read(formerPath), "new picture");
    EXPECT_EQ(Read(root + QStringLiteral("/Kamera/strand (2).jpg")), "photo");
    ExpectItemForgotten();
    EXPECT_TRUE(View().asked.isEmpty()); // no question may be asked
}

} // namespace
