#pragma once
// One album item (a picture, a video, or an item without a file such as an
// empty page or a subtitle) and the item array of the open album.

#include "core/CGradation.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CPhoto {
public:
    CPhoto() = default;
    CPhoto& operator=(const CPhoto&) = delete;

    QString Caption;              // caption; the text of a subtitle
    QString CaptionFontName;      // empty = built-in font
    int32_t CaptionFontSize = -1; // -1 = built-in size
    int32_t CaptionFontStyle =
        -1; // 1 bold, 2 italic, 4 underlined, 8 struck, 16 shadowed, 32 outlined; -1 = built-in
    int32_t ThumbNailIndex = 0; // cell (from 1) in the thumbnail strip; 0 = none yet
    bool HideInShow = false;    // the show skips this item
    QString Comment;            //
    int32_t Arc = 0;            // quarter turn, clockwise degrees: 0, 90, 180, 270
    float CutArc = 0;           // angle of the cut frame in degrees
    std::shared_ptr<CGradation> Gradation = std::make_shared<CGradation>(); // tone curve
    QString SoundFile;              // may begin with the photos-folder token
    int32_t SoundStart = 0;         // ms; 0 = from the beginning
    int32_t SoundEnd = 0;           // ms; 0 = to the end
    int32_t SoundEndPhotos = 0;     // the sound stops after this many items; 0 = not limited
    int32_t SoundFadeIn = 0;        // ms; 0 = none
    int32_t SoundFadeOut = 0;       // ms; 0 = none
    bool SoundRepeat = false;       //
    int32_t LeftCut = 0;            // margins cut away, pixels of the loaded picture
    int32_t TopCut = 0;             //
    int32_t RightCut = 0;           //
    int32_t BottomCut = 0;          //
    double AutoShowNext = 0;        // show time in seconds; 0 = none
    int32_t Animation = -1;         // transition 0..34; -1 = the album's
    int32_t TitleFormat = -1;       // caption style 0..4; -1 = the album's
    int32_t Funimation = 0;         // animated effect 0..15; 0 = none
    double FunimationStopAfter = 0; // seconds; 0 = runs on
    bool FunimationStopAtClick = false;
    int32_t ItemType = 0;        // 0 picture or no file, 1 video
    int32_t VideoSize = 100;     // percent
    int32_t VideoCutStart = 0;   // player position unit; 0 = not set
    int32_t VideoCutEnd = 0;     //
    bool Selected = false;       // selected in the photo list; never stored
    bool PageBreakAfter = false; // the page view starts a new page after this item

    // A copy sharing no object with this item: every public field equal,
    // the tone curve cloned, the file name set anew.
    std::shared_ptr<CPhoto> Duplicate() const;

    // Whether the file lies in the album's photos folder, as worked out by the
    // last SetFileName.
    bool InPhotoFld() const { return inPhotoFld_; }

    // The picture or video file as stored (it may begin with the photos-folder
    // token). Setting it works out InPhotoFld: true when the text is empty or
    // starts with "<AlbumPhotosPath>" in any case.
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& fileName);

    // The item's value after the deferral rules: -1 takes the album's value,
    // an album value of -1 the program setting.
    int32_t EffectiveAnimation(int32_t albumAnimation) const;
    int32_t EffectiveTitleFormat(int32_t albumTitleFmt) const;

    // The caption font, field by field, with the built-in font (Times New
    // Roman, size 22, italic) where a field is not set.
    QString EffectiveCaptionFontName() const;
    int32_t EffectiveCaptionFontSize() const;
    int32_t EffectiveCaptionFontStyle() const;

private:
    CPhoto(const CPhoto&) = default;

    QString fileName_;
    bool inPhotoFld_ = false;
};

namespace modAlsoInViewer {

// The token at the start of a stored path that stands for the album's photos
// folder.
inline const QString AlbumPhotosPathToken = QStringLiteral("<AlbumPhotosPath>");

// The items of the open album, 1-based: index 0 holds a spare item that is
// never stored or shown; the upper bound is the number of items.
inline std::vector<std::shared_ptr<CPhoto>> Photos{std::make_shared<CPhoto>()};
// The upper bound of Photos: the number of items.
inline int32_t PhotosUpperBound()
{
    return int32_t(Photos.size()) - 1;
}
// Item index (1 .. upper bound), or null for any other index.
inline std::shared_ptr<CPhoto> PhotoAt(int32_t index)
{
    return index >= 1 && index <= PhotosUpperBound() ? Photos[size_t(index)] : nullptr;
}

// The album's header values after the deferral to the program settings.
int32_t AlbumAnimation(int32_t albumAnimation);    // -1: CfgDefaultEffect
int32_t AlbumTitleFormat(int32_t albumTitleFmt);   // -1: CfgDefaultTitleFormat
int32_t AlbumBgColor(int32_t albumBgColor);        // -1: black or white by CfgBlackBackground
bool AlbumStretchSmall(int16_t albumStretchSmall); // -1: CfgStretchSmallPhotos

} // namespace modAlsoInViewer
