// The renderer of edited photos: every combination of the edits to apply
// (turn, tone curve, cut), what it writes, what it leaves on the item, and
// how it answers when there is nothing to do or no memory.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviPaths.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/modKorviStorePhoto.h"
#include "platform/gdi/Picture.h"
#include "support/QuietEditor.h"
#include "support/Quadrants.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTransform>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using testsupport::Quadrants;

class SavePic : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::StartEditorQuietly();
        home_ = testsupport::HomeDir();
        QDir().mkpath(home_ + "/Bilder");
        source_ = home_ + "/Bilder/Karte.bmp";
        ASSERT_TRUE(gdi::SaveAsBmp(Quadrants(), source_));
        Main().Album.Album_FileName = home_ + "/Alben/Reise.kvb";
        Main().Album.Album_Changed = false;
        Main().Album.Album_ThumbNailsChanged = false;
    }
    void TearDown() override
    {
        forms::Unload<frmSavePic>();
        shelltest::UnloadMainWindowQuietly();
    }
    static testsupport::EditorFace Main() { return testsupport::Editor(); }

    // An item of the picture with a cut of 20 pixels on the left and 10 at
    // the bottom, a quarter turn clockwise and an inverting tone curve.
    std::shared_ptr<CPhoto> Edited() const
    {
        auto photo = std::make_shared<CPhoto>();
        photo->SetFileName(source_);
        photo->LeftCut = 20;
        photo->BottomCut = 10;
        photo->Arc = 90;
        for (int i = 0; i < 256; ++i)
            photo->Gradation->SetValue(i, 255 - i);
        photo->ThumbNailIndex = 5;
        return photo;
    }

    QString Save(CPhoto& photo, int32_t settings, int32_t format = modKorvi::PicFormatBmp,
                 int32_t oldFormat = modKorvi::PicFormatBmp, bool dontAlter = true)
    {
        return forms::Instance<frmSavePic>().Save(shelltest::EditorAlbum(), photo, settings, format,
                                                  oldFormat, 90, dontAlter);
    }

    QString home_;
    QString source_;
};

TEST_F(SavePic, EveryCombinationOfEditsGivesItsPicture)
{
    for (int32_t settings = 0; settings <= 7; ++settings) {
        SCOPED_TRACE(settings);
        auto photo = Edited();
        const QString written = Save(*photo, settings, modKorvi::PicFormatBmp, modKorvi::PicFormatBmp, false);

        // What the chosen edits make of the picture.
        QImage want = Quadrants();
        if (settings & modKorvi::StoreCut)
            want = want.copy(20, 0, 60, 30);
        if (settings & modKorvi::StoreTurn)
            want = want.transformed(QTransform().rotate(90));
        if (settings & modKorvi::StoreBright)
            want.invertPixels();

        if (settings == 0) {
            EXPECT_EQ(written, frmSavePic::Unaltered);
        } else {
            ASSERT_TRUE(written.startsWith(frmSavePic::TempFolder())) << written.toStdString();
            const gdi::DecodedPicture out = gdi::ReadPictureFile(written);
            ASSERT_EQ(out.format, gdi::PictureFormat::Bmp);
            ASSERT_EQ(out.image.size(), want.size());
            const int w = want.width(), h = want.height();
            for (const QPoint at : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1),
                                    QPoint(w / 4, h / 4), QPoint(3 * w / 4, 3 * h / 4)})
                EXPECT_EQ(out.image.pixel(at) & 0xFFFFFF, want.pixel(at) & 0xFFFFFF)
                    << at.x() << "," << at.y();
            // The black dot lands where the edits move it.
            const QPoint dot = (settings & modKorvi::StoreCut) ? QPoint(10, 12) : QPoint(30, 12);
            const QPoint turned =
                (settings & modKorvi::StoreTurn)
                    ? QPoint((settings & modKorvi::StoreCut ? 30 : 40) - 1 - dot.y(), dot.x())
                    : dot;
            EXPECT_EQ(out.image.pixel(turned) & 0xFFFFFF, want.pixel(turned) & 0xFFFFFF);
            EXPECT_EQ(want.pixel(turned) & 0xFFFFFF, (settings & modKorvi::StoreBright) ? 0xFFFFFFu : 0u);
            QFile::remove(written);
        }

        // Only the applied edits leave the item, and only when a file was written.
        const bool wrote = settings != 0;
        EXPECT_EQ(photo->LeftCut, wrote && (settings & modKorvi::StoreCut) ? 0 : 20);
        EXPECT_EQ(photo->BottomCut, wrote && (settings & modKorvi::StoreCut) ? 0 : 10);
        EXPECT_EQ(photo->Arc, wrote && (settings & modKorvi::StoreTurn) ? 0 : 90);
        EXPECT_EQ(photo->Gradation->IsSet(), !(wrote && (settings & modKorvi::StoreBright)));
        EXPECT_EQ(photo->ThumbNailIndex, wrote ? 0 : 5);
        EXPECT_EQ(Main().Album.Album_Changed, wrote);
        Main().Album.Album_Changed = false;
    }
}

TEST_F(SavePic, NeutralEditsAreUnalteredUnlessTheFormatChanges)
{
    struct Case {
        const char* what;
        std::function<void(CPhoto&)> edit;
        int32_t settings, format;
        bool unaltered;
    };
    const Case cases[] = {
        {"no edits", [](CPhoto&) {}, 7, modKorvi::PicFormatBmp, true},
        {"edits not chosen",
         [](CPhoto& p) {
             p.Arc = 180;
             p.TopCut = 5;
         },
         2, modKorvi::PicFormatBmp, true},
        {"no edits, but JPEG from BMP", [](CPhoto&) {}, 7, modKorvi::PicFormatJpeg, false},
        {"a cut frame's angle alone", [](CPhoto& p) { p.CutArc = 10; }, 4, modKorvi::PicFormatBmp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPhoto photo;
        photo.SetFileName(source_);
        c.edit(photo);
        const QStringList before = QDir(frmSavePic::TempFolder()).entryList(QDir::Files);
        const QString written = Save(photo, c.settings, c.format);
        if (c.unaltered) {
            EXPECT_EQ(written, frmSavePic::Unaltered);
            EXPECT_EQ(QDir(frmSavePic::TempFolder()).entryList(QDir::Files), before);
        } else {
            EXPECT_TRUE(modKorvi::FileExists(written)) << written.toStdString();
            QFile::remove(written);
        }
    }
}

TEST_F(SavePic, CutEdgeCases)
{
    // Margins that leave nothing in height are dropped there, but the left
    // and right ones still apply.
    CPhoto photo;
    photo.SetFileName(source_);
    photo.TopCut = 25;
    photo.BottomCut = 15;
    photo.LeftCut = 40;
    QString written = Save(photo, modKorvi::StoreCut);
    gdi::DecodedPicture out = gdi::ReadPictureFile(written);
    ASSERT_EQ(out.image.size(), QSize(40, 40));
    EXPECT_EQ(out.image.pixel(5, 5) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(out.image.pixel(5, 35) & 0xFFFFFF, 0xFFFFFFu);
    QFile::remove(written);

    // A turned cut frame without margins turns the picture about its centre
    // inside its own frame: the size stays, the middle stays.
    CPhoto turned;
    turned.SetFileName(source_);
    turned.CutArc = 180;
    written = Save(turned, modKorvi::StoreCut);
    out = gdi::ReadPictureFile(written);
    ASSERT_EQ(out.image.size(), QSize(80, 40));
    EXPECT_EQ(out.image.pixel(70, 35) & 0xFFFFFF, 0xFF0000u); // red came from the top left
    EXPECT_EQ(out.image.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    QFile::remove(written);
}

TEST_F(SavePic, FailuresLeaveTheItemAlone)
{
    // A missing file, one that is no picture: "".
    auto photo = Edited();
    photo->SetFileName(home_ + "/Bilder/fehlt.bmp");
    EXPECT_EQ(Save(*photo, 7, modKorvi::PicFormatBmp, modKorvi::PicFormatBmp, false), QString());
    QFile text(home_ + "/Bilder/text.jpg");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kein Bild");
    text.close();
    photo->SetFileName(text.fileName());
    EXPECT_EQ(Save(*photo, 7, modKorvi::PicFormatBmp, modKorvi::PicFormatBmp, false), QString());

    // A picture too large for memory: "*NOSPACE*". The header of a BMP of
    // 40000 x 40000 pixels is all it takes.
    QByteArray header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    put32(10, 54);
    put32(14, 40);
    put32(18, 40000);
    put32(22, 40000);
    header[26] = 1;
    header[28] = 24;
    QFile huge(home_ + "/Bilder/riesig.bmp");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(header + QByteArray(4096, '\0'));
    huge.close();
    photo->SetFileName(huge.fileName());
    EXPECT_EQ(Save(*photo, 7, modKorvi::PicFormatBmp, modKorvi::PicFormatBmp, false), frmSavePic::NoSpace);

    // The memory running out while the picture is worked on: "*NOSPACE*".
    // The picture is larger than the heap hands out from its own reserve
    // (32 MB), so that every copy of it takes new memory, on any thread.
    const QString big = home_ + "/Bilder/gross.bmp";
    QImage picture(4000, 2800, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(gdi::SaveAsBmp(picture, big));
    photo->SetFileName(big);
    photo->LeftCut = 1;
    rlimit saved{};
    getrlimit(RLIMIT_AS, &saved);
    long pages = 0;
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        ASSERT_TRUE(statm.open(QIODevice::ReadOnly));
        pages = statm.readAll().split(' ').value(0).toLong();
    }
    // Room for the loaded picture, not for a second one.
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(picture.sizeInBytes()) +
                     rlim_t(30) * 1024 * 1024;
    setrlimit(RLIMIT_AS, &tight);
    const QString answer = Save(*photo, 7, modKorvi::PicFormatBmp, modKorvi::PicFormatBmp, false);
    setrlimit(RLIMIT_AS, &saved);
    EXPECT_EQ(answer, frmSavePic::NoSpace);

    // None of it touched the item.
    EXPECT_EQ(photo->Arc, 90);
    EXPECT_EQ(photo->BottomCut, 10);
    EXPECT_TRUE(photo->Gradation->IsSet());
    EXPECT_EQ(photo->ThumbNailIndex, 5);
    EXPECT_FALSE(Main().Album.Album_Changed);
}

} // namespace
