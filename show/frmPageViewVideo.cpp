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

    // The same file stays loaded and only goes back to the cut start: the
    // player takes the still there aside, and the video plays once it has
    // it, as after an open.
    if (VidPlayer.Loaded()) {
        if (VidPlayer.FileName().trimmed().toLower() != path.trimmed().toLower()) {
            VidPlayer.Clear();
        } else {
            VidPlayer.BeginStillAt(item->VideoCutStart);
            if (!VidPlayer.Preparing()) {
                ShowVideoAt(PhotoIndex);
                return;
            }
            openingVideoIndex_ = PhotoIndex;
            forms::Screen.SetMousePointer(forms::vbHourglass);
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
    const QRect place = std::exchange(stillPlace_, QRect());
    const int32_t index = std::exchange(openingVideoIndex_, 0);
    if (index <= 0) {
        // The still of the frame where the video stopped replaces the frame
        // it showed.
        if (!place.isEmpty() && VidPlayer.Loaded())
            LeaveStill(place, VidPlayer.ScreenshotDC(), VidPlayer.ScreenshotWidth, VidPlayer.ScreenshotHeight);
        return;
    }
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
    // A still being taken is given up: what comes now draws over its place.
    stillPlace_ = QRect();
    if (openingVideoIndex_ > 0) {
        openingVideoIndex_ = 0;
        // A video the player goes back to stays loaded; one being opened is given up.
        if (VidPlayer.Opening())
            VidPlayer.Clear();
        forms::Screen.SetMousePointer(forms::vbDefault);
    }
    if (videoPhotoIndex_ <= 0)
        return;
    forms::PictureBox& face = VidPlayer.Face;
    face.SetVisible(false);
    videoPhotoIndex_ = 0;
    // The frame the player shows stays on the page at once, so that a page
    // turned now takes it along; the still of the frame where it stopped is
    // taken aside (the seek would hold the window) and replaces it.
    const QRect place(face.Left(), face.Top(), face.Width(), face.Height());
    LeaveStill(place, face.hDC(), face.ScaleWidth(), face.ScaleHeight());
    VidPlayer.BeginStillAt(VidPlayer.Position());
    if (VidPlayer.Preparing())
        stillPlace_ = place;
}

void frmPageView::LeaveStill(const QRect& place, gdi::HDC source, int32_t width, int32_t height)
{
    gdi::HDC dc = WindowDC();
    if (source && width > 0 && height > 0) {
        gdi::SetStretchBltMode(dc, gdi::HALFTONE);
        gdi::StretchBlt(dc, place.left(), place.top(), place.width(), place.height(), source, 0, 0, width, height,
                        gdi::SRCCOPY);
    }
    DrawVideoSymbol(dc, place.left() + place.width() / 2, place.top() + place.height() / 2);
    RefreshWindow();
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
