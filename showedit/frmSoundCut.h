#pragma once
// The part of a sound file the album show plays: the user plays the file,
// moves the slider and sets or clears the start and the end; OK hands the
// part back to the sound dialog. Shown modally once Init started opening the
// file.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "show/ShowSound.h"

#include <cstdint>
#include <memory>

class frmSoundCut : public forms::ModalDialog<frmSoundCut> {
public:
    frmSoundCut();
    ~frmSoundCut() override;

    // Starts opening FName (a full path) with the part ST..ET (ms; ET 0: to
    // the end); the dialog shows the part and plays once the file is open.
    // False, after a message, when the file cannot be opened at all; the
    // dialog has then unloaded itself. A file found unplayable later gets
    // the same message, and the dialog unloads itself then.
    bool Init(int32_t ST, int32_t ET, const QString& FName);

    forms::Label Label3;
    forms::Slider Slide;
    forms::Label lblTimePos;
    ctlButton cmdPlay;
    ctlButton cmdPlayPart;
    ctlButton cmdStop;
    forms::Label Label1;
    forms::Label lblStartTime;
    ctlButton cmdSetStart;
    ctlButton cmdDelStart;
    forms::Label Label2;
    forms::Label lblEndTime;
    ctlButton cmdSetEnd;
    ctlButton cmdDelEnd;
    ctlButton cmdOK;
    ctlButton cmdCancel;
    ctlButton btnHelp;
    // The status of the player, every 100 ms.
    forms::Timer tmrStatus{this, 100, false};

    int32_t CutStart() const { return CutStart_; }
    int32_t CutEnd() const { return CutEnd_; }

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void MM_Opened();
    void CannotOpen();
    void SetPlayable(bool Playable);
    void UpdateSelection();
    void UpdateTimeLabel();
    void PlayFrom(bool FromSlider, int32_t EndAt);
    void SyncSlider();
    void MM_StatusUpdate();
    void Slide_MouseDown(int Button, float X);
    void Slide_MouseUp(int Button);
    void Slide_Click();

    std::unique_ptr<ShowSoundDevice> MM;
    int32_t CutStart_ = 0;
    int32_t CutEnd_ = 0;
    int32_t PlayTo_ = 0; // where the present play ends
    bool SyncingSlider = false;
    bool WasPlaying = false;
    bool FileOpen = false;
    bool SliderHeld = false;
};
