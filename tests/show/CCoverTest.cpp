// Cover designs: reading the design file with its fall-backs, and drawing
// the design picture or the album's first photo.
#include "show/CCover.h"
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "platform/forms/PictureBox.h"
#include "support/RunUntil.h"
#include "support/TestHome.h"
#include "support/TopDownBmp.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void WritePicture(const QString& path, int w, int h, QRgb colour)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(picture.save(path, "PNG"));
}

class Cover : public ::testing::Test {
protected:
    void SetUp() override
    {
        modKorvi::AppPath = testsupport::HomeDir() + QStringLiteral("/program/");
        WritePicture(Covers() + QStringLiteral("rot.png"), 60, 60, 0xFFC00000);
        WriteFile(Covers() + QStringLiteral("Default.kcv"),
                  "Standard\r\nrot.png\r\n4\r\n5\r\n6\r\n7\r\n255\r\n00000\r\n");
    }
    static QString Covers() { return modKorvi::AppPath + QStringLiteral("Covers/"); }
    static void Design(const QString& name, const QByteArray& text)
    {
        WriteFile(Covers() + name + QStringLiteral(".kcv"), text);
    }
};

TEST_F(Cover, ModeDigitsAreReadOneByOne)
{
    struct Case {
        const char* modes;
        int32_t l, t, r, b, c;
    } cases[] = {
        {"02000", 0, 2, 0, 0, 0}, {"1", 1, 0, 0, 0, 0}, {"x1y2z", 0, 1, 0, 2, 0}, {"93451", 9, 3, 4, 5, 1}};
    for (const Case& c : cases) {
        Design(QStringLiteral("Modes"),
               QByteArray("Muster\r\nrot.png\r\n1\r\n2\r\n3\r\n4\r\n0\r\n") + c.modes);
        CCover cover;
        cover.Load(QStringLiteral("Modes"));
        EXPECT_EQ(cover.Caption, QStringLiteral("Muster"));
        EXPECT_EQ(
            (std::array{cover.LeftMode, cover.TopMode, cover.RightMode, cover.BottomMode, cover.CenterMode}),
            (std::array{c.l, c.t, c.r, c.b, c.c}))
            << c.modes;
        EXPECT_EQ((std::array{cover.LeftBrd, cover.TopBrd, cover.RightBrd, cover.BottomBrd}),
                  (std::array<int32_t, 4>{1, 2, 3, 4}));
    }
}

TEST_F(Cover, BorderLinesAreReadAsWholeNumbersWithinRange)
{
    struct Case {
        const char* line;
        int32_t border;
    } cases[] = {{"12", 12}, {"  12 ", 12}, {"-5", 0}, {"zwölf", 0}, {"", 0}, {"99999999999", 100000}};
    for (const Case& c : cases) {
        Design(QStringLiteral("Rand"),
               QByteArray("Rand\r\nrot.png\r\n") + c.line + "\r\n3\r\n3\r\n3\r\n0\r\n");
        CCover cover;
        cover.Load(QStringLiteral("Rand"));
        EXPECT_EQ(cover.LeftBrd, c.border) << c.line;
        EXPECT_EQ(cover.TopBrd, 3) << c.line; // the next lines are still read
        // Borders far beyond the picture still draw inside the target only.
        forms::PictureBox box;
        box.SetAutoRedraw(true);
        box.SetBackColor(0x000000);
        box.Move(0, 0, 40, 40);
        cover.Draw(box, 10, 10, 20, 20, true);
        EXPECT_EQ(box.Surface().pixel(9, 20), 0xFF000000u) << c.line;
        EXPECT_EQ(box.Surface().pixel(30, 20), 0xFF000000u) << c.line;
    }
}

TEST_F(Cover, NamesThatAreNoDesignFallBack)
{
    // A picture of the Covers folder given by its file name: no borders, white text.
    WritePicture(Covers() + QStringLiteral("blau.png"), 20, 20, 0xFF0000C0);
    CCover picture;
    picture.Load(QStringLiteral("blau.png"));
    EXPECT_EQ(picture.PicName, QStringLiteral("blau.png"));
    EXPECT_EQ(picture.LeftBrd + picture.TopBrd + picture.RightBrd + picture.BottomBrd, 0);
    EXPECT_EQ(picture.ForeColor, 0xFFFFFF);
    ASSERT_NE(picture.Pic, nullptr);

    // Neither a design nor a picture, a name leaving the folder, a design
    // whose picture is missing: "Default" with everything of its own.
    WritePicture(testsupport::HomeDir() + QStringLiteral("/program/geheim.png"), 10, 10, 0xFF00FF00);
    Design(QStringLiteral("Kaputt"), "Kaputt\r\nfehlt.png\r\n9\r\n9\r\n9\r\n9\r\n0\r\n11111\r\n");
    for (const QString& name :
         {QStringLiteral("Gibt es nicht"), QStringLiteral("../geheim.png"), QStringLiteral("Kaputt")}) {
        CCover cover;
        cover.Load(name);
        EXPECT_EQ(cover.Caption, QStringLiteral("Standard")) << name.toStdString();
        EXPECT_EQ(cover.PicName, QStringLiteral("rot.png")) << name.toStdString();
        EXPECT_EQ(cover.ForeColor, 255) << name.toStdString();
        EXPECT_EQ(cover.LeftMode, 0) << name.toStdString();
        EXPECT_NE(cover.Pic, nullptr) << name.toStdString();
    }

    // Without "Default" too: no picture, nothing drawn, no failure.
    QFile::remove(Covers() + QStringLiteral("Default.kcv"));
    CCover none;
    none.Load(QStringLiteral("Gibt es nicht"));
    EXPECT_EQ(none.Pic, nullptr);
    forms::PictureBox box;
    box.Move(0, 0, 20, 20);
    none.Draw(box, 0, 0, 20, 20, true);
}

TEST_F(Cover, EmptyColourLineGivesWhiteText)
{
    Design(QStringLiteral("Leer"), "Leer\r\nrot.png\r\n1\r\n1\r\n1\r\n1\r\n\r\n00000\r\n");
    CCover cover;
    cover.Load(QStringLiteral("Leer"));
    EXPECT_EQ(cover.ForeColor, 0xFFFFFF);
    Design(QStringLiteral("Kurz"), "Kurz\r\nrot.png\r\n3\r\n"); // fewer lines: reset values
    cover.Load(QStringLiteral("Kurz"));
    EXPECT_EQ(cover.LeftBrd, 3);
    EXPECT_EQ(cover.TopBrd, 0);
    EXPECT_EQ(cover.ForeColor, 0xFFFFFF);
}

TEST_F(Cover, FirstPhotoDesign)
{
    Design(QStringLiteral("FirstWhite"),
           "Erstes Photo\r\n *First \r\n0\r\n0\r\n0\r\n0\r\n16777215\r\n00000\r\n");
    const QString photoFile = testsupport::HomeDir() + QStringLiteral("/photo.png");
    WritePicture(photoFile, 400, 300, 0xFF00A000);

    // No items, or a video first: "Default" instead.
    CCover empty;
    empty.Load(QStringLiteral("FirstWhite"));
    EXPECT_EQ(empty.Caption, QStringLiteral("Standard"));
    auto video = std::make_shared<CPhoto>();
    video->SetFileName(photoFile);
    video->ItemType = 1;
    CCover withVideo;
    withVideo.Load(QStringLiteral("FirstWhite"), video.get());
    EXPECT_EQ(withVideo.Caption, QStringLiteral("Standard"));

    // A photo first: drawn across the width and centred, the rest cleared.
    video->ItemType = 0;
    CCover first;
    first.Load(QStringLiteral("FirstWhite"), video.get());
    ASSERT_TRUE(first.IsFirstPhoto());
    ASSERT_NE(first.Pic, nullptr);
    forms::PictureBox box;
    box.SetAutoRedraw(true);
    box.SetBackColor(0x000000);
    box.Move(0, 0, 200, 300);
    first.Draw(box, 0, 0, 200, 300, true);
    const QImage& page = box.Surface();
    EXPECT_EQ(page.pixel(100, 74), 0xFF000000u);
    EXPECT_EQ(page.pixel(100, 75), 0xFF00A000u);
    EXPECT_EQ(page.pixel(100, 224), 0xFF00A000u);
    EXPECT_EQ(page.pixel(100, 225), 0xFF000000u);
    // Without clearing it is stretched over the rectangle.
    first.Draw(box, 10, 20, 50, 60, false);
    EXPECT_EQ(page.pixel(10, 20), 0xFF00A000u);
    EXPECT_EQ(page.pixel(59, 79), 0xFF00A000u);
}

TEST_F(Cover, AFirstPhotoThatIsLargeOrOfUnknownSizeIsReadOnAWorker)
{
    Design(QStringLiteral("FirstWhite"),
           "Erstes Photo\r\n *First \r\n0\r\n0\r\n0\r\n0\r\n16777215\r\n00000\r\n");
    const QString dir = testsupport::HomeDir() + QStringLiteral("/fotos/");
    // A BMP stored top-down of 21 megapixels.
    QDir().mkpath(dir);
    ASSERT_TRUE(testsupport::WriteTopDownBmp(dir + QStringLiteral("top-down.bmp"), 5200, 4000));
    // A PNG whose header is cut off: only its reading finds out what it is.
    WriteFile(dir + QStringLiteral("cut.png"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\x0DIHDR", 16));
    WritePicture(dir + QStringLiteral("small.png"), 400, 300, 0xFF00A000);
    struct Case {
        const char* file;
        bool onWorker;
        double aspect; // the photo's width over its height; 0: the design "Default" instead
    };
    const Case cases[] = {
        {"top-down.bmp", true, 5200.0 / 4000},
        {"cut.png", true, 0},
        {"small.png", false, 400.0 / 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(dir + QString::fromLatin1(c.file));
        CCover cover;
        bool arrived = false;
        cover.Load(QStringLiteral("FirstWhite"), photo.get(), {}, [&] { arrived = true; });
        EXPECT_EQ(cover.PictureComing(), c.onWorker);
        if (c.onWorker)
            testsupport::RunUntil([&] { return arrived; }, 60000);
        EXPECT_EQ(arrived, c.onWorker);
        EXPECT_FALSE(cover.PictureComing());
        ASSERT_NE(cover.Pic, nullptr);
        if (c.aspect == 0) {
            EXPECT_EQ(cover.Caption, QStringLiteral("Standard"));
        } else {
            EXPECT_TRUE(cover.IsFirstPhoto());
            const QSize shown = cover.Pic->PixelSize();
            EXPECT_NEAR(double(shown.width()) / std::max(shown.height(), 1), c.aspect, 0.01);
        }
    }
}

TEST_F(Cover, NarrowTargetShrinksTheBordersInProportion)
{
    // Left border region red, middle green, right border blue (30 + 20 + 10 wide).
    QImage picture(60, 10, QImage::Format_RGB32);
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 10; ++y)
            picture.setPixel(x, y, x < 30 ? 0xFFFF0000 : x < 50 ? 0xFF00FF00 : 0xFF0000FF);
    ASSERT_TRUE(picture.save(Covers() + QStringLiteral("streifen.png"), "PNG"));
    Design(QStringLiteral("Streifen"), "Streifen\r\nstreifen.png\r\n30\r\n0\r\n10\r\n0\r\n0\r\n00000\r\n");
    CCover cover;
    cover.Load(QStringLiteral("Streifen"));
    forms::PictureBox box;
    box.SetAutoRedraw(true);
    box.Move(0, 0, 40, 10);
    cover.Draw(box, 0, 0, 20, 10, true);
    const QImage& page = box.Surface();
    EXPECT_EQ(page.pixel(14, 5), 0xFFFF0000u); // the left border gets 15 pixels
    EXPECT_EQ(page.pixel(15, 5), 0xFF0000FFu); // the right one the other 5
    EXPECT_EQ(page.pixel(19, 5), 0xFF0000FFu);
}

TEST_F(Cover, DamagedDesignFilesFallBackWithoutFailing)
{
    // A JPEG cut off after its header, a text file named like a picture, and
    // design files of binary junk or no lines at all.
    QByteArray jpeg;
    {
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(0xFF2080C0);
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "JPG"));
    }
    WriteFile(Covers() + QStringLiteral("halb.jpg"), jpeg.left(40));
    WriteFile(Covers() + QStringLiteral("text.jpg"), "kein Bild\r\n");
    QByteArray junk;
    for (int i = 0; i < 600; ++i)
        junk.append(char((i * 37 + 11) % 256));
    struct Case {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"Halb", "Halb\r\nhalb.jpg\r\n1\r\n1\r\n1\r\n1\r\n0\r\n00000\r\n"},
        {"Text", "Text\r\ntext.jpg\r\n1\r\n1\r\n1\r\n1\r\n0\r\n00000\r\n"},
        {"Binaer", junk},
        {"Leer", QByteArray()},
    };
    for (const Case& c : cases) {
        Design(QString::fromLatin1(c.name), c.text);
        CCover cover;
        cover.Load(QString::fromLatin1(c.name));
        EXPECT_EQ(cover.Caption, QStringLiteral("Standard")) << c.name;
        ASSERT_NE(cover.Pic, nullptr) << c.name;
        forms::PictureBox box;
        box.SetAutoRedraw(true);
        box.Move(0, 0, 40, 40);
        cover.Draw(box, 0, 0, 40, 40, true);
        EXPECT_EQ(box.Surface().pixel(20, 20), 0xFFC00000u) << c.name;
    }
}

} // namespace

TEST_F(Cover, OnAPageTheShowModePlacesTheCover)
{
    // The default design: a red picture with borders 4, 5, 6 and 7 (left,
    // top, right, bottom). The page views frame the cover where the right-hand
    // page of the open book (2) or the one page (3) stands; the album show
    // covers the whole page (1); a page too small holds no cover.
    CCover cover;
    cover.Load(QStringLiteral("Default"));
    struct Case {
        int32_t mode, width, height;
        QRect inside;
        QPoint red, notRed;
    } cases[] = {
        {1, 400, 300, QRect(4, 5, 390, 288), QPoint(0, 0), QPoint(-1, -1)},
        {2, 400, 300, QRect(221, 21, 134, 226), QPoint(218, 17), QPoint(100, 150)},
        {3, 400, 300, QRect(126, 21, 229, 226), QPoint(123, 17), QPoint(60, 150)},
        {2, 100, 300, QRect(0, 0, 100, 300), QPoint(-1, -1), QPoint(50, 150)},
        {1, 400, 100, QRect(0, 0, 400, 100), QPoint(-1, -1), QPoint(200, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.width << " x " << c.height);
        forms::PictureBox page;
        page.SetAutoRedraw(true);
        page.SetBackColor(0xFFFFFF);
        page.Move(0, 0, c.width, c.height);
        page.Cls();
        EXPECT_EQ(cover.DrawOnPage(page, c.mode, c.width, c.height), c.inside);
        const QImage& drawn = page.Surface();
        if (c.red.x() >= 0) {
            EXPECT_EQ(drawn.pixel(c.red), 0xFFC00000u);
            EXPECT_EQ(drawn.pixel(c.inside.center()), 0xFFC00000u);
        }
        if (c.notRed.x() >= 0) {
            EXPECT_NE(drawn.pixel(c.notRed), 0xFFC00000u);
        }
    }
}
