#pragma once
// "Album speichern unter" / "Album exportieren": stores the open album under
// a new name in a shelf of the library (the caller saves it), or exports it
// into a folder, plainly or as a viewer album (the dialog runs the export).
//
// Use: Instance<frmSaveAs>(), set DlgBack_ToPath, DlgBack_NewPath, OldName,
// txtNewName, chkCopyPhotos and the shelf (RegalTree.ClickNode), ShowModal,
// then read DlgBack_OKClicked, DlgBack_NewPath and DlgBack_CopyPhotos. The
// dialog unloads itself; its results stay readable until it is destroyed.

#include "controls/ctlButton.h"
#include "controls/ctlFolderTree.h"
#include "library/QzKoShelves.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class frmSaveAs : public forms::ModalDialog<frmSaveAs> {
public:
    frmSaveAs();
    ~frmSaveAs() override;

    // Results and presets.
    bool DlgBack_OKClicked = false;  // the library page was confirmed
    QString DlgBack_NewName;         // txtNewName, trimmed, kept current
    QString DlgBack_ToPath;          // folder of the target shelf
    QString DlgBack_NewPath;         // full path of the new album file (library page)
    bool DlgBack_CopyPhotos = false; // follows chkCopyPhotos
    QString OldName;                 // the open album's name, for the save question

    forms::PictureBox Picture1; // strip of the tab buttons
    std::array<std::unique_ptr<ctlButton>, 3> cmdLeft;
    forms::Label lblAlbumName;
    forms::TextBox txtNewName;
    std::array<std::unique_ptr<forms::Frame>, 3> fraPage;
    // Page 0: a shelf of the library.
    forms::Label Label1;
    forms::Label lblARegal;
    QzKoShelves RegalTree; // selector mode: the clicked shelf is the target
    forms::CheckBox chkCopyPhotos;
    // Page 1: a folder.
    forms::Label Label2;
    forms::CheckBox chkCopyContent;
    forms::CheckBox chkDontCopyHidden;
    forms::CheckBox chkOvertake1;
    // Page 2: a viewer album.
    forms::Label Label3;
    forms::CheckBox chkNewFolder;
    forms::CheckBox chkAutoPlay;
    forms::CheckBox chkOvertake2;
    // The folders of pages 1 and 2.
    ctlFolderTree treFlds;
    forms::Frame Frame1;
    ctlButton Command1; // OK
    ctlButton Command2; // Abbrechen
    ctlButton btnHelp;

    // The page shown: 0 library, 1 folder, 2 viewer.
    int32_t CurPage() const { return curPage_; }
    // The help topic of the page shown.
    QString HelpTopic() const;

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void cmdLeft_Click(int Index);
    void RegalTree_NodeClick(forms::Node& Node);
    void txtNewName_Change();
    void txtNewName_KeyPress(int& KeyAscii);
    void chkCopyPhotos_Click();
    void chkCopyContent_Click();
    void chkOvertake1_Click();
    void chkOvertake2_Click();
    void Command1_Click();
    void Command2_Click();
    void btnHelp_Click();
    void SelectPage(int32_t Page);
    // The folder chosen for an export: what an export killed on the way set
    // aside there comes back before the user decides anything about it.
    void treFlds_Click();

    // The name cleaned as typing cleans it: each of | > < ? : / \ * and the
    // double quote becomes "-".
    static QString CleanName(const QString& Name);

private:
    // Saves unsaved changes into the album's own file when the user wants
    // that; false when the dialog is to stay open.
    bool AskSaveChanges();
    // The export name: the new name without a final ".kvb".
    QString ExportName() const;

    int32_t curPage_ = 0;
};
