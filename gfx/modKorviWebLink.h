#pragma once
// The one way the programs open a web address: after a notice about the
// browser and possible connection costs, in the desktop's default browser.

#include "platform/forms/Control.h"

#include <QString>

namespace modKorvi {

// Asks first (OK opens, Abbrechen does nothing); says so when no browser
// started, also when the desktop's launcher gives up later.
void OpenWebLink(const QString& Page, forms::HWND owner);

// Opens Page in the desktop's browser without the notice (a link of the
// manual's pages); says so as OpenWebLink when no browser started.
void OpenWebPage(const QString& Page, forms::HWND owner);

} // namespace modKorvi
