#pragma once
// The short warning sound of the desktop.
#include <functional>

namespace forms {

void Beep();
// Replaces the sound by a handler (null: the sound again). For tests.
void SetBeepHandler(std::function<void()> handler);

} // namespace forms
