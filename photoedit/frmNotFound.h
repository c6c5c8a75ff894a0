#pragma once
// "Photodatei(en) nicht gefunden": tells which photo files of the album are
// missing and asks where to search for them (the album's default photo
// folder, its photos folder, the photos folders of all albums, a drive or
// another folder), or, for a single file, lets the user pick it.
//
// Use: frmNotFound dialog; dialog.Init(missing, firstMissingPath, mainWindow);
// dialog.ShowModal(owner); afterwards Searched says whether a search ran (the
// caller then checks the album's files again).

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ModalDialog.h"
#include "platform/forms/PictureBox.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class AlbumDocument;
class CStringLongStack;

class frmNotFound : public forms::ModalDialog<frmNotFound> {
public:
    frmNotFound();
    ~frmNotFound() override;

    // Item data of the search places in cmbWhere; drives follow from
    // WhereFirstDrive on, in the order of DriveRoots.
    static constexpr int32_t WhereDefPath = 0;
    static constexpr int32_t WherePhotosFolder = 1;
    static constexpr int32_t WhereLibrary = 2;
    static constexpr int32_t WhereOtherFolder = 3;
    static constexpr int32_t WhereFirstDrive = 100;

    forms::PictureBox picIcon;
    forms::Label lblText;
    forms::Label lblWhere;
    forms::ComboBox cmbWhere;
    ctlButton btnFld;
    forms::Label Label1;
    forms::Label lblSelf;
    ctlButton btnSelf;
    ctlButton btnOK;
    ctlButton btnCancel;
    ctlButton btnHelp;
    forms::Timer tmrSearchIn;

    // After the dialog: a search ran (the missing files are to be checked again).
    bool Searched = false;

    // Photos: the missing files (item index, file name), shared with the
    // search, which marks what it found; SnglFileName: the full path of the
    // first missing file; Album: the album of the files; Owner: the window
    // the search is shown over.
    void Init(CStringLongStack& Photos, const QString& SnglFileName, AlbumDocument& Album,
              forms::Form& Owner);

    void Form_KeyDown(int& KeyCode, int Shift) override;
    void cmbWhere_Click();
    void btnFld_Click();
    void tmrSearchIn_Timer();
    void btnOK_Click();
    void btnSelf_Click();
    void btnCancel_Click();
    void btnHelp_Click();

private:
    void FillWhere();
    // The folder to search as the list says; "" when it names none.
    QString ChosenFolder() const;
    void DrawWindowIcon();

    CStringLongStack* photos_ = nullptr;
    AlbumDocument* album_ = nullptr;
    forms::Form* owner_ = nullptr;
    QString sngFileName_;
    QStringList driveRoots_;
};
