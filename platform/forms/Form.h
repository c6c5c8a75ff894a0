#pragma once
// A top-level window with the classic form members and events. A form of
// the product derives from Form, holds its controls as members (constructed
// with the form as container), connects their events to its
// <control>_<Event> member functions in its constructor and overrides the
// Form_<Event> functions it needs.
//
// The program's single instance of a form class is reached through
// Instance<T>(): the first reference creates and loads it (Form_Load);
// Unload destroys it, and the next reference creates a fresh one.

#include "platform/forms/Constants.h"
#include "platform/forms/Control.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <typeindex>
#include <vector>

class QWidget;
class QMainWindow;
class QEventLoop;

namespace forms {

class FormWindow;
class Menu;

class Form : public Container {
public:
    Form();
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Loads the form (runs Form_Load once); Show does it when needed.
    void Load();
    bool Loaded() const { return loaded_; }
    // Unloaded after having been loaded (and not loaded again since).
    bool WasUnloaded() const { return wasUnloaded_; }
    // Shows the form. Modal (vbModal) shows it above all other windows of the
    // program, which take no input meanwhile, and returns when the form is
    // hidden or unloaded. The owner's window stays below the form.
    void Show(int modal = vbModeless, Form* owner = nullptr);
    void Hide();
    // Asks Form_QueryUnload (UnloadMode) and Form_Unload; when neither
    // cancels, hides the form, unloads it and, for a single instance,
    // destroys it soon after. Returns false when cancelled.
    bool Unload(int unloadMode = vbFormCode);
    // Asks the window to close as the window system does (its close box),
    // once the events pending now have run.
    void AskToClose();
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);

    // The caption shows in the title bar and the task bar. A form without
    // one (a borderless window, a tool window without a title bar) is named
    // with the program's title to the window system all the same.
    QString Caption() const;
    void SetCaption(const QString& caption);
    // Outer position and size in pixels (frame included where the window
    // system gives one).
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // A fixed dialog that has not been placed anywhere but the top left corner
    // opens centred over the screen of its owner the first time it is shown.
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    void SetLeft(int left) { Move(left, Top()); }
    void SetTop(int top) { Move(Left(), top); }
    void SetWidth(int width) { Move(Left(), Top(), width, Height()); }
    void SetHeight(int height) { Move(Left(), Top(), Width(), height); }
    // The inner area in pixels.
    int ScaleWidth() const;
    int ScaleHeight() const;
    // vbNormal, vbMinimized, vbMaximized.
    int WindowState() const;
    void SetWindowState(int state);

    // vbStartUpOwner: a form not placed anywhere but the top left corner
    // opens centred over its owner the first time it is shown.
    int StartUpPosition() const { return startUpPosition_; }
    void SetStartUpPosition(int position) { startUpPosition_ = position; }
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    bool TopMost() const { return topMost_; }
    void SetTopMost(bool topMost);
    // The form is shown without taking the focus from the active window.
    bool ShowWithoutActivation() const { return noActivate_; }
    void SetShowWithoutActivation(bool noActivate);
    // False: the window has no button in the desktop's taskbar (the desktop
    // takes it for a utility window).
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void SetShowInTaskbar(bool show);
    // Borderless over the whole screen.
    void SetFullScreen(bool fullScreen);
    bool FullScreen() const { return fullScreen_; }
    // A full-screen form shown enters the window manager's full-screen state
    // once more: one that keeps such a window above its panels only while it
    // (or a window of its own) has the keyboard may have taken it beneath
    // them while another window had it.
    void EnterFullScreenAgain();
    // The window's shape (empty: the whole rectangle).
    void SetRegion(const QRegion& region);
    void SetRegion(gdi::HRGN region);
    void SetIcon(const QImage& icon);
    // The window's small icon (title bar) and large icon (task switcher),
    // both kept; a null picture leaves that one as it was.
    void SetIcons(const QImage& smallIcon, const QImage& largeIcon);
    // The window's icon drawn for several sizes, of which the desktop takes
    // the one it needs; they go before the small and large icons, which
    // only fill sizes missing here.
    void SetIconSizes(const QList<gdi::AlphaImage>& pictures);
    void ZOrder(int position = 0);
    void Refresh();
    void SetFocus();
    // The inner area (or a part of it, in its pixels) as the window draws it
    // now, with every visible control; also while the window is hidden.
    QImage Grab(const QRect& area = QRect()) const;

    gdi::COLORREF BackColor() const { return backColor_; }
    void SetBackColor(gdi::COLORREF color);
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture);
    void SetPicture(const gdi::Picture* picture);

    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);
    void SetMouseIcon(const QImage& picture, int hotX = -1, int hotY = -1);

    bool KeyPreview = false;
    QString Tag;

    // The controls pressed by Enter and Escape anywhere in the form.
    Control* DefaultControl() const { return defaultControl_; }
    Control* CancelControl() const { return cancelControl_; }
    void SetDefaultControl(Control* control);
    void SetCancelControl(Control* control);

    // The control that has the focus (null when none of ours).
    Control* ActiveControl() const;

    // Shows a menu's items as a popup menu at the mouse position or at (x, y)
    // of the form's inner area; the default item is drawn bold. Returns when
    // the menu closed (after the chosen item's Click).
    void PopupMenu(Menu& menu, int flags = 0);
    void PopupMenu(Menu& menu, int flags, int x, int y, Menu* defaultMenu = nullptr);

    // Drop of file lists onto the form.
    bool OLEDropMode() const { return dropMode_; }
    void SetOLEDropMode(bool accept);
    // Lets the user drag the whole window by its background: called while the
    // left button is down on it (from Form_MouseDown or Form_MouseMove), the
    // window follows the mouse until the button is released, moved by the
    // window system where it offers that. No MouseUp or Click follows.
    void DragByBackground();

    // Starts a drag of a list of files from the form; returns the drop effect
    // after raising Form_OLECompleteDrag with it.
    int StartFileDrag(const QStringList& files, bool allowMove = false);

    QWidget* ClientWidget() const override;
    Form* ParentForm() const override { return const_cast<Form*>(this); }
    // The window itself, for the platform layer.
    QWidget* Widget() const;

    // Events, overridden by the forms that need them.
    virtual void Form_Load() {}
    virtual void Form_QueryUnload(int& /*Cancel*/, int /*UnloadMode*/) {}
    virtual void Form_Unload(int& /*Cancel*/) {}
    virtual void Form_Resize() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Paint() {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_KeyDown(int& /*KeyCode*/, int /*Shift*/) {}
    virtual void Form_KeyUp(int& /*KeyCode*/, int /*Shift*/) {}
    virtual void Form_KeyPress(int& /*KeyAscii*/) {}
    virtual void Form_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
    virtual void Form_MouseUp(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
    virtual void Form_MouseMove(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
    virtual void Form_OLEDragDrop(const QStringList& /*Files*/, int /*Button*/, int /*Shift*/, float /*X*/,
                                  float /*Y*/)
    {
    }
    // A drag of files over the form (see DragOverHandler).
    virtual void Form_OLEDragOver(const QStringList& /*Files*/, int& /*Effect*/, int /*Button*/,
                                  int /*Shift*/, float /*X*/, float /*Y*/, int /*State*/)
    {
    }
    virtual void Form_OLECompleteDrag(int& /*Effect*/) {}

private:
    friend class FormWindow;
    friend class FormClient;
    friend class Menu;
    void ApplyWindowFlags();
    void ApplyCursor();
    void ReleaseOwnedWindows();
    void LayoutClient();
    void CentreOnScreen();
    void CentreOnOwner();
    void ApplyIcons();
    void NotifyResize(bool always);
    void RebuildMenuBar();

    QPointer<FormWindow> window_;
    QPointer<QWidget> client_;
    QString caption_;
    QEventLoop* modalLoop_ = nullptr;
    Form* owner_ = nullptr;
    bool loaded_ = false;
    bool loading_ = false;
    int borderStyle_ = vbSizable;
    bool topMost_ = false;
    bool noActivate_ = false;
    bool showInTaskbar_ = true;
    // Shown modally while its owner's window is hidden: a window of its own.
    bool standsAlone_ = false;
    bool fullScreen_ = false;
    bool dropMode_ = false;
    bool pressedInside_ = false;
    bool followingMouse_ = false; // dragged by the background, moving with the mouse
    QPoint lastMouse_;            // global position of the last mouse event on the background
    QPoint grabOffset_;           // the mouse's place on the window while it follows
    gdi::COLORREF backColor_ = gdi::RGB(240, 240, 240);
    QImage picture_;
    int mousePointer_ = 0;
    QImage mouseIcon_;
    QImage smallIcon_;
    QImage largeIcon_;
    QList<QImage> iconSizes_;
    int hotX_ = -1;
    int hotY_ = -1;
    Control* defaultControl_ = nullptr;
    Control* cancelControl_ = nullptr;
    bool unloading_ = false;
    bool wasUnloaded_ = false;
    bool shownOnce_ = false;
    bool placed_ = false; // moved to a place other than the top left corner
    int startUpPosition_ = vbStartUpWindowsDefault;
    QSize resizedTo_;
    QPointer<QWidget> menuBar_;
    std::vector<Menu*> menus_;

public:
    // Bookkeeping of the runtime: while above 0 the form is not destroyed.
    int busy_ = 0;
};

// The loaded forms, in the order they were loaded.
QList<Form*> LoadedForms();

// A form held without owning it: it reads null once the form is destroyed,
// and a form made later at the same place in memory is never taken for it.
class FormRef {
public:
    FormRef() = default;
    explicit FormRef(Form* form);
    // The form; null when none was given or it was destroyed since.
    Form* Get() const;
    // A form was given and was destroyed since.
    bool Gone() const;

private:
    Form* form_ = nullptr;
    QPointer<QWidget> window_; // goes with the form
};

// Destroys the forms once Qt has handled every event it was handling when
// they were handed here: a closed window that the window system is still
// handing the focus further up the stack is not pulled from under it.
void DestroyAfterTheEventsAtHand(std::vector<std::unique_ptr<Form>> forms);

namespace detail {
Form* FindInstance(std::type_index type);
void AddInstance(std::type_index type, std::unique_ptr<Form> form);
} // namespace detail

// The single instance of a form class: created and loaded on first use.
template <typename T> T& Instance()
{
    if (Form* form = detail::FindInstance(std::type_index(typeid(T))))
        return static_cast<T&>(*form);
    auto created = std::make_unique<T>();
    T& form = *created;
    detail::AddInstance(std::type_index(typeid(T)), std::move(created));
    form.Load();
    return form;
}

// Whether the single instance of a form class exists now (without creating it).
template <typename T> bool IsLoaded()
{
    Form* form = detail::FindInstance(std::type_index(typeid(T)));
    return form && form->Loaded();
}

// Unloads the single instance of a form class when it exists; returns false
// when the form cancelled.
template <typename T> bool Unload()
{
    Form* form = detail::FindInstance(std::type_index(typeid(T)));
    return form ? form->Unload(vbFormCode) : true;
}

inline bool Unload(Form& form)
{
    return form.Unload(vbFormCode);
}

} // namespace forms
