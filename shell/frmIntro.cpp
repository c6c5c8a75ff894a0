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
    // The size, then the middle of the screen on whole pixels.
    const QPoint at = CentredOn(forms::Screen.Bounds());
    Move(at.x(), at.y(), SplashWidth, SplashHeight);
}

void frmIntro::Compose(const COffScreenDC* Skin, const gdi::Picture* Screen)
{
    composed_.reset();
    shape_.reset();
    if (!Skin || Skin->Invalid() || Skin->ScaleWidth() < SplashWidth ||
        Skin->ScaleHeight() < 2 * SplashHeight)
        return; // the plain background stays

    // The screen's picture at the window's place (black where it has none).
    const auto behind =
        Screen
            ? gdi::CopyPicturePart(*Screen, {Left(), Top(), Left() + SplashWidth, Top() + SplashHeight})
            : gdi::PictureFromPixels(SplashWidth, SplashHeight, [](int, int) { return gdi::RGB(0, 0, 0); });
    if (!behind)
        return;

    // Picture over screen through the mask, once.
    gdi::HDC behindDc = gdi::CreateBitmapDC(behind->Handle());
    COffScreenDC result;
    result.Create(behindDc, SplashWidth, SplashHeight);
    const bool mixed =
        !result.Invalid() && modMixBlt::MaskMixBlt(result.hdc(), 0, 0, SplashWidth, SplashHeight, Skin->hdc(),
                                                   0, 0, behindDc, 0, 0, Skin->hdc(), 0, SplashHeight);
    gdi::DeleteDC(behindDc);
    if (mixed)
        composed_ = gdi::Picture::FromImage(result.hdc()->Surface());
    if (!composed_)
        return;

    // Pixels the mask leaves wholly to the screen are cut out of the window,
    // so the real desktop shows there.
    shape_.reset(gdi::CreateRectRgn(0, 0, 0, 0));
    const gdi::ConstPixelRows mask(Skin->hdc(), {0, SplashHeight, SplashWidth, 2 * SplashHeight});
    for (int y = 0; mask && y < SplashHeight; ++y) {
        const uint32_t* row = mask.Row(y);
        int start = -1;
        for (int x = 0; x <= SplashWidth; ++x) {
            const bool drawn = x < SplashWidth && (row[x] & 0xFF) > 0;
            if (drawn && start < 0) {
                start = x;
            } else if (!drawn && start >= 0) {
                const gdi::RegionPtr run(gdi::CreateRectRgn(start, y, x, y + 1));
                gdi::CombineRgn(shape_.get(), shape_.get(), run.get(), gdi::RGN_OR);
                start = -1;
            }
        }
    }
    SetPicture(composed_.get());
    SetRegion(shape_.get());
}
