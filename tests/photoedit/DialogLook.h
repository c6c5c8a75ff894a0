#pragma once
// Snapshots of the photo edit dialogs as users see them: the program's own
// icon strip and button skin, and a sample photo of the program's albums.
#include "core/modKorviGlobals.h"
#include "gfx/modKorviIcons.h"
#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "shell/frmEmpty.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace photoedittest {

// The icon strip and the button skin of the program folder (load before the dialog).
inline void UseProgramLook()
{
    modKorvi::AppPath = testsupport::ProgramDataDir();
    forms::Unload<frmEmpty>();
    modKorvi::IconStrip.LoadPicture(AnyForm(), testsupport::ProgramDataDir() + QStringLiteral("icons.kxg"));
}

// A photo of the sample albums, 800 x 600, as the program ships it.
inline QString SamplePhoto()
{
    return testsupport::ProgramDataDir() + QStringLiteral("Samples/Sommerurlaub_Photos/strand.jpg");
}

// Shows the dialog and saves what it looks like as build/snapshots/<name>.png.
inline void SaveDialogSnapshot(forms::Form& dialog, const char* name)
{
    dialog.Show();
    forms::DoEvents();
    const QImage shot = dialog.Widget()->grab().toImage();
    EXPECT_FALSE(testsupport::SaveSnapshot(shot, QString::fromLatin1(name)).isEmpty()) << name;
}

} // namespace photoedittest
