#pragma once
// An album item with every stored field away from its default.
#include "core/CGradation.h"
#include "core/CPhoto.h"

#include <QString>

namespace testsupport {

// Sets every field of the item that an album file stores, and the
// selection, which it never stores; the file name stays as it is.
inline void SetEveryField(CPhoto& p)
{
    p.Caption = QStringLiteral("a=b");
    p.Comment = QStringLiteral("c");
    p.HideInShow = true;
    p.ThumbNailIndex = 7;
    p.Arc = 270;
    p.CutArc = -2.25f;
    p.Gradation->ChangeBrightness(1);
    p.SoundFile = QStringLiteral("<AlbumPhotosPath>/s.mp3");
    p.SoundEndPhotos = 3;
    p.SoundStart = 100;
    p.SoundEnd = 200;
    p.SoundFadeIn = 10;
    p.SoundFadeOut = 20;
    p.SoundRepeat = true;
    p.LeftCut = 1;
    p.TopCut = 2;
    p.RightCut = 3;
    p.BottomCut = 4;
    p.AutoShowNext = -1.25;
    p.Animation = 0;
    p.TitleFormat = 4;
    p.Funimation = 2;
    p.FunimationStopAfter = 3;
    p.FunimationStopAtClick = true;
    p.ItemType = 1;
    p.VideoSize = 50;
    p.VideoCutStart = 1;
    p.VideoCutEnd = 9;
    p.CaptionFontName = QStringLiteral("Arial");
    p.CaptionFontSize = 0;
    p.CaptionFontStyle = 0;
    p.PageBreakAfter = true;
    p.Selected = true;
}

} // namespace testsupport
