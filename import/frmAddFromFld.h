#pragma once
// The dialog through which the user adds every photo and video of one folder,
// optionally with its sub-folders, to the album: a folder tree, a file type
// and whether sub-folders count. OK collects the full paths of the matching
// files and hides the dialog; the caller reads SelectedFiles and then
// unloads it.

#include "controls/ctlButton.h"
#include "controls/ctlFolderTree.h"
#include "core/CStringStack.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class frmAddFromFld : public forms::Form {
public:
    frmAddFromFld();
    ~frmAddFromFld() override;

    forms::Label Label1{this, QStringLiteral("Bitte wählen Sie den gewünschten Ordner aus:")};
    ctlFolderTree tree{this};
    forms::Label Label2{this, QStringLiteral("Hinzufügen:")};
    forms::ComboBox cmbTypes{this, forms::vbComboDropdownList};
    forms::CheckBox chkSubflds{this, QStringLiteral("Auch Dateien aus Unterordnern des gewählten Ordners")};
    ctlButton btnOK{this, QStringLiteral("btnOK")};
    ctlButton btnCancel{this, QStringLiteral("btnCancel")};
    ctlButton btnHelp{this, QStringLiteral("btnHelp")};

    // The paths OK collected, in the order the walk found them; null while
    // the dialog is open, after Abbrechen and once it is unloaded.
    std::unique_ptr<CStringStack> SelectedFiles;
    QStringList FileTypes; // lower case, no dot; empty: every file

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    void cmbTypes_Click();
    void tree_Click();

    // OK is collecting the files.
    bool Collecting() const { return walkCancel_ != nullptr; }

private:
    void CancelWalk();

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::shared_ptr<std::atomic<bool>> walkCancel_;
    bool focusPlaced_ = false;
};
