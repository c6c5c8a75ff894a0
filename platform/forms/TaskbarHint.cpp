#include "platform/forms/TaskbarHint.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace forms::detail {

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The connection to the X server, or null on another window system.
xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The values of a window's property of 32-bit items (atoms, windows).
std::vector<uint32_t> Property32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type)
{
    std::vector<uint32_t> values;
    if (xcb_get_property_reply_t* reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr)) {
        if (reply->format == 32 && reply->type == type) {
            const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(items, items + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
    }
    return values;
}

// Asks the window manager to give `window` the keyboard, on the user's
// behalf (source 2), which it does not weigh against the time of the user's
// last key elsewhere; `current` names the window that has it.
void ActivateOnUsersBehalf(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_window_t current)
{
    xcb_client_message_event_t activate{};
    activate.response_type = XCB_CLIENT_MESSAGE;
    activate.format = 32;
    activate.window = window;
    activate.type = Atom(c, "_NET_ACTIVE_WINDOW");
    activate.data.data32[0] = 2;
    activate.data.data32[1] = XCB_CURRENT_TIME;
    activate.data.data32[2] = current;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&activate));
}

// Whether a window manager manages the screen: it names its window in the
// root window's _NET_SUPPORTING_WM_CHECK.
bool Managed(xcb_connection_t* c, xcb_window_t root)
{
    return !Property32(c, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty();
}

// The window that has the keyboard: the one the window manager calls
// active, or without a window manager the one the X server gives the keys
// (a program gave them to its own window); none when no window has them.
xcb_window_t ActiveWindow(xcb_connection_t* c, xcb_window_t root)
{
    if (Managed(c, root)) {
        const std::vector<uint32_t> active = Property32(c, root, Atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
        return active.empty() ? xcb_window_t(XCB_WINDOW_NONE) : active.front();
    }
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
    free(reply);
    return focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root ? xcb_window_t(XCB_WINDOW_NONE) : focus;
}

// The window system's window of a top-level widget as it is now (the
// widget's own id may still name one it had before); none before it is made.
xcb_window_t WindowOf(const QWidget* window)
{
    const QWindow* handle = window && window->isWindow() ? window->windowHandle() : nullptr;
    return handle && handle->handle() ? xcb_window_t(handle->winId()) : xcb_window_t(XCB_WINDOW_NONE);
}

// Leaves each owned dialog out of the task bar as it is shown, before the
// window system maps it.
class OwnedOutOfTaskbar : public QObject {
public:
    explicit OwnedOutOfTaskbar(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() == QEvent::Show && target->isWidgetType()) {
            auto* window = static_cast<QWidget*>(target);
            const QWindow* handle = window->windowHandle();
            if (window->isWindow() && window->windowType() == Qt::Dialog &&
                (window->parentWidget() || (handle && handle->transientParent())))
                LeaveOutOfTaskbar(window);
        }
        return false;
    }
};

} // namespace

void LeaveOwnedWindowsOutOfTaskbar()
{
    static bool installed = false;
    if (installed || !Connection())
        return;
    installed = true;
    new OwnedOutOfTaskbar(qApp);
}

void NameWindowsAfter(const QString& title)
{
    if (title.isEmpty() || !Connection())
        return;
    // Qt writes WM_CLASS on every window it makes, also on one it makes anew
    // as it shows it (when it is to stay on top): the resource name from
    // $RESOURCE_NAME, the class from the application's name, both read once,
    // as it makes its first window. A window made here, before any other,
    // fixes the two; the environment (which programs started from here
    // inherit) and the application's name stay as they were.
    const QString resource = title.simplified().toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
    const char* const variable = "RESOURCE_NAME";
    const bool hadResource = qEnvironmentVariableIsSet(variable);
    const QByteArray oldResource = qgetenv(variable);
    const QString oldName = QCoreApplication::applicationName();
    qputenv(variable, resource.toLocal8Bit());
    QCoreApplication::setApplicationName(title);
    {
        QWindow first;
        first.create();
    }
    QCoreApplication::setApplicationName(oldName);
    if (hadResource)
        qputenv(variable, oldResource);
    else
        qunsetenv(variable);
}

void KeepAboveActiveFullScreen(QWidget* window, bool mapped)
{
    const xcb_window_t self = WindowOf(window);
    xcb_connection_t* c = self != XCB_WINDOW_NONE ? Connection() : nullptr;
    if (!c)
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t owner = ActiveWindow(c, root);
    if (owner == XCB_WINDOW_NONE || owner == self)
        return;
    const std::vector<uint32_t> states = Property32(c, owner, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    const xcb_atom_t fullScreen = Atom(c, "_NET_WM_STATE_FULLSCREEN");
    if (fullScreen == XCB_ATOM_NONE || std::find(states.begin(), states.end(), fullScreen) == states.end())
        return;
    // WM_TRANSIENT_FOR may name any window of the screen, another program's
    // too; Qt writes it for its dialog windows only.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, self, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &owner);
    if (mapped)
        ActivateOnUsersBehalf(c, root, self, owner);
    xcb_flush(c);
}

void GiveKeysBackBelow(QWidget* window)
{
    const xcb_window_t self = WindowOf(window);
    xcb_connection_t* c = self != XCB_WINDOW_NONE ? Connection() : nullptr;
    if (!c)
        return;
    const std::vector<uint32_t> owner = Property32(c, self, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    if (owner.empty() || owner.front() == XCB_WINDOW_NONE)
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (!Managed(c, root)) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, owner.front(), XCB_CURRENT_TIME);
    } else {
        // A window manager hands the keyboard out itself.
        ActivateOnUsersBehalf(c, root, owner.front(), XCB_WINDOW_NONE);
    }
    xcb_flush(c);
}

void LeaveOutOfTaskbar(QWidget* window)
{
    xcb_connection_t* c = window && window->isWindow() ? Connection() : nullptr;
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    if (!id || state == XCB_ATOM_NONE)
        return;
    // The states the window has already (Qt writes its own before mapping
    // and keeps what it finds), and the two asked for here.
    std::vector<xcb_atom_t> states = Property32(c, id, state, XCB_ATOM_ATOM);
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t atom = Atom(c, name);
        if (atom != XCB_ATOM_NONE && std::find(states.begin(), states.end(), atom) == states.end())
            states.push_back(atom);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.data());
    xcb_flush(c);
}

} // namespace forms::detail
