// The splash window.
#include "shell/frmIntro.h"

#include "gfx/modMixBlt.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace {
constexpr gdi::COLORREF PlainBackground = gdi::RGB(250, 244, 232);
}

frmIntro::frmIntro()
{
    SetBorderStyle(forms::vbBSNone);
    SetBackColor(PlainBackground);
    SetShowWithoutActivation(true);
}

QPoint frmIntro::CentredOn(const QRect& screen)
{
    return QPoint(screen.left() + (screen.width() - SplashWidth) / 2,
                  screen.top() + (screen.height() - SplashHeight) / 2);
}

void frmIntro::Form_Load()
{
    // 1., 2. The size, then the middle of the screen on whole pixels.
    const QPoint at = CentredOn(forms::Screen.Bounds());
    Move(at.x(), at.y(), SplashWidth, SplashHeight);
}

void frmIntro::Compose(const COffScreenDC* Skin, const QImage& Screen)
{
    composed_ = QImage();
    shape_ = QRegion();
    if (!Skin || Skin->Invalid() || Skin->ScaleWidth() < SplashWidth ||
        Skin->ScaleHeight() < 2 * SplashHeight)
        return; // the plain background stays

    // 3. The screen's picture at the window's place (black where it has none).
    QImage behind(SplashWidth, SplashHeight, QImage::Format_RGB32);
    behind.fill(Qt::black);
    const QRect place(Left(), Top(), SplashWidth, SplashHeight);
    const QRect part = place.intersected(Screen.rect());
    if (!part.isEmpty()) {
        const QImage source = Screen.copy(part).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < source.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(source.constScanLine(y)), source.width(),
                        reinterpret_cast<QRgb*>(behind.scanLine(y + part.top() - place.top())) +
                            (part.left() - place.left()));
    }

    // 4. Picture over screen through the mask, once.
    gdi::HBITMAP screenBitmap = gdi::CreateBitmapFromImage(behind);
    gdi::HDC screenDc = gdi::CreateBitmapDC(screenBitmap);
    COffScreenDC result;
    result.Create(screenDc, SplashWidth, SplashHeight);
    const bool mixed =
        !result.Invalid() && modMixBlt::MaskMixBlt(result.hdc(), 0, 0, SplashWidth, SplashHeight, Skin->hdc(),
                                                   0, 0, screenDc, 0, 0, Skin->hdc(), 0, SplashHeight);
    if (mixed)
        composed_ = result.hdc()->Surface().copy(0, 0, SplashWidth, SplashHeight);
    // 5.
    gdi::DeleteDC(screenDc);
    gdi::DeleteObject(screenBitmap);
    if (composed_.isNull())
        return;

    // Pixels the mask leaves wholly to the screen are cut out of the window,
    // so the real desktop shows there.
    const QImage& mask = Skin->hdc()->Surface();
    for (int y = 0; y < SplashHeight; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(SplashHeight + y));
        int start = -1;
        for (int x = 0; x <= SplashWidth; ++x) {
            const bool drawn = x < SplashWidth && qBlue(row[x]) > 0;
            if (drawn && start < 0)
                start = x;
            else if (!drawn && start >= 0) {
                shape_ += QRect(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    SetPicture(composed_);
    SetRegion(shape_);
}
