#pragma once
// While it lives, the user's input to one window (keys, mouse buttons and
// moves, the wheel) and its closing and change of size are held back; a key
// or a mouse button pressed there marks the hold as cut. Released, what was
// held goes to its receivers in order, through the event loop. Other windows
// (a question that comes up meanwhile) take their input as ever.

#include <memory>

namespace forms {

class Control;

class HeldWindowInput {
public:
    // Holds the input of the window the control lies on.
    explicit HeldWindowInput(const Control& inWindow);
    ~HeldWindowInput();
    HeldWindowInput(const HeldWindowInput&) = delete;
    HeldWindowInput& operator=(const HeldWindowInput&) = delete;
    // A key or a mouse button was pressed in the window since the hold began.
    bool Cut() const;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

} // namespace forms
