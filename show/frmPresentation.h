#pragma once
// The full-screen album show: one item at a time through the photo display,
// the next photo preloaded while the current one is on screen, automatic
// advance by each item's show time, stepping by keys and mouse, looping
// albums, and the commands of its menu.

#include "display/QzKoViewer.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "show/CShowOSD.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class frmPresentation : public forms::Form {
public:
    frmPresentation();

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

    int32_t ActivePhoto = 0; // the item on screen, 0 none yet
    int32_t NextPhoto = 0;   // the item preloaded for the next step
    bool Loaded = false;
    bool Recording = false; // show times are being recorded
    // No further item: the next step ends the show.
    bool AtAlbumEnd() const { return AtAlbumEnd_; }
    bool AutoShowOff() const { return AutoShowOff_; }
    // The monotonic clock time at which the item on screen is replaced, -1 none.
    double NextShowTime() const { return NextShowTime_; }
    // Every command received from outside, in order: "ShowPhoto(3,1,0,0,1)", "DoRecord", ...
    QStringList Calls;
    // The icon bar at the top right corner; none once the show ends.
    const CShowOSD* IconBar() const { return OSD.get(); }
    // The pointer is the invisible one.
    bool PointerHidden() const { return MouseHidden; }

    // Finds the first usable item from InOut_Index on (hidden items skipped
    // unless DontCheckIfVisible); wraps round once in a looping album.
    bool FindPhotoToUse(int32_t& InOut_Index, bool SearchBackward, bool DontCheckIfVisible) const;
    void ShowPhoto(int32_t Index, bool SearchBackward, bool IsPreload, bool NoCheck, bool AnimateBackward);
    void DoRecord();
    void ShowRecordForm();
    void ShowNext(bool ForceNextPhoto);
    void ShowPrevious();
    // 2 two pages, 3 one page: ends the show and opens the page view.
    void SetPresMode(int32_t NewMode);
    void StopAutoShow();
    void StartAutoShow();
    void StartStopAutoShow();
    void RecSkip();
    void RecNoTime();
    void DoTurn(bool ToTheRight, bool turn180);
    void DoBright(int32_t Amount);
    void ChangeContrast(int32_t Amount);
    void VolUp();
    void VolDown();
    void ZoomIn();
    void DoMove(bool ToTheRight);
    void CutPhoto();
    void EditText();
    void HidePhoto();
    void ContextHelp();
    // Ends the show; the photo list marks the item that was on screen.
    void CancelShow();
    // The item on screen is a video.
    bool IsVideo() const { return Viewer.IsVideo; }

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    bool Unloading = false;
    bool FirstPhoto = true;
    bool ChangingPhoto = false;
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

    void ShowItem(int32_t Index, bool SearchBackward, bool IsPreload, bool NoCheck, bool AnimateBackward);
    void StepNext(bool ForceNextPhoto);
    QString ExpandPhotosPath(const QString& Path) const;
    void ApplyPhotoProperties(int32_t Index);
    void PreparePlayback(int32_t Index);
    void ArmAutoShow(int32_t Index);
    void LoadItem(int32_t Index, bool Backward);
    void tmrShowNext_Timer();
    void Viewer_VideoFinished();
    void Viewer_KeyDown(int16_t KeyCode, int16_t Shift);
    void Viewer_KeyUp(int16_t KeyCode, int16_t Shift);
    void Viewer_MouseDown(int Button, int Shift, float X, float Y);
    void Viewer_MouseMove(int Button, int Shift, float X, float Y);
    void Viewer_ActiveFilePictureChanged();
    // A left click on the icon bar's position.
    void IconBarClick(int32_t Position, float X, float Y);
    void tmrHideMouse_Timer();
    void HideMouseCursor();
    void ShowMouseCursor();
    // Shows a panel with the item's file name (or its whole path) while the key is held.
    void ShowFileInfo(bool WholePath);
    // A photo was turned or its tones changed: the main window refreshes after the show.
    void ChangedPhoto();
};
