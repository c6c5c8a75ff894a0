/*
 * Translates Qt keys, modifiers and buttons into classic codes, and keys back again, by ranges
 * first and a table for the rest. Apart from that, it estimates when an input was made:
 * NoteInputTime stores the result in file-wide state and InputMadeAt reads it. NoteInputTime
 * therefore has to run for an event before its handlers ask.
 */
#include "platform/forms/Keys.h"

#include "platform/forms/Constants.h"
#include "platform/sys/Clock.h"

#include <algorithm>
#include <array>
#include <utility>

namespace forms {

namespace {

// Keys whose codes do not follow from a range.
constexpr std::array<std::pair<int, int>, 37> kKeyTable{{
    {Qt::Key_Backspace, vbKeyBack},
    {Qt::Key_Tab, vbKeyTab},
    {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Clear, vbKeyClear},
    {Qt::Key_Return, vbKeyReturn},
    {Qt::Key_Enter, vbKeyReturn},
    {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},
    {Qt::Key_Alt, vbKeyMenu},
    {Qt::Key_AltGr, vbKeyMenu},
    {Qt::Key_Pause, vbKeyPause},
    {Qt::Key_CapsLock, vbKeyCapital},
    {Qt::Key_Escape, vbKeyEscape},
    {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},
    {Qt::Key_PageDown, vbKeyPageDown},
    {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome},
    {Qt::Key_Left, vbKeyLeft},
    {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown},
    {Qt::Key_Select, vbKeySelect},
    {Qt::Key_Print, vbKeySnapshot},
    {Qt::Key_Execute, vbKeyExecute},
    {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
    {Qt::Key_Help, vbKeyHelp},
    {Qt::Key_NumLock, vbKeyNumlock},
    {Qt::Key_ScrollLock, vbKeyScrollLock},
    {Qt::Key_Asterisk, vbKeyMultiply},
    {Qt::Key_Plus, vbKeyAdd},
    {Qt::Key_Minus, vbKeySubtract},
    {Qt::Key_Slash, vbKeyDivide},
    {Qt::Key_Comma, 188},
    {Qt::Key_Period, 190},
    {Qt::Key_Meta, 91},
}};

} // namespace

int KeyCodeFromQt(int qtKey, bool keypad)
{
    // Must come before the ordinary digits, which have the same Qt codes: Key_5 gives vbKeyNumpad0
    // + 5 here but vbKey0 + 5 below. Other keypad keys, such as Enter or plus, go on to the common
    // table.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return vbKeyNumpad0 + (qtKey - Qt::Key_0);
        if (qtKey == Qt::Key_Period || qtKey == Qt::Key_Comma)
            return vbKeyDecimal;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return vbKeyA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return vbKey0 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return vbKeyF1 + (qtKey - Qt::Key_F1);
    // Umlauts of a German keyboard: the codes of their keys there.
    switch (qtKey) {
    case Qt::Key_Udiaeresis:
        return 186;
    case Qt::Key_Odiaeresis:
        return 192;
    case Qt::Key_Adiaeresis:
        return 222;
    case Qt::Key_ssharp:
        return 219;
    default:
        break;
    }
    for (const auto& [qt, code] : kKeyTable) {
        if (qt == qtKey)
            return code;
    }
    return 0;
}

int QtKeyFromKeyCode(int keyCode)
{
    if (keyCode >= vbKeyA && keyCode <= vbKeyZ)
        return Qt::Key_A + (keyCode - vbKeyA);
    if (keyCode >= vbKey0 && keyCode <= vbKey9)
        return Qt::Key_0 + (keyCode - vbKey0);
    if (keyCode >= vbKeyF1 && keyCode <= vbKeyF1 + 23)
        return Qt::Key_F1 + (keyCode - vbKeyF1);
    // Several Qt keys share a code and the first entry wins, so the table's order matters:
    // vbKeyTab gives Key_Tab rather than Key_Backtab, and vbKeyReturn gives Key_Return rather than
    // Key_Enter.
    for (const auto& [qt, code] : kKeyTable) {
        if (code == keyCode)
            return qt;
    }
    return 0;
}

int ShiftFromQt(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= vbShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= vbCtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= vbAltMask;
    return shift;
}

int ButtonFromQt(Qt::MouseButtons buttons)
{
    int button = 0;
    if (buttons & Qt::LeftButton)
        button |= vbLeftButton;
    if (buttons & Qt::RightButton)
        button |= vbRightButton;
    if (buttons & Qt::MiddleButton)
        button |= vbMiddleButton;
    return button;
}

namespace {
// The window system's clock runs apart from ours: the smallest difference
// seen between handling an input and its time is how far apart they are.
// A gap two seconds larger (the program was busy that long, or a clock was
// set anew) starts the estimate anew, so input never seems older than it is.
constexpr double NoOffset = 1e300;
// Starts so large that the first timed input is sure to replace it.
double inputClockOffset = NoOffset;
// In seconds; negative until a first input has been noted.
double inputMadeAt = -1;
} // namespace

void NoteInputTime(uint64_t timestamp)
{
    const double now = sys::GetClock();
    if (timestamp == 0) {
        inputMadeAt = now;
        return;
    }
    const double made = double(timestamp) / 1000.0;
    const double offset = now - made;
    // With an estimate of 100.0, an offset of 100.3 keeps it, and the input counts as made 0.3
    // seconds ago. An offset of 103 exceeds 102 and becomes the new estimate, so that input counts
    // as made now.
    if (offset < inputClockOffset || offset > inputClockOffset + 2)
        inputClockOffset = offset;
    // The estimate is at most this input's offset, so the sum can pass the present only by
    // rounding, which min cuts off.
    inputMadeAt = std::min(now, made + inputClockOffset);
}

double InputMadeAt()
{
    return inputMadeAt < 0 ? sys::GetClock() : inputMadeAt;
}

} // namespace forms
