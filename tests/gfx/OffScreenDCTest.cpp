// The off-screen surface: its states, picture loading with the 1 x 1
// fallback, ownership of bitmaps and pictures, and the shapes with the pen rule.
#include "gfx/COffScreenDC.h"

#include "platform/sys/Convert.h"
#include "support/TestHome.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace gdi;

namespace {

// A COLORREF has red in its lowest byte, while the qRgb values that fill the images have blue
// there. The tests write with one and read with the other, so they also notice swapped channels.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Only joins the names. The tests for failing loads count on missing.bmp and gone.jpg not being
// there, so no helper may write files of those names.
QString PathIn(const QString& name)
{
    return testsupport::HomeDir() + QLatin1Char('/') + name;
}

// A w x h BMP file whose pixel (x, y) is (x * 40, y * 40, 77).
QString WriteBmp(const QString& name, int w, int h)
{
    // The remainder keeps each channel within a byte when the image is wide: x 7 gives 280 % 256 =
    // 24. In the 3 x 2 file nothing wraps, and pixel (2, 1) is (80, 40, 77).
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 40 % 256, y * 40 % 256, 77));
    const QString path = PathIn(name);
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. After a failure the path still goes back to the test.
    EXPECT_TRUE(SaveAsBmp(image, path));
    return path;
}

// Saving relies on Qt having a writer for the ICO format; without it save returns false and the
// expectation fails here, before the surface is involved.
QString WriteIcon(const QString& name, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(qRgba(10, 200, 30, 255));
    const QString path = PathIn(name);
    EXPECT_TRUE(image.save(path, "ICO"));
    return path;
}

// Opening with WriteOnly empties an older file of the same name. The file is closed when the
// function returns, so the bytes are on disk before a test loads them. An empty array is fine:
// write then returns 0, which equals its size.
QString WriteBytes(const QString& name, const QByteArray& bytes)
{
    const QString path = PathIn(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

// The caller gets a shared pointer. Passed on as a temporary, it leaves the surface as the only
// holder, which the ownership tests below make use of.
std::shared_ptr<Picture> SolidPicture(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return Picture::FromImage(image);
}

// Asks the context instead of the surface, so the tests see which bitmap is really selected. The
// surface must have a context, and the handle is only borrowed.
HBITMAP Selected(const COffScreenDC& surface)
{
    return static_cast<HBITMAP>(GetCurrentObject(surface.hdc(), OBJ_BITMAP));
}

} // namespace

// ---------------------------------------------------------------- states

TEST(OffScreenDC, NewSurfaceIsEmpty)
{
    COffScreenDC surface;
    EXPECT_TRUE(surface.Invalid());
    EXPECT_EQ(surface.hdc(), nullptr);
    EXPECT_EQ(surface.ScaleWidth(), 0);
    EXPECT_EQ(surface.ScaleHeight(), 0);
    EXPECT_EQ(surface.Picture(), nullptr);
}

TEST(OffScreenDC, CreateAtZeroSizeMakesOnlyTheContext)
{
    // Invalid speaks of the bitmap and not of the context: here hdc is there, yet the surface
    // counts as invalid until it gets a real size.
    COffScreenDC surface;
    surface.Create(nullptr, 0, 0);
    EXPECT_NE(surface.hdc(), nullptr);
    EXPECT_TRUE(surface.Invalid());
    EXPECT_EQ(surface.ScaleWidth(), 0);
}

TEST(OffScreenDC, ResizeMakesANewBitmapOnlyWhenTheSizeChanges)
{
    COffScreenDC surface;
    surface.Create(nullptr, 100, 50);
    ASSERT_FALSE(surface.Invalid());
    EXPECT_EQ(surface.ScaleWidth(), 100);
    EXPECT_EQ(surface.ScaleHeight(), 50);
    // The handle and the red pixel are both compared later: the handle shows that no other bitmap
    // was selected, the pixel that the old one was not cleared.
    const HBITMAP first = Selected(surface);
    SetPixel(surface.hdc(), 7, 8, kRed);

    surface.Resize(100, 50);
    surface.Create(nullptr, 100, 50);
    EXPECT_EQ(Selected(surface), first);
    EXPECT_EQ(GetPixel(surface.hdc(), 7, 8), kRed);

    // One pixel more in one direction is enough to replace the bitmap.
    surface.Resize(101, 50);
    EXPECT_NE(Selected(surface), first);
    EXPECT_EQ(surface.ScaleWidth(), 101);
    EXPECT_FALSE(IsValidObject(first)) << "the surface's own bitmap is deleted when replaced";
}

TEST(OffScreenDC, ResizeKeepsAPictureAtTheSameSizeAndDropsItAtAnother)
{
    COffScreenDC surface;
    // The test keeps its own reference, so the picture outlives the surface's and its handle can
    // still be asked about at the end. After the second Resize the surface has a bitmap of its own
    // instead.
    std::shared_ptr<Picture> picture = SolidPicture(100, 50, qRgb(0, 0, 255));
    surface.PutPicture(AnyForm(), picture);
    surface.Resize(100, 50);
    EXPECT_EQ(surface.Picture(), picture);
    EXPECT_EQ(GetPixel(surface.hdc(), 0, 0), kBlue);
    surface.Resize(101, 50);
    EXPECT_EQ(surface.Picture(), nullptr);
    EXPECT_FALSE(surface.Invalid());
    EXPECT_TRUE(IsValidObject(picture->Handle())) << "a picture's bitmap belongs to the picture";
}

TEST(OffScreenDC, SizesWithoutABitmapLeaveTheSurfaceInvalid)
{
    COffScreenDC surface;
    surface.Create(nullptr, 20, 10);
    const HBITMAP first = Selected(surface);
    // A negative width, a zero height, and a size of 1.6 billion pixels, about 6.4 GB at four
    // bytes each. All three end in the same state: no bitmap, both sizes 0, but the context still
    // there.
    for (auto [w, h] : {std::pair{-5, 10}, {10, 0}, {40000, 40000}}) {
        // Gives the surface a valid bitmap again, so that each bad size is tried on a working
        // surface and not on one the round before left invalid.
        surface.Resize(20, 10);
        surface.Resize(w, h);
        EXPECT_TRUE(surface.Invalid()) << w << " x " << h;
        EXPECT_EQ(surface.ScaleWidth(), 0);
        EXPECT_EQ(surface.ScaleHeight(), 0);
        EXPECT_NE(surface.hdc(), nullptr);
    }
    EXPECT_FALSE(IsValidObject(first));
    // Drawing into it is harmless.
    surface.DrawRect(0, 0, 5, 5, kRed, kGreen, 1);
}

TEST(OffScreenDC, FreeTwiceIsHarmless)
{
    COffScreenDC surface;
    surface.Free();
    surface.Create(nullptr, 30, 20);
    // Has to be fetched before Free, as there is no context to ask afterwards.
    const HBITMAP own = Selected(surface);
    surface.Free();
    EXPECT_TRUE(surface.Invalid());
    EXPECT_EQ(surface.hdc(), nullptr);
    EXPECT_EQ(surface.ScaleWidth(), 0);
    EXPECT_EQ(surface.ScaleHeight(), 0);
    EXPECT_FALSE(IsValidObject(own));
    surface.Free();
    EXPECT_TRUE(surface.Invalid());
    // A freed surface can be made again.
    surface.Create(nullptr, 4, 4);
    EXPECT_FALSE(surface.Invalid());
}

// ---------------------------------------------------------------- pictures

TEST(OffScreenDC, LoadPictureTakesTheFileAtItsPixelSize)
{
    const QString path = WriteBmp(QStringLiteral("skin.bmp"), 3, 2);
    COffScreenDC surface;
    surface.LoadPicture(AnyForm(), path);
    ASSERT_FALSE(surface.Invalid());
    EXPECT_EQ(surface.ScaleWidth(), 3);
    EXPECT_EQ(surface.ScaleHeight(), 2);
    ASSERT_NE(surface.Picture(), nullptr);
    EXPECT_EQ(surface.Picture()->Type(), PictureKind::Bitmap);
    // The picture's own bitmap is selected, not a copy, so drawing on the surface would change the
    // picture too.
    EXPECT_EQ(Selected(surface), surface.Picture()->Handle());
    EXPECT_EQ(GetPixel(surface.hdc(), 2, 1), RGB(80, 40, 77));
    EXPECT_EQ(GetPixel(surface.hdc(), 0, 0), RGB(0, 0, 77));
}

TEST(OffScreenDC, PictureThatFailsToLoadGivesOneByOneOnlyWithAContext)
{
    const QString missing = PathIn(QStringLiteral("missing.bmp"));
    // Three ways to fail: no file, a file without bytes, and one that starts with the BM mark of a
    // bitmap but has no usable header behind it.
    const QString empty = WriteBytes(QStringLiteral("empty.jpg"), QByteArray());
    const QString garbage = WriteBytes(QStringLiteral("garbage.bmp"), QByteArray("BM not really a bitmap"));
    for (const QString& path : {missing, empty, garbage}) {
        // Without a context a failed load leaves the surface as new, and not even the context is
        // made.
        COffScreenDC fresh;
        fresh.LoadPicture(AnyForm(), path);
        EXPECT_EQ(fresh.hdc(), nullptr) << path.toStdString();
        EXPECT_TRUE(fresh.Invalid());

        // With a context the failed load replaces the 200 x 100 bitmap by one of 1 x 1, so the
        // surface stays valid to draw on. Code that wants to know whether a picture was loaded can
        // look at Picture, which is null here.
        COffScreenDC sized;
        sized.Create(nullptr, 200, 100);
        sized.LoadPicture(AnyForm(), path);
        EXPECT_FALSE(sized.Invalid()) << path.toStdString();
        EXPECT_EQ(sized.ScaleWidth(), 1);
        EXPECT_EQ(sized.ScaleHeight(), 1);
        EXPECT_EQ(sized.Picture(), nullptr);
    }
}

TEST(OffScreenDC, FailedLoadOverAPictureDropsIt)
{
    const QString path = WriteBmp(QStringLiteral("photo.bmp"), 40, 30);
    COffScreenDC surface;
    surface.LoadPicture(AnyForm(), path);
    ASSERT_NE(surface.Picture(), nullptr);
    // Only the raw handle is noted. A shared pointer kept here would hold the picture alive, and
    // the last check could not succeed.
    const HBITMAP old = surface.Picture()->Handle();
    surface.LoadPicture(AnyForm(), PathIn(QStringLiteral("gone.jpg")));
    EXPECT_EQ(surface.ScaleWidth(), 1);
    EXPECT_EQ(surface.Picture(), nullptr);
    EXPECT_FALSE(IsValidObject(old)) << "nobody holds the old picture any more";
}

TEST(OffScreenDC, IconIsRefusedWithAContextAndTakenAsItIsWithout)
{
    const QString path = WriteIcon(QStringLiteral("app.ico"), 32);

    COffScreenDC sized;
    // The context is what decides: with it the icon ends like a failed load, in a 1 x 1 bitmap and
    // no picture.
    sized.Create(nullptr, 200, 100);
    sized.LoadPicture(AnyForm(), path);
    EXPECT_EQ(sized.ScaleWidth(), 1);
    EXPECT_EQ(sized.ScaleHeight(), 1);
    EXPECT_EQ(sized.Picture(), nullptr);

    // Here the picture is kept and the sizes come from it, so Invalid is false although the icon
    // is not what the context has selected.
    COffScreenDC fresh;
    fresh.LoadPicture(AnyForm(), path);
    EXPECT_FALSE(fresh.Invalid());
    EXPECT_EQ(fresh.ScaleWidth(), 32);
    EXPECT_EQ(fresh.ScaleHeight(), 32);
    ASSERT_NE(fresh.Picture(), nullptr);
    EXPECT_EQ(fresh.Picture()->Type(), PictureKind::Icon);
    // The context keeps its default bitmap.
    EXPECT_NE(Selected(fresh), fresh.Picture()->Handle());
    fresh.Free();
    EXPECT_TRUE(fresh.Invalid());
}

TEST(OffScreenDC, PutPictureHandsBackTheBitmapSelectedBefore)
{
    COffScreenDC surface;
    surface.Create(nullptr, 10, 10);
    const HBITMAP own = Selected(surface);
    std::shared_ptr<Picture> picture = SolidPicture(6, 4, qRgb(255, 0, 0));
    // The bitmap the surface made itself passes to the caller with this call, unlike in Resize,
    // which deletes it. That is why the test deletes it below.
    const HBITMAP previous = surface.PutPicture(AnyForm(), picture);
    EXPECT_EQ(previous, own);
    EXPECT_TRUE(IsValidObject(previous)) << "the caller decides about it";
    EXPECT_EQ(surface.ScaleWidth(), 6);
    EXPECT_EQ(surface.ScaleHeight(), 4);
    EXPECT_EQ(surface.Picture(), picture);
    EXPECT_EQ(GetPixel(surface.hdc(), 5, 3), kRed);
    DeleteObject(previous);

    // Replacing the picture lets go of the first one.
    const HBITMAP firstHandle = picture->Handle();
    // Watches the picture without owning it. Once picture is reset the surface is the only holder,
    // so first expires exactly when the surface lets go.
    std::weak_ptr<Picture> first = picture;
    picture.reset();
    EXPECT_FALSE(first.expired());
    // The returned handle is ignored on purpose: it belongs to the first picture and goes away
    // with it, so the caller must not delete it.
    surface.PutPicture(AnyForm(), SolidPicture(2, 2, qRgb(0, 255, 0)));
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(IsValidObject(firstHandle));
    EXPECT_EQ(GetPixel(surface.hdc(), 1, 1), kGreen);
}

TEST(OffScreenDC, PutPictureOnANewSurfaceMakesTheContext)
{
    COffScreenDC surface;
    HDC reference = CreateCompatibleDC(nullptr);
    const HBITMAP previous = surface.PutPicture(AnyForm(reference), SolidPicture(5, 7, qRgb(1, 2, 3)));
    EXPECT_NE(previous, nullptr); // the context's default bitmap
    EXPECT_FALSE(surface.Invalid());
    EXPECT_EQ(surface.ScaleWidth(), 5);
    EXPECT_EQ(surface.ScaleHeight(), 7);
    // A null picture returns null and leaves the size, so a caller can tell it from a real change,
    // which hands back a bitmap.
    EXPECT_EQ(surface.PutPicture(AnyForm(reference), nullptr), nullptr);
    EXPECT_EQ(surface.ScaleWidth(), 5) << "no picture changes nothing";
    DeleteDC(reference);
}

// 2540 hundredths of a millimetre are one inch, thus 96 pixels, and 1270 are half of that. One
// such unit is only about 0.04 pixel, so a width rounded to whole units still rounds back to the
// same number of pixels.
TEST(OffScreenDC, ReferenceWindowConvertsHundredthsOfAMillimetreAt96Dpi)
{
    const AnyForm form;
    EXPECT_DOUBLE_EQ(form.ScaleX(2540), 96.0);
    EXPECT_DOUBLE_EQ(form.ScaleY(1270), 48.0);
    // A picture's size comes back to its pixels for every width.
    for (int px : {1, 2, 3, 37, 100, 1023, 6000, 32767})
        EXPECT_EQ(sys::CLng(form.ScaleX(PixelsToHimetric(px))), px) << px;
}

// ---------------------------------------------------------------- shapes

TEST(OffScreenDC, ShapesFollowThePenRule)
{
    struct Case {
        const char* name;
        int32_t lineColor, lineWidth;
        bool outline;
    };
    // Width 0 and colour -1 each turn the pen off alone: the second case has a real colour, the
    // third a real width.
    const Case cases[] = {
        {"pen", int32_t(kGreen), 1, true},
        {"width 0", int32_t(kGreen), 0, false},
        {"colour -1", -1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COffScreenDC surface;
        surface.Create(nullptr, 60, 40);
        // Paints the background white without a pen. As right and bottom are left out, 60 and 40
        // cover the surface exactly.
        surface.DrawRect(0, 0, 60, 40, int32_t(kWhite), -1, 0);
        // Noted before the shapes are drawn and compared at the end, so a shape that leaves its
        // own pen or brush selected is found.
        const HGDIOBJ pen = GetCurrentObject(surface.hdc(), OBJ_PEN);
        const HGDIOBJ brush = GetCurrentObject(surface.hdc(), OBJ_BRUSH);

        surface.DrawRect(2, 2, 12, 10, int32_t(kRed), c.lineColor, c.lineWidth);
        EXPECT_EQ(GetPixel(surface.hdc(), 6, 6), kRed) << "always filled";
        // The outline lies inside the rectangle, on its first column. Without a pen the fill
        // reaches that column itself.
        EXPECT_EQ(GetPixel(surface.hdc(), 2, 6), c.outline ? kGreen : kRed);
        EXPECT_EQ(GetPixel(surface.hdc(), 12, 6), kWhite) << "right edge left out";
        EXPECT_EQ(GetPixel(surface.hdc(), 6, 10), kWhite) << "bottom edge left out";

        surface.DrawEllipse(20, 0, 40, 20, int32_t(kBlue), c.lineColor, c.lineWidth);
        EXPECT_EQ(GetPixel(surface.hdc(), 30, 10), kBlue);
        EXPECT_EQ(GetPixel(surface.hdc(), 20, 0), kWhite) << "corner of the bounding box";

        surface.DrawRoundRect(42, 0, 60, 20, 10, 10, int32_t(kBlue), c.lineColor, c.lineWidth);
        EXPECT_EQ(GetPixel(surface.hdc(), 50, 10), kBlue);
        EXPECT_EQ(GetPixel(surface.hdc(), 42, 0), kWhite) << "rounded corner";
        // The corner ellipse is 10 wide, so it takes 5 pixels at each side, and x 50 lies on the
        // straight part of the top edge.
        EXPECT_EQ(GetPixel(surface.hdc(), 50, 0), c.outline ? kGreen : kBlue);

        // Four corner points in order around the shape; here they form an upright rectangle, so
        // (10, 22) is on its top edge.
        surface.DrawPlg(0, 22, 20, 22, 20, 38, 0, 38, int32_t(kRed), c.lineColor, c.lineWidth);
        EXPECT_EQ(GetPixel(surface.hdc(), 10, 30), kRed);
        EXPECT_EQ(GetPixel(surface.hdc(), 10, 22), c.outline ? kGreen : kRed);

        surface.drawline(22, 30, 40, 30, c.lineColor, c.lineWidth);
        EXPECT_EQ(GetPixel(surface.hdc(), 22, 30), c.outline ? kGreen : kWhite);
        EXPECT_EQ(GetPixel(surface.hdc(), 39, 30), c.outline ? kGreen : kWhite);
        EXPECT_EQ(GetPixel(surface.hdc(), 40, 30), kWhite) << "the end point is not drawn";
        // The current position moves to the end point in all three cases, even when no pen draws
        // the line.
        EXPECT_EQ(surface.hdc()->position.x, 40);
        EXPECT_EQ(surface.hdc()->position.y, 30);

        EXPECT_EQ(GetCurrentObject(surface.hdc(), OBJ_PEN), pen) << "pen selected back";
        EXPECT_EQ(GetCurrentObject(surface.hdc(), OBJ_BRUSH), brush) << "brush selected back";
    }
}

TEST(OffScreenDC, WideLineAndShapesWithoutAContext)
{
    COffScreenDC surface;
    // Before Create there is no context. The calls must do nothing, and in particular must not
    // make one.
    surface.DrawRect(0, 0, 10, 10, 0, 0, 1);
    surface.drawline(0, 0, 10, 10, 0, 1);
    EXPECT_EQ(surface.hdc(), nullptr);

    surface.Create(nullptr, 20, 20);
    // A width of 5 is centred on y 10 and covers the rows 8 to 12, the two that are checked.
    surface.drawline(0, 10, 20, 10, int32_t(kRed), 5);
    EXPECT_EQ(GetPixel(surface.hdc(), 10, 8), kRed);
    EXPECT_EQ(GetPixel(surface.hdc(), 10, 12), kRed);
}
