// Folder-object files: reading, tolerance of broken files, and the corners a
// framed photo is drawn onto.
#include "QStringPrint.h"
#include "core/CFldObj.h"
#include "core/modKorviGlobals.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Points the global AppPath at a folder below the test home, so that Load finds the files Write
// puts there, and puts the old value back afterwards for the other tests of the program.
class FldObj : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedAppPath_ = modKorvi::AppPath;
        modKorvi::AppPath = testsupport::HomeDir() + QStringLiteral("/prog/");
        // mkpath also succeeds when the folder is already there from an earlier test. If it fails,
        // the fatal check in SetUp keeps the test body from running.
        ASSERT_TRUE(QDir().mkpath(modKorvi::AppPath + QStringLiteral("FldObjs")));
    }
    void TearDown() override { modKorvi::AppPath = savedAppPath_; }

    // Writes FldObjs/<name>.kfd with CR LF line ends.
    static void Write(const QString& name, const QByteArray& lines)
    {
        // The file is opened without QIODevice::Text, so the bytes arrive exactly as given,
        // including a lone LF or a Windows-1252 byte. An existing file of that name is replaced,
        // which lets the table reuse one name.
        QFile f(modKorvi::AppPath + QStringLiteral("FldObjs/") + name + QStringLiteral(".kfd"));
        // A fatal check ends only this function; the calling test goes on and then fails at its
        // own checks.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines);
    }

    // Ends with "/", so it equals the FileName that Load leaves when there is no usable picture
    // name.
    static QString Folder() { return modKorvi::AppPath + QStringLiteral("FldObjs/"); }

private:
    QString savedAppPath_;
};

} // namespace

// What a file's lines give, each field as written or, where its line is
// broken or missing, as it was before.
TEST_F(FldObj, ReadsItsLinesAndLeavesBrokenOnes)
{
    // The members follow the order of the file's lines from the third on, so a row can be compared
    // with its text from left to right.
    struct Fields {
        int32_t SpaceBelow, OType, x1, y1, X2, Y2, X3, Y3, PhotoType;
    };
    // In the broken row "viel" leaves SpaceBelow at 9, "12" sets x1 but leaves y1 at 5, "," and
    // "x,y" change neither coordinate, and the missing last line leaves PhotoType at 7. The plain
    // decoration has type 0, so its corner and photo type lines stay unread although they are
    // there. Huge numbers stop at 32767 and -32767.
    const struct Case {
        const char* what;
        // The literal with \xFC is split before "cher" because c is a hex digit and would
        // otherwise become part of the escape.
        QByteArray lines;
        const char* caption;
        const char* picture;
        Fields before, after;
    } cases[] = {
        {"a plain decoration reads four lines",
         "Blumenvase\r\nvase.kxg\r\n4\r\n0\r\n1,2\r\n3,4\r\n5,6\r\n1\r\n",
         "Blumenvase",
         "vase.kxg",
         {},
         {4, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a picture frame reads its corners",
         "Bilderrahmen\r\nrahmen.kxg\r\n-3\r\n1\r\n12, 34\r\n 50 ,10\r\n10,70\r\n2\r\n",
         "Bilderrahmen",
         "rahmen.kxg",
         {},
         {-3, 1, 12, 34, 50, 10, 10, 70, 2}},
        // A point without ",", numbers that do not convert, a line break of
        // LF only, a Windows-1252 umlaut and no eighth line.
        {"broken lines leave their fields",
         "B\xFC"
         "cher\nbuch.kxg\r\nviel\r\n1\r\n12\r\n,\r\nx,y\r\n",
         "Bücher",
         "buch.kxg",
         {9, 0, 0, 5, 0, 0, 0, 0, 7},
         {9, 1, 12, 5, 0, 0, 0, 0, 7}},
        {"huge numbers are clamped, halves to even",
         "Riesig\r\nr.kxg\r\n99999999999\r\n1\r\n2147483647,-2147483648\r\n1e12,-1e12\r\n3.5,2.5\r\n1\r\n",
         "Riesig",
         "r.kxg",
         {},
         {32767, 1, 32767, -32767, 32767, -32767, 4, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(QStringLiteral("Objekt"), c.lines);
        CFldObj o;
        // The fields are preset before Load, since only then can a field left alone be told from
        // one that was set to 0.
        o.SpaceBelow = c.before.SpaceBelow;
        o.OType = c.before.OType;
        o.x1 = c.before.x1;
        o.y1 = c.before.y1;
        o.X2 = c.before.X2;
        o.Y2 = c.before.Y2;
        o.X3 = c.before.X3;
        o.Y3 = c.before.Y3;
        o.PhotoType = c.before.PhotoType;
        o.Load(QStringLiteral("Objekt"));
        EXPECT_EQ(o.Name, QStringLiteral("Objekt"));
        EXPECT_EQ(o.Caption, QString::fromUtf8(c.caption));
        // The picture line is relative to the folder, and FileName holds the joined path.
        EXPECT_EQ(o.FileName, Folder() + QLatin1String(c.picture));
        const Fields& e = c.after;
        EXPECT_EQ(o.SpaceBelow, e.SpaceBelow);
        EXPECT_EQ(o.OType, e.OType);
        EXPECT_EQ(QPoint(o.x1, o.y1), QPoint(e.x1, e.y1));
        EXPECT_EQ(QPoint(o.X2, o.Y2), QPoint(e.X2, e.Y2));
        EXPECT_EQ(QPoint(o.X3, o.Y3), QPoint(e.X3, e.Y3));
        EXPECT_EQ(o.PhotoType, e.PhotoType);
    }
}

// The fourth corner's sums stay in range with the largest corners.
TEST_F(FldObj, HugeCornersGiveAFourthCornerInRange)
{
    Write(QStringLiteral("Riesig"),
          "Riesig\r\nr.kxg\r\n0\r\n1\r\n2147483647,-2147483648\r\n1e12,-1e12\r\n3.5,2.5\r\n1\r\n");
    CFldObj o;
    o.Load(QStringLiteral("Riesig"));
    QPoint a, b, c;
    // 640x480 is wider than high, so photo type 1 turns the photo left and its bottom left corner
    // lands on the frame's computed fourth corner.
    o.PhotoCorners(640, 480, a, b, c);
    // The fourth corner is the second plus the third minus the first. With the clamped corners
    // (32767,-32767), (32767,-32767) and (4,2) that gives (4,2).
    EXPECT_EQ(c, QPoint(32767 + 4 - 32767, -32767 + 2 + 32767));
}

TEST_F(FldObj, MissingFileLeavesTheFolderAndTheNumbers)
{
    Write(QStringLiteral("Rahmen"), "Bilderrahmen\r\nrahmen.kxg\r\n6\r\n1\r\n1,2\r\n3,4\r\n5,6\r\n1\r\n");
    CFldObj o;
    // The same object is loaded twice, so the numbers found after the second call can only come
    // from the first file.
    o.Load(QStringLiteral("Rahmen"));
    o.Load(QStringLiteral("Fehlt"));
    EXPECT_EQ(o.Name, QStringLiteral("Fehlt"));
    EXPECT_TRUE(o.Caption.isEmpty());
    // Without a file there is no picture name, and FileName is the bare folder instead of the
    // previous picture.
    EXPECT_EQ(o.FileName, Folder());
    EXPECT_TRUE(o.FileName.endsWith(QStringLiteral("FldObjs/")));
    EXPECT_EQ(o.SpaceBelow, 6);
    EXPECT_EQ(o.Y3, 6);
}

TEST_F(FldObj, PictureMustStayInTheFolder)
{
    // Steps upwards are refused at the start and also behind a folder name, with "/" as well as
    // with a backslash, and so are absolute paths. Only the picture is dropped; the caption of the
    // same file is still taken.
    for (const char* picture : {"../../geheim.kxg", "/etc/passwd", "..\\x.kxg", "a/../../b.kxg"}) {
        Write(QStringLiteral("Boese"), QByteArray("Boese\r\n") + picture + "\r\n0\r\n0\r\n");
        CFldObj o;
        o.Load(QStringLiteral("Boese"));
        EXPECT_EQ(o.FileName, Folder()) << picture;
        EXPECT_EQ(o.Caption, QStringLiteral("Boese"));
    }
    // A subfolder is allowed, as the path stays below FldObjs.
    Write(QStringLiteral("Gut"), "Gut\r\nbilder/gut.kxg\r\n0\r\n0\r\n");
    CFldObj o;
    o.Load(QStringLiteral("Gut"));
    EXPECT_EQ(o.FileName, Folder() + QStringLiteral("bilder/gut.kxg"));
}

// No fixture is needed here: PhotoCorners works from the fields alone, without a file.
TEST(FldObjCorners, LandscapePhotosTurnByPhotoType)
{
    // The fourth corner is not a field of the object. It follows from the other three: (50 + 10 -
    // 10, 10 + 70 - 10) = (50,70).
    const QPoint tl(10, 10), tr(50, 10), bl(10, 70), br(50, 70);
    // The three points say where the photo's own corners land in the frame. Turned left, its top
    // left goes to the frame's bottom left, its top right to the top left and its bottom left to
    // the bottom right. Types other than 1 and 2 do not turn.
    const struct {
        int32_t photoType, w, h;
        QPoint topLeft, topRight, bottomLeft;
    } cases[] = {
        {1, 640, 480, bl, tl, br}, // turned left
        {2, 640, 480, tr, br, tl}, // turned right
        {1, 480, 640, tl, tr, bl}, // upright photos keep the corners
        {2, 500, 500, tl, tr, bl}, // so do square ones
        {0, 640, 480, tl, tr, bl}, {3, 640, 480, tl, tr, bl},
    };
    CFldObj o;
    o.OType = 1;
    o.x1 = 10;
    o.y1 = 10;
    o.X2 = 50;
    o.Y2 = 10;
    o.X3 = 10;
    o.Y3 = 70;
    for (const auto& c : cases) {
        o.PhotoType = c.photoType;
        // The points start as (0,0), which no row expects, so a corner that was not written is
        // noticed.
        QPoint a, b, d;
        o.PhotoCorners(c.w, c.h, a, b, d);
        EXPECT_EQ(a, c.topLeft) << c.photoType << " " << c.w << "x" << c.h;
        EXPECT_EQ(b, c.topRight) << c.photoType << " " << c.w << "x" << c.h;
        EXPECT_EQ(d, c.bottomLeft) << c.photoType << " " << c.w << "x" << c.h;
    }
}
