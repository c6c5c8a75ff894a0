// A user's mouse and keys on an X display, for driving the real programs
// under Xvfb. The X libraries are opened at run time, so nothing
// beyond the X server's own client libraries is needed.
//   setup_xinput click <x> <y>                   a left click at a screen position
//   setup_xinput key <keysym> [shift|ctrl|alt]   a key press, e.g. Return, Tab, space
//   setup_xinput move <x> <y>                    the mouse to a screen position
//   setup_xinput drag <x> <y> <to x> <to y>      the left button held from one position to another
//   setup_xinput type <text>                     the keys of a text (ASCII letters, digits, spaces, / . - _ : ,)
// Returns 0 when the events were sent, 1 when the display or the library
// was not there, 2 for any other command line.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    if (argc < 3)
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
    if (!open || !close || !flush || !toKeysym || !toKeycode || !keycodeToKeysym || !motion || !button || !key)
        return 1;
    void* display = open(nullptr);
    if (!display)
        return 1;

    int result = 0;
    const std::string what = argv[1];
    if (what == "click" && argc == 4) {
        motion(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), 0);
        flush(display);
        usleep(50000);
        button(display, 1, 1, 0);
        flush(display);
        usleep(50000);
        button(display, 1, 0, 0);
    } else if (what == "key" && (argc == 3 || argc == 4)) {
        const unsigned int code = toKeycode(display, toKeysym(argv[2]));
        // The modifier held meanwhile: shift, ctrl or alt.
        unsigned int modifier = 0;
        if (argc == 4) {
            const char* name = std::strcmp(argv[3], "shift") == 0  ? "Shift_L"
                               : std::strcmp(argv[3], "ctrl") == 0 ? "Control_L"
                               : std::strcmp(argv[3], "alt") == 0  ? "Alt_L"
                                                                   : nullptr;
            modifier = name ? toKeycode(display, toKeysym(name)) : 0;
        }
        if (code == 0 || (argc == 4 && modifier == 0)) {
            result = 2;
        } else {
            if (modifier)
                key(display, modifier, 1, 0);
            key(display, code, 1, 0);
            key(display, code, 0, 0);
            if (modifier)
                key(display, modifier, 0, 0);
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
            if (shifted)
                key(display, shift, 1, 0);
            key(display, code, 1, 0);
            key(display, code, 0, 0);
            if (shifted)
                key(display, shift, 0, 0);
            flush(display);
            usleep(10000);
        }
    } else {
        result = 2;
    }
    flush(display);
    close(display);
    return result;
}
