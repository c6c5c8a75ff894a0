// The frame every wizard page shares.
#include "platform/gdi/Picture.h"
#include "setup/SetupPages.h"

namespace instavo {

namespace {

const QString PageFont = QStringLiteral("MS Sans Serif");
constexpr float PageFontSize = 8.25f;

} // namespace

// The side bar stands 8 pixels inside the page, so a page 345 high gets a bar of 329. The timer
// switches itself off before anything else, so one close request presses the button once.
SetupPage::SetupPage(int clientWidth, int clientHeight) : ctlSideBar1(this), tmrClose(this, 1, false)
{
    SetCaption(QStringLiteral("Tesmo Setup"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, clientWidth, clientHeight);
    ctlSideBar1.Move(8, 8, 65, clientHeight - 16);
    tmrClose.OnTimer = [this] {
        tmrClose.SetEnabled(false);
        forms::Control* cancel = CancelControl();
        // The tick comes after the request, so the page's state is tested again here: a page
        // hidden meanwhile, or a button missing, disabled or invisible, gets no press.
        if (Visible() && cancel && cancel->Enabled() && cancel->Visible())
            cancel->PressByKey();
    };
}

void SetupPage::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Just the close box is diverted. Other unload modes go through with Cancel untouched, or the
    // setup could not unload its own pages.
    if (UnloadMode != forms::vbFormControlMenu)
        return;
    // The close box is the page's cancel button; a page without one (while
    // the files are installed, the links) stays. The button acts once the
    // close request is over, as a click does.
    Cancel = 1;
    tmrClose.SetEnabled(true);
}

// Both vectors grow together, so a pair shares one index, which AlignLines relies on. The bright
// line starts on the dark one, from 88 to 264, and needs AlignLines afterwards to show as a
// groove.
void SetupPage::AddSeparator(int y)
{
    auto dark = std::make_unique<forms::Line>(this);
    dark->SetBorderColor(gdi::GetSysColor(gdi::COLOR_BTNSHADOW));
    dark->SetPoints(72, y, ScaleWidth() - 9, y);
    auto bright = std::make_unique<forms::Line>(this);
    bright->SetBorderColor(gdi::GetSysColor(gdi::COLOR_BTNHIGHLIGHT));
    bright->SetPoints(88, y, 264, y);
    dLine.push_back(std::move(dark));
    bLine.push_back(std::move(bright));
}

void SetupPage::AlignLines()
{
    for (size_t i = 0; i < bLine.size() && i < dLine.size(); ++i) {
        forms::Line& b = *bLine[i];
        const forms::Line& d = *dLine[i];
        // Y1 must be set before Y2, which copies it. A dark line at y 304 gives a bright one at
        // 305 with the same ends.
        b.SetY1(d.Y1() + 1);
        b.SetY2(b.Y1());
        b.SetX1(d.X1());
        b.SetX2(d.X2());
    }
}

void SetupPage::PlaceLabel(forms::Label& label, int x, int y, int w, int h, bool bold)
{
    label.Move(x, y, w, h);
    label.SetFont(PageFont, PageFontSize, bold);
    label.SetWordWrap(true);
    label.SetBackStyle(0);
}

void SetupPage::PlaceButton(forms::CommandButton& button, int x, int y, int w, int h)
{
    button.Move(x, y, w, h);
    button.SetFont(PageFont, PageFontSize);
}

void SetupPage::PlaceChoice(forms::CommandButton& button, int x, int y, ChoiceIcon icon)
{
    button.Move(x, y, 57, 57);
    button.SetPicture(ChoiceIconPicture(icon).get());
}

std::shared_ptr<gdi::Picture> ChoiceIconPicture(ChoiceIcon icon)
{
    // The sheet is decoded on the first call and kept for the whole run. If decoding gives no
    // picture, that null is kept too and each later call returns null.
    static const std::shared_ptr<gdi::Picture> sheet =
        gdi::Picture::FromImage(gdi::DecodePicture(SetupArtwork()).image);
    if (!sheet)
        return nullptr;
    // The enum's order is the icons' order in the sheet: IconRepair is 5, so its square runs from
    // (56, 160) to (88, 192).
    const int32_t top = int32_t(icon) * ChoiceIconSize;
    return gdi::CopyPicturePart(*sheet,
                                {ChoiceIconLeft, top, ChoiceIconLeft + ChoiceIconSize, top + ChoiceIconSize});
}

} // namespace instavo
