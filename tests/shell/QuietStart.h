#pragma once
// The editor's main window whole, quietly loaded, for the tests of the window
// itself (support/QuietEditor.h starts it quietly and ends it).
#include "core/modAlsoInViewer.h"
#include "core/modRegTools.h"
#include "library/frmEditShelves.h"
#include "photoedit/frmNotFound.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "shell/frmBubble.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "support/EscapeDialogs.h"
#include "support/QuietEditor.h"
#include "support/TestHome.h"

#include <QDir>

namespace shelltest {

inline frmMain& LoadMainWindowQuietly()
{
    StartEditorQuietly();
    return forms::Instance<frmMain>();
}

} // namespace shelltest
