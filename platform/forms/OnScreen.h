#pragma once
// Drawing that the user must see happen (an opening animation, a first
// transition) waits until its window is on the screen.

#include <functional>

namespace forms {

class Form;

// Runs `then` once the form's shown window is on the screen and shows what it
// holds; at once when it is there already, hidden, or on no real screen.
// It runs before input that comes after the window.
void WhenOnScreen(Form& form, std::function<void()> then);

} // namespace forms
