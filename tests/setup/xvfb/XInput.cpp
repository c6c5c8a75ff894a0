// A user's mouse and keys on an X display, for driving the real programs
// under Xvfb. The X libraries are opened at run time, so nothing
// beyond the X server's own client libraries is needed.
//   setup_xinput click <x> <y> [shift|ctrl|alt]  a left click at a screen position, a key held
//   setup_xinput rightclick <x> <y>              a right click there
//   setup_xinput doubleclick <x> <y>             a left double click there, both clicks well within
//                                                the desktop's double-click time
//   setup_xinput key <keysym> [shift|ctrl|alt]   a key press, e.g. Return, Tab, space
//   setup_xinput move <x> <y>                    the mouse to a screen position
//   setup_xinput drag <x> <y> <to x> <to y>      the left button held from one position to another
//   setup_xinput press <x> <y>                   the left button pressed there and held, for a drag
//                                                whose program needs time before the drop
//   setup_xinput release <x> <y>                 the left button let go there
//   setup_xinput wheel <x> <y> <notches>         the wheel turned there (positive: towards the user)
//   setup_xinput type <text>                     the keys of a text (ASCII letters, digits, spaces, / . - _ :
//   ,) setup_xinput focus                           prints the title of the window that has the keyboard
//                                                (nothing when the screen itself has it)
//   setup_xinput close <title>                   asks the shown window of that title to close, as a
//                                                window manager's close button does
//   setup_xinput clipboard                       prints the text on the clipboard (what a program's
//                                                Ctrl+C put there)
//   setup_xinput at <x> <y>                      prints the title of the window the X server shows at a
//                                                screen position: the top-most one there, with its
//                                                window manager's frame (nothing for a window without
//                                                a title, such as a panel's)
//   setup_xinput cover <x> <y> <w> <h> <ms>       lays a black window of no program over that part of
//                                                the screen for that long and takes it away again: what
//                                                lay below is to be painted anew by its program
//   setup_xinput shape <window id>               prints the rectangles of the window's shape, as the X
//                                                server clips it ("<x> <y> <width> <height>" relative
//                                                to the window, a line each)
// Returns 0 when the events were sent, 1 when the display or the library
// was not there, 2 for any other command line, 3 when there was no such
// window or no text to print.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using Flush = int (*)(void*);
using StringToKeysym = unsigned long (*)(const char*);
using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
using FakeMotion = int (*)(void*, int, int, int, unsigned long);
using FakeButton = int (*)(void*, unsigned int, int, unsigned long);
using FakeKey = int (*)(void*, unsigned int, int, unsigned long);

using KeycodeToKeysym = unsigned long (*)(void*, unsigned char, int);
using GetInputFocus = int (*)(void*, unsigned long*, int*);
using QueryTree = int (*)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned int*);
using InternAtom = unsigned long (*)(void*, const char*, int);
using GetWindowProperty = int (*)(void*, unsigned long, unsigned long, long, long, int, unsigned long,
                                  unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**);
using Free = int (*)(void*);
using DefaultRoot = unsigned long (*)(void*);
using SendEvent = int (*)(void*, unsigned long, int, long, void*);
using CreateSimpleWindow = unsigned long (*)(void*, unsigned long, int, int, unsigned int, unsigned int,
                                             unsigned int, unsigned long, unsigned long);
using ConvertSelection = int (*)(void*, unsigned long, unsigned long, unsigned long, unsigned long,
                                 unsigned long);
using CheckTypedWindowEvent = int (*)(void*, unsigned long, int, void*);
using TranslateCoordinates = int (*)(void*, unsigned long, unsigned long, int, int, int*, int*, unsigned long*);
using ErrorHandler = int (*)(void*, void*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
struct Rectangle {
    short x, y;
    unsigned short width, height;
};
using ShapeGetRectangles = Rectangle* (*)(void*, unsigned long, int, int*, int*);
// The start of an XSetWindowAttributes, up to override_redirect.
struct WindowAttributes {
    unsigned long backgroundPixmap, backgroundPixel, borderPixmap, borderPixel;
    int bitGravity, winGravity, backingStore;
    unsigned long backingPlanes, backingPixel;
    int saveUnder;
    long eventMask, doNotPropagateMask;
    int overrideRedirect;
    unsigned long colormap, cursor;
};
using ChangeWindowAttributes = int (*)(void*, unsigned long, unsigned long, WindowAttributes*);
using WindowCall = int (*)(void*, unsigned long);

// The keysym names of the characters that are not their own name.
const char* Punctuation(char c)
{
    switch (c) {
    case ' ':
        return "space";
    case '/':
        return "slash";
    case '.':
        return "period";
    case '-':
        return "minus";
    case '_':
        return "underscore";
    case ':':
        return "colon";
    case ',':
        return "comma";
    default:
        return nullptr;
    }
}

template <typename T> T Symbol(void* library, const char* name)
{
    return reinterpret_cast<T>(dlsym(library, name));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 ||
        (argc < 3 && std::strcmp(argv[1], "focus") != 0 && std::strcmp(argv[1], "clipboard") != 0))
        return 2;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst)
        return 1;
    auto open = Symbol<OpenDisplay>(x11, "XOpenDisplay");
    auto close = Symbol<CloseDisplay>(x11, "XCloseDisplay");
    auto flush = Symbol<Flush>(x11, "XFlush");
    auto toKeysym = Symbol<StringToKeysym>(x11, "XStringToKeysym");
    auto toKeycode = Symbol<KeysymToKeycode>(x11, "XKeysymToKeycode");
    auto keycodeToKeysym = Symbol<KeycodeToKeysym>(x11, "XKeycodeToKeysym");
    auto motion = Symbol<FakeMotion>(xtst, "XTestFakeMotionEvent");
    auto button = Symbol<FakeButton>(xtst, "XTestFakeButtonEvent");
    auto key = Symbol<FakeKey>(xtst, "XTestFakeKeyEvent");
    auto getFocus = Symbol<GetInputFocus>(x11, "XGetInputFocus");
    auto queryTree = Symbol<QueryTree>(x11, "XQueryTree");
    auto internAtom = Symbol<InternAtom>(x11, "XInternAtom");
    auto getProperty = Symbol<GetWindowProperty>(x11, "XGetWindowProperty");
    auto xfree = Symbol<Free>(x11, "XFree");
    auto defaultRoot = Symbol<DefaultRoot>(x11, "XDefaultRootWindow");
    auto sendEvent = Symbol<SendEvent>(x11, "XSendEvent");
    auto createWindow = Symbol<CreateSimpleWindow>(x11, "XCreateSimpleWindow");
    auto convertSelection = Symbol<ConvertSelection>(x11, "XConvertSelection");
    auto checkEvent = Symbol<CheckTypedWindowEvent>(x11, "XCheckTypedWindowEvent");
    auto translate = Symbol<TranslateCoordinates>(x11, "XTranslateCoordinates");
    if (!open || !close || !flush || !toKeysym || !toKeycode || !keycodeToKeysym || !motion || !button ||
        !key || !getFocus || !queryTree || !internAtom || !getProperty || !xfree || !defaultRoot ||
        !sendEvent || !createWindow || !convertSelection || !checkEvent || !translate)
        return 1;
    void* display = open(nullptr);
    if (!display)
        return 1;

    // One key pressed and let go, with a modifier key (if any) held meanwhile.
    const auto tap = [&](unsigned int code, unsigned int modifier) {
        if (modifier)
            key(display, modifier, 1, 0);
        key(display, code, 1, 0);
        key(display, code, 0, 0);
        if (modifier)
            key(display, modifier, 0, 0);
    };

    // The modifier held meanwhile: shift, ctrl or alt (0 for another name).
    const auto modifierCode = [&](const char* given) -> unsigned int {
        const char* name = std::strcmp(given, "shift") == 0  ? "Shift_L"
                           : std::strcmp(given, "ctrl") == 0 ? "Control_L"
                           : std::strcmp(given, "alt") == 0  ? "Alt_L"
                                                             : nullptr;
        return name ? toKeycode(display, toKeysym(name)) : 0;
    };

    int result = 0;
    const std::string what = argv[1];
    if (what == "click" && argc == 5 && modifierCode(argv[4]) == 0) {
        result = 2;
    } else if ((what == "click" && (argc == 4 || argc == 5)) || (what == "rightclick" && argc == 4)) {
        const unsigned int which = what == "click" ? 1 : 3;
        const unsigned int modifier = argc == 5 ? modifierCode(argv[4]) : 0;
        motion(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), 0);
        flush(display);
        usleep(50000);
        if (modifier) {
            key(display, modifier, 1, 0);
            flush(display);
            usleep(50000);
        }
        button(display, which, 1, 0);
        flush(display);
        usleep(50000);
        button(display, which, 0, 0);
        if (modifier) {
            flush(display);
            usleep(50000);
            key(display, modifier, 0, 0);
        }
    } else if (what == "doubleclick" && argc == 4) {
        motion(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), 0);
        flush(display);
        usleep(50000);
        for (int i = 0; i < 2; ++i) {
            button(display, 1, 1, 0);
            flush(display);
            usleep(30000);
            button(display, 1, 0, 0);
            flush(display);
            if (i == 0)
                usleep(60000);
        }
    } else if (what == "key" && (argc == 3 || argc == 4)) {
        const unsigned int code = toKeycode(display, toKeysym(argv[2]));
        const unsigned int modifier = argc == 4 ? modifierCode(argv[3]) : 0;
        if (code == 0 || (argc == 4 && modifier == 0)) {
            result = 2;
        } else {
            tap(code, modifier);
        }
    } else if (what == "move" && argc == 4) {
        motion(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), 0);
    } else if (what == "drag" && argc == 6) {
        const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
        const int toX = std::atoi(argv[4]), toY = std::atoi(argv[5]);
        motion(display, -1, x, y, 0);
        flush(display);
        usleep(50000);
        button(display, 1, 1, 0);
        flush(display);
        // In steps, as a hand moves the mouse.
        const int steps = 10;
        for (int i = 1; i <= steps; ++i) {
            usleep(30000);
            motion(display, -1, x + (toX - x) * i / steps, y + (toY - y) * i / steps, 0);
            flush(display);
        }
        usleep(50000);
        button(display, 1, 0, 0);
    } else if ((what == "press" || what == "release") && argc == 4) {
        motion(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), 0);
        flush(display);
        usleep(50000);
        button(display, 1, what == "press" ? 1 : 0, 0);
    } else if (what == "wheel" && argc == 5) {
        // Buttons 4 and 5 are the wheel turned away from and towards the user.
        motion(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), 0);
        flush(display);
        usleep(50000);
        const int notches = std::atoi(argv[4]);
        const unsigned int wheel = notches < 0 ? 4 : 5;
        for (int i = 0; i < std::abs(notches); ++i) {
            button(display, wheel, 1, 0);
            button(display, wheel, 0, 0);
            flush(display);
            usleep(30000);
        }
    } else if (what == "type" && argc == 3) {
        // The keys of each character on the server's keyboard map, with shift
        // where the character is the key's second one.
        const unsigned int shift = toKeycode(display, toKeysym("Shift_L"));
        for (const char* c = argv[2]; *c && result == 0; ++c) {
            const char* name = Punctuation(*c);
            const char plain[2] = {*c, 0};
            const unsigned long keysym = toKeysym(name ? name : plain);
            const unsigned int code = keysym ? toKeycode(display, keysym) : 0;
            if (code == 0) {
                result = 2;
                break;
            }
            const bool shifted = keycodeToKeysym(display, code, 0) != keysym;
            tap(code, shifted ? shift : 0);
            flush(display);
            usleep(10000);
        }
    } else if (what == "focus" && argc == 2) {
        // The focus may lie on a child of the program's window: the first
        // window upwards with a title is the one the user sees. The focus on
        // the screen itself (or following the pointer) is no window's: a
        // program whose keys arrive only under the pointer has lost it.
        unsigned long window = 0;
        int revert = 0;
        getFocus(display, &window, &revert);
        if (window == 1 || window == defaultRoot(display))
            window = 0;
        const unsigned long title = internAtom(display, "_NET_WM_NAME", 0);
        const unsigned long anyType = 0;
        while (window > 1) { // 0 is no focus
            unsigned long type = 0, count = 0, after = 0;
            int format = 0;
            unsigned char* data = nullptr;
            if (getProperty(display, window, title, 0, 1024, 0, anyType, &type, &format, &count, &after, &data) ==
                    0 &&
                data && count > 0) {
                std::printf("%.*s\n", int(count), reinterpret_cast<const char*>(data));
                xfree(data);
                break;
            }
            if (data)
                xfree(data);
            unsigned long root = 0, parent = 0;
            unsigned long* children = nullptr;
            unsigned int childCount = 0;
            if (!queryTree(display, window, &root, &parent, &children, &childCount))
                break;
            if (children)
                xfree(children);
            window = parent == root ? 0 : parent;
        }
    } else if (what == "at" && argc == 4) {
        // The server's own answer: the mapped child of the root that holds
        // the point, top-most first; then down through the frame to the
        // first window with a title.
        const unsigned long title = internAtom(display, "_NET_WM_NAME", 0);
        const unsigned long root = defaultRoot(display);
        int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
        unsigned long window = 0;
        int wx = 0, wy = 0;
        translate(display, root, root, x, y, &wx, &wy, &window);
        while (window) {
            unsigned long type = 0, count = 0, after = 0;
            int format = 0;
            unsigned char* data = nullptr;
            if (getProperty(display, window, title, 0, 1024, 0, 0, &type, &format, &count, &after, &data) == 0 &&
                data && count > 0) {
                std::printf("%.*s\n", int(count), reinterpret_cast<const char*>(data));
                xfree(data);
                break;
            }
            if (data)
                xfree(data);
            unsigned long inner = 0;
            if (!translate(display, root, window, x, y, &wx, &wy, &inner))
                break;
            window = inner;
        }
    } else if (what == "close" && argc == 3) {
        // The window manager's close button: a WM_DELETE_WINDOW message to
        // each window of that title, whether it stands on the root window or
        // inside the frame a window manager put around it.
        const unsigned long title = internAtom(display, "_NET_WM_NAME", 0);
        const unsigned long protocols = internAtom(display, "WM_PROTOCOLS", 0);
        const unsigned long deleteWindow = internAtom(display, "WM_DELETE_WINDOW", 0);
        result = 3; // no such window
        const auto named = [&](unsigned long window) {
            unsigned long type = 0, count = 0, after = 0;
            int format = 0;
            unsigned char* data = nullptr;
            const bool is = getProperty(display, window, title, 0, 1024, 0, 0, &type, &format, &count, &after,
                                        &data) == 0 &&
                            data && std::string(reinterpret_cast<const char*>(data), count) == argv[2];
            if (data)
                xfree(data);
            return is;
        };
        const auto ask = [&](unsigned long window) {
            // An XClientMessageEvent in the room of an XEvent (24 longs).
            struct {
                int type;
                unsigned long serial;
                int sendEvent;
                void* display;
                unsigned long window;
                unsigned long messageType;
                int format;
                long data[5];
                long pad[12];
            } message{};
            message.type = 33; // ClientMessage
            message.sendEvent = 1;
            message.display = display;
            message.window = window;
            message.messageType = protocols;
            message.format = 32;
            message.data[0] = long(deleteWindow);
            message.data[1] = 0; // CurrentTime
            sendEvent(display, window, 0, 0, &message);
            result = 0;
        };
        // A window may go while it is looked at (a bubble closing): the
        // error that brings is no reason to stop.
        if (auto setErrorHandler = Symbol<SetErrorHandler>(x11, "XSetErrorHandler"))
            setErrorHandler([](void*, void*) { return 0; });
        // Frames hold their window a few levels down at the most.
        std::function<void(unsigned long, int)> search = [&](unsigned long window, int depth) {
            unsigned long root = 0, parent = 0;
            unsigned long* children = nullptr;
            unsigned int childCount = 0;
            if (!queryTree(display, window, &root, &parent, &children, &childCount))
                return;
            for (unsigned int i = 0; i < childCount; ++i) {
                if (named(children[i]))
                    ask(children[i]);
                else if (depth < 4)
                    search(children[i], depth + 1);
            }
            if (children)
                xfree(children);
        };
        search(defaultRoot(display), 1);
    } else if (what == "shape" && argc == 3) {
        // The bounding shape (the window's whole rectangle when it has none).
        void* xext = dlopen("libXext.so.6", RTLD_NOW);
        auto rectangles = xext ? Symbol<ShapeGetRectangles>(xext, "XShapeGetRectangles") : nullptr;
        if (!rectangles) {
            result = 1;
        } else {
            // A window gone meanwhile has no shape to print.
            if (auto setErrorHandler = Symbol<SetErrorHandler>(x11, "XSetErrorHandler"))
                setErrorHandler([](void*, void*) { return 0; });
            int count = 0, ordering = 0;
            const int shapeBounding = 0;
            Rectangle* shape =
                rectangles(display, std::strtoul(argv[2], nullptr, 0), shapeBounding, &count, &ordering);
            result = shape ? 0 : 3;
            for (int i = 0; i < count; ++i)
                std::printf("%d %d %u %u\n", shape[i].x, shape[i].y, shape[i].width, shape[i].height);
            if (shape)
                xfree(shape);
        }
    } else if (what == "cover" && argc == 7) {
        // Not managed by a window manager: it stands exactly there, above all.
        auto change = Symbol<ChangeWindowAttributes>(x11, "XChangeWindowAttributes");
        auto map = Symbol<WindowCall>(x11, "XMapRaised");
        auto destroy = Symbol<WindowCall>(x11, "XDestroyWindow");
        const unsigned long window =
            createWindow(display, defaultRoot(display), std::atoi(argv[2]), std::atoi(argv[3]),
                         unsigned(std::atoi(argv[4])), unsigned(std::atoi(argv[5])), 0, 0, 0);
        WindowAttributes attributes{};
        attributes.overrideRedirect = 1;
        const unsigned long overrideRedirectMask = 1UL << 9;
        if (!change || !map || !destroy || !window) {
            result = 1;
        } else {
            change(display, window, overrideRedirectMask, &attributes);
            map(display, window);
            flush(display);
            usleep(useconds_t(std::atoi(argv[6])) * 1000);
            destroy(display, window);
        }
    } else if (what == "clipboard" && argc == 2) {
        // Asks the clipboard's owner for its text as UTF-8, into a property
        // of a window of our own, and waits (at most 5 s) for the answer.
        const unsigned long window = createWindow(display, defaultRoot(display), 0, 0, 1, 1, 0, 0, 0);
        const unsigned long clipboard = internAtom(display, "CLIPBOARD", 0);
        const unsigned long utf8 = internAtom(display, "UTF8_STRING", 0);
        const unsigned long property = internAtom(display, "SETUP_XINPUT_CLIPBOARD", 0);
        convertSelection(display, clipboard, utf8, property, window, 0);
        flush(display);
        // An XSelectionEvent in the room of an XEvent (24 longs).
        struct {
            int type;
            unsigned long serial;
            int sendEvent;
            void* display;
            unsigned long requestor;
            unsigned long selection;
            unsigned long target;
            unsigned long property;
            unsigned long time;
            long pad[16];
        } answer{};
        const int selectionNotify = 31;
        bool answered = false;
        for (int i = 0; i < 250 && !answered; ++i) {
            answered = checkEvent(display, window, selectionNotify, &answer) != 0;
            if (!answered)
                usleep(20000);
        }
        result = 3; // no text on the clipboard
        if (answered && answer.property != 0) {
            unsigned long type = 0, count = 0, after = 0;
            int format = 0;
            unsigned char* data = nullptr;
            if (getProperty(display, window, property, 0, 1 << 20, 1, 0, &type, &format, &count, &after,
                            &data) == 0 &&
                data) {
                std::printf("%.*s\n", int(count), reinterpret_cast<const char*>(data));
                result = 0;
            }
            if (data)
                xfree(data);
        }
    } else {
        result = 2;
    }
    flush(display);
    close(display);
    return result;
}
