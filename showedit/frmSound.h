#pragma once
// The sound of the item marked in the photo list: the sound file (linked
// where it lies or copied into the album's photos folder), the part of it
// to play, after how many items it ends, its fades and whether it repeats.
// OK stores all of it as one undo step; Abbrechen changes nothing. Shown
// modally; it works on the marked item by itself.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

#include <cstdint>

class frmSound : public forms::ModalDialog<frmSound> {
public:
    frmSound();

    // The part of the file to play, in milliseconds (end 0: to the end of
    // the file); the trimming dialog sets them.
    static inline int32_t SoundCutStart = 0;
    static inline int32_t SoundCutEnd = 0;

    forms::Label Label2;
    forms::PictureBox Picture1;
    forms::Label Label1;
    forms::TextBox txtFile;
    ctlButton Command1; // Auswählen...
    ctlButton Command3; // Sound von Photo entfernen
    forms::Label Label4;
    forms::Frame Frame1;
    ctlButton Command2{&Frame1, QStringLiteral("Ausschnitt...")};
    forms::CheckBox chkEndPhotos{&Frame1, QStringLiteral("Wiedergabe beenden nach:")};
    forms::TextBox txtPhotos{&Frame1};
    forms::Label Label3{&Frame1, QStringLiteral("Photo(s)")};
    forms::CheckBox chkFadeIn{&Frame1, QStringLiteral("Lautstärke einblenden für:")};
    forms::TextBox txtFadeIn{&Frame1};
    forms::Label Label7{&Frame1, QStringLiteral("ms")};
    forms::CheckBox chkFadeOut{&Frame1, QStringLiteral("Lautstärke ausblenden für:")};
    forms::TextBox txtFadeOut{&Frame1};
    forms::Label Label8{&Frame1, QStringLiteral("ms")};
    forms::CheckBox chkRepeat{&Frame1, QStringLiteral("Sound wiederholen")};
    ctlButton cmdOK;
    ctlButton cmdCancel;
    ctlButton btnHelp;

    void Form_Load() override;
    // F1 opens the manual at the dialog's topic.
    void Form_KeyDown(int& KeyCode, int Shift) override;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void cmdOK_Click();

private:
    // A check box enables its number box, which looks disabled otherwise.
    static void ShowBoxState(const forms::CheckBox& Check, forms::TextBox& Box);
};
