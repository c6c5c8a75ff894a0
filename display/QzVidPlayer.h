#pragma once
// The video player of the photo display: plays one video file inside its own
// window, counts positions in frames, fits the video into an area and keeps a
// screenshot of the frame it shows while it does not play.
//
// In this form it offers what the photo display needs of it: loading,
// reusing, stopping and seeking a video, the first frame as a screenshot,
// playing in its window and the position reports that end a video.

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
    int32_t ScreenshotWidth = 0;
    int32_t ScreenshotHeight = 0;

    void Init(int32_t bgCol);
    // 0 loaded (or the same file already open), -1 failed, -2 in use elsewhere.
    int32_t LoadFile(const QString& NewFile, bool Draw, int32_t StartAt, bool Force = false);
    bool Loaded() const { return loaded_; }
    QString FileName() const { return fileName_; }
    void GetOptimalSize(int32_t AvWidth, int32_t AvHeight, int32_t ZoomFact, int32_t& Out_Width,
                        int32_t& Out_Height);
    void Clear();
    void Play(bool CallUpdate = false);
    void DoStop(bool CallUpdate = false);
    int32_t Position() const { return curPosition_; }
    void SetPosition(int32_t nv);
    int32_t Length() const;
    void MakeScreenshot();
    void Resized();
    void Redraw(bool DrawBG = false);
    gdi::HDC ScreenshotDC() const { return screenshot_.hdc(); }

    std::function<void()> PositionChanged;

private:
    void StatusUpdate();
    void SaveCurPic();

    media::Player player_;
    COffScreenDC screenshot_;
    QString fileName_;
    bool loaded_ = false;
    bool playing_ = false;
    bool ignoreStatus_ = false;
    int32_t curPosition_ = 0;
    int32_t bgColor_ = 0;
};
