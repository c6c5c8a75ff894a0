/*
 * Copies album items and settles which value counts where an item leaves one open. Animation and
 * title format pass from the item to the album and then to the program settings, while caption
 * font fields fall back straight to the constants here. The album-level functions also serve
 * callers that have no item.
 */
#include "core/CPhoto.h"

#include "core/modAlsoInViewer.h"

namespace {

const QString kBuiltInCaptionFont = QStringLiteral("Times New Roman");
constexpr int32_t kBuiltInCaptionSize = 22;
constexpr int32_t kBuiltInCaptionStyle = 2; // italic

constexpr int32_t kBlack = 0;
constexpr int32_t kWhite = 16777215;

} // namespace

std::shared_ptr<CPhoto> CPhoto::Duplicate() const
{
    // The copy constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<CPhoto> copy(new CPhoto(*this));
    // The copied pointer still refers to this item's curve; without a new one, an edit to either
    // item would change both. An item without a curve gives a copy with an unset one.
    copy->Gradation = Gradation ? Gradation->Clone() : std::make_shared<CGradation>();
    copy->SetFileName(fileName_);
    return copy;
}

void CPhoto::SetFileName(const QString& fileName)
{
    fileName_ = fileName;
    // 17 is the length of the photos-folder token, so a change to the token needs a change here.
    inPhotoFld_ =
        fileName.isEmpty() || fileName.left(17).toLower() == modAlsoInViewer::AlbumPhotosPathToken.toLower();
}

int32_t CPhoto::EffectiveAnimation(int32_t albumAnimation) const
{
    return Animation >= 0 ? Animation : modAlsoInViewer::AlbumAnimation(albumAnimation);
}

int32_t CPhoto::EffectiveTitleFormat(int32_t albumTitleFmt) const
{
    return TitleFormat >= 0 ? TitleFormat : modAlsoInViewer::AlbumTitleFormat(albumTitleFmt);
}

QString CPhoto::EffectiveCaptionFontName() const
{
    return CaptionFontName.isEmpty() ? kBuiltInCaptionFont : CaptionFontName;
}

int32_t CPhoto::EffectiveCaptionFontSize() const
{
    return CaptionFontSize == -1 ? kBuiltInCaptionSize : CaptionFontSize;
}

int32_t CPhoto::EffectiveCaptionFontStyle() const
{
    return CaptionFontStyle == -1 ? kBuiltInCaptionStyle : CaptionFontStyle;
}

namespace modAlsoInViewer {

// A negative value is no valid effect, style or colour; it defers like -1.

int32_t AlbumAnimation(int32_t albumAnimation)
{
    return albumAnimation >= 0 ? albumAnimation : CfgDefaultEffect;
}

int32_t AlbumTitleFormat(int32_t albumTitleFmt)
{
    return albumTitleFmt >= 0 ? albumTitleFmt : CfgDefaultTitleFormat;
}

int32_t AlbumBgColor(int32_t albumBgColor)
{
    if (albumBgColor >= 0)
        return albumBgColor;
    return CfgBlackBackground ? kBlack : kWhite;
}

bool AlbumStretchSmall(int16_t albumStretchSmall)
{
    // Three states in one number: negative defers to the setting, 0 is no, anything above is yes.
    return albumStretchSmall < 0 ? CfgStretchSmallPhotos : albumStretchSmall != 0;
}

} // namespace modAlsoInViewer
