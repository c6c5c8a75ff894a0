#include "platform/forms/Form.h"

#include "platform/forms/Internal.h"
#include "platform/forms/Keys.h"
#include "platform/forms/OnScreen.h"
#include "platform/forms/ProgramTitle.h"
#include "platform/forms/TaskbarHint.h"
#include "platform/forms/WindowPlace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <unordered_map>
#include <utility>

namespace forms {

namespace {

QList<Form*>& LoadedList()
{
    static auto* forms = new QList<Form*>; // never destroyed: forms may outlive it at exit
    return *forms;
}

// For each loaded form, when it was loaded: a count of the loads so far.
struct LoadOrder {
    std::unordered_map<const Form*, quint64> of;
    quint64 count = 0;
};
LoadOrder& Loads()
{
    static auto* loads = new LoadOrder; // never destroyed, as the list above
    return *loads;
}

std::unordered_map<std::type_index, std::unique_ptr<Form>>& Instances()
{
    static auto* instances = new std::unordered_map<std::type_index, std::unique_ptr<Form>>;
    return *instances;
}

// Unloaded single instances wait here until no code of theirs runs.
std::vector<std::unique_ptr<Form>>& Graveyard()
{
    static auto* graveyard = new std::vector<std::unique_ptr<Form>>;
    return *graveyard;
}

void SweepGraveyard()
{
    auto& graveyard = Graveyard();
    std::vector<std::unique_ptr<Form>> dead;
    for (auto it = graveyard.begin(); it != graveyard.end();) {
        if ((*it)->busy_ == 0) {
            dead.push_back(std::move(*it));
            it = graveyard.erase(it);
        } else {
            ++it;
        }
    }
    dead.clear();
    if (!graveyard.empty())
        QTimer::singleShot(10, qApp, SweepGraveyard);
}

// Calls one of the form's event functions; nothing thrown leaves here.
template <typename F> void CallEvent(Form* form, F&& call)
{
    detail::BusyScope scope(form);
    try {
        call();
    } catch (const std::exception& e) {
        detail::HandlerFailed(e.what());
    } catch (...) {
        detail::HandlerFailed(nullptr);
    }
}

// Whether the form's border style keeps its size: no resize handle and no
// maximise button, as the window manager reads the fixed size.
bool FixedBorder(int style)
{
    return style == vbFixedSingle || style == vbFixedDialog || style == vbFixedToolWindow;
}

QColor ToColor(gdi::COLORREF c)
{
    return QColor(gdi::GetRValue(c), gdi::GetGValue(c), gdi::GetBValue(c));
}

// Keeps the shown windows a window owns above it, as an owner's windows
// stay in front of it also where no window manager keeps them there.
void RaiseOwned(QWidget* window)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    for (QObject* child : window->children()) {
        auto* owned = qobject_cast<QWidget*>(child);
        if (owned && owned->isWindow() && owned->isVisible() && owned->property("formsForm").toBool()) {
            owned->raise();
            RaiseOwned(owned);
        }
    }
}

// Brings a window to the front (where the window system can), with the
// windows it owns in front of it.
void RaiseWindow(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window->raise();
    window->activateWindow();
    RaiseOwned(window);
}

int KeyAsciiOf(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    const QString text = e->text();
    if (text.isEmpty())
        return 0;
    const char16_t c = text.at(0).unicode();
    return c == 127 ? 0 : int(c);
}

} // namespace

namespace detail {

bool loopRunning = false;

BusyScope::BusyScope(Form* form) : form_(form)
{
    if (form_)
        ++form_->busy_;
}

BusyScope::~BusyScope()
{
    if (form_)
        --form_->busy_;
}

Form* FindInstance(std::type_index type)
{
    auto it = Instances().find(type);
    return it == Instances().end() ? nullptr : it->second.get();
}

void AddInstance(std::type_index type, std::unique_ptr<Form> form)
{
    Instances()[type] = std::move(form);
}

bool RouteKey(Form* form, QKeyEvent* e, bool press, Control* control)
{
    const int code0 = KeyCodeFromQt(e->key(), e->modifiers() & Qt::KeypadModifier);
    const int shift = ShiftFromQt(e->modifiers());
    const bool preview = form && (form->KeyPreview || !control);
    if (code0 == vbKeyTab && control && !control->WantTab())
        return false;
    BusyScope scope(form);
    if (!press) {
        int code = code0;
        if (preview && code0 != 0)
            CallEvent(form, [&] { form->Form_KeyUp(code, shift); });
        if (code != 0 && control)
            Raise(control->KeyUp, code, shift);
        return code0 != 0 && code == 0;
    }
    // Enter and Escape press the form's default and cancel controls: Return
    // goes to the button that carries the default frame wherever the
    // keyboard is (after a click on another button too), and presses the
    // button that has the keyboard only in a form without one.
    if (form && (shift & (vbCtrlMask | vbAltMask)) == 0) {
        if (code0 == vbKeyReturn) {
            Control* target = form->DefaultControl();
            if (!target || !target->Enabled() || !target->Visible())
                target = nullptr;
            if (control && control->TakesEnter()) {
                // a text of several lines takes it below
            } else if (target) {
                target->PressByKey();
                return true;
            } else if (control && control->PressOnEnter()) {
                control->PressByKey();
                return true;
            }
        } else if (code0 == vbKeyEscape) {
            if (Control* target = form->CancelControl(); target && target->Enabled() && target->Visible()) {
                target->PressByKey();
                return true;
            }
        }
    }
    int code = code0;
    if (preview && code0 != 0)
        CallEvent(form, [&] { form->Form_KeyDown(code, shift); });
    if (code != 0 && control)
        Raise(control->KeyDown, code, shift);
    // A handler swallowed the key. A character without a key code of its
    // own ("?", ":", "|" ...) goes on to KeyPress and into the control.
    if (code0 != 0 && code == 0)
        return true;
    const int ascii0 = KeyAsciiOf(e);
    if (ascii0 == 0)
        return false;
    int ascii = ascii0;
    if (preview)
        CallEvent(form, [&] { form->Form_KeyPress(ascii); });
    if (ascii != 0 && control)
        Raise(control->KeyPress, ascii);
    if (ascii == 0)
        return true;
    if (ascii != ascii0)
        return control && control->TypeChanged(ascii);
    return false;
}

} // namespace detail

// The inner area of a form: back colour, picture, mouse and key events.
class FormClient : public QWidget {
public:
    FormClient(Form* form, QWidget* parent) : QWidget(parent), form_(form)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ToColor(form_->backColor_));
        if (!form_->picture_.isNull())
            painter.drawImage(0, 0, form_->picture_);
        painter.end();
        if (form_->loaded_)
            CallEvent(form_, [&] { form_->Form_Paint(); });
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        form_->lastMouse_ = e->globalPosition().toPoint();
        const float x = float(e->position().x()), y = float(e->position().y());
        if (e->button() == Qt::LeftButton)
            form_->pressedInside_ = true;
        CallEvent(form_, [&] {
            form_->Form_MouseDown(ButtonFromQt(e->button()), ShiftFromQt(e->modifiers()), x, y);
        });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            form_->pressedInside_ = false;
        CallEvent(form_, [&] { form_->Form_DblClick(); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (std::exchange(form_->followingMouse_, false))
            return;
        const float x = float(e->position().x()), y = float(e->position().y());
        CallEvent(form_,
                  [&] { form_->Form_MouseUp(ButtonFromQt(e->button()), ShiftFromQt(e->modifiers()), x, y); });
        if (e->button() == Qt::LeftButton && form_->pressedInside_ &&
            rect().contains(e->position().toPoint())) {
            form_->pressedInside_ = false;
            CallEvent(form_, [&] { form_->Form_Click(); });
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        form_->lastMouse_ = e->globalPosition().toPoint();
        if (form_->followingMouse_) {
            if (e->buttons() & Qt::LeftButton) {
                window()->move(form_->lastMouse_ - form_->grabOffset_);
                return;
            }
            form_->followingMouse_ = false;
        }
        const float x = float(e->position().x()), y = float(e->position().y());
        CallEvent(form_, [&] {
            form_->Form_MouseMove(ButtonFromQt(e->buttons()), ShiftFromQt(e->modifiers()), x, y);
        });
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!detail::RouteKey(form_, e, true, nullptr))
            QWidget::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (!detail::RouteKey(form_, e, false, nullptr))
            QWidget::keyReleaseEvent(e);
    }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        drag_.EnterOrMove(e, form_->dropMode_, true, e->position(), RaiseDragOver());
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        drag_.EnterOrMove(e, form_->dropMode_, false, e->position(), RaiseDragOver());
    }
    void dragLeaveEvent(QDragLeaveEvent*) override { drag_.Leave(RaiseDragOver()); }
    void dropEvent(QDropEvent* e) override
    {
        drag_.Dropped();
        const QStringList files = detail::LocalFiles(e->mimeData());
        if (!form_->dropMode_ || files.isEmpty())
            return;
        e->acceptProposedAction();
        const float x = float(e->position().x()), y = float(e->position().y());
        CallEvent(form_, [&] {
            form_->Form_OLEDragDrop(files, ButtonFromQt(e->buttons()), ShiftFromQt(e->modifiers()), x, y);
        });
    }

private:
    detail::DragOverTarget::Raise RaiseDragOver()
    {
        return [this](const QStringList& files, int& effect, int button, int shift, float x, float y,
                      int state) {
            CallEvent(form_, [&] { form_->Form_OLEDragOver(files, effect, button, shift, x, y, state); });
        };
    }
    Form* form_;
    detail::DragOverTarget drag_;
};

// The window of a form.
class FormWindow : public QWidget {
    friend class Form;

public:
    explicit FormWindow(Form* form) : form_(form) { setProperty("formsForm", true); }

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // The close box asks the form; the form unloads itself or stays.
        e->ignore();
        if (form_->loaded_)
            form_->Unload(vbFormControlMenu);
        else
            hide();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        form_->LayoutClient();
        form_->NotifyResize(false);
    }
    void KeepAbove()
    {
        if (!form_->topMost_ || form_->owner_)
            return;
        // Before the mapping, and once more right after it: Qt may make the
        // window system's window anew while it shows it.
        detail::KeepAboveActiveFullScreen(this, false);
        QTimer::singleShot(0, this, [this] { detail::KeepAboveActiveFullScreen(this, true); });
    }
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        // Shown before the window system maps the window: its states go
        // with the mapping.
        if (OutOfTaskbar(form_))
            detail::LeaveOutOfTaskbar(this);
        KeepAbove();
        // The window system's window (made anew when the window kind changes)
        // passes its keys by here.
        if (QWindow* handle = windowHandle(); handle && handle != keysWatched_) {
            handle->installEventFilter(this);
            keysWatched_ = handle;
        }
        // The first showing always lays the form out.
        form_->NotifyResize(!form_->shownOnce_);
        form_->shownOnce_ = true;
    }
    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        if (e->type() == QEvent::ActivationChange && form_->loaded_) {
            if (isActiveWindow()) {
                CallEvent(form_, [&] { form_->Form_Activate(); });
                // Once the window system has handed the keyboard over, a
                // window without a control that takes it gives it to its
                // client, so keys work from the moment the window opens.
                QMetaObject::invokeMethod(this, [this] { KeysToClient(); }, Qt::QueuedConnection);
            } else
                CallEvent(form_, [&] { form_->Form_Deactivate(); });
        }
    }
    void setVisible(bool visible) override
    {
        // Qt takes the keyboard from a window before it hides it (and before
        // its hide event): whether it had it is known only now.
        const bool keysGo = !visible && isVisible() && isActiveWindow();
        QWidget::setVisible(visible);
        if (keysGo && form_->topMost_ && !form_->owner_)
            detail::GiveKeysBackBelow(this);
    }
    void hideEvent(QHideEvent* e) override
    {
        QWidget::hideEvent(e);
        if (form_->modalLoop_)
            form_->modalLoop_->quit();
    }
    // A key for the window while none of its controls has the focus (a
    // window disabled for a while loses it, a focused control that is hidden
    // may leave none) gives the focus to the inner area first: the form gets
    // its keys whatever happened to the focus meanwhile.
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && watched == windowHandle() &&
            !focusWidget())
            FocusBack(Qt::OtherFocusReason);
        return QWidget::eventFilter(watched, e);
    }

private:
    void KeysToClient()
    {
        if (!form_->loaded_ || !isActiveWindow())
            return;
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != this)
            FocusBack(Qt::ActiveWindowFocusReason);
    }

    // The focus goes back to the control that had it when the window was
    // disabled, while that one can still take it; else to the first control
    // that Tab reaches (a window disabled while it became active never gave
    // it the focus); else to the inner area. A disabled window keeps the
    // note until it is enabled again.
    void FocusBack(Qt::FocusReason reason)
    {
        if (!isEnabled())
            return;
        const auto takes = [this](const QWidget* w, Qt::FocusPolicy policy) {
            return w && w != this && isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
                   (w->focusPolicy() & policy) == policy;
        };
        QWidget* control = std::exchange(focusBefore_, nullptr);
        if (takes(control, Qt::ClickFocus)) {
            control->setFocus(reason);
            return;
        }
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            if (takes(w, Qt::TabFocus)) {
                w->setFocus(reason);
                return;
            }
        if (form_->client_ && form_->client_->isVisible() && form_->client_->isEnabled())
            form_->client_->setFocus(reason);
    }

public:
    // Disabling the window takes the focus from its control: it is noted
    // first and handed back when the window is enabled again.
    void SetEnabledKeepingFocus(bool enabled)
    {
        if (!enabled && isEnabled()) {
            if (QWidget* focus = focusWidget(); focus && focus != this)
                focusBefore_ = focus;
        }
        setEnabled(enabled);
        if (enabled && focusBefore_ && !focusWidget())
            FocusBack(Qt::OtherFocusReason);
    }

    // Shows the form's window now, with the owned windows that waited for
    // it, and brings it to the front.
    static void ShowMapped(Form* form)
    {
        QWidget* window = form->window_;
        if (!window)
            return;
        window->setProperty("formsWaitsForOwner", false);
        // A window manager drops the full-screen state of a window it no
        // longer shows (the show while its zoom view is up): it is asked
        // for again.
        const bool fullScreenComes = form->fullScreen_ && !window->isVisible();
        if (fullScreenComes)
            ApplySizeHints(form);
        window->show();
        ShowWaitingOwned(window);
        if (!KeysStayElsewhere(form))
            RaiseWindow(window);
        else
            RaiseOwned(window);
        if (ToolOfFullScreen(form))
            FullScreenAgain(form->owner_->window_);
        // A window manager that keeps full-screen windows in a band above its
        // panels may leave one that comes up while another full-screen window
        // is shown (the page view from the show) in the band of plain
        // windows, beneath its panel: once the window is on the screen, it
        // enters the state again, which takes it into that band.
        if (fullScreenComes)
            WhenOnScreen(*form, [form] { FullScreenAgain(form->window_); });
    }

    // A tool window that belongs to a full-screen form (the cut tools of the
    // zoom view): the keys stay with the form, which a window manager keeps
    // above its panels only while it has them.
    static bool ToolOfFullScreen(const Form* form)
    {
        return (form->borderStyle_ == vbFixedToolWindow || form->borderStyle_ == vbSizableToolWindow) &&
               form->owner_ && form->owner_->fullScreen_;
    }

    // A window that never takes the keyboard (a hint, a splash) or a tool
    // window: no button in the task bar. A window asked to stay out of it
    // is a tool window to the window system already (see
    // ApplyWindowFlags); asked to skip the task bar as well, a window
    // manager (openbox) no longer hands it the keyboard back when a window
    // above it closes, and the viewer's title page would stay deaf to Esc.
    static bool OutOfTaskbar(const Form* form)
    {
        return form->noActivate_ || form->borderStyle_ == vbFixedToolWindow ||
               form->borderStyle_ == vbSizableToolWindow;
    }

    // The window takes no keyboard: shown without activation, or a tool
    // window of a full-screen form.
    static bool KeysStayElsewhere(const Form* form) { return form->noActivate_ || ToolOfFullScreen(form); }

    // A window manager with a panel takes a full-screen window beneath its
    // panel when a window that belongs to it comes up, and puts it above
    // again when it enters the full-screen state; it is told so once more.
    // (Without a window manager nobody reads it.)
    static void FullScreenAgain(QWidget* window)
    {
        QWindow* handle = window ? window->windowHandle() : nullptr;
        if (!handle || !window->isVisible() || QGuiApplication::platformName() == QLatin1String("offscreen"))
            return;
        const Qt::WindowStates states = handle->windowStates();
        handle->setWindowStates(states & ~Qt::WindowFullScreen);
        handle->setWindowStates(states | Qt::WindowFullScreen);
    }

    // The owned windows that were asked to show while their owner was
    // hidden, mapped right after it: the window manager then stacks them
    // above it. (Mapping one before its owner leaves it beneath the owner,
    // and hiding and showing it again afterwards races with the window
    // manager's handling of the first mapping.)
    static void ShowWaitingOwned(QWidget* window)
    {
        for (QObject* child : window->children()) {
            auto* owned = dynamic_cast<FormWindow*>(child);
            if (owned && owned->property("formsWaitsForOwner").toBool())
                ShowMapped(owned->form_);
        }
    }

    // A full-screen form covers the screen in the window manager's
    // full-screen state (above its panels, without a frame), and lies there
    // already where no window manager runs; a form of a fixed border keeps
    // its size.
    static void ApplySizeHints(Form* form)
    {
        QWidget* window = form->window_;
        if (form->fullScreen_) {
            window->setMinimumSize(0, 0);
            window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            if (QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
                window->setGeometry(screen->geometry());
            window->setWindowState(window->windowState() | Qt::WindowFullScreen);
            // A hidden window gets its resize event only when shown.
            form->LayoutClient();
            form->NotifyResize(false);
        } else if (FixedBorder(form->borderStyle_)) {
            window->setFixedSize(window->size());
        } else {
            window->setMinimumSize(0, 0);
            window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
    }

private:
    Form* form_;
    QPointer<QWindow> keysWatched_;
    QPointer<QWidget> focusBefore_;
};

QList<Form*> LoadedForms()
{
    return LoadedList();
}

FormRef::FormRef(Form* form) : form_(form), window_(form ? form->Widget() : nullptr) {}

Form* FormRef::Get() const
{
    return window_ ? form_ : nullptr;
}

bool FormRef::Gone() const
{
    return form_ && !window_;
}

void DestroyAfterTheEventsAtHand(std::vector<std::unique_ptr<Form>> forms)
{
    if (forms.empty())
        return;
    // Qt deletes it only once the events being handled at its hand-over,
    // including those that handle the events that led here, are over.
    struct Holder : QObject {
        std::vector<std::unique_ptr<Form>> forms;
    };
    auto* holder = new Holder;
    holder->forms = std::move(forms);
    holder->deleteLater();
}

Form::Form()
{
    window_ = new FormWindow(this);
    client_ = new FormClient(this, window_);
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->setWindowTitle(ProgramTitle());
    window_->resize(320, 240);
    LayoutClient();
}

Form::~Form()
{
    ReleaseOwnedWindows();
    LoadedList().removeAll(this);
    Loads().of.erase(this);
    if (modalLoop_)
        modalLoop_->quit();
    delete window_.data();
}

void Form::LayoutClient()
{
    if (!window_ || !client_)
        return;
    int top = 0;
    if (menuBar_ && !menuBar_->isHidden()) {
        top = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, window_->width(), top);
    }
    client_->setGeometry(0, top, window_->width(), std::max(0, window_->height() - top));
}

void Form::NotifyResize(bool always)
{
    if (!loaded_ || !client_)
        return;
    if (!always && client_->size() == resizedTo_)
        return;
    resizedTo_ = client_->size();
    CallEvent(this, [&] { Form_Resize(); });
}

void Form::ReleaseOwnedWindows()
{
    if (!window_)
        return;
    // Windows owned by this one live on without it: no longer its, also to
    // their forms, which would otherwise take this one (or what is left of
    // it) as their owner again the next time they change or show.
    for (QObject* child : window_->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->isWindow() && widget->property("formsForm").toBool()) {
            if (auto* owned = dynamic_cast<FormWindow*>(widget); owned && owned->form_->owner_ == this)
                owned->form_->owner_ = nullptr;
            const bool shown = widget->isVisible();
            // Without an owner it is a plain window again.
            Qt::WindowFlags flags = widget->windowFlags();
            if ((flags & Qt::WindowType_Mask) == Qt::Dialog)
                flags = (flags & ~Qt::WindowType_Mask) | Qt::Window;
            widget->setParent(nullptr, flags);
            if (shown)
                widget->show();
        }
    }
}

void Form::Load()
{
    if (loaded_ || loading_)
        return;
    loading_ = true;
    loaded_ = true;
    wasUnloaded_ = false;
    LoadedList().append(this);
    Loads().of[this] = ++Loads().count;
    CallEvent(this, [&] { Form_Load(); });
    loading_ = false;
}

namespace {

// The window the user works in, other than `self`: the active one, else the
// last one loaded of the program's shown windows with a task bar button.
Form* WorkingWindow(const Form* self)
{
    const QWidget* active = QApplication::activeWindow();
    const QList<Form*> loaded = LoadedForms();
    for (Form* form : loaded)
        if (form != self && form->Widget() && form->Widget() == active && form->Widget()->isVisible())
            return form;
    for (auto it = loaded.rbegin(); it != loaded.rend(); ++it)
        if (*it != self && (*it)->ShowInTaskbar() && (*it)->Widget() && (*it)->Widget()->isVisible())
            return *it;
    return nullptr;
}

} // namespace

void Form::Show(int modal, Form* owner)
{
    detail::BusyScope scope(this);
    if (!loaded_) {
        Load();
        if (!loaded_)
            return;
    }
    if (!window_)
        return;
    // A modal window shown without an owner belongs to the window the user
    // works in: a window manager keeps it above that one and gives it no
    // task bar button of its own.
    if (modal == vbModal && !owner && !owner_)
        owner = WorkingWindow(this);
    if (owner && owner != this && owner != owner_) {
        owner_ = owner;
        ApplyWindowFlags();
    }
    // A modal window whose owner's window is not shown (the questions of a
    // first start, asked before the main window appears) is a window of its
    // own meanwhile: the task bar lists it, and a click there brings it
    // back when another program's window came over it. As a dialog of the
    // hidden owner it would have no entry, and only the window switcher
    // would find it.
    const bool alone = modal == vbModal && showInTaskbar_ && owner_ && owner_->window_ &&
                       !owner_->window_->isVisible();
    if (alone != standsAlone_) {
        standsAlone_ = alone;
        ApplyWindowFlags();
    }
    if (!shownOnce_ && !placed_) {
        if (startUpPosition_ == vbStartUpOwner && owner_ && owner_->window_)
            CentreOnOwner();
        else if (borderStyle_ == vbFixedDialog)
            CentreOnScreen();
    }
    // Qt names the owner's window as the one this window belongs to (on X
    // the transient-for relation, written for its dialog window type), which
    // a window manager honours by keeping it above its owner. A window
    // manager stacks a window where it maps it: an owned window asked to
    // show while its owner is hidden waits for its owner when that is shown
    // in the same turn (a view shows its tools first, then itself) and is
    // mapped right after it; otherwise it shows on its own with the next
    // turn of events (a splash before its main window).
    if (modal != vbModal && owner_ && owner_->window_ && !owner_->window_->isVisible()) {
        if (!window_->property("formsWaitsForOwner").toBool()) {
            window_->setProperty("formsWaitsForOwner", true);
            QTimer::singleShot(0, window_, [this] {
                if (window_->property("formsWaitsForOwner").toBool())
                    FormWindow::ShowMapped(this);
            });
        }
        return;
    }
    if (modal == vbModal) {
        window_->setProperty("formsWaitsForOwner", false);
        if (window_->isVisible())
            window_->hide();
        window_->setWindowModality(Qt::ApplicationModal);
        window_->show();
        FormWindow::ShowWaitingOwned(window_);
        RaiseWindow(window_);
        QEventLoop loop;
        QEventLoop* outer = modalLoop_;
        modalLoop_ = &loop;
        if (window_->isVisible() && loaded_)
            loop.exec(QEventLoop::DialogExec);
        modalLoop_ = outer;
        if (window_) {
            const bool shown = window_->isVisible();
            if (shown)
                window_->hide();
            window_->setWindowModality(Qt::NonModal);
            if (shown)
                window_->show();
        }
        return;
    }
    FormWindow::ShowMapped(this);
}

void Form::Hide()
{
    if (!loaded_)
        Load();
    if (!window_)
        return;
    window_->setProperty("formsWaitsForOwner", false);
    window_->hide();
}

void Form::AskToClose()
{
    if (QWidget* window = Widget())
        QCoreApplication::postEvent(window, new QCloseEvent);
}

bool Form::Unload(int unloadMode)
{
    if (!loaded_ || unloading_)
        return true;
    detail::BusyScope scope(this);
    const quint64 loadsBefore = Loads().count;
    unloading_ = true;
    int cancel = 0;
    CallEvent(this, [&] { Form_QueryUnload(cancel, unloadMode); });
    if (cancel == 0)
        CallEvent(this, [&] { Form_Unload(cancel); });
    unloading_ = false;
    if (cancel != 0)
        return false;
    loaded_ = false;
    wasUnloaded_ = true;
    ReleaseOwnedWindows();
    if (window_) {
        window_->setProperty("formsWaitsForOwner", false);
        window_->hide();
    }
    if (modalLoop_)
        modalLoop_->quit();
    LoadedList().removeAll(this);
    Loads().of.erase(this);
    // A single instance is destroyed once no code of it runs any more.
    auto& instances = Instances();
    for (auto it = instances.begin(); it != instances.end(); ++it) {
        if (it->second.get() == this) {
            Graveyard().push_back(std::move(it->second));
            instances.erase(it);
            QTimer::singleShot(0, qApp, SweepGraveyard);
            break;
        }
    }
    // The program ends with its last window, also where the closing itself
    // loaded a form again by the way (a button that redraws as the window
    // gives up the keyboard takes its skin from a form that holds it): when
    // only such forms are left, none of them shown, they go too.
    const auto onlyLoadedByTheWay = [&] {
        const QList<Form*> left = LoadedList();
        return !left.isEmpty() && std::all_of(left.begin(), left.end(), [&](const Form* form) {
                   const auto load = Loads().of.find(form);
                   return load != Loads().of.end() && load->second > loadsBefore && !form->Visible();
               });
    };
    for (qsizetype tries = LoadedList().size(); tries > 0 && onlyLoadedByTheWay(); --tries)
        LoadedList().first()->Unload(vbFormCode);
    if (LoadedList().isEmpty() && detail::loopRunning)
        QCoreApplication::quit();
    return true;
}

bool Form::Visible() const
{
    return window_ && (window_->isVisible() || window_->property("formsWaitsForOwner").toBool());
}

void Form::SetVisible(bool visible)
{
    if (visible)
        Show();
    else
        Hide();
}

bool Form::Enabled() const
{
    return window_ && window_->isEnabled();
}

void Form::SetEnabled(bool enabled)
{
    if (window_)
        window_->SetEnabledKeepingFocus(enabled);
}

QString Form::Caption() const
{
    return caption_;
}

void Form::SetCaption(const QString& caption)
{
    if (!window_)
        return;
    const bool titled = !caption_.isEmpty();
    caption_ = caption;
    window_->setWindowTitle(caption.isEmpty() ? ProgramTitle() : caption);
    // A tool window has a title bar only with a caption.
    const bool tool = borderStyle_ == vbFixedToolWindow || borderStyle_ == vbSizableToolWindow;
    if (tool && titled != !caption.isEmpty())
        ApplyWindowFlags();
}

int Form::Left() const
{
    return window_ ? window_->frameGeometry().x() : 0;
}
int Form::Top() const
{
    return window_ ? window_->frameGeometry().y() : 0;
}
int Form::Width() const
{
    return window_ ? window_->frameGeometry().width() : 0;
}
int Form::Height() const
{
    return window_ ? window_->frameGeometry().height() : 0;
}

void Form::Move(int left, int top)
{
    if (!window_)
        return;
    window_->move(left, top);
    placed_ = placed_ || left != 0 || top != 0;
}

void Form::Move(int left, int top, int width, int height)
{
    if (!window_)
        return;
    const QRect frame = window_->frameGeometry();
    const QRect inner = window_->geometry();
    const int dw = frame.width() - inner.width();
    const int dh = frame.height() - inner.height();
    window_->move(left, top);
    placed_ = placed_ || left != 0 || top != 0;
    const QSize size(std::max(1, width - dw), std::max(1, height - dh));
    if (FixedBorder(borderStyle_) && !fullScreen_)
        window_->setFixedSize(size);
    else
        window_->resize(size);
    LayoutClient();
    // A hidden window gets its resize event only when shown.
    NotifyResize(false);
}

void Form::CentreOnScreen()
{
    QScreen* screen =
        owner_ && owner_->window_ ? owner_->window_->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window_->frameGeometry();
    window_->move(area.left() + (area.width() - frame.width()) / 2,
                  area.top() + (area.height() - frame.height()) / 2);
}

void Form::CentreOnOwner()
{
    const QRect over = owner_->window_->frameGeometry();
    const QRect frame = window_->frameGeometry();
    QRect placed(over.left() + (over.width() - frame.width()) / 2,
                 over.top() + (over.height() - frame.height()) / 2, frame.width(), frame.height());
    // The whole window stays on the owner's screen, its title bar first.
    if (QScreen* screen = owner_->window_->screen()) {
        const QRect area = screen->availableGeometry();
        placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() + 1 - placed.width())));
        placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() + 1 - placed.height())));
    }
    window_->move(placed.topLeft());
}

int Form::ScaleWidth() const
{
    return client_ ? client_->width() : 0;
}

int Form::ScaleHeight() const
{
    return client_ ? client_->height() : 0;
}

int Form::WindowState() const
{
    if (!window_)
        return vbNormal;
    if (window_->windowState() & Qt::WindowMinimized)
        return vbMinimized;
    if (window_->windowState() & Qt::WindowMaximized)
        return vbMaximized;
    return vbNormal;
}

void Form::SetWindowState(int state)
{
    if (!window_)
        return;
    switch (state) {
    case vbMinimized:
        window_->setWindowState(Qt::WindowMinimized);
        break;
    case vbMaximized:
        window_->setWindowState(Qt::WindowMaximized);
        break;
    default:
        window_->setWindowState(Qt::WindowNoState);
        break;
    }
}

void Form::ApplyWindowFlags()
{
    if (!window_)
        return;
    // What the border style asks reaches the window manager through the
    // window type and the decoration hints Qt writes for these flags.
    Qt::WindowFlags flags = Qt::Window;
    switch (borderStyle_) {
    case vbBSNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case vbFixedSingle:
    case vbFixedDialog:
        // A title bar with its close button; no maximise or minimise button.
        flags |= Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowSystemMenuHint | Qt::CustomizeWindowHint;
        break;
    case vbFixedToolWindow:
    case vbSizableToolWindow:
        // A small title bar with the caption and the close button only; a
        // tool window without a caption has no title bar at all.
        flags = Qt::Tool | Qt::CustomizeWindowHint;
        if (!caption_.isEmpty())
            flags |= Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    default:
        break;
    }
    if (fullScreen_)
        flags = (flags & ~(Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)) |
                Qt::FramelessWindowHint;
    if (!showInTaskbar_)
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Tool;
    // An owned window is a dialog window of its owner's: a window manager
    // keeps only such windows (and tool windows) above the window they
    // belong to, leaves them out of the task bar and minimises them with it.
    // The title bar keeps the buttons a plain window has.
    if (owner_ && !standsAlone_ && (flags & Qt::WindowType_Mask) == Qt::Window) {
        if (!(flags & (Qt::CustomizeWindowHint | Qt::FramelessWindowHint)))
            flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                     Qt::WindowCloseButtonHint;
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Dialog;
    }
    if (topMost_)
        flags |= Qt::WindowStaysOnTopHint;
    const bool keysElsewhere = FormWindow::KeysStayElsewhere(this);
    if (keysElsewhere)
        flags |= Qt::WindowDoesNotAcceptFocus;
    window_->setAttribute(Qt::WA_ShowWithoutActivating, keysElsewhere);
    const bool shown = window_->isVisible();
    const QRect geometry = window_->geometry();
    window_->setParent(owner_ ? owner_->Widget() : nullptr, flags);
    window_->setGeometry(geometry);
    FormWindow::ApplySizeHints(this);
    if (shown) {
        window_->show();
        RaiseOwned(window_);
    }
}

void Form::SetBorderStyle(int style)
{
    borderStyle_ = std::clamp(style, int(vbBSNone), int(vbSizableToolWindow));
    ApplyWindowFlags();
}

void Form::SetTopMost(bool topMost)
{
    topMost_ = topMost;
    ApplyWindowFlags();
}

void Form::SetShowInTaskbar(bool show)
{
    showInTaskbar_ = show;
    ApplyWindowFlags();
}

void Form::SetShowWithoutActivation(bool noActivate)
{
    noActivate_ = noActivate;
    ApplyWindowFlags();
}

void Form::SetFullScreen(bool fullScreen)
{
    if (fullScreen_ == fullScreen)
        return;
    fullScreen_ = fullScreen;
    if (window_ && !fullScreen)
        window_->setWindowState(window_->windowState() & ~Qt::WindowFullScreen);
    ApplyWindowFlags();
}

void Form::EnterFullScreenAgain()
{
    if (fullScreen_)
        FormWindow::FullScreenAgain(window_);
}

void Form::SetRegion(const QRegion& region)
{
    if (!window_)
        return;
    if (region.isEmpty())
        window_->clearMask();
    else
        window_->setMask(region);
}

void Form::SetRegion(gdi::HRGN region)
{
    SetRegion(gdi::IsValidObject(region) ? region->region : QRegion());
}

void Form::SetIcon(const QImage& icon)
{
    if (window_)
        window_->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

void Form::SetIcons(const QImage& smallIcon, const QImage& largeIcon)
{
    if (!smallIcon.isNull())
        smallIcon_ = smallIcon;
    if (!largeIcon.isNull())
        largeIcon_ = largeIcon;
    ApplyIcons();
}

void Form::SetIconSizes(const QList<gdi::AlphaImage>& pictures)
{
    iconSizes_.clear();
    for (const gdi::AlphaImage& picture : pictures)
        if (!picture.IsNull())
            iconSizes_ << picture.Image();
    ApplyIcons();
}

void Form::ApplyIcons()
{
    if (!window_ || (smallIcon_.isNull() && largeIcon_.isNull() && iconSizes_.isEmpty()))
        return;
    QIcon icon;
    QList<QSize> sizes;
    QList<const QImage*> pictures;
    for (const QImage& picture : iconSizes_)
        pictures << &picture;
    pictures << &smallIcon_ << &largeIcon_;
    for (const QImage* picture : pictures)
        if (!picture->isNull() && !sizes.contains(picture->size())) {
            sizes << picture->size();
            icon.addPixmap(QPixmap::fromImage(*picture));
        }
    window_->setWindowIcon(icon);
}

void Form::ZOrder(int position)
{
    if (!window_)
        return;
    if (position == vbSendToBack)
        window_->lower();
    else
        RaiseWindow(window_);
}

void Form::Refresh()
{
    if (client_)
        client_->repaint();
}

QImage Form::Grab(const QRect& area) const
{
    if (!client_)
        return QImage();
    const QRect part = area.isNull() ? client_->rect() : area;
    return client_->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
}

void Form::SetFocus()
{
    if (window_) {
        window_->activateWindow();
        if (client_ && !window_->focusWidget())
            client_->setFocus(Qt::OtherFocusReason);
    }
}

namespace {

// Runs what waits for a window to come on the screen, once it has painted
// what it holds.
class ExposeWatch : public QObject {
public:
    explicit ExposeWatch(QWindow* window) : QObject(window) { window->installEventFilter(this); }

    void Add(std::function<void()> then, Form* form)
    {
        pending_.push_back({std::move(then), form});
        // A window system that never reports the window leaves it at that.
        QTimer::singleShot(2000, this, [this] { Run(); });
    }

    void Run()
    {
        auto pending = std::exchange(pending_, {});
        for (auto& [then, form] : pending)
            if (LoadedList().contains(form))
                CallEvent(form, then);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && !pending_.empty())
            QMetaObject::invokeMethod(this, [this] { Run(); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::vector<std::pair<std::function<void()>, Form*>> pending_;
};

} // namespace

void WhenOnScreen(Form& form, std::function<void()> then)
{
    if (!then)
        return;
    QWidget* window = form.Widget();
    QWindow* handle = window ? window->windowHandle() : nullptr;
    if (!window || !window->isVisible() || !handle || handle->isExposed() ||
        QGuiApplication::platformName() == QLatin1String("offscreen")) {
        then();
        return;
    }
    auto* watch = handle->findChild<ExposeWatch*>(QString(), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new ExposeWatch(handle);
    watch->Add(std::move(then), &form);
}

QPoint ClientOnScreen(const Form& form)
{
    QWidget* window = form.Widget();
    QWidget* client = form.ClientWidget();
    if (!window || !client)
        return QPoint();
    QPoint shown;
    if (!detail::ShownAt(window, shown))
        return client->mapToGlobal(QPoint(0, 0));
    return shown + client->mapTo(window, QPoint(0, 0));
}

bool KeepPlace(Form& form, const QPoint& place, int patience)
{
    QPointer<QWidget> window = form.Widget();
    if (!window || !window->isVisible())
        return true;
    QElapsedTimer clock;
    clock.start();
    qint64 askedAt = -1;
    // Between looks the events run until the next tick: no wait that keeps
    // the window system's messages from arriving.
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start();
    for (;;) {
        // The inner area's corner: the frame's corner plus the frame's
        // edge, as the window system told Qt.
        const QPoint inner = place + (window->geometry().topLeft() - window->frameGeometry().topLeft());
        QPoint now;
        if (!detail::ShownAt(window, now)) {
            // Not shown yet; a window system that never says leaves it.
            if (askedAt < 0 && QGuiApplication::platformName() != QLatin1String("xcb"))
                return true;
        } else if (now == inner) {
            return true;
        } else if (askedAt < 0 || clock.elapsed() - askedAt >= 150) {
            // Asked again only after the window manager had time to answer.
            detail::AskToMove(window, inner);
            askedAt = clock.elapsed();
        }
        if (clock.elapsed() >= patience)
            return false;
        loop.exec();
        if (!window || !window->isVisible() || !LoadedList().contains(&form))
            return true;
    }
}

void Form::SetBackColor(gdi::COLORREF color)
{
    backColor_ = color & 0xFFFFFF;
    if (client_)
        client_->update();
}

void Form::SetPicture(const QImage& picture)
{
    picture_ = picture;
    if (client_)
        client_->update();
}

void Form::SetPicture(const gdi::Picture* picture)
{
    SetPicture(picture && picture->Handle() ? picture->Handle()->image : QImage());
}

void Form::SetMousePointer(int pointer)
{
    mousePointer_ = pointer;
    ApplyCursor();
}

void Form::SetMouseIcon(const QImage& picture, int hotX, int hotY)
{
    mouseIcon_ = picture;
    hotX_ = hotX;
    hotY_ = hotY;
    ApplyCursor();
}

void Form::ApplyCursor()
{
    detail::ApplyCursor(client_, mousePointer_, mouseIcon_, hotX_, hotY_);
}

void Form::SetDefaultControl(Control* control)
{
    defaultControl_ = control;
}

void Form::SetCancelControl(Control* control)
{
    cancelControl_ = control;
}

Control* Form::ActiveControl() const
{
    for (QWidget* w = QApplication::focusWidget(); w && window_; w = w->parentWidget()) {
        if (w == window_)
            break;
        const QVariant v = w->property("formsControl");
        if (v.isValid())
            return reinterpret_cast<Control*>(v.value<quintptr>());
    }
    return nullptr;
}

void Form::DragByBackground()
{
    if (!window_)
        return;
    pressedInside_ = false;
    if (QWindow* handle = window_->windowHandle(); handle && handle->startSystemMove())
        return;
    followingMouse_ = true;
    grabOffset_ = lastMouse_ - window_->pos();
}

int Form::StartFileDrag(const QStringList& files, bool allowMove)
{
    int effect = detail::StartFileDrag(client_, files, allowMove);
    if (!files.isEmpty())
        CallEvent(this, [&] { Form_OLECompleteDrag(effect); });
    return effect;
}

void Form::SetOLEDropMode(bool accept)
{
    dropMode_ = accept;
    if (client_)
        client_->setAcceptDrops(accept);
}

QWidget* Form::ClientWidget() const
{
    return client_.data();
}

QWidget* Form::Widget() const
{
    return window_.data();
}

void DestroyAllForms()
{
    auto& instances = Instances();
    while (!instances.empty()) {
        auto node = instances.extract(instances.begin());
        node.mapped().reset();
    }
    Graveyard().clear();
}

} // namespace forms
