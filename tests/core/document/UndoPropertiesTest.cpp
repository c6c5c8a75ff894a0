// The named accessors of the album item and of the album header, through
// which undo entries read and write properties.
#include "UndoAlbumFixture.h"
#include "core/AlbumProperties.h"
#include "core/CGradation.h"
#include "core/PhotoProperties.h"
#include "support/EveryField.h"

namespace {

TEST(PhotoProperties, TableInFieldOrder)
{
    // The whole table is compared, order included, so adding, removing, renaming or moving an
    // accessor needs a matching change in this list.
    const QStringList expected = {"Caption",
                                  "CaptionFontName",
                                  "CaptionFontSize",
                                  "CaptionFontStyle",
                                  "ThumbNailIndex",
                                  "HideInShow",
                                  "Comment",
                                  "Arc",
                                  "CutArc",
                                  "Gradation",
                                  "SoundFile",
                                  "SoundStart",
                                  "SoundEnd",
                                  "SoundEndPhotos",
                                  "SoundFadeIn",
                                  "SoundFadeOut",
                                  "SoundRepeat",
                                  "LeftCut",
                                  "TopCut",
                                  "RightCut",
                                  "BottomCut",
                                  "AutoShowNext",
                                  "Animation",
                                  "TitleFormat",
                                  "Funimation",
                                  "FunimationStopAfter",
                                  "FunimationStopAtClick",
                                  "ItemType",
                                  "VideoSize",
                                  "VideoCutStart",
                                  "VideoCutEnd",
                                  "Selected",
                                  "PageBreakAfter",
                                  "FileName",
                                  "InPhotoFld"};
    QStringList names;
    for (const auto& a : PhotoProperties::Table())
        names << a.name;
    EXPECT_EQ(names, expected);
}

TEST(PhotoProperties, EveryFieldReadsAndWritesItself)
{
    // Writing each field's value of a changed item into a fresh item makes
    // the two equal field by field.
    CPhoto changed;
    testsupport::SetEveryField(changed);
    // The file name is set last and through its setter, because that setter also works out
    // InPhotoFld, which cannot be written directly.
    changed.SetFileName(QStringLiteral("/bilder/x.jpg"));

    CPhoto fresh;
    for (const auto& a : PhotoProperties::Table()) {
        if (a.name == "Gradation")
            continue; // an object: see CurveIsHeldByReference
        // A read-only accessor has no set function and is skipped for writing, but its value is
        // still compared below. That works for InPhotoFld because FileName stands before it in the
        // table and has already been written to the fresh item.
        if (a.set) {
            EXPECT_TRUE(a.set(fresh, a.get(changed))) << a.name.toStdString();
        }
        // Comparing through the getter after the write shows up a setter that reaches the wrong
        // member, since the field itself would then keep its default.
        EXPECT_EQ(a.get(fresh), a.get(changed)) << a.name.toStdString();
    }
    EXPECT_FALSE(fresh.InPhotoFld()); // worked out by the file name setter
}

TEST(PhotoProperties, LookupWithoutRegardToCase)
{
    CPhoto p;
    EXPECT_TRUE(PhotoProperties::Set(p, u"videosize", 80));
    EXPECT_EQ(p.VideoSize, 80);
    EXPECT_EQ(std::get<int32_t>(PhotoProperties::Get(p, u"VIDEOSIZE")), 80);
    // An unknown name is reported in three ways: Find returns null, Get returns the empty
    // alternative of the value, and Set returns false. None of them throws.
    EXPECT_EQ(PhotoProperties::Find(u"noSuchField"), nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(PhotoProperties::Get(p, u"noSuchField")));
    EXPECT_FALSE(PhotoProperties::Set(p, u"noSuchField", 1));
}

TEST(PhotoProperties, ValuesOfTheWrongKindChangeNothing)
{
    CPhoto p;
    // Known starting values make it visible below that a refused write left the members alone,
    // beyond the false it returned.
    p.Arc = 90;
    p.Caption = QStringLiteral("x");
    // Texts are not parsed as numbers, so "180" is refused for Arc, and the number 5 is likewise
    // not turned into a caption.
    EXPECT_FALSE(PhotoProperties::Set(p, u"Arc", QStringLiteral("180")));
    EXPECT_FALSE(PhotoProperties::Set(p, u"Caption", 5));
    EXPECT_FALSE(PhotoProperties::Set(p, u"InPhotoFld", true)); // read only
    // A null curve has the right type but is refused as well, so the item keeps the curve it was
    // created with.
    EXPECT_FALSE(PhotoProperties::Set(p, u"Gradation", std::shared_ptr<CGradation>()));
    // 1e300 is refused and not clamped, unlike the header's StretchSmall further down, which takes
    // 100000 and stores 32767.
    EXPECT_FALSE(PhotoProperties::Set(p, u"CutArc", 1e300));
    EXPECT_EQ(p.Arc, 90);
    EXPECT_EQ(p.Caption, "x");
    EXPECT_NE(p.Gradation, nullptr);

    // Numbers convert into each other, rounded half to even.
    EXPECT_TRUE(PhotoProperties::Set(p, u"Arc", 180.5));
    // 180.5 lies midway between 180 and 181, and the even neighbour wins; rounding half up would
    // give 181.
    EXPECT_EQ(p.Arc, 180);
    // This is the other direction, a whole number written to a floating-point member.
    EXPECT_TRUE(PhotoProperties::Set(p, u"AutoShowNext", 3));
    EXPECT_EQ(p.AutoShowNext, 3.0);
}

TEST(PhotoProperties, CurveIsHeldByReference)
{
    CPhoto p;
    auto curve = std::make_shared<CGradation>();
    EXPECT_TRUE(PhotoProperties::Set(p, u"Gradation", curve));
    // The pointers are compared, not the curve's contents. Item and undo entry share one object,
    // so changing a curve in place would change the recorded value too; an edit that is to be
    // undone needs a new curve object.
    EXPECT_EQ(p.Gradation, curve);
    EXPECT_EQ(std::get<std::shared_ptr<CGradation>>(PhotoProperties::Get(p, u"gradation")), curve);
}

// The header accessors work on the members of a document, so these tests need the fixture's album,
// while the item tests above get by with a plain CPhoto.
class AlbumPropertiesTest : public UndoAlbumFixture {};

TEST_F(AlbumPropertiesTest, TableOfTheHeader)
{
    // The name is that of the document's member and the key is a short form of it. The key cannot
    // be derived by cutting off a prefix, as Album_CoverName with Cover and Album_Header_TitleFmt
    // with TitleFormat show, so both are written out.
    struct Row {
        const char* name;
        const char* key;
    };
    const Row rows[] = {
        {"Album_Header_Caption", "Caption"},
        {"Album_Header_Comment", "Comment"},
        {"Album_CoverName", "Cover"},
        {"Album_DefPath", "DefPath"},
        {"Album_MediumDescription", "MediumDescription"},
        {"Album_Header_BgColor", "BgColor"},
        {"Album_Header_Animation", "Animation"},
        {"Album_Header_TitleFmt", "TitleFormat"},
        {"Album_Header_StretchSmall", "StretchSmall"},
        {"Album_Infinite", "Infinite"},
        {"Album_TitleFontName", "TitleFontName"},
        {"Album_TitleFontSize", "TitleFontSize"},
        {"Album_TitleFontStyle", "TitleFontStyle"},
        {"Album_SubtitleFontName", "SubtitleFontName"},
        {"Album_SubtitleFontSize", "SubtitleFontSize"},
        {"Album_SubtitleFontStyle", "SubtitleFontStyle"},
        {"Album_PhotosPerSinglePage", "PhotosPerSinglePage"},
        {"Album_PhotosPerDoublePage", "PhotosPerDoublePage"},
    };
    const auto& table = AlbumProperties::Table();
    // The sizes must agree before the loop, which uses one index for both tables.
    ASSERT_EQ(table.size(), std::size(rows));
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].name, rows[i].name);
        EXPECT_EQ(table[i].key, rows[i].key);
        // Looking up the upper-case key must lead back to this very entry. Comparing addresses
        // also shows that no two keys differ by case alone, since the later one would then find
        // the earlier one or the reverse.
        EXPECT_EQ(AlbumProperties::FindKey(QString::fromLatin1(rows[i].key).toUpper()), &table[i]);
    }
}

TEST_F(AlbumPropertiesTest, ReadAndWriteTheDocumentsMembers)
{
    AlbumDocument& album = Album();
    // The mixed spelling checks that names are found without regard to case, as for the item
    // properties.
    EXPECT_TRUE(AlbumProperties::Set(album, u"album_coverNAME", QStringLiteral("Holz")));
    EXPECT_EQ(album.Album_CoverName, "Holz");
    EXPECT_TRUE(AlbumProperties::Set(album, u"Album_Header_StretchSmall", 100000)); // clamped to 16 bits
    EXPECT_EQ(album.Album_Header_StretchSmall, 32767);
    EXPECT_TRUE(AlbumProperties::Set(album, u"Album_Infinite", true));
    EXPECT_TRUE(album.Album_Infinite);
    EXPECT_EQ(std::get<int32_t>(AlbumProperties::Get(album, u"Album_PhotosPerDoublePage")), 4);
    // A member of the document is not reachable just because it exists; the name has to be in the
    // table.
    EXPECT_FALSE(
        AlbumProperties::Set(album, u"Album_FileName", QStringLiteral("x"))); // not a header property
    // A text is refused for a number here as well, and the earlier value 3 stays.
    EXPECT_FALSE(AlbumProperties::Set(album, u"Album_PhotosPerSinglePage", QStringLiteral("5")));
    EXPECT_EQ(album.Album_PhotosPerSinglePage, 3);
}

} // namespace
