#pragma once
// The full-screen photo display of the album show, the page view's preview
// and video windows, the zoom view, the transition preview and the viewer
// program. It shows one album item at a time, built into a display picture
// with the item's turn, cut, tone curve and caption, changes from one item to
// the next with a transition, preloads the next photo while the current one
// is on screen, draws message panels over the picture and forwards key and
// mouse input to its host.

#include "core/CGradation.h"
#include "display/DisplayPicture.h"
#include "display/QzVidPlayer.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modMixBlt.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Controls.h"
#include "platform/forms/HeldInput.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/WaitCue.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace gdi {
class PictureReading;
}

class QzKoViewer {
public:
    explicit QzKoViewer(forms::Container* host);
    ~QzKoViewer();
    QzKoViewer(const QzKoViewer&) = delete;
    QzKoViewer& operator=(const QzKoViewer&) = delete;

    // The control's own surface on its host: what the user sees.
    forms::PictureBox UserControl;

    // ------------------------------------------------------------ public variables
    bool PicLoadFailed = false;
    int32_t MyEffect = 0;
    int32_t TitleFormat = 0;
    bool StretchSmall = false;
    bool ActiveWasPreloaded = false;
    int32_t Arc = 0;
    float CutArc = 0;
    std::shared_ptr<CGradation> Gradation;
    int32_t LeftCut = 0;
    int32_t TopCut = 0;
    int32_t RightCut = 0;
    int32_t BottomCut = 0;
    int32_t Funimation = 0;
    QString FontName;
    int32_t FontSize = 0;
    int32_t FontStyle = 0;
    int32_t CurrFunimation = 0;
    bool CurrentIsPanorama = false;
    int32_t CurrPhotoLeft = 0;
    int32_t CurrPhotoTop = 0;
    int32_t CurrPhotoWidth = 0;
    int32_t CurrPhotoHeight = 0;
    int32_t VidZoom = 0;
    int32_t VidCutStart = 0;
    int32_t VidCutEnd = 0;
    bool FunimationRunning = false;
    bool IsVideo = false;

    // ------------------------------------------------------------ child controls
    DisplayPicture picFile1;
    DisplayPicture picFile2;
    forms::Timer tmrFunimation;
    QzVidPlayer VidPlayer;

    // ------------------------------------------------------------ public members
    gdi::HDC hdc();
    gdi::HDC PicDC() const;
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t nv);
    int32_t ForeColor() const { return foreColor_; }

    // Loads the item and shows it. A large photo is decoded on a worker:
    // the display keeps what it shows, and events run, until it has arrived
    // and is shown as a photo read at once, built in one turn of events and
    // shown in the next; PictureArrived is raised then. A video not open yet
    // is opened while events run, and shown (PictureArrived) once it is. A newer load or
    // show, or Unload, drops it unshown.
    void DoLoadPicture(const QString& Path, const QString& Title, bool Backward = false,
                       bool UseOldPic = false, bool DontStartFunimation = false, int32_t ItemType = 0,
                       bool ShowVideo = true);
    // A photo being loaded is still decoded on a worker; its host preloads
    // the next one only after it has arrived.
    bool LoadPending() const { return bool(pendingLoad_); }
    // A large photo is decoded on a worker meanwhile: the preload is complete
    // once it has arrived, built with the settings it was started with. A
    // newer preload, or a load into the preload's picture, drops it.
    void PreLoadPicture(const QString& Path, const QString& Title);
    bool PreloadPending() const { return bool(pendingPreload_); }
    // Shows the preloaded photo. One still decoded on a worker is shown once
    // it has arrived, as a load left to the worker is (LoadPending meanwhile,
    // PictureArrived then): the window never waits for the decode.
    void ShowPreLoadedPicture();
    // Starts opening the video that comes next while a photo is on screen,
    // at the frame it starts at, so that its load finds it open with its
    // still; nothing of it shows meanwhile. A load of it before it is ready
    // shows it once it is, as a load left to the worker (LoadPending).
    // Once it is ready, its display picture is built as a photo's preload
    // is, with Title and the video's Zoom, so that its step only runs the
    // transition.
    void PreLoadVideo(const QString& Path, const QString& Title, int32_t StartAt, int32_t Zoom);
    void ShowVideoNow(bool Backward);
    void ShowPictureNow(bool Backward, bool IsReload, bool DontStartFunimation);
    void StopVideo();
    void StartFunimation();
    void StopFunimation(bool DrawFromScreen, bool AtNewPhoto);
    void EndFunimation();
    void SizePicture(DisplayPicture* UsePicture, bool IsReload);
    // The caption font last set on picFile1.
    const DisplayPicture& GetTextFont() const { return picFile1; }
    void AnimateIt(int32_t AnimateMode, bool Backward);
    void AnimateMoveOrder(bool ToTheRight);
    // The text of the last message panel shown.
    QString LastWarning;
    void DisplayWarning(const QString& TheText, DisplayPicture* UsePicture = nullptr, bool DoDraw = false,
                        bool Information = false, bool Critical = false, bool OnlyOnScreen = false,
                        int32_t SpecialIcon = 0);
    void Redraw();
    void Unload();
    void AnimationDemo(int32_t Effect);
    DisplayPicture& NextPic() { return picFile1; }
    DisplayPicture& PrevPic() { return picFile2; }
    void ChangeFont(DisplayPicture* UsePicture);

    // ------------------------------------------------------------ events
    std::function<void()> VideoFinished;
    std::function<void()> FreeSpace;
    forms::MouseHandler MouseDown;
    forms::MouseHandler MouseMove;
    std::function<void(int16_t KeyCode, int16_t Shift)> KeyDown;
    std::function<void(int16_t KeyCode, int16_t Shift)> KeyUp;
    std::function<void()> Redrawn;
    std::function<void()> BeforeShowPic;
    std::function<void()> ActiveFilePictureChanged;
    // The photo a load left to the worker has arrived and is shown.
    std::function<void()> PictureArrived;
    // Each frame a transition makes visible, with its number from 0. For hosts
    // and measurements that follow a transition; drawing is already done.
    std::function<void(int32_t Frame)> FrameShown;
    // Each frame of a transition as it begins, before it is drawn.
    std::function<void(int32_t Frame)> FrameBegins;

    // ------------------------------------------------------------ state read by hosts and tests
    DisplayPicture* ActivePic() const { return activePic_; }
    // The picture box that is not ActivePic: the old picture of a transition,
    // or the preloaded one.
    DisplayPicture* OtherPic() const
    {
        return activePic_ == &picFile1 ? const_cast<DisplayPicture*>(&picFile2)
                                       : const_cast<DisplayPicture*>(&picFile1);
    }
    int32_t ViewWidth() const { return viewWidth_; }
    int32_t ViewHeight() const { return viewHeight_; }
    bool DarkBack() const { return darkBack_; }
    bool Busy() const { return busy_; }
    bool NoPaint() const { return noPaint_; }
    bool GrabScreen() const { return grabScreen_; }
    bool NextIsPanorama() const { return nextIsPanorama_; }
    int32_t NextPanoramaWidth() const { return nextPanoramaWidth_; }
    int32_t NextPhotoLeft() const { return nextPhotoLeft_; }
    int32_t NextPhotoTop() const { return nextPhotoTop_; }
    int32_t NextPhotoWidth() const { return nextPhotoWidth_; }
    int32_t NextPhotoHeight() const { return nextPhotoHeight_; }
    int32_t CurrPanoramaWidth() const { return currPanoramaWidth_; }

    // ------------------------------------------------------------ transition frames
    // The frame mechanics every transition shares: a frame starts with a clock
    // reading, is drawn, shown and then waited out until at least the frame
    // time has passed since that reading. No frame is skipped; no events run
    // meanwhile, unless the host lets input end transitions:
    //
    // With InputEndsTransitions set, the window's events run while a
    // transition's frame is waited out, and the user's input to the
    // display's window is held: a key or a mouse button pressed there ends
    // the transition at once at its last frame (the new picture whole), and
    // what was held reaches it, in order, once the transition is over. Asked
    // to close or resized meanwhile, the window closes or takes its size then.
    bool InputEndsTransitions = false;
    // A transition is running with its input held (InputEndsTransitions).
    bool TransitionHoldsInput() const { return transitionInput_ != nullptr; }
    double FrameStart();
    void FrameEnd(double start, double frameSeconds);
    // Runs `frames` frames of at least `frameMs` milliseconds: each draws
    // frame i (from 1) on the surface, which is then shown.
    void RunFrames(int32_t frames, int32_t frameMs, const std::function<void(int32_t i)>& draw);
    // Makes what is drawn on the surface visible now.
    void ShowSurface();
    // Copies the surface (0, 0, W, H) into a picture box.
    void CopyScreenToPic(DisplayPicture* Pic);

    // ------------------------------------------------------------ animated photo effects
    // The timer's tick: one frame of the running effect.
    void tmrFunimation_Timer();

private:
    // Events of the own surface.
    void UserControl_Resize();
    void UserControl_Paint();
    void UserControl_KeyDown(int& KeyCode, int Shift);
    void UserControl_KeyUp(int& KeyCode, int Shift);

    void SetActivePic(DisplayPicture* picture);
    void LoadFileIntoPic(const QString& Path, const QString& Title, bool Backward, bool ShowNow,
                         DisplayPicture* UsePicture, bool UseOldPic, bool DontStartFunimation,
                         int32_t ItemType, bool ShowVideo);
    // Loads a photo file into LoadDC, decoded no larger than the display
    // picture being built into target needs: 0 loaded, 1 loaded but damaged
    // (shows what could be read), 2 failed, 3 a metafile (refused).
    int32_t LoadPhotoFile(const QString& Path, DisplayPicture* target);
    // The size to decode a photo of `stored` pixels for (empty: whole), when
    // drawn with caption Title into target; with `drawnAs`, also the size the
    // whole photo is drawn at when it is drawn plainly smaller (no cut, turn,
    // gradation or panorama; else empty), so that a worker can make it so.
    QSize DecodeSizeFor(QSize stored, const QString& Title, DisplayPicture* target, QSize* drawnAs = nullptr);
    // A load or preload waiting for its photo's decode on a worker, and the
    // decoded photo that LoadPhotoFile takes instead of reading the file.
    // The settings of the photo a picture is built for.
    struct PhotoSettings {
        std::shared_ptr<CGradation> gradation;
        int32_t arc = 0;
        float cutArc = 0;
        int32_t leftCut = 0, topCut = 0, rightCut = 0, bottomCut = 0;
        int32_t titleFormat = 0, funimation = 0;
        QString fontName;
        int32_t fontSize = 0, fontStyle = 0;
    };
    PhotoSettings Settings() const;
    void UseSettings(const PhotoSettings& settings);
    struct PendingLoad {
        QString path, title;
        std::shared_ptr<gdi::PictureReading> reading;
        // The settings when it was started: a preload is built with them.
        PhotoSettings settings;
        // The decode has finished (the picture waits to be taken).
        bool arrived = false;
        // A preload the step shows once it has arrived.
        bool preloaded = false;
        // The photo has arrived and is built into the other picture: it is
        // shown with the next turn of events.
        bool built = false;
        // A video the player is still opening: shown once it is ready.
        bool video = false, showVideo = true;
        // How a load shows the photo once it has arrived.
        bool backward = false, useOldPic = false, dontStartFunimation = false;
        // The control that shows the hourglass while this waits; it goes
        // with the load, shown or given up.
        forms::PictureBox* hourglass = nullptr;
        // The hourglass over the display while a photo the step waits for is long on its way.
        forms::WaitCue cue;
        PendingLoad() = default;
        PendingLoad(const PendingLoad&) = delete;
        PendingLoad& operator=(const PendingLoad&) = delete;
        ~PendingLoad()
        {
            if (hourglass)
                hourglass->SetMousePointer(forms::vbDefault);
        }
    };
    std::unique_ptr<PendingLoad> pendingPreload_;
    // The video opened ahead, and whether its display picture is built into
    // the picture that is not active.
    struct VideoAhead {
        QString path, title;
        int32_t startAt = 0, zoom = 0;
        PhotoSettings settings;
        bool built = false;
        bool failed = false; // the player could not open it, or it brought no frame
    };
    std::unique_ptr<VideoAhead> videoAhead_;
    void BuildVideoAhead();
    // Shows the video ahead from its built picture, or the panel of a video
    // that cannot be loaded where it failed; false when it is not the one.
    bool ShowVideoAhead(const QString& Path, const QString& Title, bool Backward);
    std::unique_ptr<PendingLoad> pendingLoad_;
    std::shared_ptr<gdi::PictureReading> decodedPhoto_;
    // Starts decoding the photo at Path for target on a worker when it is
    // too large to decode on the window's thread (else null); ReadingArrived
    // runs once it has been decoded.
    std::unique_ptr<PendingLoad> ReadInBackground(const QString& Path, const QString& Title,
                                                  DisplayPicture* target);
    void ReadingArrived(PendingLoad* pending);
    // Builds the preload into the picture that is not active, once its photo
    // has arrived (taking it waits for the worker otherwise).
    void FinishPreload();
    // Makes the preloaded picture the active one and shows it.
    void ShowPreloadNow();
    // Loads the photo into the picture becoming active and shows it.
    void LoadAndShow(const QString& Path, const QString& Title, bool Backward, bool UseOldPic,
                     bool DontStartFunimation, int32_t ItemType, bool ShowVideo);
    // Shows the photo or video of the pending load, which has arrived; a
    // photo becoming the active picture is built now and shown next turn.
    void FinishLoad();
    void BuildArrivedPhoto();
    void ShowBuiltPhoto();
    void MakeEmptyLoadDC();
    // Shows the still of the video on screen in its place: the frame at its
    // position, or (`exact` false) the frame it shows, without a seek.
    void ShowVideoStill(bool exact = true);
    // Starts opening the video at Path unless it is loaded; true while it
    // is being opened (then Prepared comes once it is ready or failed).
    bool BeginOpeningVideo(const QString& Path);
    void VidPlayer_PositionChanged();
    void VidPlayer_Prepared();
    bool ShadeRect(gdi::HDC dc, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t Color);
    void DrawCaption(DisplayPicture* UsePicture, int32_t TextH, int32_t AvailH);
    void PlainCopy();
    // A frame shown: the surface made visible and the frame counted.
    void ShowFrame();
    // Waits until `frameSeconds` have passed since `start`, or until input
    // ends the transition.
    void WaitFrame(double start, double frameSeconds);
    // The user's input held while a transition runs; set by AnimateIt.
    forms::HeldWindowInput* transitionInput_ = nullptr;
    // Input came: the transition's remaining frames are left out.
    bool TransitionCut() const;
    // While a transition lets the window's events run, what would load or
    // show an item waits: true when `then` runs once the transition is over.
    bool PastTransition(std::function<void()> then);
    std::vector<std::function<void()>> afterTransition_;
    // Copies the whole new picture onto the surface.
    void FinalCopy();
    int32_t frameCount_ = 0;

    // Transition effects: movements.
    void AnimateFlyIn(int32_t Direction);
    void AnimatePushIn(int32_t Direction);
    void AnimateStrips();
    void AnimateSlideOpen(bool Vertical);
    void AnimateSlideShut(bool Vertical);
    void AnimateFoldOpen(bool Vertical);
    void AnimateFoldShut(bool Vertical);
    void AnimateOffsetZoom();
    void AnimateSideBySide();
    // Transition effects: page turns, fades and the cube.
    void AnimatePageTurn(bool Backward);
    void AnimateMirrorTurn(bool Backward);
    void AnimateCrossFade();
    void AnimateFadeFromTop();
    void AnimatePixelate();
    void AnimateRotate(bool Backward, bool XAxis);

    // Animated photo effects: one frame each.
    void FunShake();
    void FunWildZoom();
    void FunPanorama(bool Is360);
    void FunHeartbeat();
    void FunSpotlights();
    void FunWaves(int32_t Variant);
    void DrawSpot(int32_t X, int32_t Y, int32_t Radius, bool SquareSpot);
    void MaxCornerDistance(int32_t X, int32_t Y, int32_t& distance) const;
    // Ends the running effect from its own frame: stopped, and no kind left.
    void FunimationDone(bool DrawFromScreen);
    bool FirstTick = false;
    bool EndRequested = false;
    // What each frame routine keeps between its ticks.
    int32_t ZoomTargetX = 0, ZoomTargetY = 0, ZoomStep = 0;
    bool ZoomingOut = false;
    int32_t BeatCount = 0, BeatDX = 0, BeatDY = 0;
    int32_t SpotX = 0, SpotY = 0, GuideX = 0, GuideY = 0, GuideStepX = 0, GuideStepY = 0, SpinSign = 1;
    int32_t SpotRadius = 0, MaxGuideDistance = 0, MaxGuideDistance2 = 0, GrowTicks = 0, EndTicks = 0,
            EndGrowth = 0;
    int32_t WaveAmplitude = 0, WavePhase = 0, HalfWave = 0, MaxAmplitude = 0;
    std::vector<modMixBlt::ColumnStrip> waveStrips_; // kept, so that a tick does not allocate
    int32_t PanOffset = 0;
    bool PanBack = false;

    DisplayPicture* activePic_ = &picFile1;
    std::unique_ptr<COffScreenDC> LoadDC;
    std::unique_ptr<COffScreenDC> HoldDC;
    QString CurrentTitle;
    int32_t backColor_ = 0;
    int32_t foreColor_ = 0;
    bool darkBack_ = false;
    int32_t viewWidth_ = 0;
    int32_t viewHeight_ = 0;
    bool busy_ = false;
    bool noPaint_ = true;
    bool grabScreen_ = true;
    bool unloaded_ = false;
    // VideoFinished was raised for the running play of the video.
    bool videoFinished_ = false;
    // The video player's face or still is what the display shows.
    bool videoOnScreen_ = false;
    // The player could not open the video to be shown: its load says so.
    bool videoOpenFailed_ = false;
    bool nextIsPanorama_ = false;
    int32_t nextPanoramaWidth_ = 0;
    int32_t nextPhotoLeft_ = 0;
    int32_t nextPhotoTop_ = 0;
    int32_t nextPhotoWidth_ = 0;
    int32_t nextPhotoHeight_ = 0;
    int32_t currPanoramaWidth_ = 0;
    // The size of the photo in LoadDC as the file stores it.
    int32_t loadedWidth_ = 0;
    int32_t loadedHeight_ = 0;
};
