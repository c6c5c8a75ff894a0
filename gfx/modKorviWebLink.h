#pragma once
// The one way the programs open a web address: after a notice about the
// browser and possible connection costs, in the desktop's default browser.

#include "platform/forms/Control.h"

#include <QString>

namespace modKorvi {

// Asks first (OK opens, Abbrechen does nothing); says so when no browser
// started, also when the desktop's launcher gives up later.
void OpenWebLink(const QString& Page, forms::HWND owner);

} // namespace modKorvi
