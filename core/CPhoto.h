#pragma once
// One album item (a picture, a video, or an item without a file such as an
// empty page or a subtitle) and the item array of the open album.

#include "core/CGradation.h"
#include "core/CPhotoFields.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CPhoto {
public:
    CPhoto() = default;
    CPhoto& operator=(const CPhoto&) = delete;

    // The public fields with the values of a new item: core/CPhotoFields.h.
    KORVI_ITEM_FIELDS(KORVI_ITEM_MEMBER)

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

// The album's header values after the deferral to the program settings.
int32_t AlbumAnimation(int32_t albumAnimation);    // -1: CfgDefaultEffect
int32_t AlbumTitleFormat(int32_t albumTitleFmt);   // -1: CfgDefaultTitleFormat
int32_t AlbumBgColor(int32_t albumBgColor);        // -1: black or white by CfgBlackBackground
bool AlbumStretchSmall(int16_t albumStretchSmall); // -1: CfgStretchSmallPhotos

} // namespace modAlsoInViewer
