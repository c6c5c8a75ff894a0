// The album file as text: the writer's lines and the tolerant reader.
#include "QStringPrint.h"
#include "core/AlbumFileFormat.h"
#include "platform/sys/TextFile.h"
#include "support/EveryField.h"

#include <QLocale>
#include <gtest/gtest.h>

using albumfile::AlbumHeader;
using albumfile::AlbumReader;
using albumfile::WriteAlbumLines;

namespace {

using testsupport::SetEveryField;

// The two locales differ where it matters to the format: German takes a comma as decimal mark and
// a point as group separator, C takes the point as decimal mark. Running a key under both shows
// whether its number follows the locale, as CutArc does, or ignores it, as AutoShowNext does.
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kC = QLocale::c();

// Returns count + 1 entries. Slot 0 is a placeholder that the writer passes over and that the
// reader also puts into its own list, so real items start at index 1 and Items(0) stands for an
// album without items.
std::vector<std::shared_ptr<CPhoto>> Items(int count)
{
    std::vector<std::shared_ptr<CPhoto>> photos{std::make_shared<CPhoto>()};
    for (int i = 0; i < count; ++i)
        photos.push_back(std::make_shared<CPhoto>());
    return photos;
}

// The item key lines of a one-item album (without <Photo>, FileName= and </Photo>).
QStringList ItemLines(const CPhoto& photo, const QLocale& locale = kC)
{
    // The writer wants shared pointers, while the caller hands over a plain reference, so a
    // duplicate is put in slot 1 behind the placeholder.
    std::vector<std::shared_ptr<CPhoto>> photos{std::make_shared<CPhoto>(), photo.Duplicate()};
    const QStringList lines = WriteAlbumLines(AlbumHeader(), photos, nullptr, locale);
    const qsizetype start = lines.indexOf(QStringLiteral(" <Photo>"));
    // The length leaves out the opening tag and the two closing tags at the end. A default item
    // gives 12 lines with " <Photo>" at index 8, so 12 - 8 - 3 = 1 line remains, the file name,
    // which the next step removes.
    QStringList keys = lines.mid(start + 1, lines.size() - start - 3);
    keys.removeIf([](const QString& l) { return l.startsWith(QLatin1String("  FileName=")); });
    return keys;
}

AlbumReader Read(const QStringList& lines, const QLocale& locale = kC)
{
    // A new reader for each call, so no header value or item of an earlier read can reach the next
    // check.
    AlbumReader reader(locale);
    reader.ReadLines(lines);
    return reader;
}

// A reader fed a header block with the given lines.
AlbumHeader ReadHeader(const QStringList& keyLines)
{
    // The tags are needed because key lines outside a block are ignored.
    return Read(QStringList{"<Header>"} + keyLines + QStringList{"</Header>"}).Header;
}

// The single item of an album whose item holds the given key lines.
std::shared_ptr<CPhoto> ReadItem(const QStringList& keyLines, const QLocale& locale = kC)
{
    AlbumReader r =
        Read(QStringList{"<Photos>", "<Photo>"} + keyLines + QStringList{"</Photo>", "</Photos>"}, locale);
    // This has to be EXPECT and not ASSERT: the fatal form returns without a value and so compiles
    // only in functions that return void. The two entries are the placeholder and the item.
    EXPECT_EQ(r.Photos.size(), 2u);
    // The shared pointer keeps the item alive after the local reader is gone.
    return r.Photos.back();
}

} // namespace

TEST(AlbumFileWriter, EmptyAlbumIsSevenLines)
{
    // Comment, Cover and DefPath are written even when empty, while a list that holds just the
    // placeholder gets no <Photos> block at all. Other tests rely on the seven lines as a fixed
    // offset.
    AlbumHeader h;
    h.Caption = QStringLiteral("Urlaub");
    EXPECT_EQ(WriteAlbumLines(h, Items(0)), (QStringList{"<Header>", " Version=3.0", " Caption=Urlaub",
                                                         " Comment=", " Cover=", " DefPath=", "</Header>"}));
}

TEST(AlbumFileWriter, DefaultItemIsThreeLines)
{
    auto photos = Items(1);
    photos[1]->SetFileName(QStringLiteral("/bilder/a.jpg"));
    const QStringList lines = WriteAlbumLines(AlbumHeader(), photos);
    // mid(7) skips the header block. The item has defaults except for its file name, so no other
    // key may show up between its tags.
    EXPECT_EQ(lines.mid(7),
              (QStringList{"<Photos>", " <Photo>", "  FileName=/bilder/a.jpg", " </Photo>", "</Photos>"}));
}

TEST(AlbumFileWriter, HeaderKeysInOrderWithViewerKeysAfterDefPath)
{
    AlbumHeader h;
    h.Caption = QStringLiteral("C");
    h.Comment = QStringLiteral("Zeile 1|Zeile 2");
    h.CoverName = QStringLiteral("Holz");
    h.DefPath = QStringLiteral("<AlbumPhotosPath>");
    h.MediumDescription = QStringLiteral("CD 1");
    // The zeros here and below are deliberate: StretchSmall, TitleFormat, TitleFontSize and
    // SubtitleFontStyle must still be written when 0, so zero cannot serve as the mark for "not
    // set".
    h.StretchSmall = 0;
    h.BgColor = 255;
    h.Animation = 5;
    h.TitleFmt = 0;
    h.Infinite = true;
    h.TitleFontName = QStringLiteral("Arial");
    h.TitleFontSize = 0;
    h.TitleFontStyle = 3;
    h.SubtitleFontName = QStringLiteral("Verdana");
    h.SubtitleFontSize = 12;
    h.SubtitleFontStyle = 0;
    h.PhotosPerSinglePage = 5;
    h.PhotosPerDoublePage = 6;
    // The viewer keys reach the writer through an optional pointer. Without it their lines are
    // missing altogether, as in the seven-line album; with it they stand between DefPath and
    // MediumDescription, and a false flag is written as 0.
    albumfile::ViewerKeys viewer;
    viewer.RandomEffects = QStringLiteral("1 3 4");
    viewer.PresentationMode = 2;
    viewer.PageViewShadow = false;
    EXPECT_EQ(WriteAlbumLines(h, Items(0), &viewer), (QStringList{"<Header>",
                                                                  " Version=3.0",
                                                                  " Caption=C",
                                                                  " Comment=Zeile 1|Zeile 2",
                                                                  " Cover=Holz",
                                                                  " DefPath=<AlbumPhotosPath>",
                                                                  " RandomEffects=1 3 4",
                                                                  " PresentationMode=2",
                                                                  " PageViewShadow=0",
                                                                  " MediumDescription=CD 1",
                                                                  " StretchSmall=0",
                                                                  " BgColor=255",
                                                                  " Animation=5",
                                                                  " TitleFormat=0",
                                                                  " Infinite=1",
                                                                  " TitleFontName=Arial",
                                                                  " TitleFontSize=0",
                                                                  " TitleFontStyle=3",
                                                                  " SubtitleFontName=Verdana",
                                                                  " SubtitleFontSize=12",
                                                                  " SubtitleFontStyle=0",
                                                                  " PhotosPerSinglePage=5",
                                                                  " PhotosPerDoublePage=6",
                                                                  "</Header>"}));
}

TEST(AlbumFileWriter, ItemKeysInOrderAndTheirConditions)
{
    CPhoto p;
    // The helper gives the fields values that differ from what the writer leaves out, so each
    // condition lets its key through. A caption of "a=b" also shows that the writer does not
    // escape the equals sign.
    SetEveryField(p);
    QStringList expected{"  Caption=a=b",      "  Comment=c", "  HideInShow=1",
                         "  ThumbNailIndex=7", "  Arc=270",   "  CutArc=-2.25"};
    QStringList curve;
    // The expected curve runs from 1 to 256. Its last point lies above the byte range, so a writer
    // that limited the points to 255 would fail here.
    for (int i = 0; i < 256; ++i)
        curve << QString::number(i + 1);
    // The negative AutoShowNext is written as it stands; limiting it is left to the reader.
    // CaptionFontSize and CaptionFontStyle appear with 0, since only -1 suppresses the size.
    expected << "  Gradation=" + curve.join(u',')
             << QStringList{"  SoundFile=<AlbumPhotosPath>\\s.mp3",
                            "  SoundEndPhotos=3",
                            "  SoundStart=100",
                            "  SoundEnd=200",
                            "  SoundFadeIn=10",
                            "  SoundFadeOut=20",
                            "  SoundRepeat=1",
                            "  LeftCut=1",
                            "  TopCut=2",
                            "  RightCut=3",
                            "  BottomCut=4",
                            "  AutoShowNext=-1.25",
                            "  Animation=0",
                            "  TitleFormat=4",
                            "  Funimation=2",
                            "  FunimationStopAfter=3",
                            "  FunimationStopAtClick=1",
                            "  ItemType=1",
                            "  VideoSize=50",
                            "  VideoCutStart=1",
                            "  VideoCutEnd=9",
                            "  CaptionFontName=Arial",
                            "  CaptionFontSize=0",
                            "  CaptionFontStyle=0",
                            "  PageBreakAfter=1"};
    EXPECT_EQ(ItemLines(p), expected);
}

TEST(AlbumFileWriter, ValuesThatAreNotWritten)
{
    CPhoto p;
    // With Funimation at 0, both keys that depend on it, the stop time and the stop at click, must
    // be dropped although they are set below.
    p.Funimation = 0;
    p.FunimationStopAfter = 3; // only with an animated effect
    p.FunimationStopAtClick = true;
    p.CaptionFontSize = -1;
    p.VideoCutStart = 0;
    p.VideoCutEnd = -5;
    // 100 is the size that gets no line; the 50 set by SetEveryField does get one. A negative
    // VideoCutEnd and a thumbnail index or font size of -1 are left out in the same way.
    p.VideoSize = 100;
    p.ThumbNailIndex = -1;
    EXPECT_EQ(ItemLines(p), QStringList());
}

TEST(AlbumFileWriter, PointNumbersIgnoreTheLocaleAndTheCutAngleFollowsIt)
{
    CPhoto p;
    p.AutoShowNext = 2.5;
    p.CutArc = 12.5f;
    // CutArc has a comma under the German locale while AutoShowNext keeps its point. An album must
    // therefore be read with the locale it was written with, or its cut angle can come back wrong.
    EXPECT_EQ(ItemLines(p, kGerman), (QStringList{"  CutArc=12,5", "  AutoShowNext=2.5"}));
    EXPECT_EQ(ItemLines(p, kC), (QStringList{"  CutArc=12.5", "  AutoShowNext=2.5"}));
    // A whole number of seconds is written without a decimal point or trailing zeros.
    p.AutoShowNext = 3;
    p.CutArc = 0.1f; // seven digits, not the float's noise
    EXPECT_EQ(ItemLines(p, kGerman), (QStringList{"  CutArc=0,1", "  AutoShowNext=3"}));
}

TEST(AlbumFileWriter, LineBreaksInTextsCannotStartNewLines)
{
    AlbumHeader h;
    // In a caption each break character turns into one blank, so "\r\n" leaves two. In the comment
    // a break turns into "|", and there "\r\n" counts as a single break.
    h.Caption = QStringLiteral("a\r\nb");
    h.Comment = QStringLiteral("eins\r\nzwei\ndrei|vier");
    auto photos = Items(1);
    // If the break were kept, the rest of this caption would become a line of its own and read
    // back as the item's FileName.
    photos[1]->Caption = QStringLiteral("x\r\n  FileName=/etc/passwd");
    photos[1]->SetFileName(QStringLiteral("/a\nb.jpg"));
    const QStringList lines = WriteAlbumLines(h, photos);
    EXPECT_TRUE(lines.contains(QStringLiteral(" Caption=a  b")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" Comment=eins|zwei|drei|vier")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  Caption=x    FileName=/etc/passwd")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  FileName=/a b.jpg")));
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n')) << line.toStdString();
    // Read back, the injected key stays part of the caption.
    AlbumReader r = Read(lines);
    EXPECT_EQ(r.Photos[1]->FileName(), QStringLiteral("/a b.jpg"));
}

TEST(AlbumFileWriter, PhotosFolderTokenIsWrittenWithABackslash)
{
    // The token is recognised in any case and written in its one spelling, followed by exactly one
    // backslash, which is added if the stored path has no separator. With folderOnly a trailing
    // separator is dropped. Paths without the token pass through unchanged, whichever slashes they
    // use.
    struct Case {
        const char* stored;
        bool folderOnly;
        const char* written;
    } cases[] = {
        {"<AlbumPhotosPath>/a.jpg", false, "<AlbumPhotosPath>\\a.jpg"},
        {"<albumphotospath>\\a.jpg", false, "<AlbumPhotosPath>\\a.jpg"},
        {"<AlbumPhotosPath>a.jpg", false, "<AlbumPhotosPath>\\a.jpg"},
        {"<AlbumPhotosPath>", true, "<AlbumPhotosPath>"},
        {"<AlbumPhotosPath>/", true, "<AlbumPhotosPath>"},
        {"/home/u/Bilder/a.jpg", false, "/home/u/Bilder/a.jpg"},
        {"C:\\Bilder\\a.jpg", false, "C:\\Bilder\\a.jpg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(albumfile::PathForFile(QString::fromUtf8(c.stored), c.folderOnly),
                  QString::fromUtf8(c.written))
            << c.stored;
    // The way back turns backslashes into slashes only behind the token. "C:\a.jpg" has no token
    // and keeps its backslash.
    EXPECT_EQ(albumfile::PathFromFile(QStringLiteral("<AlbumPhotosPath>\\sub\\a.jpg")),
              QStringLiteral("<AlbumPhotosPath>/sub/a.jpg"));
    EXPECT_EQ(albumfile::PathFromFile(QStringLiteral("C:\\a.jpg")), QStringLiteral("C:\\a.jpg"));
}

TEST(AlbumFileReader, HeaderKeyLines)
{
    // A line is split at its first "=", so "Caption=a=b=c" keeps "a=b=c" as its value. Keys match
    // in any case, and blanks around key and value are cut off.
    struct Case {
        QStringList lines;
        QString caption;
    } cases[] = {
        {{"  CAPTION = Mein Album  "}, "Mein Album"},
        {{"Caption=a=b=c"}, "a=b=c"},
        {{"Caption=x", "=Caption"}, "x"},  // a line starting with "=" is ignored
        {{"Caption=x", "Caption"}, ""},    // a bare key empties it
        {{"Caption=x", "Caption=y"}, "y"}, // the last of duplicate keys wins
        {{"caption=\t"}, "\t"},            // tabs are no blanks
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadHeader(c.lines).Caption, c.caption) << c.lines.join(u'|').toStdString();
}

TEST(AlbumFileReader, BlocksAndTheirPlaces)
{
    // A key line inside <Photos> but before <Photo> is ignored; a <Photo>
    // block outside <Photos> too; no <Header> keeps the reset header.
    AlbumReader r = Read({"<Photo>", "Caption=lost", "</Photo>", "<PHOTOS>", " Caption=ignored", " <photo>",
                          "  caption=one", " </PHOTO>", " Caption=ignored", "</Photos>", "Caption=outside"});
    // The two entries are the placeholder and the item "one", whose tags also show that upper and
    // lower case do not matter. The check is fatal because the next line reads index 1.
    ASSERT_EQ(r.Photos.size(), 2u);
    EXPECT_EQ(r.Photos[1]->Caption, QStringLiteral("one"));
    EXPECT_EQ(r.Header.Caption, QString());
    EXPECT_EQ(r.Header.Version, QStringLiteral("1.0"));
    EXPECT_EQ(r.Header.PhotosPerSinglePage, 3);

    EXPECT_EQ(ReadHeader({"Version=3.0"}).Version, QStringLiteral("3.0"));
    // A header without a Version line gives the same "1.0" as an album without a header, so a
    // caller cannot tell the two apart by the version.
    EXPECT_EQ(ReadHeader({"Caption=a"}).Version, QStringLiteral("1.0"));
    // Header keys inside an item are item keys.
    EXPECT_EQ(ReadItem({"Cover=x", "Caption=c"})->Caption, QStringLiteral("c"));
}

TEST(AlbumFileReader, HeaderConversions)
{
    // A number other than 0 counts as true, not just the 1 that the writer puts out. Text that is
    // no number leaves the flag false.
    EXPECT_TRUE(ReadHeader({"Infinite=2"}).Infinite);
    EXPECT_FALSE(ReadHeader({"Infinite=0"}).Infinite);
    EXPECT_FALSE(ReadHeader({"Infinite=abc"}).Infinite);
    EXPECT_EQ(ReadHeader({"BgColor=16777215"}).BgColor, 16777215);
    // -1 is the value for "no colour of its own"; 0 could not take that part, since it is a colour
    // too.
    EXPECT_EQ(ReadHeader({"BgColor=abc"}).BgColor, -1);
    EXPECT_EQ(ReadHeader({"StretchSmall=0"}).StretchSmall, 0);
    EXPECT_EQ(ReadHeader({"TitleFontSize=2.5"}).TitleFontSize, 2); // halves to even
    EXPECT_EQ(ReadHeader({"TitleFontSize=3.5"}).TitleFontSize, 4);
    EXPECT_EQ(ReadHeader({"DefPath=<AlbumPhotosPath>"}).DefPath, QStringLiteral("<AlbumPhotosPath>"));
    // The viewer's keys are not the editor's business.
    const AlbumHeader h = ReadHeader({"PresentationMode=3", "RandomEffects=1 2", "PageViewShadow=0"});
    EXPECT_EQ(h.Caption, QString());
}

TEST(AlbumFileReader, NumbersFromTheFileStayInTheRangeTheirUseAllows)
{
    // Out-of-range values are treated in two ways. Photos per page move to the nearest limit: 0
    // and -7 become 1, and 100 becomes 9. For Animation, TitleFormat, BgColor and TitleFontSize no
    // nearest value is taken; they fall back to -1.
    struct Case {
        const char* line;
        int32_t AlbumHeader::*field;
        int32_t expected;
    } header[] = {
        {"PhotosPerSinglePage=0", &AlbumHeader::PhotosPerSinglePage, 1},
        {"PhotosPerSinglePage=-7", &AlbumHeader::PhotosPerSinglePage, 1},
        {"PhotosPerSinglePage=100", &AlbumHeader::PhotosPerSinglePage, 9},
        {"PhotosPerDoublePage=0", &AlbumHeader::PhotosPerDoublePage, 2},
        {"PhotosPerDoublePage=99999999999", &AlbumHeader::PhotosPerDoublePage, 4}, // no 32-bit number
        {"Animation=35", &AlbumHeader::Animation, -1},
        {"TitleFormat=99", &AlbumHeader::TitleFmt, -1},
        {"BgColor=-5", &AlbumHeader::BgColor, -1},
        {"TitleFontSize=100000", &AlbumHeader::TitleFontSize, -1},
    };
    for (const Case& c : header)
        EXPECT_EQ(ReadHeader({c.line}).*c.field, c.expected) << c.line;
    // Only the sign of StretchSmall counts: 7 becomes 1, -7 becomes -1, and 0 stays 0.
    EXPECT_EQ(ReadHeader({"StretchSmall=7"}).StretchSmall, 1);
    EXPECT_EQ(ReadHeader({"StretchSmall=-7"}).StretchSmall, -1);

    // Arc is brought into one full turn and then has to be a quarter turn: 450 becomes 90, -90
    // becomes 270, and 45 becomes 0. The smallest 32-bit number leaves 232 after the turn is taken
    // out, which is no quarter turn, so it gives 0. Sound times and cuts move to the nearest
    // limit, while an unknown Animation, TitleFormat, Funimation or ItemType goes back to its
    // default.
    struct ItemCase {
        const char* line;
        int32_t CPhoto::*field;
        int32_t expected;
    } items[] = {
        {"ThumbNailIndex=2000000000", &CPhoto::ThumbNailIndex, 0},
        {"ThumbNailIndex=-5", &CPhoto::ThumbNailIndex, 0},
        {"ThumbNailIndex=-1", &CPhoto::ThumbNailIndex, -1},
        {"ThumbNailIndex=3640", &CPhoto::ThumbNailIndex, 3640},
        {"Arc=450", &CPhoto::Arc, 90},
        {"Arc=-90", &CPhoto::Arc, 270},
        {"Arc=45", &CPhoto::Arc, 0},
        {"Arc=-2147483648", &CPhoto::Arc, 0},
        {"SoundStart=-5", &CPhoto::SoundStart, 0},
        {"SoundEnd=2147483647", &CPhoto::SoundEnd, albumfile::MaxMilliseconds},
        {"SoundFadeIn=-1", &CPhoto::SoundFadeIn, 0},
        {"SoundFadeOut=90000000", &CPhoto::SoundFadeOut, albumfile::MaxMilliseconds},
        {"LeftCut=-3", &CPhoto::LeftCut, 0},
        {"BottomCut=99999", &CPhoto::BottomCut, 32767},
        {"Animation=1000", &CPhoto::Animation, -1},
        {"TitleFormat=5", &CPhoto::TitleFormat, -1},
        {"Funimation=16", &CPhoto::Funimation, 0},
        {"ItemType=7", &CPhoto::ItemType, 0},
        {"VideoSize=-1", &CPhoto::VideoSize, 0},
        {"CaptionFontStyle=64", &CPhoto::CaptionFontStyle, -1},
    };
    // std::shared_ptr has no operator->*, so the member pointer is applied to the raw pointer. The
    // temporary item lives until the end of the full expression, which covers the access.
    for (const ItemCase& c : items)
        EXPECT_EQ(ReadItem({c.line}).get()->*c.field, c.expected) << c.line;

    EXPECT_EQ(ReadItem({"AutoShowNext=-3"})->AutoShowNext, 0.0);
    EXPECT_EQ(ReadItem({"AutoShowNext=1e300"})->AutoShowNext, albumfile::MaxSeconds);
    // 1e30 still fits into a float, so the 360 comes from the range limit and not from a failed
    // conversion.
    EXPECT_EQ(ReadItem({"CutArc=1e30"})->CutArc, 360.0f);

    // The old brightness key cannot overflow the curve.
    auto bright = ReadItem({"brightness=2147483647", "brightness=2147483647"});
    // The stored curve may go past a byte but stops at 510, which is 2 * 255, after two huge
    // changes. ByteValue then cuts the point to 255 for use as a pixel value.
    EXPECT_EQ(bright->Gradation->Value(0), 510);
    EXPECT_EQ(bright->Gradation->ByteValue(0), 255);
}

TEST(AlbumFileReader, ItemConversions)
{
    EXPECT_EQ(ReadItem({"AutoShowNext=.5"})->AutoShowNext, 0.5);
    EXPECT_EQ(ReadItem({"AutoShowNext=0.5"})->AutoShowNext, 0.5);
    EXPECT_EQ(ReadItem({"AutoShowNext=abc"})->AutoShowNext, 0.0);
    // AutoShowNext reads the leading part that forms a number with a decimal point and ignores the
    // rest: "2,5" stops at the comma and gives 2, just as "1.5s" below gives 1.5. Text without
    // such a beginning gives 0.
    EXPECT_EQ(ReadItem({"AutoShowNext=2,5"})->AutoShowNext, 2.0);
    EXPECT_EQ(ReadItem({"FunimationStopAfter=1.5s"})->FunimationStopAfter, 1.5);
    EXPECT_FALSE(ReadItem({"HideInShow=abc"})->HideInShow);
    // The flag takes words as well as numbers. "True" sets it in any case, -1 sets it as a number
    // other than 0, and a later "false" clears it again.
    EXPECT_TRUE(ReadItem({"HideInShow=True"})->HideInShow);
    EXPECT_TRUE(ReadItem({"HideInShow=-1"})->HideInShow);
    EXPECT_FALSE(ReadItem({"HideInShow=1", "HideInShow=false"})->HideInShow);
    EXPECT_EQ(ReadItem({"CutArc=12,5"}, kGerman)->CutArc, 12.5f);
    EXPECT_EQ(ReadItem({"CutArc=12.5"}, kC)->CutArc, 12.5f);
    EXPECT_EQ(ReadItem({"CutArc=x"})->CutArc, 0.0f);
    EXPECT_EQ(ReadItem({"SoundStart=1.000"}, kGerman)->SoundStart, 1000); // the locale's group separator

    // Reading changes the separator but keeps the token as the file spells it, so InPhotoFld has
    // to recognise it in any case. The one spelling comes back when the album is written.
    auto token = ReadItem({"FileName=<ALBUMPHOTOSPATH>\\a.jpg", "SoundFile=<AlbumPhotosPath>\\s.mp3"});
    EXPECT_EQ(token->FileName(), QStringLiteral("<ALBUMPHOTOSPATH>/a.jpg"));
    EXPECT_TRUE(token->InPhotoFld());
    EXPECT_EQ(token->SoundFile, QStringLiteral("<AlbumPhotosPath>/s.mp3"));
    EXPECT_FALSE(ReadItem({"FileName=/bilder/a.jpg"})->InPhotoFld());
}

TEST(AlbumFileReader, ToneCurveAndOldBrightness)
{
    QStringList values;
    for (int i = 0; i < 256; ++i)
        values << QString::number(255 - i);
    const QString inverted = "Gradation=" + values.join(u',');

    auto b20 = ReadItem({"brightness=20"});
    ASSERT_TRUE(b20->Gradation->IsSet());
    // An unset curve maps each point to itself, so a brightness of 20 gives 0 + 20 = 20 at the
    // start and 255 + 20 = 275 at the end, not cut to 255.
    EXPECT_EQ(b20->Gradation->Value(0), 20);
    EXPECT_EQ(b20->Gradation->Value(255), 275);
    // A brightness of 0 changes nothing, so the curve stays unset.
    EXPECT_FALSE(ReadItem({"brightness=0"})->Gradation->IsSet());
    // A later curve replaces, an earlier one is changed by the brightness.
    EXPECT_EQ(ReadItem({"brightness=20", inverted})->Gradation->Value(0), 255);
    // Order matters: here the inverted curve starts at 255 and gains 20, while in the line above
    // the curve comes last and the 20 is lost.
    EXPECT_EQ(ReadItem({inverted, "brightness=20"})->Gradation->Value(0), 275);
    // 255 values leave the curve.
    values.removeLast();
    // A curve needs all 256 points; a shorter list is ignored as a whole instead of being filled
    // up.
    EXPECT_FALSE(ReadItem({"Gradation=" + values.join(u',')})->Gradation->IsSet());
}

TEST(AlbumFileReader, ThumbnailCellCountIsTheHighestCell)
{
    AlbumReader r =
        Read({"<Photos>", "<Photo>", "ThumbNailIndex=3", "</Photo>", "<Photo>", "ThumbNailIndex=12",
              "</Photo>", "<Photo>", "ThumbNailIndex=99999999", "</Photo>", "</Photos>"});
    // The index 99999999 is out of range and is read as 0, so it cannot drive up the count and
    // with it the number of thumbnail cells. The highest valid index, 12, remains.
    EXPECT_EQ(r.ThumbnailCellCount, 12);
}

TEST(AlbumFileReader, ItemCountHasALimit)
{
    QStringList lines{"<Photos>"};
    for (int i = 0; i < albumfile::MaxItems + 5; ++i)
        lines << "<Photo>"
              << "Caption=x"
              << "</Photo>";
    AlbumReader r = Read(lines);
    // The five surplus items are dropped without ending the read. The extra 1 is the placeholder,
    // which does not count towards the limit.
    EXPECT_EQ(r.Photos.size(), size_t(albumfile::MaxItems) + 1);
}

TEST(AlbumFileReader, BytesReadAsTheirLinesAndItemsPastTheLimitPassedOver)
{
    // The file's bytes give what its lines give: line ends of every kind, a
    // byte-order mark, Windows-1252 text, blanks around tags; past the limit
    // only the tags that close a skipped item count, so a header after the
    // items is still read.
    QByteArray many = "<Photos>\r\n";
    // This fills the album exactly to the limit, so both items in the block appended below are
    // surplus.
    for (int i = 0; i < albumfile::MaxItems; ++i)
        many += " <Photo>\r\n  Caption=x\r\n </Photo>\r\n";
    // A surplus item must end only at a line that is a closing tag by itself. The second <Photo>
    // inside it opens nothing new, and "Caption=</Photo>" must not close it, but "</PHOTO>" with
    // blanks around it does.
    const QByteArray past = " <Photo>\r\n  FileName=<AlbumPhotosPath>\\b.jpg\r\n  <Photo>\r\n"
                            "  Caption=</Photo>\r\n   </PHOTO>   \r\n <Photo>\r\n  Caption=y\r\n</photo>\r\n";
    // The first case mixes single "\r", single "\n", "\r\n" and "\r\r\n". The second has a line
    // with the byte FC, which is not valid UTF-8 there, next to a line that is, so both ways of
    // reading must decode the two alike.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"line ends and a byte-order mark",
         "\xEF\xBB\xBF<Header>\r Caption=Am See\n</Header>\r\n<Photos>\n<Photo>\r\n FileName=a.jpg\r\r\n"
         "</Photo>\n</Photos>"},
        {"Windows-1252 and UTF-8 lines", "<Photos>\r\n <Photo>\r\n  Caption=M\xFC\x6C\x6C\r\n  Comment=M\xC3\xBC\r\n"
                                         " </Photo>\r\n</Photos>\r\n"},
        {"items past the limit, then a header", many + past + "</Photos>\r\n<Header>\r\n Caption=Sp\xC3\xA4t\r\n</Header>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AlbumReader bytes(kC);
        bytes.ReadBytes(c.bytes);
        // The split lines serve as the reference: ReadBytes has its own way through the data and
        // must end with the same header and items.
        const AlbumReader lines = Read(sys::SplitTextLines(c.bytes));
        EXPECT_EQ(bytes.Header.Caption, lines.Header.Caption);
        // Fatal, because the loop below uses one index for both lists. It starts at 1 to pass over
        // the placeholder.
        ASSERT_EQ(bytes.Photos.size(), lines.Photos.size());
        for (size_t i = 1; i < bytes.Photos.size(); ++i) {
            EXPECT_EQ(bytes.Photos[i]->FileName(), lines.Photos[i]->FileName());
            EXPECT_EQ(bytes.Photos[i]->Caption, lines.Photos[i]->Caption);
            EXPECT_EQ(bytes.Photos[i]->Comment, lines.Photos[i]->Comment);
        }
    }
    // The comparison above would also pass if both ways lost the late header, so the outcome
    // itself is pinned here.
    AlbumReader last(kC);
    last.ReadBytes(cases[2].bytes);
    EXPECT_EQ(last.Photos.size(), size_t(albumfile::MaxItems) + 1);
    EXPECT_EQ(last.Header.Caption, QStringLiteral("Spät"));
}

TEST(AlbumFileReader, TheKeyLinesOfItemsPastTheLimitAreNeverDecoded)
{
    // As many items again past the limit, each with its key lines: of those
    // only the tags that open and close an item are decoded, so an album of
    // twice the items takes barely longer to read.
    struct Case {
        const char* name;
        QByteArray item; // one item's lines
        // Must match the number of key lines in item, since the expected count below is worked out
        // from it.
        int keyLines;
    };
    const Case cases[] = {
        {"one key line", " <Photo>\r\n  Caption=x\r\n </Photo>\r\n", 1},
        {"four key lines, a long one among them",
         " <Photo>\r\n  FileName=<AlbumPhotosPath>\\a.jpg\r\n  Caption=" + QByteArray(300, 'y') +
             "\r\n  Comment=z\r\n  AutoShowNext=0\r\n </Photo>\r\n",
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int past = 1000;
        QByteArray bytes = "<Photos>\r\n" + c.item.repeated(albumfile::MaxItems + past) + "</Photos>\r\n";
        AlbumReader reader(kC);
        reader.ReadBytes(bytes);
        EXPECT_EQ(reader.Photos.size(), size_t(albumfile::MaxItems) + 1);
        // Each line ends in "\r\n", so counting those counts the lines. With one key line per
        // item, the 1000 surplus items have 3000 lines, of which 2000 are decoded. Counting
        // decoded lines instead of taking the time keeps the result the same on slow and fast
        // machines.
        EXPECT_EQ(reader.DecodedLines(), bytes.count("\r\n") - qsizetype(past) * c.keyLines);
    }
}

TEST(AlbumFileRoundTrip, WrittenReadAndWrittenAgainIsTheSame)
{
    for (const QLocale& locale : {kC, kGerman}) {
        AlbumHeader h;
        h.Caption = QStringLiteral("Sommer in München");
        h.Comment = QStringLiteral("Erste Zeile|Zweite Zeile");
        h.CoverName = QStringLiteral("Default");
        h.DefPath = QStringLiteral("<AlbumPhotosPath>");
        h.BgColor = 0x123456;
        h.Infinite = true;
        h.SubtitleFontName = QStringLiteral("Liberation Serif");
        h.SubtitleFontSize = 14;
        h.PhotosPerDoublePage = 2;
        auto photos = Items(3);
        photos[1]->SetFileName(QStringLiteral("<AlbumPhotosPath>/ä.jpg"));
        photos[1]->CutArc = 12.5f;
        photos[1]->AutoShowNext = 2.5;
        photos[1]->Caption = QStringLiteral("x = y");
        // The change is kept in the tone curve itself, so it is written as a Gradation line and
        // not as a brightness key.
        photos[1]->Gradation->ChangeBrightness(-30);
        photos[2]->CutArc = -0.3333333f;
        photos[2]->FunimationStopAfter = 0.1;
        // Without an effect here the stop time above would not be written, and its round trip
        // would go untested.
        photos[2]->Funimation = 3;
        photos[2]->ThumbNailIndex = 2;
        photos[3]->ItemType = 1;
        // Video cuts keep large values: this one must come back whole, although a sound time of
        // 90000000 is already cut to MaxMilliseconds.
        photos[3]->VideoCutEnd = 123456789;
        const QStringList first = WriteAlbumLines(h, photos, nullptr, locale);
        AlbumReader r = Read(first, locale);
        // Comparing the text instead of single fields makes a value that the reader loses or
        // alters show up as a missing or different line.
        EXPECT_EQ(WriteAlbumLines(r.Header, r.Photos, nullptr, locale), first) << locale.name().toStdString();
    }
}

TEST(AlbumFileRoundTrip, EveryItemFieldHoweverItsKeyIsSpelled)
{
    CPhoto p;
    SetEveryField(p);
    p.AutoShowNext = 1.25; // a negative time reads back as none
    p.SetFileName(QStringLiteral("<AlbumPhotosPath>/a.jpg"));
    const std::vector<std::shared_ptr<CPhoto>> photos{std::make_shared<CPhoto>(), p.Duplicate()};
    // Keys whose value, when it is no number, leaves the field as it was.
    const QStringList numbers{"HideInShow",    "ThumbNailIndex", "Arc",
                              "CutArc",        "SoundEndPhotos", "SoundStart",
                              "SoundEnd",      "SoundFadeIn",    "SoundFadeOut",
                              "SoundRepeat",   "LeftCut",        "TopCut",
                              "RightCut",      "BottomCut",      "Animation",
                              "TitleFormat",   "Funimation",     "FunimationStopAtClick",
                              "ItemType",      "VideoSize",      "VideoCutStart",
                              "VideoCutEnd",   "CaptionFontSize", "CaptionFontStyle",
                              "PageBreakAfter"};
    for (const QLocale& locale : {kC, kGerman}) {
        const QStringList written = WriteAlbumLines(AlbumHeader(), photos, nullptr, locale);
        // 7 header lines, 4 tags and 33 item keys including FileName make 44. A new stored field
        // needs a value in SetEveryField and a higher number here.
        ASSERT_EQ(written.size(), 7 + 4 + 33) << "every stored field has its line";
        AlbumReader asWritten = Read(written, locale);
        EXPECT_EQ(WriteAlbumLines(asWritten.Header, asWritten.Photos, nullptr, locale), written);

        // Edited by hand: keys in capitals, blanks around "=", lines that
        // are no keys between them, and a value that is no number after
        // each number.
        QStringList edited;
        for (const QString& line : written) {
            const qsizetype eq = line.indexOf(u'=');
            // Tags and header keys have fewer than two leading blanks and are passed on unchanged,
            // so only item keys get edited.
            if (eq < 0 || !line.startsWith(QLatin1String("  "))) {
                edited << line;
                continue;
            }
            // Skips the two leading blanks: in "  Arc=270" the "=" is at index 5, so mid(2, 3)
            // gives "Arc".
            const QString key = line.mid(2, eq - 2);
            edited << "    " + key.toUpper() + " = " + line.mid(eq + 1) + "   ";
            // The false keys follow the real line on purpose. The last of duplicate keys wins, so
            // if "Arc?" or "Arcx" were taken for Arc, its value would be overwritten and the final
            // comparison would fail.
            edited << "Unbekannt=1"
                   << "=" + line.mid(eq + 1) << "" << key + "?=1" << key + "x=5";
            // The lower-case and the empty form both come after the valid number, so they show
            // that a failed conversion keeps the earlier value instead of resetting the field.
            if (numbers.contains(key))
                edited << key.toLower() + "=abc" << key + "=";
        }
        AlbumReader r = Read(edited, locale);
        ASSERT_EQ(r.Photos.size(), 2u);
        EXPECT_EQ(WriteAlbumLines(r.Header, r.Photos, nullptr, locale), written)
            << locale.name().toStdString();
    }
}
