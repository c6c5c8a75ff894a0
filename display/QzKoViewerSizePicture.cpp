// Building the display picture: cut, turn, tone curve, fit, panorama buffer,
// a video's first frame and the caption in one of five styles.
#include "display/QzKoViewer.h"
#include "display/QzKoViewerGeometry.h"

#include "core/modAlsoInViewer.h"
#include "gfx/modAlsoInViewerDrawPhoto.h"
#include "gfx/modCaptionText.h"
#include "gfx/modMixBlt.h"
#include "gfx/modTurn90.h"
#include "platform/sys/Convert.h"

#include <algorithm>

using namespace gdi;

namespace displaygeometry {

// Formats 0 and 1 take the caption's height away from the picture, and format 1 also moves the
// picture down below it; the other formats leave it the full height. The 20 added pixels are a
// margin of 10 above and below the text. With H = 600 and HeightOfA = 20, format 1 gives AvailH
// 560 and TopOffset 40.
CaptionLayout LayoutCaption(int32_t TitleFormat, bool HasCaption, int32_t H, int32_t HeightOfA)
{
    CaptionLayout l;
    l.TextH = HeightOfA + 20;
    l.AvailH = HasCaption && (TitleFormat == 0 || TitleFormat == 1) ? H - l.TextH : H;
    l.TopOffset = HasCaption && TitleFormat == 1 ? l.TextH : 0;
    return l;
}

// Formats 0 and 1 print in the space LayoutCaption kept free, so they need no band. Formats 2 to 4
// lie over the picture at the bottom, top and centre and get a band to be shaded behind the text.
// The margin of 20 has to match the one in LayoutCaption.
CaptionPlace PlaceCaption(int32_t TitleFormat, int32_t ScaleWidth, int32_t ScaleHeight, int32_t TextW,
                          int32_t HeightOfA, int32_t AvailH)
{
    const int32_t TextH = HeightOfA + 20;
    CaptionPlace p;
    p.TextX = int32_t(sys::Int(ScaleWidth / 2.0 - TextW / 2));
    switch (TitleFormat) {
    case 0:
        p.TextY = AvailH + 10;
        break;
    case 1:
        p.TextY = 10;
        break;
    case 2:
        p.HasBand = true;
        p.Band = {0, ScaleHeight - TextH, ScaleWidth, TextH};
        p.TextY = ScaleHeight - HeightOfA - 10;
        break;
    case 3:
        p.HasBand = true;
        p.Band = {0, 0, ScaleWidth, TextH};
        p.TextY = 10;
        break;
    case 4:
        p.HasBand = true;
        // On 800 by 600 with TextW = 200 and HeightOfA = 20, the band starts at 275, 280 and
        // measures 250 by 40. The text starts at 300, 290, which is 25 pixels in and 10 down.
        p.Band = {ScaleWidth / 2 - TextW / 2 - 25, ScaleHeight / 2 - TextH / 2, TextW + 50, TextH};
        p.TextY = ScaleHeight / 2 - HeightOfA / 2;
        break;
    default:
        p.TextY = 0;
        break;
    }
    return p;
}

// Decides from the cut size in file pixels whether the photo, scaled to its panorama height, is
// wider than the view. Funimation values outside 3 to 6 make no panorama.
PanoramaDecision DecidePanorama(int32_t Funimation, int32_t Arc, float CutArc, int32_t W, int32_t CutW,
                                int32_t CutH, int32_t AvailH)
{
    PanoramaDecision d;
    if (Funimation < 3 || Funimation > 6)
        return d;
    // A turned or arc-cut photo gets no panorama size, just a PanoramaWidth one pixel above the
    // view width.
    if (CutArc != 0 || (Arc != 0 && Arc != 360)) {
        d.PanoramaWidth = W + 1;
        return d;
    }
    // Guards the divisions by CutH and CutW below.
    if (CutW < 1 || CutH < 1)
        return d;
    // Modes 3 and 4 do not enlarge a photo that is lower than the space; 5 and 6 fill the height.
    // A cut of 3000 by 500 with AvailH = 800 becomes 3000 by 500 in mode 3 and 4800 by 800 in mode
    // 5.
    d.PanH = (Funimation == 3 || Funimation == 4) && CutH <= AvailH ? CutH : AvailH;
    const double panW = sys::RoundHalfEven(double(d.PanH) * CutW / CutH);
    // Limited before the cast, because a double beyond the int32_t range cannot be converted.
    d.PanW = panW > INT32_MAX ? INT32_MAX : int32_t(panW);
    d.IsPanorama = d.PanW > W;
    // A buffer wider than a surface may be shows the photo lower, as wide as
    // a surface may be.
    if (d.PanW > kMaxSurfaceSide) {
        d.PanW = kMaxSurfaceSide;
        d.PanH = std::max(1, int32_t(sys::RoundHalfEven(double(kMaxSurfaceSide) * CutH / CutW)));
    }
    return d;
}

// If two opposite cuts leave less than one pixel, both are dropped; the other axis keeps its own.
// With a height of 100, cuts of 60 and 40 leave 0 and become 0. The sums run in 64 bits so that
// large cuts cannot overflow.
void DropImpossibleCuts(int32_t LoadedWidth, int32_t LoadedHeight, int32_t& LeftCut, int32_t& TopCut,
                        int32_t& RightCut, int32_t& BottomCut)
{
    if (int64_t(LoadedHeight) - TopCut - BottomCut < 1)
        TopCut = BottomCut = 0;
    if (int64_t(LoadedWidth) - RightCut - LeftCut < 1)
        LeftCut = RightCut = 0;
}

} // namespace displaygeometry

using namespace displaygeometry;

void QzKoViewer::ChangeFont(DisplayPicture* UsePicture)
{
    if (!UsePicture)
        UsePicture = activePic_;
    if (!UsePicture)
        return;
    // Has to be compared before the name is assigned below, or a change would go unnoticed.
    if (UsePicture->FontName != FontName)
        UsePicture->FontCharset = 0;
    // A name that cannot be set leaves the previous one.
    if (!FontName.trimmed().isEmpty())
        UsePicture->FontName = FontName;
    UsePicture->FontSize = float(FontSize);
    // FontStyle is a set of bits: 5, for example, means bold and underlined.
    UsePicture->FontBold = FontStyle & 1;
    UsePicture->FontItalic = FontStyle & 2;
    UsePicture->FontUnderline = FontStyle & 4;
    UsePicture->FontStrikethru = FontStyle & 8;
}

// Source and target are the same area, so the colour is mixed into what is already drawn there.
bool QzKoViewer::ShadeRect(HDC dc, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t Color)
{
    return modMixBlt::ColorMixBlt(dc, X, Y, Width, Height, dc, X, Y, Color, 150);
}

// Builds the display picture from LoadDC or the video and records where the photo lies on it: in
// the CurrPhoto fields on a reload, otherwise in the nextPhoto fields. It uses up the loaded
// picture, so a new one must be loaded before the next call for a still picture.
void QzKoViewer::SizePicture(DisplayPicture* UsePicture, bool IsReload)
{
    if (!UsePicture)
        UsePicture = activePic_;
    if (!UsePicture || unloaded_)
        return;
    const int32_t W = viewWidth_, H = viewHeight_;
    const bool hasCaption = !CurrentTitle.isEmpty();
    // The font must be set before the height of "A" is measured, since the layout depends on it.
    if (hasCaption)
        ChangeFont(UsePicture);
    const CaptionLayout layout = LayoutCaption(TitleFormat, hasCaption, H, UsePicture->TextHeight(QStringLiteral("A")));
    const int32_t AvailH = layout.AvailH, TopOffset = layout.TopOffset;
    int32_t w = 0, h = 0;

    if (!IsVideo) {
        if (IsReload) {
            // The panorama result is worked out in the next fields. On a reload their values are
            // parked in the current fields and swapped back at the end, so the upcoming picture's
            // state survives.
            CurrentIsPanorama = nextIsPanorama_;
            currPanoramaWidth_ = nextPanoramaWidth_;
        }
        if (UsePicture->ScaleWidth() != W || UsePicture->ScaleHeight() != H)
            UsePicture->SetSize(W, H);
        nextIsPanorama_ = false;
        nextPanoramaWidth_ = 0;

        // The cut in pixels of the file; LoadDC may hold it decoded smaller.
        DropImpossibleCuts(loadedWidth_, loadedHeight_, LeftCut, TopCut, RightCut, BottomCut);
        const int32_t CutW = loadedWidth_ - LeftCut - RightCut, CutH = loadedHeight_ - TopCut - BottomCut;
        // The panorama decision keeps to file pixels, while drawing needs the cut in pixels of
        // LoadDC. Without a LoadDC the zeros make ScaleCut return its default.
        const ScaledCut cut = ScaleCut(LeftCut, TopCut, RightCut, BottomCut, loadedWidth_, loadedHeight_,
                                       LoadDC ? LoadDC->ScaleWidth() : 0, LoadDC ? LoadDC->ScaleHeight() : 0);

        const PanoramaDecision pan = DecidePanorama(Funimation, Arc, CutArc, W, CutW, CutH, AvailH);
        nextPanoramaWidth_ = pan.PanoramaWidth;
        if (pan.IsPanorama) {
            nextIsPanorama_ = true;
            // The surface is as wide as the panorama but as high as the view, which leaves room
            // for the caption. If it cannot be made, FreeSpace is raised and one more attempt
            // follows.
            bool made = UsePicture->SetSize(pan.PanW, H);
            if (!made) {
                UsePicture->Cls();
                forms::Raise(FreeSpace);
                made = UsePicture->SetSize(pan.PanW, H);
            }
            if (!made) {
                nextIsPanorama_ = false;
                UsePicture->Cls();
                DisplayWarning(QStringLiteral("Zu wenig Speicher zum Erstellen des Panoramas."), UsePicture, false,
                               false, true);
                PicLoadFailed = true;
                Funimation = 0;
            } else {
                nextPanoramaWidth_ = pan.PanW;
                UsePicture->Cls();
                HDC dc = UsePicture->hDC();
                SetStretchBltMode(dc, HALFTONE);
                const int32_t top = TopOffset + (AvailH - pan.PanH) / 2;
                const auto stretch = [&] {
                    return LoadDC && StretchBlt(dc, 0, top, pan.PanW, pan.PanH, LoadDC->hdc(), cut.Left, cut.Top,
                                                cut.Width, cut.Height, SRCCOPY);
                };
                bool ok = stretch();
                if (!ok) {
                    forms::Raise(FreeSpace);
                    ok = stretch();
                }
                if (!ok) {
                    DisplayWarning(QStringLiteral("Zu wenig Speicher zum Erstellen des Panoramas."), UsePicture,
                                   false, false, true);
                    Funimation = 0;
                    PicLoadFailed = true;
                } else if (modAlsoInViewer::IsGradationSet(Gradation)) {
                    modTurn90::TurnArea(*UsePicture, 0, Gradation.get(), 0, top, pan.PanW, pan.PanH);
                }
                w = pan.PanW;
                h = pan.PanH;
            }
        } else {
            nextIsPanorama_ = false;
            UsePicture->Cls();
            // Returns 0 on success. A missing LoadDC counts as -1, which leads to the memory
            // warning; other codes are reported as a turning error.
            const auto draw = [&] {
                if (!LoadDC)
                    return int32_t(-1);
                return modAlsoInViewer::DrawPhoto(*LoadDC, UsePicture->hDC(), 0, TopOffset, W, AvailH, cut.Left,
                                                  cut.Right, cut.Top, cut.Bottom, Arc, Gradation.get(), CutArc,
                                                  StretchSmall, w, h);
            };
            int32_t status = draw();
            if (status != 0) {
                forms::Raise(FreeSpace);
                status = draw();
            }
            if (status != 0) {
                DisplayWarning(status == -1 ? QStringLiteral("Zu wenig Speicher zum Laden des Bildes.")
                                            : QStringLiteral("Fehler beim Drehen des Bildes."),
                               UsePicture, false, false, true);
                PicLoadFailed = true;
            }
        }
    } else {
        UsePicture->SetSize(W, H);
        UsePicture->Cls();
        if (VidPlayer.Loaded()) {
            SetStretchBltMode(UsePicture->hDC(), HALFTONE);
            VidPlayer.GetOptimalSize(W, AvailH, VidZoom, w, h);
            // The video face is placed first because the still below is drawn at its Left and Top.
            VidPlayer.Face.Move(W / 2 - w / 2, TopOffset + AvailH / 2 - h / 2, w, h);
            VidPlayer.Resized();
            // A still that already belongs to the current position is reused.
            if (!VidPlayer.StillAt(VidPlayer.Position()))
                VidPlayer.MakeScreenshot();
            StretchBlt(UsePicture->hDC(), VidPlayer.Face.Left(), VidPlayer.Face.Top(), w, h,
                       VidPlayer.ScreenshotDC(), 0, 0, VidPlayer.ScreenshotWidth, VidPlayer.ScreenshotHeight,
                       SRCCOPY);
        }
    }

    // Drawn after the picture, so that a band mixes with it. Subtracting 20 gives back the bare
    // text height.
    if (hasCaption)
        DrawCaption(UsePicture, layout.TextH - 20, AvailH);

    // The loaded picture is held only while the display picture is built.
    LoadDC = std::make_unique<COffScreenDC>();
    // A 1 by 1 surface takes the place of the photo, and the loaded size is set to match because
    // ScaleCut relates the two.
    LoadDC->Create(UserControl.hDC(), 1, 1);
    loadedWidth_ = loadedHeight_ = 1;

    // Centred on the surface, not the view: a panorama as wide as its surface gets left = 0.
    const int32_t left = sys::CLng(UsePicture->ScaleWidth() / 2.0 - w / 2.0);
    const int32_t top = TopOffset + sys::CLng(AvailH / 2.0 - h / 2.0);
    if (IsReload) {
        CurrPhotoLeft = left;
        CurrPhotoTop = top;
        CurrPhotoWidth = w;
        CurrPhotoHeight = h;
        std::swap(CurrentIsPanorama, nextIsPanorama_);
        std::swap(currPanoramaWidth_, nextPanoramaWidth_);
    } else {
        nextPhotoLeft_ = left;
        nextPhotoTop_ = top;
        nextPhotoWidth_ = w;
        nextPhotoHeight_ = h;
    }
}

void QzKoViewer::DrawCaption(DisplayPicture* UsePicture, int32_t HeightOfA, int32_t AvailH)
{
    const int32_t TextW = UsePicture->TextWidth(CurrentTitle);
    const CaptionPlace place =
        PlaceCaption(TitleFormat, UsePicture->ScaleWidth(), UsePicture->ScaleHeight(), TextW, HeightOfA, AvailH);
    if (place.HasBand)
        ShadeRect(UsePicture->hDC(), place.Band.Left, place.Band.Top, place.Band.Width, place.Band.Height,
                  backColor_);
    constexpr COLORREF grey = 0x7F7F7F;
    modCaptionText::PrintStyled(
        [&](int32_t x, int32_t y, COLORREF color) { UsePicture->Print(x, y, CurrentTitle, color); }, place.TextX,
        place.TextY, FontSize, FontStyle, COLORREF(foreColor_), COLORREF(backColor_), grey);
}

namespace displaygeometry {

// Converts a cut from stored to decoded pixels. From 4000 to 1000 wide, cuts of 400 and 801 give
// Left 100, a right edge of 799.75 rounded to 800, hence Right 200 and Width 700.
ScaledCut ScaleCut(int32_t LeftCut, int32_t TopCut, int32_t RightCut, int32_t BottomCut, int32_t StoredW,
                   int32_t StoredH, int32_t DecodedW, int32_t DecodedH)
{
    ScaledCut c;
    if (StoredW < 1 || StoredH < 1 || DecodedW < 1 || DecodedH < 1)
        return c;
    // Equal sizes pass through unchanged, without rounding.
    if (StoredW == DecodedW && StoredH == DecodedH) {
        c = {LeftCut, TopCut, RightCut, BottomCut, StoredW - LeftCut - RightCut, StoredH - TopCut - BottomCut};
        return c;
    }
    const double sx = double(DecodedW) / StoredW, sy = double(DecodedH) / StoredH;
    const auto at = [](double v, int32_t limit) { return std::clamp(int32_t(sys::RoundHalfEven(v)), 0, limit); };
    c.Left = at(LeftCut * sx, DecodedW - 1);
    c.Top = at(TopCut * sy, DecodedH - 1);
    // The edge is scaled rather than the width, so Left, Width and Right add up to DecodedW. Left
    // stays below DecodedW and the edge lies at least one pixel beyond it, so the cut is never
    // empty.
    const int32_t right = std::max(c.Left + 1, at((double(StoredW) - RightCut) * sx, DecodedW));
    const int32_t bottom = std::max(c.Top + 1, at((double(StoredH) - BottomCut) * sy, DecodedH));
    c.Right = DecodedW - right;
    c.Bottom = DecodedH - bottom;
    c.Width = right - c.Left;
    c.Height = bottom - c.Top;
    return c;
}

// Picks the largest divisor that leaves the cut at least one pixel bigger than needed on both
// axes. For 4000 by 3000 and a need of 900 by 600, 8 gives a width of 500, too little; 4 gives
// 1000 by 750 and is taken.
int32_t DecodeScale(int32_t CutW, int32_t CutH, int32_t NeedW, int32_t NeedH)
{
    for (int32_t d : {8, 4, 2})
        if (CutW / d >= NeedW + 1 && CutH / d >= NeedH + 1)
            return d;
    return 1;
}

} // namespace displaygeometry
