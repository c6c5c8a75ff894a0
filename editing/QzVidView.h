#pragma once
// The video view of the photos page: the video player with a slider under it
// whose thumb follows and sets the position and whose selection shows the
// cut of the marked album item, and a command bar to play and stop, jump
// back and forward, and set or clear the cut's start and end (with undo).
// The view is placed only through its outer frame.

#include "controls/DesignBar.h"
#include "display/QzVidPlayer.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"

#include <QString>
#include <cstdint>
#include <functional>

class COffScreenDC;
class CPhoto;
class VidViewHost;

class QzVidView {
public:
    // On Area of the window Window.
    QzVidView(forms::Container* Area, VidViewHost& Window);
    ~QzVidView();
    QzVidView(const QzVidView&) = delete;
    QzVidView& operator=(const QzVidView&) = delete;

    // The outer frame on the host (what PicViewCtl holds).
    forms::PictureBox Frame;

    // Left and top of the command bar, in pixels of the view.
    int32_t ControlsLeft();
    int32_t ControlsTop();
    bool Loaded() const { return VidPlay.Loaded(); }
    QString VidFile() const { return VidPlay.FileName(); }
    void Clear();
    // Starts opening a video and returns at once; it shows (and Shown is
    // raised) once its still is there. A video that cannot be opened clears the view.
    void LoadFile(const QString& FileName);
    // Copies the player's last screenshot into OSDC.
    void LoadToOSDC(COffScreenDC& OSDC);
    // Shows the marked item's cut on the slider.
    void RefreshCut();
    bool Playing() const { return VidPlay.AmPlaying(); }
    void MakeScreenshot() { VidPlay.MakeScreenshot(); }

    // The cut start of the marked item was set or cleared.
    std::function<void()> StartChanged;
    // A video LoadFile opened is shown.
    std::function<void()> Shown;

    // The child controls, for the host's layout and for looking at them.
    QzVidPlayer VidPlay;
    forms::Slider Slide;
    DesignBar db;
    forms::PictureBox imgNoFile;

private:
    void InitBar();
    void UpdatePlayButton();
    void Layout();
    void BackToCut();
    void ForwardToCut();
    void SetCutStart();
    void SetCutEnd();
    void ClearCutStart();
    void ClearCutEnd();

    void UserControl_Resize();
    void db_ItmClick(int32_t Item, const QString& Action);
    void Slide_Click();
    void Slide_Scroll();
    void Slide_MouseDown(int Button, int Shift, float X, float Y);
    void Slide_MouseUp(int Button, int Shift, float X, float Y);
    void VidPlay_PlayStateChanged(bool NowPlaying);
    void VidPlay_PositionChanged();
    void VidPlay_Prepared();
    void DrawNoFile();
    // The marked item of the window's album, or null.
    CPhoto* MarkedPhoto() const;
    // A cut field's present value goes into a new undo step ("record"), or into
    // the newest step along with the other field ("record along").
    void Record(const char* Field);
    void RecordAlong(const char* Field);

    VidViewHost& window_;
    bool SliderUpdating = false;
    bool SliderHeld = false;
    int32_t LastPos = 0;
    bool LastPlaying = false;
};
