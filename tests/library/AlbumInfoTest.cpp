// The album info card's reader: the facts it takes from album files, written
// well or badly or with hostile values.
#include "library/modAlbumInfo.h"

#include "editing/ThumbStripLayout.h"
#include "support/ProgramData.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using modAlbumInfo::ReadAlbumInfo;

QByteArray Lines(const char* text)
{
    return QByteArray(text);
}

const QSize Strip(900, 180); // 20 cells

TEST(AlbumInfoReader, CaptionCommentCountsAndThumbnails)
{
    const auto info =
        ReadAlbumInfo(Lines("  <HEADER>\n caption = Urlaub \ncomment=Erste|Zweite\n</header>\n"
                            "caption = outside\n<photos>\n"
                            "<photo>\nthumbnailindex=3\n</photo>\n"
                            "<photo>\nhideinshow=0\nthumbnailindex=4\n</photo>\n"
                            "<photo>\nThumbNailIndex = 5\nhideinshow=1\nhideinshow=1\n</photo>\n"
                            "<photo>\n</photo>\n</photos>\n"),
                      Strip);
    EXPECT_EQ(info.caption, QStringLiteral("Urlaub"));
    EXPECT_EQ(info.comment, QStringLiteral("Erste|Zweite"));
    EXPECT_EQ(info.photos, 4);
    EXPECT_EQ(info.shown, 2) << "a photo hidden twice counts once";
    // The hidden photo's thumbnail is left out, unless its index came first.
    EXPECT_EQ(info.thumbnails, (QList<int32_t>{2, 4}));
}

// The sample albums a new library starts with ship with their thumbnail
// strips: the first info card a new user sees shows each photo's thumbnail.
TEST(AlbumInfoReader, SampleAlbumsShipWithTheirThumbnails)
{
    const QDir samples(testsupport::ProgramDataDir() + QStringLiteral("/Samples"));
    const QStringList albums = samples.entryList({QStringLiteral("*.kvb")}, QDir::Files);
    ASSERT_FALSE(albums.isEmpty()) << samples.path().toStdString();
    for (const QString& album : albums) {
        QFile file(samples.filePath(album));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << album.toStdString();
        const QImage strip(samples.filePath(QFileInfo(album).completeBaseName() + QStringLiteral(".ktb")),
                           "BMP");
        ASSERT_FALSE(strip.isNull()) << album.toStdString() << ": no thumbnail strip";
        const auto info = ReadAlbumInfo(file.readAll(), strip.size());
        EXPECT_GT(info.photos, 0) << album.toStdString();
        EXPECT_EQ(info.thumbnails.size(), info.shown) << album.toStdString();
        for (const int32_t cell : info.thumbnails) {
            int32_t x = 0, y = 0;
            modThumbnails::CellPos(cell + 1, x, y);
            QSet<QRgb> colours;
            for (int dy = 0; dy < modThumbnails::CellSize; dy += 3)
                for (int dx = 0; dx < modThumbnails::CellSize; dx += 3)
                    colours.insert(strip.pixel(x + dx, y + dy));
            EXPECT_GT(colours.size(), 50) << album.toStdString() << " cell " << cell << " holds no photo";
        }
    }
}

// The photos' tags are known in any case and with blanks around them, and
// only as whole lines; a key between the photos' blocks belongs to none.
TEST(AlbumInfoReader, PhotoTagsAsWrittenAndAsEditedByHand)
{
    struct Case {
        const char* name;
        const char* photos; // the lines inside <photos>
        int32_t count, shown;
        QList<int32_t> thumbnails;
    };
    const Case cases[] = {
        {"as written", " <Photo>\r\n  ThumbNailIndex=2\r\n </Photo>\r\n", 1, 1, {1}},
        {"blanks behind the tags",
         "<photo> \t\nthumbnailindex=2\n</photo>\v\n<photo>  \n</photo>\n",
         2,
         2,
         {1}},
        {"upper case", "<PHOTO>\nHIDEINSHOW=1\n</PHOTO>\n<PhOtO>\n</pHoTo>\n", 2, 1, {}},
        {"no whole tag", "<photo >\n<photox>\n<photo\n< photo>\n<photo>x\n", 0, 0, {}},
        {"a key between the blocks",
         "<photo>\n</photo>\nhideinshow=1\nthumbnailindex=2\n<photo>\nthumbnailindex=3\n</photo>\n",
         2,
         2,
         {2}},
        {"a block closed twice", "<photo>\n</photo>\n</photo>\nhideinshow=1\n<photo>\n</photo>\n", 2, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = ReadAlbumInfo(QByteArray("<photos>\n") + c.photos + "</photos>\n", Strip);
        EXPECT_EQ(info.photos, c.count);
        EXPECT_EQ(info.shown, c.shown);
        EXPECT_EQ(info.thumbnails, c.thumbnails);
    }
}

TEST(AlbumInfoReader, LinesAsEveryTextFileIsRead)
{
    // A byte-order mark, lone CRs and CR LFs, a line that is no UTF-8 (taken as
    // Windows-1252) and a tag behind a no-break space, which trimming removes.
    const auto info = ReadAlbumInfo(Lines("\xEF\xBB\xBF<header>\r caption=Gr\xFC\xDF\x65\r\n</header>\r"
                                          "<photos>\n\xC2\xA0<photo>\r\n\t thumbnailindex=2\n</photo>\r\n"
                                          "<photo>\n\xC2\xA0hideinshow=1\n</photo>\n</photos>"),
                                    Strip);
    EXPECT_EQ(info.caption, QStringLiteral("Grüße"));
    EXPECT_EQ(info.photos, 2);
    EXPECT_EQ(info.shown, 1);
    EXPECT_EQ(info.thumbnails, QList<int32_t>{1});
}

// The card read from an album file, a piece at a time, has the facts of
// its bytes: an album far longer than a piece, with CR LF ends and its
// thumbnails among its first and last items.
TEST(AlbumInfoReader, AFileReadInPiecesGivesTheFactsOfItsBytes)
{
    QByteArray text = "\xEF\xBB\xBF<Header>\r\n Caption=Gro\xC3\x9F\r\n</Header>\r\n<Photos>\r\n";
    for (int i = 1; i <= 5000; ++i) {
        text += " <Photo>\r\n  FileName=/home/u/Bilder/IMG_" + QByteArray::number(i) + ".jpg\r\n";
        if (i % 10 == 5)
            text += "  HideInShow=1\r\n";
        if (i % 400 == 0)
            text += "  ThumbNailIndex=" + QByteArray::number(i / 400) + "\r\n";
        text += " </Photo>\r\n";
    }
    text += "</Photos>\r\n";
    const QString path = testsupport::HomeDir() + QStringLiteral("/Lang & Breit.kvb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    modAlbumInfo::AlbumInfo read;
    ASSERT_TRUE(modAlbumInfo::ReadAlbumInfoFile(path, Strip, &read));
    const modAlbumInfo::AlbumInfo expected = ReadAlbumInfo(text, Strip);
    EXPECT_EQ(read.caption, QStringLiteral("Groß"));
    EXPECT_EQ(read.photos, 5000);
    EXPECT_EQ(read.shown, expected.shown);
    EXPECT_EQ(read.thumbnails, expected.thumbnails);
    EXPECT_EQ(read.thumbnails.size(), 12);
    QFile::remove(path);
    EXPECT_FALSE(modAlbumInfo::ReadAlbumInfoFile(path, Strip, &read));
}

// The thumbnails' cells are handed on once, when no line further on changes
// them: after the twelfth of a long album, at the end of a short one, and
// (none) for a file that cannot be read, so that nobody waits for them in vain.
TEST(AlbumInfoReader, TheThumbnailsAreHandedOnOnceWhenKnown)
{
    QByteArray longAlbum = "<photos>\n";
    for (int i = 1; i <= 3000; ++i)
        longAlbum += "<photo>\nthumbnailindex=" + QByteArray::number(i % 20 + 1) + "\n</photo>\n";
    longAlbum += "</photos>\n";
    struct Case {
        const char* name;
        QByteArray text; // empty: no file
        QList<int32_t> cells;
    };
    const QList<Case> cases{
        {"long", longAlbum, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"short, one photo hidden",
         "<photos>\n<photo>\nthumbnailindex=4\n</photo>\n<photo>\nhideinshow=1\nthumbnailindex=2\n</photo>\n"
         "<photo>\nthumbnailindex=7\n</photo>\n</photos>\n",
         {3, 6}},
        {"no photos", "<header>\ncaption=Leer\n</header>\n", {}},
        {"missing", QByteArray(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = testsupport::HomeDir() + QStringLiteral("/Album.kvb");
        QFile::remove(path);
        if (!c.text.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.text);
        }
        QList<QList<int32_t>> handed;
        modAlbumInfo::AlbumInfo read;
        EXPECT_EQ(modAlbumInfo::ReadAlbumInfoFile(path, Strip, &read,
                                                  [&](const QList<int32_t>& cells) { handed.append(cells); }),
                  !c.text.isEmpty());
        ASSERT_EQ(handed.size(), 1);
        EXPECT_EQ(handed[0], c.cells);
        EXPECT_EQ(read.thumbnails, c.cells);
    }
}

TEST(AlbumInfoReader, CountLine)
{
    EXPECT_EQ(modAlbumInfo::CountText(1, 1), QStringLiteral("1 Photo"));
    EXPECT_EQ(modAlbumInfo::CountText(0, 0), QStringLiteral("0 Photos"));
    EXPECT_EQ(modAlbumInfo::CountText(4, 3), QStringLiteral("4 Photos (3 in Präsentation)"));
}

TEST(AlbumInfoReader, AtMostTwelveThumbnailsWithoutGaps)
{
    QString text = QStringLiteral("<photos>\n");
    for (int i = 1; i <= 20; ++i)
        text += QStringLiteral("<photo>\n%1</photo>\n")
                    .arg(i % 5 == 0 ? QString() : QStringLiteral("thumbnailindex=%1\n").arg(i));
    const auto info = ReadAlbumInfo(text.toUtf8(), Strip);
    EXPECT_EQ(info.photos, 20);
    EXPECT_EQ(info.thumbnails, (QList<int32_t>{0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13}));
}

TEST(AlbumInfoReader, HostileThumbnailIndicesStayInsideTheStrip)
{
    struct Case {
        const char* value;
        QSize strip;
        int cell; // -1: no thumbnail
    };
    const QList<Case> cases{
        {"1", Strip, 0},
        {"20", Strip, 19},
        {"21", Strip, -1},
        {"0", Strip, -1},
        {"-5", Strip, -1},
        {"2147483647", Strip, -1},
        {"-2147483648", Strip, -1},
        {"99999999999999999999", Strip, -1},
        {"1e308", Strip, -1},
        {"nan", Strip, -1},
        {"inf", Strip, -1},
        {"abc", Strip, -1},
        {"", Strip, -1},
        {"2.4", Strip, 1},
        {"11", QSize(900, 90), -1},
        {"10", QSize(900, 90), 9},
        {"1", QSize(), -1},
        {"1", QSize(89, 90), -1},
        // A strip of two blocks: cells past 3,640 lie in the second block.
        {"3641", QSize(1800, 32760), 3640},
        {"7280", QSize(1800, 32760), 7279},
        {"7281", QSize(1800, 32760), -1},
        {"3641", QSize(900, 32760), -1},
    };
    for (const Case& c : cases) {
        const QString text = QStringLiteral("<photos>\n<photo>\nthumbnailindex=%1\n</photo>\n</photos>")
                                 .arg(QString::fromUtf8(c.value));
        const auto info = ReadAlbumInfo(text.toUtf8(), c.strip);
        EXPECT_EQ(info.thumbnails, c.cell < 0 ? QList<int32_t>() : QList<int32_t>{c.cell}) << c.value;
    }
}

TEST(AlbumInfoReader, DamagedFilesGiveWhatTheyHold)
{
    // Unclosed blocks, stray tags, binary junk, keys without values.
    const QList<QByteArray> files{
        {},
        Lines("<header>\ncaption=Nur Kopf"),
        Lines("<photos>\n<photo>\n<photo>\nthumbnailindex=1"),
        Lines("</photo>\n</photos>\n</header>\n<photo>\nthumbnailindex=1\n"),
        QByteArray(5000, '\0') + "\n=\n==\ncaption",
    };
    const int photos[] = {0, 0, 1, 0, 0};
    for (qsizetype i = 0; i < files.size(); ++i) {
        const auto info = ReadAlbumInfo(files[i], Strip);
        EXPECT_EQ(info.photos, photos[i]) << i;
        EXPECT_LE(info.shown, info.photos);
        EXPECT_GE(info.shown, 0);
    }
    EXPECT_EQ(ReadAlbumInfo(files[1], Strip).caption, QStringLiteral("Nur Kopf"));
    // An opened photo block that sees "<photo>" again is still the first photo.
    EXPECT_EQ(ReadAlbumInfo(files[2], Strip).thumbnails, QList<int32_t>{0});
}

} // namespace
