// The video player of the photo display.
#include "display/QzVidPlayer.h"

#include "platform/forms/Constants.h"
#include "platform/sys/Convert.h"

#include <algorithm>

using namespace gdi;

QzVidPlayer::QzVidPlayer(forms::Container* container) : Face(container)
{
    Face.SetAutoRedraw(true);
    Face.SetVisible(false);
    player_.SetTimeFormat(media::TimeFormat::Frames);
    player_.SetStatusInterval(40);
    player_.SetStatusHandler([this] { StatusUpdate(); });
    player_.SetFrameHandler([this](const QImage& frame) {
        if (!playing_ || frame.isNull())
            return;
        Face.PaintPicture(frame, 0, 0, float(Face.ScaleWidth()), float(Face.ScaleHeight()));
        Face.Refresh();
    });
}

QzVidPlayer::~QzVidPlayer()
{
    player_.SetStatusHandler({});
    player_.SetFrameHandler({});
}

void QzVidPlayer::Init(int32_t bgCol)
{
    bgColor_ = bgCol;
    Face.SetBackColor(COLORREF(bgCol) & 0xFFFFFF);
}

int32_t QzVidPlayer::LoadFile(const QString& NewFile, bool Draw, int32_t StartAt, bool Force)
{
    QString file = NewFile;
    if (file.endsWith(QLatin1Char('\\')))
        file.chop(1);
    if (!Force && loaded_ && file.trimmed().compare(fileName_.trimmed(), Qt::CaseInsensitive) == 0)
        return 0;
    if (loaded_)
        Clear();
    fileName_ = file;
    // A file another program holds does not stop a player here, so -2 never comes.
    if (player_.Open(file) != media::OpenResult::Ok || !player_.HasVideo()) {
        Face.SetMousePointer(forms::vbDefault);
        Clear();
        return -1;
    }
    player_.SetTimeFormat(media::TimeFormat::Frames);
    const QSize size = player_.VideoSize();
    VideoWidth = size.width();
    VideoHeight = size.height();
    loaded_ = true;
    curPosition_ = StartAt;
    forms::Raise(PositionChanged);
    if (Draw) {
        MakeScreenshot();
        Redraw(true);
    }
    return 0;
}

void QzVidPlayer::GetOptimalSize(int32_t AvWidth, int32_t AvHeight, int32_t ZoomFact, int32_t& Out_Width,
                                 int32_t& Out_Height)
{
    Out_Width = 100;
    Out_Height = 100;
    if (!loaded_ || VideoWidth < 1 || VideoHeight < 1)
        return;
    AvWidth = std::max(AvWidth, 10);
    AvHeight = std::max(AvHeight, 10);
    const double aspect = double(VideoWidth) / VideoHeight;
    const int32_t zw = sys::CLng(ZoomFact / 100.0 * VideoWidth);
    const int32_t zh = sys::CLng(ZoomFact / 100.0 * VideoHeight);
    if (ZoomFact != 0 && zw <= AvWidth && zh <= AvHeight) {
        Out_Width = zw;
        Out_Height = zh;
    } else if (double(AvWidth) / AvHeight <= aspect) {
        Out_Width = AvWidth;
        Out_Height = sys::CLng(AvWidth / aspect);
    } else {
        Out_Height = AvHeight;
        Out_Width = sys::CLng(AvHeight * aspect);
    }
}

void QzVidPlayer::Clear()
{
    DoStop(false);
    loaded_ = false;
    curPosition_ = 0;
    playing_ = false;
    fileName_.clear();
    player_.Close();
    screenshot_.Free();
    forms::Raise(PositionChanged);
    Redraw(true);
}

void QzVidPlayer::Play(bool CallUpdate)
{
    if (!loaded_)
        return;
    if (curPosition_ >= Length() - 1)
        curPosition_ = 0;
    playing_ = true;
    screenshot_.Free();
    player_.Play(curPosition_, -1);
    if (CallUpdate)
        StatusUpdate();
}

void QzVidPlayer::DoStop(bool CallUpdate)
{
    if (loaded_)
        player_.Stop();
    if (CallUpdate)
        StatusUpdate();
}

void QzVidPlayer::SetPosition(int32_t nv)
{
    ignoreStatus_ = true;
    const bool wasPlaying = player_.GetMode() == media::Mode::Playing;
    if (wasPlaying)
        DoStop(false);
    curPosition_ = nv > Length() - 1 ? 0 : nv;
    forms::Raise(PositionChanged);
    if (wasPlaying)
        Play(false);
    else
        MakeScreenshot();
    ignoreStatus_ = false;
    Redraw(true);
}

int32_t QzVidPlayer::Length() const
{
    return loaded_ ? player_.Length() : 0;
}

void QzVidPlayer::StatusUpdate()
{
    if (ignoreStatus_ || !loaded_)
        return;
    const bool nowPlaying = player_.GetMode() == media::Mode::Playing;
    if (nowPlaying)
        curPosition_ = player_.Position();
    if (playing_ && !nowPlaying) {
        playing_ = false;
        SaveCurPic();
        Redraw(true);
    }
    forms::Raise(PositionChanged);
}

void QzVidPlayer::SaveCurPic()
{
    ScreenshotWidth = std::max(VideoWidth, Face.ScaleWidth());
    ScreenshotHeight = std::max(VideoHeight, Face.ScaleHeight());
    screenshot_.Create(Face.hDC(), ScreenshotWidth, ScreenshotHeight);
    screenshot_.DrawRect(0, 0, ScreenshotWidth + 1, ScreenshotHeight + 1, 0xFF0CFF, -1, 0);
    const QImage frame = player_.CurrentFrame();
    if (frame.isNull() || screenshot_.Invalid())
        return;
    // The frame fills the control's size; a larger video keeps its own size.
    const int32_t w = std::min(ScreenshotWidth, std::max(VideoWidth, Face.ScaleWidth()));
    const int32_t h = std::min(ScreenshotHeight, std::max(VideoHeight, Face.ScaleHeight()));
    HDC dc = screenshot_.hdc();
    HBITMAP picture = CreateBitmapFromImage(frame);
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, picture);
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, 0, 0, w, h, src, 0, 0, frame.width(), frame.height(), SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(picture);
}

void QzVidPlayer::MakeScreenshot()
{
    if (!loaded_)
        return;
    if (player_.GetMode() != media::Mode::Playing && player_.Position() != curPosition_)
        player_.Seek(curPosition_);
    SaveCurPic();
}

void QzVidPlayer::Resized()
{
    Redraw(true);
}

void QzVidPlayer::Redraw(bool DrawBG)
{
    if (playing_)
        return;
    if (!screenshot_.Invalid()) {
        SetStretchBltMode(Face.hDC(), HALFTONE);
        StretchBlt(Face.hDC(), 0, 0, Face.ScaleWidth(), Face.ScaleHeight(), screenshot_.hdc(), 0, 0,
                   ScreenshotWidth, ScreenshotHeight, SRCCOPY);
    } else if (DrawBG) {
        Face.SetBackColor(COLORREF(bgColor_) & 0xFFFFFF);
    }
    Face.Refresh();
}
