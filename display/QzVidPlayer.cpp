#include "display/QzVidPlayer.h"

#include "platform/forms/Constants.h"
#include "platform/sys/Convert.h"

#include <algorithm>
#include <utility>

using namespace gdi;

namespace {
// How often the position is asked for while playing (frames report too).
constexpr int StatusIntervalMs = 40;
// Fills the screenshot surface before the frame goes in.
constexpr int32_t MarkerColor = 0xFF0CFF;

// The file a path names; a trailing backslash is no part of it.
QString PlayerFileName(const QString& path)
{
    return path.endsWith(QLatin1Char('\\')) ? path.chopped(1) : path;
}

bool SameFile(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}
} // namespace

QzVidPlayer::QzVidPlayer(forms::Container* container) : Face(container)
{
    Face.SetAutoRedraw(true);
    SetStretchBltMode(Face.hDC(), HALFTONE);
    MMCtrl.SetTimeFormat(media::TimeFormat::Frames);
    MMCtrl.SetStatusInterval(StatusIntervalMs);
    MMCtrl.SetStatusOnFrames(true);
    MMCtrl.SetStatusHandler([this] { MMCtrl_StatusUpdate(); });
    MMCtrl.SetFramePictureHandler([this](const gdi::Picture& frame) {
        lastFrameSize_ = frame.PixelSize();
        if (playing_ || MMCtrl.GetMode() == media::Mode::Playing)
            ShowFrame(frame);
    });
    MMCtrl.SetOpenedHandler([this](media::OpenResult result) { MMCtrl_Opened(result); });
    Face.Paint = [this] { Redraw(false); };
}

QzVidPlayer::~QzVidPlayer()
{
    MMCtrl.SetStatusHandler({});
    MMCtrl.SetFramePictureHandler({});
    MMCtrl.SetOpenedHandler({});
    PositionChanged = nullptr;
    PlayStateChanged = nullptr;
    InitSize = nullptr;
    if (loaded_)
        Clear();
}

void QzVidPlayer::Init(int32_t bgCol)
{
    BgColor = bgCol;
    Face.SetBackColor(COLORREF(bgCol) & 0xFFFFFF);
}

int32_t QzVidPlayer::LoadFile(const QString& NewFile, bool Draw, int32_t StartAt, bool Force)
{
    const QString file = PlayerFileName(NewFile);
    if (!Force && loaded_ && SameFile(file, fileName_))
        return 0;
    if (loaded_)
        Clear();
    opening_ = false;
    preparing_ = false;
    VideoAspect = 0;
    fileName_ = file;
    display_ = false;
    // Frames come made at the window's size from the first one on, also
    // the one the opening shows: none is made whole on the window's thread.
    FramesAtWindowSize();
    // Files are not locked against other programs here, so "in use
    // elsewhere" (-2) does not happen.
    if (MMCtrl.Open(file) != media::OpenResult::Ok || !TakeOpenedFile(StartAt)) {
        Face.SetMousePointer(forms::vbDefault);
        Clear();
        return -1;
    }
    if (Draw) {
        MakeScreenshot();
        Redraw(true);
    }
    return 0;
}

int32_t QzVidPlayer::BeginLoadFile(const QString& NewFile, int32_t StartAt)
{
    const QString file = PlayerFileName(NewFile);
    if ((loaded_ || opening_) && SameFile(file, fileName_))
        return 0;
    if (loaded_)
        Clear();
    VideoAspect = 0;
    fileName_ = file;
    display_ = false;
    openStartAt_ = StartAt;
    FramesAtWindowSize();
    opening_ = MMCtrl.BeginOpen(file) == media::OpenResult::Ok;
    if (!opening_) {
        Clear();
        return -1;
    }
    return 0;
}

void QzVidPlayer::MMCtrl_Opened(media::OpenResult result)
{
    // The outcome of a LoadFile's own open is LoadFile's.
    if (!std::exchange(opening_, false))
        return;
    if (result != media::OpenResult::Ok || !TakeOpenedFile(openStartAt_)) {
        Clear();
        forms::Raise(Prepared);
        return;
    }
    // The first frame takes the player longest: its still is taken as it
    // comes, while events run, and the load that shows the video finds it
    // ready.
    PrepareStill();
}

void QzVidPlayer::BeginStillAt(int32_t position)
{
    if (!loaded_ || opening_ || StillAt(position))
        return;
    // Stopped here, so that the report of the stop takes no still of its own.
    IgnoreStatus = true;
    DoStop(false);
    IgnoreStatus = false;
    if (std::exchange(playing_, false))
        forms::Raise(PlayStateChanged, false);
    CurPosition = position > Length() - 1 || position < 0 ? 0 : position;
    ScreenshotSurface.Free();
    forms::Raise(PositionChanged);
    PrepareStill();
}

void QzVidPlayer::PrepareStill()
{
    preparing_ = true;
    endStill_ = false;
    MMCtrl.BeginSeek(CurPosition, [this] {
        if (!std::exchange(preparing_, false) || !loaded_)
            return;
        // A file that brought no frame in the time a still may take is a
        // video that cannot be shown: it is given up as one that could not
        // be opened, which its hosts say as such.
        if (!SaveStill())
            Clear();
        forms::Raise(Prepared);
    });
}

bool QzVidPlayer::StillAt(int32_t position) const
{
    return loaded_ && !preparing_ && !endStill_ && !opening_ && !ReallyPlaying() && !ScreenshotSurface.Invalid() &&
           ScreenshotWidth > 0 && ScreenshotHeight > 0 && CurPosition == position;
}

bool QzVidPlayer::SaveStill()
{
    const std::shared_ptr<gdi::Picture> frame = MMCtrl.CurrentFramePicture();
    // A file that did not tell its size when it was opened tells it by its
    // first frame.
    if (frame && (VideoWidth < 1 || VideoHeight < 1))
        GetVideoSize();
    if (!frame || VideoWidth < 1 || VideoHeight < 1) {
        ScreenshotSurface.Free();
        return false;
    }
    ScreenshotWidth = VideoWidth;
    ScreenshotHeight = VideoHeight;
    ScreenshotSurface.Create(Face.hDC(), ScreenshotWidth, ScreenshotHeight);
    if (ScreenshotSurface.Invalid())
        return true;
    HDC src = CreateBitmapDC(frame->Handle());
    HDC dc = ScreenshotSurface.hdc();
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, 0, 0, ScreenshotWidth, ScreenshotHeight, src, 0, 0, frame->PixelSize().width(),
               frame->PixelSize().height(), SRCCOPY);
    DeleteDC(src);
    return true;
}

// A file without a picture is no video.
bool QzVidPlayer::TakeOpenedFile(int32_t StartAt)
{
    if (!MMCtrl.HasVideo())
        return false;
    MMCtrl.SetTimeFormat(media::TimeFormat::Frames);
    // The window may have changed its size while the file opened.
    FramesAtWindowSize();
    GetVideoSize();
    display_ = true;
    loaded_ = true;
    stopAsked_ = true;
    CurPosition = StartAt;
    forms::Raise(InitSize);
    forms::Raise(PositionChanged);
    return true;
}

void QzVidPlayer::NoDisplay()
{
    display_ = false;
}

bool QzVidPlayer::ReallyPlaying() const
{
    return MMCtrl.GetMode() == media::Mode::Playing;
}

void QzVidPlayer::GetVideoSize()
{
    const QSize size = MMCtrl.VideoSize();
    VideoWidth = std::max(0, size.width());
    VideoHeight = std::max(0, size.height());
    if (VideoHeight > 0)
        VideoAspect = double(VideoWidth) / VideoHeight;
}

void QzVidPlayer::GetOptimalSize(int32_t AvWidth, int32_t AvHeight, int32_t ZoomFact, int32_t& Out_Width,
                                 int32_t& Out_Height)
{
    Out_Width = 100;
    Out_Height = 100;
    if (!loaded_)
        return;
    AvWidth = std::max(AvWidth, 10);
    AvHeight = std::max(AvHeight, 10);
    if (VideoAspect == 0)
        GetVideoSize();
    if (VideoAspect == 0)
        return;
    const int32_t zw = sys::CLng(ZoomFact / 100.0 * VideoWidth);
    const int32_t zh = sys::CLng(ZoomFact / 100.0 * VideoHeight);
    if (ZoomFact != 0 && zw <= AvWidth && zh <= AvHeight) {
        Out_Width = zw;
        Out_Height = zh;
    } else if (double(AvWidth) / AvHeight <= VideoAspect) {
        Out_Width = AvWidth;
        Out_Height = sys::CLng(AvWidth / VideoAspect);
    } else {
        Out_Height = AvHeight;
        Out_Width = sys::CLng(AvHeight * VideoAspect);
    }
}

void QzVidPlayer::Clear()
{
    opening_ = false;
    preparing_ = false;
    endStill_ = false;
    DoStop(false);
    loaded_ = false;
    CurPosition = 0;
    MMCtrl_StatusUpdate();
    playing_ = false;
    fileName_.clear();
    MMCtrl.Close();
    VideoAspect = 0;
    ScreenshotSurface.Free();
    forms::Raise(PositionChanged);
    Redraw(true);
}

void QzVidPlayer::Play(bool CallUpdate)
{
    if (!loaded_)
        return;
    if (CurPosition >= Length() - 1)
        CurPosition = 0;
    display_ = true;
    stopAsked_ = false;
    endStill_ = false;
    // Frames come made at the size they are drawn at.
    FramesAtWindowSize();
    MMCtrl.Play(CurPosition, -1);
    if (CallUpdate)
        MMCtrl_StatusUpdate();
}

void QzVidPlayer::DoStop(bool CallUpdate)
{
    if (MMCtrl.GetMode() == media::Mode::Playing) {
        stopAsked_ = true;
        MMCtrl.Stop();
    }
    if (CallUpdate)
        MMCtrl_StatusUpdate();
}

void QzVidPlayer::SetPosition(int32_t nv)
{
    IgnoreStatus = true;
    const bool wasPlaying = ReallyPlaying();
    if (wasPlaying)
        DoStop(false);
    CurPosition = nv > Length() - 1 || nv < 0 ? 0 : nv;
    forms::Raise(PositionChanged);
    if (wasPlaying) {
        Play(false);
        ScreenshotSurface.Free();
    } else {
        MakeScreenshot();
    }
    IgnoreStatus = false;
    Redraw(true);
}

int32_t QzVidPlayer::Length() const
{
    return loaded_ ? MMCtrl.Length() : 0;
}

void QzVidPlayer::Rewind()
{
    SetPosition(0);
}

void QzVidPlayer::MMCtrl_StatusUpdate()
{
    if (IgnoreStatus)
        return;
    const bool playingNow = ReallyPlaying();
    if (playingNow) {
        const int32_t shown = MMCtrl.ShownFrame();
        if (shown >= 0)
            CurPosition = std::min(shown, std::max(0, Length() - 1));
    }
    // Playing stopped without being asked to: the video ran to its end (or
    // the backend gave up on it, which ends it as well).
    const bool ranOut = loaded_ && playing_ && !playingNow && !stopAsked_;
    if (ranOut)
        CurPosition = std::max(0, Length() - 1);
    if (playingNow && !playing_) {
        ScreenshotSurface.Free();
        playing_ = true;
        forms::Raise(PlayStateChanged, true);
    } else if (playing_ && !playingNow && !ranOut) {
        SaveLastFrame();
        playing_ = false;
        forms::Raise(PlayStateChanged, false);
        Redraw(true);
    }
    if (!loaded_ || !(playingNow || ranOut) || CurPosition < Length() - 1) {
        forms::Raise(PositionChanged);
        return;
    }
    // At the end: stop (and report it), then start again or stay there.
    // The window shows the frame it was last given; a video that stays
    // there has the still of its last frame taken aside (the seek would
    // hold the window until the player has the frame), and one that starts
    // again needs none.
    DoStop(false);
    stopAsked_ = true;
    if (playing_) {
        KeepShownFrame();
        if (!Repeat)
            BeginEndStill();
        playing_ = false;
        forms::Raise(PlayStateChanged, false);
        Redraw(true);
    }
    if (Repeat) {
        CurPosition = 0;
        forms::Raise(PositionChanged);
        Play(true);
    } else {
        forms::Raise(PositionChanged);
    }
}

void QzVidPlayer::KeepShownFrame()
{
    ScreenshotWidth = Face.ScaleWidth();
    ScreenshotHeight = Face.ScaleHeight();
    if (ScreenshotWidth < 1 || ScreenshotHeight < 1) {
        ScreenshotSurface.Free();
        return;
    }
    ScreenshotSurface.Create(Face.hDC(), ScreenshotWidth, ScreenshotHeight);
    if (!ScreenshotSurface.Invalid())
        BitBlt(ScreenshotSurface.hdc(), 0, 0, ScreenshotWidth, ScreenshotHeight, Face.hDC(), 0, 0, SRCCOPY);
}

void QzVidPlayer::BeginEndStill()
{
    endStill_ = true;
    MMCtrl.BeginSeek(CurPosition, [this] {
        if (!std::exchange(endStill_, false) || !loaded_)
            return;
        SaveCurPic();
        Redraw(true);
    });
}

// The still of the frame where playing stopped, exactly the position kept.
void QzVidPlayer::SaveLastFrame()
{
    MakeScreenshot();
}

void QzVidPlayer::SaveCurPic()
{
    const int32_t w = Face.ScaleWidth();
    const int32_t h = Face.ScaleHeight();
    ScreenshotWidth = std::max(VideoWidth, w);
    ScreenshotHeight = std::max(VideoHeight, h);
    if (ScreenshotWidth < 1 || ScreenshotHeight < 1) {
        ScreenshotSurface.Free();
        return;
    }
    ScreenshotSurface.Create(Face.hDC(), ScreenshotWidth, ScreenshotHeight);
    if (ScreenshotSurface.Invalid())
        return;
    ScreenshotSurface.DrawRect(0, 0, ScreenshotWidth, ScreenshotHeight, MarkerColor, -1, 0);
    // The current frame as the window shows it: over the whole window,
    // made at its size.
    const std::shared_ptr<gdi::Picture> frame = w > 0 && h > 0 ? MMCtrl.CurrentFramePicture(QSize(w, h)) : nullptr;
    if (frame) {
        HDC src = CreateBitmapDC(frame->Handle());
        BitBlt(ScreenshotSurface.hdc(), 0, 0, w, h, src, 0, 0, SRCCOPY);
        DeleteDC(src);
    }
    // The frame covered only the smaller size.
    if (w != VideoWidth &&
        GetPixel(ScreenshotSurface.hdc(), ScreenshotWidth - 2, ScreenshotHeight - 2) == COLORREF(MarkerColor)) {
        ScreenshotWidth = std::min(VideoWidth, w);
        ScreenshotHeight = std::min(VideoHeight, h);
    }
}

void QzVidPlayer::MakeScreenshot()
{
    // The player checks the frame it shows, not only its clock position;
    // the still of the end, if it is still being taken aside, is taken now.
    endStill_ = false;
    if (!ReallyPlaying() && loaded_)
        MMCtrl.Seek(CurPosition);
    SaveCurPic();
}

void QzVidPlayer::Resized()
{
    if (resizing_)
        return;
    resizing_ = true;
    if (ReallyPlaying()) {
        // Play on from where it is, drawn at the new size.
        IgnoreStatus = true;
        DoStop(false);
        Play(false);
        IgnoreStatus = false;
    }
    Redraw(true);
    resizing_ = false;
}

void QzVidPlayer::Redraw(bool DrawBG)
{
    if (DontRedraw || playing_)
        return;
    const int32_t w = Face.ScaleWidth();
    const int32_t h = Face.ScaleHeight();
    if (!ScreenshotSurface.Invalid() && ScreenshotWidth > 0 && ScreenshotHeight > 0) {
        SetStretchBltMode(Face.hDC(), HALFTONE);
        StretchBlt(Face.hDC(), 0, 0, w, h, ScreenshotSurface.hdc(), 0, 0, ScreenshotWidth, ScreenshotHeight,
                   SRCCOPY);
    } else if (DrawBG) {
        Face.Line(0, 0, float(w - 1), float(h - 1), BgColor & 0xFFFFFF, forms::PictureBox::BoxFilled);
    }
    Face.Refresh();
}

void QzVidPlayer::FramesAtWindowSize()
{
    MMCtrl.SetFrameSize(QSize(Face.ScaleWidth(), Face.ScaleHeight()));
}

void QzVidPlayer::ShowFrame(const gdi::Picture& frame)
{
    if (!display_ || DontRedraw)
        return;
    const QSize size(Face.ScaleWidth(), Face.ScaleHeight());
    if (frame.PixelSize() != size)
        MMCtrl.SetFrameSize(size);
    Face.PaintPicture(frame, 0, 0, float(size.width()), float(size.height()));
    Face.Refresh();
}
