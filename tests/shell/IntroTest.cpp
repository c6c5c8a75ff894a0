// The splash window: centred on whole pixels, its picture blended once over
// the screen through the skin's mask, a plain window without a skin.
#include "platform/forms/Screen.h"
#include "shell/frmIntro.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

constexpr QRgb Piece = 0xFF2050C0;
constexpr QRgb ScreenColour = 0xFF10E040;

// The composed picture of the splash (null before Compose succeeded).
QImage ComposedOf(const frmIntro& intro)
{
    return intro.Composed() ? intro.Composed()->Handle()->image : QImage();
}

// The splash window's shape (empty without one).
QRegion ShapeOf(const frmIntro& intro)
{
    return intro.Shape() ? intro.Shape()->region : QRegion();
}

std::unique_ptr<COffScreenDC> SurfaceOf(const QImage& image)
{
    auto surface = std::make_unique<COffScreenDC>();
    surface->PutPicture(AnyForm(), gdi::Picture::FromImage(image));
    return surface;
}

// The splash piece in one colour; its mask is opaque on the left third,
// half on the middle third and clear on the right third.
QImage SplashSkin()
{
    QImage skin(1197, 170, QImage::Format_RGB32);
    skin.fill(Qt::black);
    for (int y = 0; y < 85; ++y)
        for (int x = 0; x < 390; ++x) {
            skin.setPixel(x, y, Piece);
            const int m = x < 130 ? 255 : x < 260 ? 128 : 0;
            skin.setPixel(x, 85 + y, qRgb(m, m, m));
        }
    return skin;
}

TEST(Intro, CentredOnWholePixels)
{
    EXPECT_EQ(frmIntro::CentredOn(QRect(0, 0, 1024, 768)), QPoint(317, 341));
    EXPECT_EQ(frmIntro::CentredOn(QRect(0, 0, 1025, 768)), QPoint(317, 341));
    frmIntro intro;
    intro.Load();
    EXPECT_EQ(QPoint(intro.Left(), intro.Top()), frmIntro::CentredOn(forms::Screen.Bounds()));
    EXPECT_EQ(QSize(intro.Width(), intro.Height()), QSize(390, 85));
}

TEST(Intro, PictureIsBlendedOverTheScreenThroughTheMask)
{
    frmIntro intro;
    intro.Load();
    QImage screen(forms::Screen.Bounds().size(), QImage::Format_RGB32);
    screen.fill(ScreenColour);
    const auto skin = SurfaceOf(SplashSkin());
    intro.Compose(skin.get(), gdi::Picture::FromImage(screen).get());
    const QImage picture = ComposedOf(intro);
    ASSERT_EQ(picture.size(), QSize(390, 85));
    EXPECT_EQ(picture.pixel(0, 0), Piece);
    EXPECT_EQ(picture.pixel(129, 84), Piece);
    EXPECT_EQ(picture.pixel(389, 0), ScreenColour);
    // Half: (piece * 128 + screen * 127) / 255 per channel.
    const QRgb half = picture.pixel(200, 40);
    EXPECT_EQ(qRed(half), (qRed(Piece) * 128 + qRed(ScreenColour) * 127) / 255);
    EXPECT_EQ(qGreen(half), (qGreen(Piece) * 128 + qGreen(ScreenColour) * 127) / 255);
    EXPECT_EQ(qBlue(half), (qBlue(Piece) * 128 + qBlue(ScreenColour) * 127) / 255);
    // The window keeps that picture; later changes of the screen do not show.
    screen.fill(Qt::red);
    EXPECT_EQ(ComposedOf(intro).pixel(389, 0), ScreenColour);
    // Where the mask leaves everything to the screen the window is cut away.
    EXPECT_TRUE(ShapeOf(intro).contains(QPoint(259, 10)));
    EXPECT_FALSE(ShapeOf(intro).contains(QPoint(260, 10)));
}

TEST(Intro, WithoutSkinTheWindowKeepsItsPlainBackground)
{
    frmIntro intro;
    intro.Load();
    QImage screenPixels(100, 100, QImage::Format_RGB32);
    screenPixels.fill(Qt::black);
    const auto screen = gdi::Picture::FromImage(screenPixels);
    intro.Compose(nullptr, screen.get());
    EXPECT_TRUE(ComposedOf(intro).isNull());
    COffScreenDC missing;
    missing.LoadPicture(AnyForm(), QStringLiteral("/nonexistent/welcome.kxg"));
    intro.Compose(&missing, screen.get());
    EXPECT_TRUE(ComposedOf(intro).isNull());
    EXPECT_TRUE(ShapeOf(intro).isEmpty());
}

} // namespace
