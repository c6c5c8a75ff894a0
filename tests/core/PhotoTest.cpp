// The album item, the item array of the open album and the deferral of item
// and album values to the program settings.
#include "QStringPrint.h"
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "support/EveryField.h"

#include <gtest/gtest.h>

using namespace modAlsoInViewer;

namespace {

// Every public field of two items, one line per field for a readable failure.
void ExpectSameFields(const CPhoto& a, const CPhoto& b)
{
    EXPECT_EQ(a.Caption, b.Caption);
    EXPECT_EQ(a.CaptionFontName, b.CaptionFontName);
    EXPECT_EQ(a.CaptionFontSize, b.CaptionFontSize);
    EXPECT_EQ(a.CaptionFontStyle, b.CaptionFontStyle);
    EXPECT_EQ(a.ThumbNailIndex, b.ThumbNailIndex);
    EXPECT_EQ(a.HideInShow, b.HideInShow);
    EXPECT_EQ(a.Comment, b.Comment);
    EXPECT_EQ(a.Arc, b.Arc);
    EXPECT_EQ(a.CutArc, b.CutArc);
    // The curves are compared by content, because Gradation is a pointer and two equal items may
    // hold different curve objects. The first item's pointer is dereferenced, so that item must
    // have a curve.
    EXPECT_TRUE(a.Gradation->Equals(b.Gradation));
    EXPECT_EQ(a.SoundFile, b.SoundFile);
    EXPECT_EQ(a.SoundStart, b.SoundStart);
    EXPECT_EQ(a.SoundEnd, b.SoundEnd);
    EXPECT_EQ(a.SoundEndPhotos, b.SoundEndPhotos);
    EXPECT_EQ(a.SoundFadeIn, b.SoundFadeIn);
    EXPECT_EQ(a.SoundFadeOut, b.SoundFadeOut);
    EXPECT_EQ(a.SoundRepeat, b.SoundRepeat);
    EXPECT_EQ(a.LeftCut, b.LeftCut);
    EXPECT_EQ(a.TopCut, b.TopCut);
    EXPECT_EQ(a.RightCut, b.RightCut);
    EXPECT_EQ(a.BottomCut, b.BottomCut);
    EXPECT_EQ(a.AutoShowNext, b.AutoShowNext);
    EXPECT_EQ(a.Animation, b.Animation);
    EXPECT_EQ(a.TitleFormat, b.TitleFormat);
    EXPECT_EQ(a.Funimation, b.Funimation);
    EXPECT_EQ(a.FunimationStopAfter, b.FunimationStopAfter);
    EXPECT_EQ(a.FunimationStopAtClick, b.FunimationStopAtClick);
    EXPECT_EQ(a.ItemType, b.ItemType);
    EXPECT_EQ(a.VideoSize, b.VideoSize);
    EXPECT_EQ(a.VideoCutStart, b.VideoCutStart);
    EXPECT_EQ(a.VideoCutEnd, b.VideoCutEnd);
    EXPECT_EQ(a.Selected, b.Selected);
    EXPECT_EQ(a.PageBreakAfter, b.PageBreakAfter);
    // The name is the one value here read through an accessor. InPhotoFld is not compared, so a
    // caller that cares about it checks it separately.
    EXPECT_EQ(a.FileName(), b.FileName());
}

// Puts the program settings back after each test.
class Deferral : public ::testing::Test {
protected:
    // The settings are globals shared by the tests of this program, so a value left changed would
    // reach the next test. Fixed values are written back, not saved ones: a test that changes a
    // further setting needs a line for it here.
    void TearDown() override
    {
        CfgDefaultEffect = 2;
        CfgDefaultTitleFormat = 2;
        CfgBlackBackground = true;
        CfgStretchSmallPhotos = true;
    }
};

} // namespace

TEST(Photo, NewItemHasTheDefaults)
{
    const CPhoto p;
    EXPECT_TRUE(p.Caption.isEmpty());
    EXPECT_TRUE(p.CaptionFontName.isEmpty());
    // In the size, style, animation and title format, -1 means "not set here". It cannot be 0,
    // because 0 is a value of its own in the style, animation and format tests below.
    EXPECT_EQ(p.CaptionFontSize, -1);
    EXPECT_EQ(p.CaptionFontStyle, -1);
    EXPECT_EQ(p.ThumbNailIndex, 0);
    EXPECT_FALSE(p.HideInShow);
    EXPECT_EQ(p.Arc, 0);
    EXPECT_EQ(p.CutArc, 0.0f);
    // ASSERT ends the test on a null curve, since the next line dereferences it.
    ASSERT_TRUE(p.Gradation);
    EXPECT_FALSE(p.Gradation->IsSet());
    EXPECT_EQ(p.SoundStart + p.SoundEnd + p.SoundEndPhotos + p.SoundFadeIn + p.SoundFadeOut, 0);
    EXPECT_EQ(p.LeftCut + p.TopCut + p.RightCut + p.BottomCut, 0);
    EXPECT_EQ(p.AutoShowNext, 0.0);
    EXPECT_EQ(p.Animation, -1);
    EXPECT_EQ(p.TitleFormat, -1);
    EXPECT_EQ(p.Funimation, 0);
    EXPECT_EQ(p.ItemType, 0);
    EXPECT_EQ(p.VideoSize, 100);
    EXPECT_EQ(p.VideoCutStart + p.VideoCutEnd, 0);
    EXPECT_FALSE(p.Selected || p.PageBreakAfter || p.SoundRepeat || p.FunimationStopAtClick);
    EXPECT_TRUE(p.FileName().isEmpty());
    // A new item gives false although its name is empty, whereas SetFileName with an empty text
    // gives true in the next test. The flag is therefore not simply worked out from the current
    // name.
    EXPECT_FALSE(p.InPhotoFld());
}

TEST(Photo, InPhotoFldFollowsTheFileName)
{
    // The token must stand at the very start and be complete with its closing bracket, but its
    // case is free. A leading space or a missing ">" makes the result false, and an empty name
    // counts as inside.
    const struct {
        const char* fileName;
        bool inPhotoFld;
    } cases[] = {
        {"", true},
        {"<ALBUMPHOTOSPATH>\\a.jpg", true},
        {"<AlbumPhotosPath>\\a.jpg", true},
        {"<albumphotospath>/a.jpg", true},
        {"<AlbumPhotosPath>a.jpg", true}, // the token alone decides
        {"<AlbumPhotosPath>", true},
        {"C:\\Bilder\\a.jpg", false},
        {"/home/u/Bilder/a.jpg", false},
        {"<AlbumPhotos", false},
        {" <AlbumPhotosPath>\\a.jpg", false},
    };
    for (const auto& c : cases) {
        CPhoto p;
        p.SetFileName(QString::fromUtf8(c.fileName));
        EXPECT_EQ(p.InPhotoFld(), c.inPhotoFld) << c.fileName;
        // The name comes back exactly as it was set: the token is neither expanded nor brought to
        // one spelling.
        EXPECT_EQ(p.FileName(), QString::fromUtf8(c.fileName));
    }
}

TEST(Photo, DuplicateSharesNothing)
{
    CPhoto p;
    testsupport::SetEveryField(p);
    // The name is set after the other fields, so that the token path holds whatever the helper may
    // have put there.
    p.SetFileName(QStringLiteral("<AlbumPhotosPath>\\film.mpg"));

    const auto copy = p.Duplicate();
    ExpectSameFields(*copy, p);
    EXPECT_TRUE(copy->InPhotoFld());
    EXPECT_TRUE(copy->Selected);

    // The curve is a separate object.
    ASSERT_NE(copy->Gradation, p.Gradation);
    // The filled curve maps 0 to 1. Lowering the copy by 1 makes its curve the identity again,
    // while the original must still give 1; with a shared curve both would change and the checks
    // on the original would fail.
    copy->Gradation->ChangeBrightness(-1);
    EXPECT_FALSE(copy->Gradation->IsSet());
    EXPECT_TRUE(p.Gradation->IsSet());
    EXPECT_EQ(p.Gradation->Value(0), 1);

    // A missing curve becomes a new identity curve.
    p.Gradation.reset();
    EXPECT_FALSE(p.Duplicate()->Gradation->IsSet());

    CPhoto outside;
    outside.SetFileName(QStringLiteral("/home/u/a.jpg"));
    // The flag is carried over in both directions: true for the token path above, false for a path
    // outside.
    EXPECT_FALSE(outside.Duplicate()->InPhotoFld());
}

TEST(Photo, ItemArrayStartsWithTheSpareItem)
{
    // A new album document holds the spare item alone.
    const AlbumDocument album;
    // The size must be asserted before element 0 is touched.
    ASSERT_EQ(album.Photos().size(), 1u);
    ASSERT_TRUE(album.Photos()[0]);
    EXPECT_FALSE(album.Photos()[0]->InPhotoFld());
    // The upper bound is the last index, not the number of items: one element gives 0. Index 0
    // belongs to the spare item, so PhotoAt(0) gives null although the array holds an object
    // there.
    EXPECT_EQ(album.PhotosUpperBound(), 0);
    EXPECT_EQ(album.PhotoAt(0), nullptr);
}

TEST_F(Deferral, AnimationAndTitleFormat)
{
    CfgDefaultEffect = 31;
    CfgDefaultTitleFormat = 3;
    // The item's value wins, then the album's, then the setting. So {7, 5} gives 7, {-1, 5} gives
    // 5 and {-1, -1} gives 31. The pair {0, 5} gives 0, because 0 is a real choice, and -9 defers
    // just as -1 does.
    const struct {
        int32_t item, album, expected;
    } animations[] = {{-1, -1, 31}, {-1, 5, 5}, {7, 5, 7}, {0, 5, 0}, {7, -1, 7}, {-9, -9, 31}};
    for (const auto& c : animations) {
        CPhoto p;
        p.Animation = c.item;
        EXPECT_EQ(p.EffectiveAnimation(c.album), c.expected) << c.item << " " << c.album;
    }
    // The title format follows the same chain: {-1, 0} stops at the album's 0 and does not go on
    // to the setting's 3.
    const struct {
        int32_t item, album, expected;
    } formats[] = {{-1, -1, 3}, {-1, 0, 0}, {4, 1, 4}, {2, -1, 2}};
    for (const auto& c : formats) {
        CPhoto p;
        p.TitleFormat = c.item;
        EXPECT_EQ(p.EffectiveTitleFormat(c.album), c.expected) << c.item << " " << c.album;
    }
    // These functions take the last step of the chain alone, from the album to the setting.
    EXPECT_EQ(AlbumAnimation(-1), 31);
    EXPECT_EQ(AlbumAnimation(12), 12);
    EXPECT_EQ(AlbumTitleFormat(-1), 3);
    EXPECT_EQ(AlbumTitleFormat(1), 1);
}

TEST_F(Deferral, BackgroundAndStretching)
{
    CfgBlackBackground = true;
    EXPECT_EQ(AlbumBgColor(-1), 0);
    CfgBlackBackground = false;
    // 16777215 is 0xFFFFFF, white; the setting chooses between black and white only while the
    // album has no colour.
    EXPECT_EQ(AlbumBgColor(-1), 16777215);
    EXPECT_EQ(AlbumBgColor(0x00FF00), 0x00FF00);
    // The setting still asks for white here, so a result of 0 shows that an album's explicit black
    // is not taken for "not set".
    EXPECT_EQ(AlbumBgColor(0), 0);

    // With -1 the setting passes through; 0 and 1 are each paired with the opposite setting, so
    // the album's value must have decided.
    const struct {
        int16_t album;
        bool setting, expected;
    } cases[] = {{-1, true, true}, {-1, false, false}, {0, true, false}, {1, false, true}};
    for (const auto& c : cases) {
        CfgStretchSmallPhotos = c.setting;
        EXPECT_EQ(AlbumStretchSmall(c.album), c.expected) << c.album << " " << c.setting;
    }
}

TEST(Photo, CaptionFontDefersFieldByFieldToTheBuiltInFont)
{
    CPhoto p;
    EXPECT_EQ(p.EffectiveCaptionFontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(p.EffectiveCaptionFontSize(), 22);
    EXPECT_EQ(p.EffectiveCaptionFontStyle(), 2);
    // Setting one field must not stop the others from deferring: the name is still the built-in
    // one while the size is already 30.
    p.CaptionFontSize = 30;
    EXPECT_EQ(p.EffectiveCaptionFontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(p.EffectiveCaptionFontSize(), 30);
    p.CaptionFontName = QStringLiteral("Arial");
    // Style 0 is a valid choice and must not fall back to the built-in 2; only the name uses an
    // empty text for "not set".
    p.CaptionFontStyle = 0;
    EXPECT_EQ(p.EffectiveCaptionFontName(), QStringLiteral("Arial"));
    EXPECT_EQ(p.EffectiveCaptionFontStyle(), 0);
}
