#pragma once
// The first-run dialog "Willkommen bei Tesmo Korvi": the user chooses where
// the albums are kept (a personal library, one shared by all users, or an
// older library of the program folder) and whether the introduction starts.
// Shown modally by the start-up while no library folder is set; it cannot be
// left without a library that the library's folder change accepted. The
// chosen folder is CfgLibraryPath afterwards; ShowIntro tells whether the
// introduction was asked for (kept after the dialog has unloaded).

#include "controls/ctlButton.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

#include <QString>

class frmWelcome : public forms::Form {
public:
    frmWelcome();

    forms::PictureBox Picture1; // the product picture on the left edge
    forms::Line Line1;
    forms::Line Line2;
    forms::Label Label2;
    forms::Label Label1;
    forms::Label Label3;
    forms::ListBox lstWhere; // item data: 1 personal, 2 shared, 3 the previous location
    forms::Label lblSharedNote; // shown where the shared library cannot be made
    forms::Label Label4;
    forms::CheckBox Check1; // "Einführung jetzt starten"
    ctlButton Command1;     // OK

    // Check1 was ticked when the dialog last unloaded.
    static inline bool ShowIntro = false;

    QString PersonalLibraryPath;
    QString SharedLibraryPath;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Command1_Click();

    // The shared library: "Common AppData" of the registry's shell folders,
    // else the system's common data folder, joined with Tesmo/Meine Alben.
    static QString SharedLibraryFolder();
    // Why the shared library Shared is not offered: the folder above it in
    // which this user may not create it.
    static QString SharedLibraryNote(const QString& Shared);
    // The personal library: the user's application-data folder joined with
    // Tesmo/Meine Alben.
    static QString PersonalLibraryFolder();
};
