#pragma once
// The full-screen album show: one item at a time through the photo display,
// the next photo preloaded while the current one is on screen, automatic
// advance by each item's show time, stepping by keys and mouse, looping
// albums, and the commands of its menu.

#include "controls/QzKoColDia.h"
#include "display/QzKoViewer.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "show/CShowOSD.h"
#include "show/ShowHost.h"
#include "show/ShowSound.h"

#include <QString>

class CPhoto;
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class frmPresentation : public forms::Form {
public:
    frmPresentation();

    // The program that opens the show, set by the program before it opens
    // it; one for the whole program, as the form loads with it.
    static inline ShowHost* Host = nullptr;

    // The album's photos folder, for expanding stored paths.
    QString AlbumPhotosPath;
    // The photo display on the whole window.
    QzKoViewer Viewer;
    // Hides the mouse pointer while enabled.
    forms::Timer tmrHideMouse{this, 2000, false};
    // Checks the show time and the end of the animated effect while enabled.
    forms::Timer tmrShowNext{this, 50, false};
    // Fades the icon bar; the bar sets it itself.
    forms::Timer tmrOSD{this, 30, false};
    // Shows the time being recorded.
    forms::Timer tmrRecord{this, 50, false};
    // The steps of the sound's volume fades.
    forms::Timer tmrFadeIn{this, 100, false};
    forms::Timer tmrFadeOut{this, 100, false};
    // Gives the volume back half a second after a faded sound stopped.
    forms::Timer tmrRestoreVolume{this, 500, false};
    // Opens the show's menu from the bottom left corner.
    forms::CommandButton picCtrl;
    // Works out contrast changes; never shown.
    QzKoColDia GradDia{this};
    // The caption edited in place: the box, the strip behind it with the
    // running frame, the frame's timer, and a label that measures a line.
    forms::PictureBox picEdit{this};
    forms::TextBox txtEdit{this};
    forms::Timer tmrEdit{this, 50, false};
    forms::Label lblHeight{this, QStringLiteral("Ag")};
    int32_t EditTitleFormat = 0;

    int32_t ActivePhoto = 0; // the item on screen, 0 none yet
    int32_t NextPhoto = 0;   // the item preloaded for the next step
    bool Loaded = false;
    bool Recording = false; // show times are being recorded
    // No further item: the next step ends the show.
    bool AtAlbumEnd() const { return AtAlbumEnd_; }
    bool AutoShowOff() const { return AutoShowOff_; }
    // The item steps go on from: the one whose photo or video is arriving,
    // else the one on screen.
    int32_t StepBase() const;
    // The monotonic clock time at which the item on screen is replaced, -1 none.
    double NextShowTime() const { return NextShowTime_; }
    // The icon bar at the top right corner; none once the show ends.
    const CShowOSD* IconBar() const { return OSD.get(); }
    // The pointer is the invisible one.
    bool PointerHidden() const { return MouseHidden; }
    // The album item whose sound is playing, 0 none.
    int32_t PlayingSoundItem() const { return SoundItem; }
    // The sound's player plays now (its file is open and running).
    bool SoundPlaying() const { return MM && MM->Playing(); }

    // Finds the first usable item from InOut_Index on (hidden items skipped
    // unless DontCheckIfVisible); wraps round once in a looping album.
    bool FindPhotoToUse(int32_t& InOut_Index, bool SearchBackward, bool DontCheckIfVisible) const;
    void ShowPhoto(int32_t Index, bool SearchBackward, bool IsPreload, bool NoCheck, bool AnimateBackward);
    void ShowNext(bool ForceNextPhoto);
    void ShowPrevious();
    // 2 two pages, 3 one page: ends the show and opens the page view.
    void SetPresMode(int32_t NewMode);
    void StopAutoShow();
    void StartAutoShow();
    void StartStopAutoShow();
    void VolUp();
    void VolDown();
    void ContextHelp();
    // Ends the show; the photo list marks the item that was on screen.
    void CancelShow();
    // Shows the item on screen again after its fields changed.
    void ReloadCurrentPhoto();
    // The item on screen is a video.
    bool IsVideo() const { return Viewer.IsVideo; }

    // ------------------------------------------------------------ the editor's part
    // Recording show times and the edits of the item on screen belong to the
    // editor (showedit/); the show reaches them only through its host.
    // Recording: the mode, its window, and the timing of each item.
    void DoRecord();
    void ShowRecordForm();
    void PhotoStartRecord(int32_t Index);
    void PhotoStopRecord();
    void ShowRecordingPrompt(int32_t Index);
    void UnloadRecording();
    void RecSkip();
    void RecNoTime();
    // A key of the edits: Shift with an arrow moves the photo, the letters
    // turn, change brightness and contrast, cut, zoom, edit the caption and
    // hide it; while recording S skips an item and W drops its time.
    void EditKey(int16_t KeyCode, int16_t Shift);
    void DoTurn(bool ToTheRight, bool turn180);
    void DoBright(int32_t Amount);
    void ChangeContrast(int32_t Amount);
    void ZoomIn();
    void DoMove(bool ToTheRight);
    void CutPhoto();
    void EditText();
    void HidePhoto();

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_Activate() override;
    void Form_Resize() override;
    // Keys that the control with the focus leaves (the video's face, the
    // form itself) go to the display's handlers: the show hears its keys
    // wherever the user clicked.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;

    // The album the show plays (its host's).
    AlbumDocument& Album() const;

private:
    ShowHost& host() const;
    void CreateIconBar();

    bool Unloading = false;
    bool FirstPhoto = true;
    bool onScreen_ = false; // the show's window came on the screen (its first item waited for it)
    bool ChangingPhoto = false;
    bool videoEndedInStep_ = false; // the video being loaded ended during its step
    bool Preloading = false;
    bool EndFunimationFirst = false;
    bool AutoShowOff_ = false;
    bool AtAlbumEnd_ = false;
    double NextShowTime_ = -1.0;
    double FunimationEndTime = -1.0;
    bool InfoShown = false;
    bool holdsScreenSaver_ = false;
    std::unique_ptr<CShowOSD> OSD;
    bool MouseHidden = true;
    bool MouseNotYetMoved = true;
    int32_t LastMouseX = 0;
    int32_t LastMouseY = 0;

    // Recording.
    double RecordStartTime = 0; // on the monotonic clock
    bool RecordDontStore = false;

    // The background sound.
    std::unique_ptr<ShowSoundDevice> MM;
    int32_t SoundItem = 0;
    int64_t SoundEndIndex = 0; // item count added: may pass the 32-bit range
    int32_t SoundEnd = 0;
    int32_t SoundFrom = 0; // where the open sound started, and starts again when it repeats
    bool SoundRepeat = false;
    bool FadingIn = false;
    bool FadingOut = false;
    int32_t FadeSteps = 0;
    int32_t FadeStep = 0;
    bool hMixer = false; // the volume control answers; without it volume changes do nothing
    int32_t SavedVolume = 0;
    int32_t VolumeMin = 0;
    int32_t VolumeMax = 0;

    void ShowItem(int32_t Index, bool SearchBackward, bool IsPreload, bool NoCheck, bool AnimateBackward);
    void StepNext(bool ForceNextPhoto);
    QString ExpandPhotosPath(const QString& Path) const;
    void ApplyPhotoProperties(int32_t Index);
    void PreparePlayback(int32_t Index);
    void ArmAutoShow(int32_t Index);
    void LoadItem(int32_t Index, bool Backward);
    // The end of a step: the item is on screen.
    void ItemOnScreen(int32_t Index);
    // A load whose photo is decoded on a worker shows it later: the item a
    // step loads (0: the item on screen shown again), and what follows once
    // the photo is on screen. Meanwhile steps go on from that item, the show
    // time does not run, and the edits wait.
    int32_t arrivingItem_ = 0;
    std::function<void()> afterArrival_;
    bool PhotoArriving() const { return bool(afterArrival_); }
    // Runs Then now, or once the photo the load left to the worker is on screen.
    void AfterLoad(int32_t Item, std::function<void()> Then);
    void Viewer_PictureArrived();
    void tmrShowNext_Timer();
    void Viewer_VideoFinished();
    void Viewer_KeyDown(int16_t KeyCode, int16_t Shift);
    void HandleKey(int16_t KeyCode, int16_t Shift);
    void HandleClick(int Button, int Shift, float X, float Y);
    // When the last step ended (its transition run), on the clock.
    double stepEndedAt_ = -1;
    // The input being handled was made before that: its step goes without a transition.
    bool catchUp_ = false;
    void CatchUp();
    void Viewer_KeyUp(int16_t KeyCode, int16_t Shift);
    void Viewer_MouseDown(int Button, int Shift, float X, float Y);
    void Viewer_MouseMove(int Button, int Shift, float X, float Y);
    void Viewer_ActiveFilePictureChanged();
    // A left click on the icon bar's position.
    void IconBarClick(int32_t Position, float X, float Y);
    void tmrHideMouse_Timer();
    void HideMouseCursor();
    void ShowMouseCursor();
    void picCtrl_MouseDown(int Button, int Shift, float X, float Y);

    void tmrRecord_Timer();

    void StartSound(int32_t Index);
    void CheckSoundEnd(int32_t Index);
    void StopSound();
    void EndSoundByCount();
    void MM_StatusUpdate();
    void MM_Ended();
    void MM_OpenFailed();
    // The warning of a sound file that cannot be played.
    void SoundNotLoaded();
    void ReadVolume();
    void RestoreVolume();
    void SetVolume(int32_t Value);
    void FinishVolumeRestore();
    void StartFadeIn(int32_t Steps);
    void StartFadeOut(int32_t Steps);
    void tmrFadeIn_Timer();
    void tmrFadeOut_Timer();
    void ChangeVolume(int32_t Direction);
    void LoadSound();
    void UnloadSound();
    // Shows a panel with the item's file name (or its whole path) while the key is held.
    void ShowFileInfo(bool WholePath);
    // Edits of the item on screen.
    std::shared_ptr<CPhoto> EditablePhoto();
    void AnnounceEdit(const QString& Text, int32_t Icon);
    void OpenZoomView(bool ToCut);
    void PlaceEditBox();
    void HideEditBox();
    void SelectAllOfEditBox();
    void tmrEdit_Timer();
    void txtEdit_KeyPress(int& KeyAscii);
    void txtEdit_Validate(bool& Cancel);
    int32_t EditFramePhase = 0;
};
