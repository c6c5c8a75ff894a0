#pragma once
// The numbers of the display picture: where the photo area and the caption
// lie for each caption style, whether a photo becomes a panorama buffer, which
// cut margins are dropped, and the cut in the pixels of a photo decoded
// smaller than it is stored.

#include <cstdint>

namespace displaygeometry {

struct CaptionLayout {
    int32_t TextH = 0;     // height of "A" plus 20
    int32_t AvailH = 0;    // height left to the photo
    int32_t TopOffset = 0; // where the photo area starts
};
CaptionLayout LayoutCaption(int32_t TitleFormat, bool HasCaption, int32_t H, int32_t HeightOfA);

struct Box {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};
struct CaptionPlace {
    bool HasBand = false;
    Box Band;
    int32_t TextX = 0;
    int32_t TextY = 0;
};
// The band and the text position of a caption TextW wide on a picture box of
// ScaleWidth x ScaleHeight.
CaptionPlace PlaceCaption(int32_t TitleFormat, int32_t ScaleWidth, int32_t ScaleHeight, int32_t TextW,
                          int32_t HeightOfA, int32_t AvailH);

struct PanoramaDecision {
    bool IsPanorama = false;   // a buffer wider than the view is built
    int32_t PanoramaWidth = 0; // W + 1 for a turned photo under a panorama kind, else 0 (PanW once built)
    int32_t PanW = 0;
    int32_t PanH = 0;
};
// For a cut part of CutW x CutH pixels shown W wide with AvailH for the photo;
// a panorama buffer is at most kMaxSurfaceSide wide (the photo lower then).
PanoramaDecision DecidePanorama(int32_t Funimation, int32_t Arc, float CutArc, int32_t W, int32_t CutW,
                                int32_t CutH, int32_t AvailH);

// Sets a pair of opposite cut margins to 0 when they leave less than one pixel.
void DropImpossibleCuts(int32_t LoadedWidth, int32_t LoadedHeight, int32_t& LeftCut, int32_t& TopCut,
                        int32_t& RightCut, int32_t& BottomCut);

struct ScaledCut {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0, Width = 0, Height = 0;
};
// Margins given in pixels of a StoredW x StoredH photo for its copy decoded at
// DecodedW x DecodedH.
ScaledCut ScaleCut(int32_t LeftCut, int32_t TopCut, int32_t RightCut, int32_t BottomCut, int32_t StoredW,
                   int32_t StoredH, int32_t DecodedW, int32_t DecodedH);

// The decoding scale (1, 2, 4 or 8) that keeps the cut part of a stored photo
// at least as large as it is drawn (NeedW x NeedH pixels of the unturned cut).
int32_t DecodeScale(int32_t CutW, int32_t CutH, int32_t NeedW, int32_t NeedH);

} // namespace displaygeometry

namespace displaygeometry {

enum class PanelIcon { Information, Error, Strip, Exclamation };
// The icon of a message panel: the first of information, error, a strip icon
// and the exclamation icon that applies.
PanelIcon ChoosePanelIcon(bool Information, bool Critical, int32_t SpecialIcon);

struct WarningPlace {
    Box Panel;
    int32_t IconX = 0, IconY = 0; // top left of the icon
    int32_t TextX = 0, TextY = 0;
};
// The panel of a one-line message TextW x TextH on a view of W x H.
WarningPlace PlaceWarning(int32_t W, int32_t H, int32_t TextW, int32_t TextH, PanelIcon Icon);

} // namespace displaygeometry
