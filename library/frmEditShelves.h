#pragma once
// The shelf management window in its smallest form: the library's shelves in
// a tree, placed over the main window. Closing it gives the main window back
// and lays the library page out again behind the overlay.
// Reach it through forms::Instance<frmEditShelves>().

#include "platform/forms/Form.h"
#include "platform/forms/TreeView.h"

#include <QString>
#include <QStringList>

// The shelf tree of the management window: one node per shelf folder of the
// library, keyed by its path.
class QzKoShelves : public forms::TreeView {
public:
    using forms::TreeView::TreeView;
    // Fills the tree from the library folder: the library as the root "Meine
    // Alben", sub-shelves below their shelf, each folder once even when links
    // lead to it again. Selects the node of SelectPath (else the root) and,
    // unless NoClick, reports it through NodeClick.
    void RefreshList(bool NoClick = true, const QString& SelectPath = QString());
    // Starts renaming the node's shelf; deletes the node's shelf. Until the
    // shelves can be edited here they note the shelf asked for.
    void Rename(forms::Node* Node);
    void Delete(forms::Node* Node);
    QStringList RenameRequests;
    QStringList DeleteRequests;
};

class frmEditShelves : public forms::Form {
public:
    // F1 opens the manual at the dialog's topic.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    frmEditShelves();
    ~frmEditShelves() override;

    QzKoShelves RegalTree{this};

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};
