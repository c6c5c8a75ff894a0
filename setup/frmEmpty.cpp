/*
 * Prepares the pictures and the edge colour that every side bar draws with. Loading the form
 * copies the stored parts into picBarParts, then composes picBar from them in one of two ways,
 * depending on the screen's colour depth. Both ways also set BarLineColor, which
 * ctlSideBar::DrawMe reads along with the two device contexts. The parts must therefore be in
 * place before composing, and composing done before a bar is drawn.
 */
#include "setup/frmEmpty.h"

#include "core/modAlsoInViewer.h"
#include "gfx/modMixBlt.h"
#include "platform/gdi/Picture.h"
#include "setup/SetupArtwork.h"

namespace instavo {

frmEmpty::frmEmpty() : picBar(this), picBarParts(this)
{
    SetCaption(QStringLiteral("Tesmo Setup"));
    picBar.SetBorderStyle(0);
    picBar.SetAutoRedraw(true);
    picBarParts.SetBorderStyle(0);
    picBarParts.SetAutoRedraw(true);
    picBarParts.Move(0, 0, BarPartsWidth, BarPartsHeight);
}

void frmEmpty::Form_Load()
{
    // The stored parts.
    const gdi::DecodedPicture sheet = gdi::DecodePicture(SetupArtwork());
    // Without a decoded picture the parts stay blank, but composing still runs and sets
    // BarLineColor.
    if (const auto picture = gdi::Picture::FromImage(sheet.image)) {
        gdi::HDC dc = gdi::CreateCompatibleDC(nullptr);
        const gdi::HGDIOBJ old = gdi::SelectObject(dc, picture->Handle());
        gdi::BitBlt(picBarParts.hDC(), 0, 0, BarPartsWidth, BarPartsHeight, dc, 0, 0, gdi::SRCCOPY);
        // The bitmap belongs to picture, so it is taken out of the context before the context is
        // deleted.
        gdi::SelectObject(dc, old);
        gdi::DeleteDC(dc);
    }

    // The bar is 56 x 206; the extra column and row hold its shadow.
    picBar.Move(0, 0, 57, 207);
    picBar.SetBackColor(gdi::GetSysColor(gdi::COLOR_BTNFACE));
    int32_t bits = 0, caps = 0, planes = 0;
    const int32_t depth = modMixBlt::GetColorDepth(picBar.hDC(), bits, caps, planes);
    const int32_t face = int32_t(gdi::GetSysColor(gdi::COLOR_BTNFACE));
    if (depth >= 16)
        ComposeRich(face);
    else
        ComposePlain();
}

// Rounded corners that cast a one-pixel shadow in the blended edge colour.
void frmEmpty::ComposeRich(int32_t face)
{
    gdi::HDC bar = picBar.hDC();
    gdi::HDC parts = picBarParts.hDC();
    BarLineColor = modAlsoInViewer::MixColors(face, int32_t(gdi::GetSysColor(gdi::COLOR_BTNSHADOW)), 0.5f);
    // Each corner's shadow is laid one pixel right and down first, then the bar's corner is
    // blended over it through the mask.
    modMixBlt::TwoColorMaskBlt(bar, 1, 1, 56, 5, face, BarLineColor, parts, 0, 0);
    modMixBlt::MaskMixBlt(bar, 0, 0, 56, 6, bar, 0, 0, parts, 0, 10, parts, 0, 0);
    modMixBlt::TwoColorMaskBlt(bar, 1, 202, 56, 5, face, BarLineColor, parts, 0, 5);
    modMixBlt::MaskMixBlt(bar, 0, 201, 56, 5, bar, 0, 201, parts, 0, 211, parts, 0, 5);
    // Bar row y comes from parts row y + 10: 0 from 10, 5 from 15, 201 from 211. This copy also
    // covers row 5, which the top blend touched.
    gdi::BitBlt(bar, 0, 5, 56, 196, parts, 0, 15, gdi::SRCCOPY);
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::COLORREF(BarLineColor));
    const gdi::HGDIOBJ old = gdi::SelectObject(bar, pen);
    gdi::MoveToEx(bar, 56, 6, nullptr);
    // LineTo leaves out its end point, so the line fills rows 6 to 201, just between the two
    // corner shadows.
    gdi::LineTo(bar, 56, 202);
    gdi::SelectObject(bar, old);
    gdi::DeleteObject(pen);
}

// Square corners with a one-pixel shadow right and below.
void frmEmpty::ComposePlain()
{
    gdi::HDC bar = picBar.hDC();
    BarLineColor = int32_t(gdi::GetSysColor(gdi::COLOR_BTNSHADOW));
    const gdi::RECT rect{1, 1, 57, 207};
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(BarLineColor));
    gdi::FillRect(bar, &rect, brush);
    gdi::DeleteObject(brush);
    // The picture covers columns 0 to 55 and rows 0 to 205 of the filled area, leaving column 56
    // and row 206 as the shadow.
    gdi::BitBlt(bar, 0, 0, 56, 206, picBarParts.hDC(), 0, 10, gdi::SRCCOPY);
}

} // namespace instavo
