#include "platform/forms/WindowPlace.h"

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>

namespace forms::detail {

namespace {

// The connection to the X server and the window system's window of a
// top-level widget as it is now; none on another window system or before
// the window is made.
struct XWindow {
    xcb_connection_t* c = nullptr;
    xcb_window_t id = XCB_WINDOW_NONE;
    xcb_window_t root = XCB_WINDOW_NONE;
    double ratio = 1; // device pixels per pixel of Qt's
};

XWindow Of(const QWidget* window)
{
    XWindow x;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window || !window->isWindow())
        return x;
    const QWindow* handle = window->windowHandle();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!handle || !handle->handle() || !x11 || !x11->connection())
        return x;
    x.c = x11->connection();
    x.id = xcb_window_t(handle->winId());
    x.root = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data->root;
    x.ratio = handle->devicePixelRatio() > 0 ? handle->devicePixelRatio() : 1;
    return x;
}

} // namespace

bool ShownAt(const QWidget* window, QPoint& place)
{
    const XWindow x = Of(window);
    if (!x.c || x.id == XCB_WINDOW_NONE)
        return false;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, x.id), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (!viewable)
        return false;
    // Inside a window manager's frame the window's own position is the
    // frame's business: its place on the screen is where its origin lies
    // on the root window.
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(x.c, xcb_translate_coordinates(x.c, x.id, x.root, 0, 0), nullptr);
    if (!at)
        return false;
    place = QPoint(int(std::lround(at->dst_x / x.ratio)), int(std::lround(at->dst_y / x.ratio)));
    free(at);
    return true;
}

void AskToMove(const QWidget* window, const QPoint& place)
{
    const XWindow x = Of(window);
    if (!x.c || x.id == XCB_WINDOW_NONE)
        return;
    // A window manager takes the request for its managed window in screen
    // coordinates and moves its frame so that the window lands there (a
    // frameless window: the frame's corner). Qt hears of the new place as
    // of any other.
    const uint32_t values[] = {uint32_t(int32_t(std::lround(place.x() * x.ratio))),
                               uint32_t(int32_t(std::lround(place.y() * x.ratio)))};
    xcb_configure_window(x.c, x.id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(x.c);
}

} // namespace forms::detail
