// Videos on a page: a click on a video's box plays it in place, over its
// cell, from its cut start to its cut end; when it stops its last frame stays
// on the page with the video symbol on top.
#include "platform/forms/Beep.h"
#include "platform/forms/Screen.h"
#include "show/frmPageView.h"
#include "show/modPageView.h"

#include <algorithm>
#include <utility>

void frmPageView::PlayVideo(int32_t PhotoIndex)
{
    if (PhotoIndex < 1 || PhotoIndex > currentPage_.PhotoCount())
        return;
    const std::shared_ptr<CPhoto> item = currentPage_.PhotoObject(Album(), PhotoIndex);
    if (!item)
        return;
    const QString path = host().CompletePath(item->FileName());
    // A click on the playing video, or on the one being opened, stops it.
    if (PhotoIndex == videoPhotoIndex_ || PhotoIndex == openingVideoIndex_) {
        StopVideo();
        return;
    }
    StopVideo();

    // The same file stays loaded and only goes back to the cut start.
    if (VidPlayer.Loaded()) {
        if (VidPlayer.FileName().trimmed().toLower() != path.trimmed().toLower()) {
            VidPlayer.Clear();
        } else {
            VidPlayer.DoStop();
            VidPlayer.SetPosition(item->VideoCutStart);
            ShowVideoAt(PhotoIndex);
            return;
        }
    }
    VidPlayer.Face.SetVisible(false);
    // Opened while the page goes on taking input: it plays once it is ready.
    if (VidPlayer.BeginLoadFile(path, item->VideoCutStart) != 0) {
        forms::Beep();
        return;
    }
    openingVideoIndex_ = PhotoIndex;
    forms::Screen.SetMousePointer(forms::vbHourglass);
}

void frmPageView::VidPlayer_Prepared()
{
    const int32_t index = std::exchange(openingVideoIndex_, 0);
    if (index <= 0)
        return;
    forms::Screen.SetMousePointer(forms::vbDefault);
    if (VidPlayer.Loaded())
        ShowVideoAt(index);
    else
        forms::Beep();
}

void frmPageView::ShowVideoAt(int32_t PhotoIndex)
{
    const std::shared_ptr<CPhoto> item = currentPage_.PhotoObject(Album(), PhotoIndex);
    if (!item || !VidPlayer.Loaded())
        return;
    videoPhotoIndex_ = PhotoIndex;
    const QRect area = PageArea();
    const int32_t cellX = currentPage_.PhotoLeft(PhotoIndex), cellY = currentPage_.PhotoTop(PhotoIndex);
    const int32_t cellW = currentPage_.PhotoWidth(PhotoIndex), cellH = currentPage_.PhotoHeight(PhotoIndex);
    // The video's box is wiped down to the paper; the caption above or
    // beneath it stays.
    if (cellW > 0 && cellH > 0) {
        COffScreenDC wipe;
        PaperBehindCell(PhotoIndex, wipe);
        const int32_t boxTop = currentPage_.PhotoInnerTop(PhotoIndex);
        gdi::BitBlt(WindowDC(), area.left() + cellX, area.top() + cellY + boxTop, cellW,
                    currentPage_.PhotoInnerHeight(PhotoIndex) + 1, wipe.hdc(), 0, boxTop + 10, gdi::SRCCOPY);
        RefreshWindow();
    }
    // The player centred on the item's picture area, at the item's size.
    int32_t w = 0, h = 0;
    VidPlayer.GetOptimalSize(currentPage_.PhotoInnerWidth(PhotoIndex),
                             currentPage_.PhotoInnerHeight(PhotoIndex), item->VideoSize, w, h);
    const int32_t x = area.left() + cellX + currentPage_.PhotoInnerLeft(PhotoIndex) +
                      currentPage_.PhotoInnerWidth(PhotoIndex) / 2 - w / 2;
    const int32_t y = area.top() + cellY + currentPage_.PhotoInnerTop(PhotoIndex) +
                      currentPage_.PhotoInnerHeight(PhotoIndex) / 2 - h / 2;
    VidPlayer.Face.Move(x, y, std::max(w, 1), std::max(h, 1));
    VidPlayer.Resized();
    VidPlayer.Face.ZOrder(0);
    VidPlayer.Face.SetVisible(true);
    VidPlayer.Play();
}

void frmPageView::StopVideo()
{
    if (openingVideoIndex_ > 0) {
        openingVideoIndex_ = 0;
        VidPlayer.Clear();
        forms::Screen.SetMousePointer(forms::vbDefault);
    }
    if (videoPhotoIndex_ <= 0)
        return;
    forms::PictureBox& face = VidPlayer.Face;
    VidPlayer.DoStop();
    face.SetVisible(false);
    // The last frame stays on the page, with the symbol on top.
    VidPlayer.MakeScreenshot();
    gdi::HDC dc = WindowDC();
    if (VidPlayer.ScreenshotDC() && VidPlayer.ScreenshotWidth > 0 && VidPlayer.ScreenshotHeight > 0) {
        gdi::SetStretchBltMode(dc, gdi::HALFTONE);
        gdi::StretchBlt(dc, face.Left(), face.Top(), face.Width(), face.Height(), VidPlayer.ScreenshotDC(), 0, 0,
                        VidPlayer.ScreenshotWidth, VidPlayer.ScreenshotHeight, gdi::SRCCOPY);
    }
    DrawVideoSymbol(dc, face.Left() + face.Width() / 2, face.Top() + face.Height() / 2);
    RefreshWindow();
    videoPhotoIndex_ = 0;
}

void frmPageView::VidPlayer_PositionChanged()
{
    if (!VidPlayer.Loaded() || videoPhotoIndex_ <= 0 || videoPhotoIndex_ > currentPage_.PhotoCount())
        return;
    const auto item = currentPage_.PhotoObject(Album(), videoPhotoIndex_);
    const int32_t e = item ? item->VideoCutEnd : 0;
    const int32_t position = VidPlayer.Position();
    if (position >= VidPlayer.Length() - 1 || (e > 0 && position >= e))
        StopVideo();
}
