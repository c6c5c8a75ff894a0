#pragma once
// The splash window: 390 x 85 pixels without a border, centred on the screen
// while the editor's main window loads. Its picture is the welcome skin's
// splash piece blended once through the piece's mask over what the screen
// showed behind it; the window keeps that picture. No controls, no events.

#include "gfx/COffScreenDC.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Picture.h"

#include <memory>

class frmIntro : public forms::Form {
public:
    static constexpr int SplashWidth = 390;
    static constexpr int SplashHeight = 85;

    frmIntro();

    // Sizes the window and centres it on the screen.
    void Form_Load() override;
    // Blends the skin's splash piece (0, 0) through its mask (0, 85) over the
    // screen's picture at the window's place and keeps the result as the
    // window's picture; without a usable skin the window keeps its plain
    // background. Screen is the picture of the whole screen.
    void Compose(const COffScreenDC* Skin, const gdi::Picture* Screen);

    // The composed picture (null until Compose succeeded).
    const std::shared_ptr<gdi::Picture>& Composed() const { return composed_; }
    // The window's shape: the pixels the mask does not leave wholly to the
    // screen (null until Compose succeeded).
    gdi::HRGN Shape() const { return shape_.get(); }

    // Left and top of a window of this size centred on a screen, whole pixels.
    static QPoint CentredOn(const QRect& screen);

private:
    std::shared_ptr<gdi::Picture> composed_;
    gdi::RegionPtr shape_;
};
