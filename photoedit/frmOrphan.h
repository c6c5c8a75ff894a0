#pragma once
// "Photoordner aufräumen": lists the files in the album's photos folder that
// no item uses any more and asks whether to remove them. Which files count as
// unused, and removing them (into the trash, so they can be brought back), is
// the album document's (AlbumDocument::FindOrphanFiles).
//
// Use (closing an album): SetAlbName, AddItem for every file, AfterNoSave when
// the changes were discarded, ShowModal, then read Result (0 cancel the close,
// 1 remove the files with AlbumDocument::RemoveOrphanFiles, 2 keep them).

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ListView.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TreeView.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class frmOrphan : public forms::ModalDialog<frmOrphan> {
public:
    frmOrphan();
    ~frmOrphan() override;

    // 0 cancel (also when closed otherwise), 1 yes: remove the files, 2 no: keep them.
    int32_t Result = 0;

    forms::PictureBox Picture1;
    forms::Label lblAlbName;
    forms::Label Label1;
    forms::Label lblBeforeHelpLink;
    forms::Label lblHelpLink;
    forms::Line linHelpLink;
    forms::Label Label5;
    forms::Label Label3;
    forms::ListView lvList; // the files, each with the small icon of its type
    forms::ImageList IL; // one small icon per extension, keyed "." + extension
    forms::Label Label4;
    forms::Label Label2;
    ctlButton cmdYes;
    ctlButton cmdNo;
    ctlButton cmdCancel;
    ctlButton btnHelp;

    void SetAlbName(const QString& AlbName);
    // Adds a file (its name without folder) with the small icon of its type.
    void AddItem(const QString& FileName);
    // The explanation for an album closed without saving its changes.
    void AfterNoSave();

    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void cmdYes_Click();
    void cmdNo_Click();
    void cmdCancel_Click();
    void btnHelp_Click();
    void lblHelpLink_Click();

private:
    int IconIndexOf(const QString& FileName);
    void DrawWindowIcon();
};
