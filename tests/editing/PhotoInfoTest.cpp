// The info card of the photo list: resting the mouse on an item shows a box
// under its thumbnail with the caption and the file name, faded in; resting
// again on an item with a transition of its own plays that transition over
// the cell; leaving the item or the list takes the box away.
#include "PhotosPageFixture.h"
#include "editing/PhotoListPage.h"
#include "photoedit/frmAniPreview.h"
#include "platform/forms/Overlay.h"
#include "platform/forms/PointerOut.h"
#include "support/RunUntil.h"

#include <QCursor>

using testsupport::RunUntil;

namespace {

class PhotoInfo : public editingtest::PhotosPage {
protected:
    void SetUp() override
    {
        PhotosPage::SetUp();
        MakeAlbum(QStringLiteral("ppp"));
        WaitForThumbnails();
        M().BarAnimations = false;
    }
    void TearDown() override
    {
        frmAniPreview::PlayScript = nullptr;
        M().PhotoList().PhotoInfoFadeObserver = nullptr;
        QCursor::setPos(QPoint(-100, -100));
        PhotosPage::TearDown();
    }
    // The mouse comes to rest at `at` of the list (or, with onList false, at
    // that screen point), as the window system reports it.
    void RestAt(QPoint at, bool onList = true)
    {
        const QPoint global = onList ? List()->mapToGlobal(at) : at;
        QCursor::setPos(global);
        if (onList)
            Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    }
    forms::PictureBox& Card() { return M().PhotoList().picPhotoInfo; }
    // The card's place, in the list's pixels.
    QRect CardInList()
    {
        const QRect r = Card().ScreenRect();
        return QRect(List()->mapFromGlobal(r.topLeft()), r.size());
    }
    // Dark text pixels in a band of the card.
    int InkIn(int top, int bottom)
    {
        const QImage s = Card().Surface();
        int n = 0;
        for (int y = top + 2; y < std::min(bottom, s.height()) - 2; ++y)
            for (int x = 2; x < s.width() - 2; ++x)
                n += qGray(s.pixel(x, y)) < 100;
        return n;
    }
};

} // namespace

TEST_F(PhotoInfo, ACaptionedPhotoShowsCaptionAndFileNameUnderItsThumbnail)
{
    P(2).Caption = QStringLiteral("Am Strand");
    RestAt(CellMiddle(2));
    EXPECT_FALSE(Card().Visible()) << "nothing before the mouse has rested";
    ASSERT_TRUE(RunUntil([&] { return Card().Visible(); }, 5000));
    int32_t X, Y;
    M().PhotoList().GetPhotoPos(2, X, Y);
    EXPECT_EQ(CardInList().topLeft(), QPoint(X + 2, Y - M().PhotoList().PhotosScroll.Value() + 93));
    EXPECT_EQ(Card().Height(), 50);
    EXPECT_GE(Card().Width(), 126);
    EXPECT_GT(InkIn(0, 25), 20) << "the caption on the first line";
    EXPECT_GT(InkIn(25, 50), 20) << "the file name on the second";
    EXPECT_EQ(Card().Surface().pixel(0, 0) | 0xFF000000u, qRgb(153, 153, 153)) << "grey frame";
    EXPECT_EQ(M().PhotoList().InfoCardItem(), 2);

    // Off the list: the card goes at once.
    RestAt(List()->mapToGlobal(QPoint(-40, -40)), false);
    ASSERT_TRUE(RunUntil([&] { return !Card().Visible(); }, 2000));
    EXPECT_EQ(M().PhotoList().InfoCardItem(), 0);
}

TEST_F(PhotoInfo, WhileTheCardShowsThePointerIsAskedAfterAtAHumanRate)
{
    // A pointer resting on the cell costs next to nothing: the check whether
    // it left runs as seldom as every other hover look's.
    P(2).Caption = QStringLiteral("Am Strand");
    RestAt(CellMiddle(2));
    ASSERT_TRUE(RunUntil([&] { return Card().Visible(); }, 5000));
    const int32_t check = M().PhotoList().InfoCardPointerCheck();
    EXPECT_EQ(check, forms::PointerOutInterval);
    EXPECT_GE(check, 20);
}

TEST_F(PhotoInfo, AShortFileNameAloneShowsNoCard)
{
    // A file of the album's photos folder is named without the folder.
    P(1).SetFileName(modAlsoInViewer::AlbumPhotosPathToken + QStringLiteral("\\b1.jpg"));
    RestAt(CellMiddle(1));
    ASSERT_TRUE(RunUntil([&] { return M().PhotoList().InfoCardItem() == 1; }, 5000));
    EXPECT_FALSE(Card().Visible()) << "the cell's own caption line already says it";
    EXPECT_FALSE(M().PhotoList().InfoCardWaiting()) << "no transition of its own to preview";
}

TEST_F(PhotoInfo, ASecondRestPreviewsTheItemsOwnTransitionOnly)
{
    struct Case {
        int32_t animation;
        bool hidden;
        int32_t previewed; // -1: no preview
    };
    const Case cases[] = {{7, false, 7}, {-1, false, -1}, {0, false, -1}, {7, true, -1}};
    for (const Case& c : cases) {
        P(3).Animation = c.animation;
        P(3).HideInShow = c.hidden;
        P(3).Caption = QStringLiteral("Abendrot");
        int32_t played = -1;
        frmAniPreview::PlayScript = [&](frmAniPreview&, int32_t effect) { played = effect; };
        RestAt(CellMiddle(3));
        ASSERT_TRUE(RunUntil([&] { return M().PhotoList().InfoCardItem() == 3; }, 5000)) << c.animation;
        RunUntil([&] { return played != -1 || !M().PhotoList().InfoCardWaiting(); }, 4000);
        EXPECT_EQ(played, c.previewed) << c.animation << " hidden " << c.hidden;
        EXPECT_FALSE(forms::IsLoaded<frmAniPreview>());
        // Away and back for the next case.
        RestAt(List()->mapToGlobal(QPoint(-40, -40)), false);
        ASSERT_TRUE(RunUntil([&] { return M().PhotoList().InfoCardItem() == 0; }, 2000));
    }
}

TEST_F(PhotoInfo, TheCardFadesInOnTheScreenBeforeItBecomesAWindow)
{
    M().BarAnimations = true;
    P(1).Caption = QStringLiteral("Berge");
    std::vector<double> opacities;
    QImage seen;
    M().PhotoList().PhotoInfoFadeObserver = [&](forms::ScreenOverlay& overlay) {
        opacities.push_back(overlay.Widget()->windowOpacity());
        EXPECT_FALSE(Card().Visible()) << "the box window waits for the fade";
        seen = overlay.Presented();
    };
    RestAt(CellMiddle(1));
    ASSERT_TRUE(RunUntil([&] { return Card().Visible(); }, 5000));
    ASSERT_EQ(opacities.size(), 9u) << "alpha 20, 30, ... 100";
    for (size_t i = 1; i < opacities.size(); ++i)
        EXPECT_GT(opacities[i], opacities[i - 1]);
    EXPECT_NEAR(opacities.back(), 0.91, 0.02) << "nearly opaque when the box takes over";
    ASSERT_EQ(seen.size(), QSize(Card().Width(), Card().Height()));
    EXPECT_EQ(seen.pixel(0, 0) | 0xFF000000u, qRgb(153, 153, 153)) << "the box's own picture is faded";

    // Without bar animations the box comes at once.
    RestAt(List()->mapToGlobal(QPoint(-40, -40)), false);
    ASSERT_TRUE(RunUntil([&] { return !Card().Visible(); }, 2000));
    opacities.clear();
    M().BarAnimations = false;
    P(2).Caption = QStringLiteral("Tal");
    RestAt(CellMiddle(2));
    ASSERT_TRUE(RunUntil([&] { return Card().Visible(); }, 5000));
    EXPECT_TRUE(opacities.empty()) << "without bar animations the card comes at once";
}

// The card under the resting mouse names the item at its place, also when
// Strg+Z brings back the item a deletion took from there.
TEST_F(PhotoInfo, AfterUndoTheCardNamesTheItemBackUnderTheMouse)
{
    P(2).Caption = QStringLiteral("Am Strand");
    P(3).Caption = QStringLiteral("Abendrot über den Bergen");
    RestAt(CellMiddle(2));
    ASSERT_TRUE(RunUntil([&] { return Card().Visible(); }, 5000));
    const QImage strand = Card().Surface();

    // Deleted: the next item comes to the place, and the mouse rests on it.
    Click(2);
    Key(Qt::Key_Delete);
    ASSERT_EQ(P(2).Caption, QStringLiteral("Abendrot über den Bergen"));
    Mouse(QEvent::MouseMove, CellMiddle(1), Qt::NoButton, Qt::NoButton);
    RestAt(CellMiddle(2));
    ASSERT_TRUE(RunUntil([&] { return Card().Visible(); }, 5000));
    const QImage abendrot = Card().Surface();
    ASSERT_NE(abendrot, strand);

    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(P(2).Caption, QStringLiteral("Am Strand"));
    EXPECT_TRUE(RunUntil([&] { return Card().Visible() && Card().Surface() == strand; }, 2000))
        << "the card still names the item the undo took away";
}

TEST_F(PhotoInfo, RemovingThePhotoUnderTheMouseTakesItsCardAway)
{
    P(2).Caption = QStringLiteral("Am Strand");
    P(3).Caption = QStringLiteral("Abendrot über den Bergen");
    RestAt(CellMiddle(3));
    ASSERT_TRUE(RunUntil([&] { return Card().Visible(); }, 5000));
    const QImage abendrot = Card().Surface();
    Click(2);
    // The help bubbles that the first click brings are gone, as the user
    // closes them.
    shelltest::UnloadHelpBubbles();
    Mouse(QEvent::MouseMove, CellMiddle(1), Qt::NoButton, Qt::NoButton);
    RestAt(CellMiddle(2));
    ASSERT_TRUE(RunUntil([&] { return Card().Visible() && Card().Surface() != abendrot; }, 5000));
    const QImage strand = Card().Surface();

    // Removed while the mouse rests on it: the next item comes to its place,
    // and the card names that one, the mouse never moving.
    Key(Qt::Key_Delete);
    ASSERT_EQ(P(2).Caption, QStringLiteral("Abendrot über den Bergen"));
    EXPECT_TRUE(RunUntil([&] { return Card().Visible() && Card().Surface() == abendrot; }, 2000))
        << "the card still names the removed photo";
    EXPECT_NE(Card().Surface(), strand);
}
