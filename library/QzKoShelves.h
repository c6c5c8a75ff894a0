#pragma once
// The shelf tree: "Meine Alben" (the library folder) with every shelf folder
// below it, keyed by the folder's path. In selector mode a click makes a
// shelf current (NodeClick); in editing mode (MayDrag) every shelf ends with a
// "Neues Regal erstellen" link, shelves are dragged onto others, and the
// delete and rename modes turn the next click on a shelf into that command.
// In both modes dropped files and folders are moved (or copied with Ctrl)
// into the shelf under the pointer.

#include "platform/forms/Controls.h"
#include "platform/forms/TreeView.h"

#include <QString>
#include <QStringList>
#include <functional>

// A folder of this name can be a shelf: not hidden, not an album's photos folder.
bool IsShelfName(const QString& name);

class QzKoShelves : public forms::TreeView {
public:
    explicit QzKoShelves(forms::Container* container = nullptr);

    // Editing mode (the shelf management window).
    bool MayDrag = false;
    bool DelMode = false;
    bool RenMode = false;

    // The key of a new-shelf link starts with this.
    static inline const QString LinkPrefix = QStringLiteral("new|");
    static bool IsLink(const forms::Node* Node) { return Node && Node->Key().startsWith(LinkPrefix); }

    // The main window's look: a larger font, no border of its own.
    void IsInMainFrm();
    void SetDelMode(bool State);
    void SetRenMode(bool State);
    // Rebuilds the tree from the library folder. Selects the node whose key
    // is SelectPath (ignoring case and outer blanks; else the root) and,
    // unless NoClick, reports it through NodeClick.
    void RefreshList(bool NoClick = true, const QString& SelectPath = QString());
    // Selects the node of Key (a folder path, in any spelling of its
    // separators) and reports it; nothing for an unknown key.
    void ClickNode(const QString& Key);
    forms::Node* GetNode(const QString& Key) const { return Item(Key); }
    // The shelf commands: ask for a name and rename the shelf's folder; ask
    // for a name and make a new shelf in InFolder (empty: the selected
    // shelf); ask and move the shelf's folder with all it holds to the trash.
    void Rename(forms::Node* n);
    void NewFolder(const QString& InFolder = QString());
    void Delete(forms::Node* n);
    // Takes the colour mark away (ChangeMP: and the mouse pointer).
    void UnMark(bool ChangeMP);

    // Events (NodeClick is the tree's).
    std::function<void()> NameChanged;
    std::function<void()> DelModeChange;
    std::function<void()> RenModeChange;
    std::function<void(forms::Node* n, int Button, int Shift, float X, float Y)> NodeMouseDown;

    // Colours of the marks and of the link caption (&HBBGGRR).
    static constexpr gdi::COLORREF DeleteMark = 0x8888FF;
    static constexpr gdi::COLORREF RenameMark = 0xFFFF88;
    static constexpr gdi::COLORREF Unmarked = 0xFFFFFF;
    static constexpr gdi::COLORREF LinkColor = 0x888888;

    // The node marked under the pointer (its index), 0 none.
    int MarkedIndex() const { return markedIndex_; }

protected:
    void SelectionMoved(forms::Node& Node) override;
    void ItemClicked(forms::Node& Node) override;

private:
    void AddShelves(forms::Node* Root, const QString& Library);
    forms::Node* AddLink(forms::Node* Parent, const QString& Folder, forms::Node* Before = nullptr);
    // The child of Parent before which a shelf named Name stands in the
    // order of the names (Except left out): the first shelf whose name files
    // after it, else Parent's link; null for the end.
    forms::Node* PlaceFor(forms::Node* Parent, const QString& Name, const forms::Node* Except) const;
    // A node shows the button that opens it only when it holds shelves.
    void ShowExpander(forms::Node* Node);
    void SetCursorFor(const QString& Pointer);
    void Tree_MouseDown(int Button, int Shift, float X, float Y);
    void Tree_MouseMove(int Button, int Shift, float X, float Y);
    void Tree_MouseUp(int Button, int Shift, float X, float Y);
    void StartDrag();
    // The effect a drop of Files onto the node would have (vbDropEffect...).
    int DropEffectFor(const QStringList& Files, const forms::Node* Target, int Shift) const;
    void Tree_DragOver(const QStringList& Files, int& Effect, int Shift, float X, float Y, int State);
    void Tree_DragDrop(const QStringList& Files, int Shift, float X, float Y);
    forms::HWND OwnerWindow() const;

    forms::ImageList imlRegal;
    forms::Timer Timer1;
    bool inMainFrm_ = false;
    int markedIndex_ = 0;
};
