#pragma once
// The video player control: plays one video file inside its own window,
// counts positions and lengths in frames (from 0), reports play state and
// position changes, fits the video into an available area and keeps a
// screenshot of the current frame, which it shows while it does not play.

#include "gfx/COffScreenDC.h"
#include "platform/forms/PictureBox.h"
#include "platform/media/Player.h"

#include <QString>
#include <cstdint>
#include <functional>

class QzVidPlayer {
public:
    explicit QzVidPlayer(forms::Container* container);
    ~QzVidPlayer();
    QzVidPlayer(const QzVidPlayer&) = delete;
    QzVidPlayer& operator=(const QzVidPlayer&) = delete;

    // The player's window on its host.
    forms::PictureBox Face;

    int32_t VideoWidth = 0;
    int32_t VideoHeight = 0;
    // Start again from the beginning when the end is reached.
    bool Repeat = false;
    // Redraw does nothing while set.
    bool DontRedraw = false;
    // The useful part of the screenshot surface.
    int32_t ScreenshotWidth = 0;
    int32_t ScreenshotHeight = 0;

    // The video is never shown as an overlay.
    bool IsOverlay() const { return false; }
    void Init(int32_t bgCol);
    // 0 loaded (or the same file already open), -1 failed, -2 in use elsewhere.
    int32_t LoadFile(const QString& NewFile, bool Draw, int32_t StartAt, bool Force = false);
    // Starts opening a file and returns at once: 0 under way (or the same
    // file already open or opening), -1 failed at once. The video is loaded
    // once the player has opened it, from the event loop, without drawing;
    // a LoadFile meanwhile opens the file itself.
    int32_t BeginLoadFile(const QString& NewFile, int32_t StartAt);
    // A file is being opened by BeginLoadFile.
    bool Opening() const { return opening_; }
    // The file opened by BeginLoadFile waits for the frame at its start
    // position (events run meanwhile); Prepared is raised once it has it.
    bool Preparing() const { return preparing_; }
    // Moves the loaded video to `position` (stopping it) and takes the still
    // there as BeginLoadFile does, while events run: Preparing until
    // Prepared is raised. Nothing when that still is at hand already.
    void BeginStillAt(int32_t position);
    // The still of the frame at `position` is at hand: the video is loaded,
    // stands there and needs no seek to show it (not while the still of its
    // end is still being taken).
    bool StillAt(int32_t position) const;
    // The still of the last frame, where the video ran to its end, is being
    // taken aside; meanwhile the still at hand is the frame the window showed
    // last.
    bool TakingEndStill() const { return endStill_; }
    // The video is no longer drawn into the window.
    void NoDisplay();
    bool ReallyPlaying() const;
    void GetOptimalSize(int32_t AvWidth, int32_t AvHeight, int32_t ZoomFact, int32_t& Out_Width,
                        int32_t& Out_Height);
    void Clear();
    void Play(bool CallUpdate = false);
    void DoStop(bool CallUpdate = false);
    // The player has seen the video playing and not yet stopped.
    bool AmPlaying() const { return playing_; }
    int32_t Position() const { return CurPosition; }
    void SetPosition(int32_t nv);
    // In frames; 0 without a video.
    int32_t Length() const;
    void Rewind();
    void SaveCurPic();
    void MakeScreenshot();
    void Resized();
    void Redraw(bool DrawBG = false);
    bool Loaded() const { return loaded_; }
    QString FileName() const { return fileName_; }
    forms::PictureBox& hwnd() { return Face; }
    gdi::HDC ScreenshotDC() const { return ScreenshotSurface.hdc(); }
    // The last screenshot (invalid while playing or before the first).
    const COffScreenDC& Screenshot() const { return ScreenshotSurface; }
    // The size of the last frame the video handed to the window, made aside
    // (empty before the first).
    QSize LastFrameSize() const { return lastFrameSize_; }

    // Events.
    std::function<void()> InitSize;
    std::function<void(bool NowPlaying)> PlayStateChanged;
    std::function<void()> PositionChanged;
    // The file BeginLoadFile opened is ready to show, its still taken; or
    // it could not be opened (then nothing is loaded).
    std::function<void()> Prepared;

private:
    void GetVideoSize();
    // The file is open: the video is loaded at the start position.
    bool TakeOpenedFile(int32_t StartAt);
    void MMCtrl_Opened(media::OpenResult result);
    // Takes the still at CurPosition once the player shows it, then raises Prepared.
    void PrepareStill();
    void MMCtrl_StatusUpdate();
    void SaveLastFrame();
    // The frame the window shows becomes the still, as it is.
    void KeepShownFrame();
    // Takes the still of the frame at CurPosition at the window's size once
    // the player shows it, while events run, and draws it; the frame kept
    // is shown meanwhile.
    void BeginEndStill();
    // The still of the frame shown, at the video's own size; false when the
    // video has shown no frame (the still is freed then).
    bool SaveStill();
    // Draws a frame of the video over the whole window.
    void FramesAtWindowSize();
    void ShowFrame(const gdi::Picture& frame);

    media::Player MMCtrl;
    COffScreenDC ScreenshotSurface;
    QString fileName_;
    double VideoAspect = 0;
    int32_t BgColor = 0;
    bool IgnoreStatus = false;
    bool loaded_ = false;
    int32_t CurPosition = 0;
    bool playing_ = false;
    QSize lastFrameSize_;
    bool display_ = true;   // frames are drawn into the window while playing
    bool stopAsked_ = true; // the last stop was asked for, not the end of the video
    bool resizing_ = false;
    bool preparing_ = false;
    bool endStill_ = false;   // BeginEndStill waits for its frame
    bool opening_ = false;    // BeginLoadFile is under way
    int32_t openStartAt_ = 0; // the start position it was given
};
