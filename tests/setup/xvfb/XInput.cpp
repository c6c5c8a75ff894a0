// A user's mouse and keys on an X display, for driving the real setup
// program under Xvfb. The X libraries are opened at run time, so nothing
// beyond the X server's own client libraries is needed.
//   setup_xinput click <x> <y>                   a left click at a screen position
//   setup_xinput key <keysym> [shift|ctrl|alt]   a key press, e.g. Return, Tab, space
//   setup_xinput type <text>                     the keys of a text of letters, digits and spaces
// Returns 0 when the events were sent, 1 when the display or the library
// was not there, 2 for any other command line.

#include <dlfcn.h>

#include <cctype>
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
    auto motion = Symbol<FakeMotion>(xtst, "XTestFakeMotionEvent");
    auto button = Symbol<FakeButton>(xtst, "XTestFakeButtonEvent");
    auto key = Symbol<FakeKey>(xtst, "XTestFakeKeyEvent");
    if (!open || !close || !flush || !toKeysym || !toKeycode || !motion || !button || !key)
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
    } else if (what == "type" && argc == 3) {
        const unsigned int shift = toKeycode(display, toKeysym("Shift_L"));
        for (const char* c = argv[2]; *c && result == 0; ++c) {
            const bool letter = std::isalpha(static_cast<unsigned char>(*c));
            if (!letter && !std::isdigit(static_cast<unsigned char>(*c)) && *c != ' ') {
                result = 2;
                break;
            }
            const char name[2] = {letter ? char(std::tolower(static_cast<unsigned char>(*c))) : *c, 0};
            const unsigned int code = toKeycode(display, toKeysym(*c == ' ' ? "space" : name));
            const bool upper = std::isupper(static_cast<unsigned char>(*c));
            if (upper)
                key(display, shift, 1, 0);
            key(display, code, 1, 0);
            key(display, code, 0, 0);
            if (upper)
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
