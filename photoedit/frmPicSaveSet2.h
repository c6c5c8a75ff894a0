#pragma once
// Asks where the edits of photos are to be stored: in new files in the
// album's photos folder (recommended), or over the photo files themselves,
// with a hopping warning beside that choice. Loaded fresh for every use; it
// unloads itself on OK and Cancel and its results stay readable until the
// caller lets it go.
//
// Use: Instance<frmPicSaveSet2>() (which loads it), Singular(InPhotoFld) or
// Plural(), ShowModal(owner); then read OKClicked, OverwriteOld and
// KeepUnaltered, and unload it.

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

class frmPicSaveSet2 : public forms::ModalDialog<frmPicSaveSet2> {
public:
    frmPicSaveSet2();
    ~frmPicSaveSet2() override;

    // Results.
    bool OKClicked = false;    // closed with OK
    bool OverwriteOld = false; // the edits go over the photo files themselves
    // Photos with nothing to store stay where they are; False when their
    // unchanged files are copied into the photos folder as well.
    bool KeepUnaltered = true;

    forms::Label Label1;
    forms::Frame Frame1;
    forms::OptionButton OptNewFile;
    forms::OptionButton optOldFile;
    forms::Frame Frame2; // separator line
    forms::PictureBox Picture1; // exclamation icon beside the warning
    forms::PictureBox Picture2; // information icon beside the hint
    forms::Label lblWarning;
    forms::Label lblHint;
    forms::Label lblWarning2;
    forms::CheckBox chkDontKeepUnaltered;
    ctlButton btnOK;
    ctlButton btnCancel;
    ctlButton btnHelp;
    forms::Timer Timer1; // lets the exclamation icon hop

    // Texts for several photos (the default).
    void Plural();
    // Texts for one photo; InPhotoFld: its file already lies in the album's
    // photos folder, so the former version stays behind there.
    void Singular(bool InPhotoFld);

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void OptNewFile_Click();
    void optOldFile_Click();
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    void Timer1_Timer();

private:
    void ShowOption();

    bool inPhotoFolder_ = true;
    bool several_ = true;
    bool hopped_ = false;
};
