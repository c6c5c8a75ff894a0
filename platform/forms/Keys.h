#pragma once
// Keyboard and mouse values of Qt events in the classic numbers.

#include <Qt>
#include <cstdint>

namespace forms {

// The classic key code of a Qt key (0 for keys without one). Letters give
// 65..90 and digits 48..57 whatever the shift state; keypad keys give their
// keypad codes when keypad is set.
int KeyCodeFromQt(int qtKey, bool keypad = false);
// The Qt key of a classic key code (0 when unknown); the inverse of the above
// for the keys outside the keypad.
int QtKeyFromKeyCode(int keyCode);
// vbShiftMask / vbCtrlMask / vbAltMask of Qt modifiers.
int ShiftFromQt(Qt::KeyboardModifiers modifiers);
// vbLeftButton / vbRightButton / vbMiddleButton of one Qt button or a set.
int ButtonFromQt(Qt::MouseButtons buttons);

// When the user made the key press or click being handled now, on the
// program's clock (sys::GetClock): the window system's time of the event
// brought onto that clock. An input that waited while the program was busy
// was made earlier than it is handled. The present time for input without
// a time of its own.
double InputMadeAt();
// Notes the window system's time (milliseconds, 0 none) of the input event
// being handled.
void NoteInputTime(uint64_t timestamp);

} // namespace forms
