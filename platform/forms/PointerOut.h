#pragma once
// The one pace of every hover look's check whether the pointer has left its
// control.

namespace forms {

// How often, in milliseconds, a hover look asks whether the pointer has left
// its control: often enough that the look goes at once to the eye, seldom
// enough that a control under a resting pointer costs nothing.
constexpr int PointerOutInterval = 40;

} // namespace forms
