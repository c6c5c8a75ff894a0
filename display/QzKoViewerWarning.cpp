// The message panel over the display picture, and over the picture view.
#include "display/PictureWarnings.h"
#include "display/QzKoViewer.h"
#include "display/QzKoViewerGeometry.h"

#include "gfx/modKorviIcons.h"
#include "gfx/modMixBlt.h"
#include "platform/forms/SystemIcons.h"

using namespace gdi;

namespace displaygeometry {

// The order of the tests settles mixed flags: Information beats Critical, and Critical beats a
// SpecialIcon. With Critical set and SpecialIcon 7 the result is Error, and DrawWarningPanel then
// leaves the 7 unused.
PanelIcon ChoosePanelIcon(bool Information, bool Critical, int32_t SpecialIcon)
{
    if (Information)
        return PanelIcon::Information;
    if (Critical)
        return PanelIcon::Error;
    if (SpecialIcon != 0)
        return PanelIcon::Strip;
    return PanelIcon::Exclamation;
}

// The text is centred across the view and around a third of its height, and the panel is the
// text's box grown by 20 on each side. For W 400, H 300 and a text of 100 x 14 the text starts at
// (150, 93), the panel at (130, 73) with 140 x 54, and an icon other than Strip at (118, 55), so
// it juts out over the panel's upper left corner.
WarningPlace PlaceWarning(int32_t W, int32_t H, int32_t TextW, int32_t TextH, PanelIcon Icon)
{
    WarningPlace p;
    p.Panel = {W / 2 - TextW / 2 - 20, H / 3 - TextH / 2 - 20, TextW + 40, TextH + 40};
    p.IconX = W / 2 - TextW / 2 - (Icon == PanelIcon::Strip ? 38 : 32);
    p.IconY = H / 3 - TextH / 2 - 38;
    p.TextX = W / 2 - TextW / 2;
    p.TextY = H / 3 - TextH / 2;
    return p;
}

} // namespace displaygeometry

namespace picturewarnings {

using namespace displaygeometry;

void DrawWarningPanel(HDC dc, int32_t W, int32_t H, const QString& TheText, int32_t BackColor,
                      int32_t ForeColor, PanelIcon Icon, int32_t SpecialIcon)
{
    // The panel's own font, Tahoma 8 bold; the surface's font is put back after.
    LOGFONT lf;
    // A negative height asks GDI for the height of the characters, not of the whole cell: 8 points
    // at 96 dpi are 8 * 96 / 72 = 10.67, so 11 pixels.
    lf.lfHeight = -11;
    lf.lfWeight = FW_BOLD;
    lf.lfFaceName = QStringLiteral("Tahoma");
    HFONT font = CreateFontIndirect(&lf);
    // The font has to be in the surface before the text is measured, since both size calls go by
    // the selected font and the panel is built on their result.
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE extent;
    GetTextExtentPoint32(dc, TheText, &extent);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    const int32_t TextW = extent.cx, TextH = tm.tmHeight + tm.tmExternalLeading;

    const WarningPlace place = PlaceWarning(W, H, TextW, TextH, Icon);
    // Source and destination are the same area, so the picture shows through the tinted panel.
    // When the blend reports failure, a solid box takes its place.
    if (!modMixBlt::ColorMixBlt(dc, place.Panel.Left, place.Panel.Top, place.Panel.Width, place.Panel.Height,
                                dc, place.Panel.Left, place.Panel.Top, BackColor, 150)) {
        HBRUSH brush = CreateSolidBrush(COLORREF(BackColor));
        const RECT box{place.Panel.Left, place.Panel.Top, W / 2 + TextW / 2 + 20, H / 3 + TextH / 2 + 20};
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    }
    switch (Icon) {
    case PanelIcon::Information:
        forms::DrawSystemIcon(dc, place.IconX, place.IconY, forms::SystemIcon::Information);
        break;
    case PanelIcon::Error:
        forms::DrawSystemIcon(dc, place.IconX, place.IconY, forms::SystemIcon::Error);
        break;
    case PanelIcon::Strip:
        // The viewer program loads no icon strip: its panels stay without an icon.
        modKorvi::DrawStripIcon(SpecialIcon, dc, place.IconX, place.IconY, 40, 255);
        break;
    case PanelIcon::Exclamation:
        forms::DrawSystemIcon(dc, place.IconX, place.IconY, forms::SystemIcon::Exclamation);
        break;
    }
    SetTextColor(dc, COLORREF(ForeColor));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    TextOut(dc, place.TextX, place.TextY, TheText);
    // GDI does not delete a font that is still selected, so the old one goes back first.
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

} // namespace picturewarnings

using namespace displaygeometry;

void QzKoViewer::DisplayWarning(const QString& TheText, DisplayPicture* UsePicture, bool DoDraw,
                                bool Information, bool Critical, bool OnlyOnScreen, int32_t SpecialIcon)
{
    // The text is noted before any early return, so it is kept even when nothing can be drawn.
    LastWarning = TheText;
    if (unloaded_)
        return;
    // Without UsePicture the panel goes into the active picture. OnlyOnScreen needs no picture at
    // all, as it draws straight on the control.
    DisplayPicture* target = UsePicture ? UsePicture : activePic_;
    if (!target && !OnlyOnScreen)
        return;
    const int32_t W = viewWidth_, H = viewHeight_;
    HDC dc = OnlyOnScreen ? UserControl.hDC() : target->hDC();
    picturewarnings::DrawWarningPanel(dc, W, H, TheText, backColor_, foreColor_,
                                      ChoosePanelIcon(Information, Critical, SpecialIcon), SpecialIcon);
    if (OnlyOnScreen) {
        UserControl.Refresh();
    } else if (DoDraw) {
        // The panel now lies in the picture's own buffer, and DoDraw decides whether the view is
        // refreshed from it at once.
        BitBlt(UserControl.hDC(), 0, 0, W, H, target->hDC(), 0, 0, SRCCOPY);
        UserControl.Refresh();
    }
}
