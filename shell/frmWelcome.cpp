/*
 * Lays out the first-run dialog in code and turns the chosen list entry into a library folder.
 * Form_Load works out the two candidate folders and tags each entry it adds with a number as item
 * data; Form_Unload reads that number back, so both must agree on what 1, 2 and 3 mean. The OK
 * button merely unloads the form, which leaves the folder change to Form_Unload, and a refused
 * change cancels the unload. The folder functions are static and can be asked without a dialog.
 */
#include "shell/frmWelcome.h"

#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "core/modSpclFolder.h"
#include "library/modKorviLibraryFolder.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/PathInfo.h"
#include "shell/frmAbout.h"
#include "shell/modKorviStart.h"

namespace {

// Personal and shared libraries get the same two levels below their base folder, so the base alone
// tells them apart.
QString LibraryBelow(const QString& folder)
{
    return modKorvi::CombinePath(modKorvi::CombinePath(folder, QStringLiteral("Tesmo")),
                                 QStringLiteral("Meine Alben"));
}

} // namespace

// Sets up what is the same on each run. The list entries depend on the user and the machine and
// are added in Form_Load.
frmWelcome::frmWelcome()
    : Picture1(this), Line1(this), Line2(this),
      Label2(this, QStringLiteral("Herzlich willkommen bei Tesmo Korvi,")),
      Label1(this,
             QStringLiteral("dem leistungsstarken, vielfältigen und einfach zu bedienenden Verwaltungs-, "
                            "Betrachtungs-, Bearbeitungs- und Vorführprogramm für Ihre digitale "
                            "Photosammlung!")),
      Label3(this, QStringLiteral(
                       "Mit Tesmo Korvi können Sie Ihre Photos in Alben einordnen, die in der sogenannten "
                       "Albenbibliothek auf Ihrem Computer gespeichert werden. Dabei können verschiedene "
                       "Benutzer dieses Computers mit verschiedenen Benutzerprofilen auf Wunsch "
                       "verschiedene Bibliotheken oder eine gemeinsame Bibliothek verwenden. Bitte wählen "
                       "Sie aus, wo Ihre Alben gespeichert werden sollen:")),
      lstWhere(this),
      lblSharedNote(this, QStringLiteral("Gemeinsame Bibliothek nicht verfügbar (Ordner nicht beschreibbar).")),
      Label4(this,
             QStringLiteral("Die \"Einführung in Tesmo Korvi\" möchte Ihnen einen kurzen Überblick über das "
                            "Programm, seine Bedienung und Funktionen vermitteln. Sie können die Einführung "
                            "jederzeit auf der Willkommensseite von Tesmo Korvi aufrufen.")),
      Check1(this, QStringLiteral("Einführung jetzt starten")), Command1(this, QStringLiteral("OK"))
{
    SetCaption(QStringLiteral("Willkommen bei Tesmo Korvi"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 560, 430);
    Picture1.Move(0, 0, 80, ScaleHeight());

    // The text column begins 20 pixels right of the 80 pixel wide picture and ends 20 before the
    // right edge: with an inner width of 560, w is 440.
    const int x = 100;
    const int w = ScaleWidth() - x - 20;
    Label2.Move(x, 16, w, 20);
    Label2.SetFont(QStringLiteral("MS Sans Serif"), 9.75f, true);
    Label1.Move(x, 38, w, 36);
    Label3.Move(x, 86, w, 86);
    lstWhere.Move(x, 178, w, 56);
    lblSharedNote.Move(x, 236, w, 30);
    lblSharedNote.SetWordWrap(true);
    Label4.Move(x, 268, w, 52);
    Check1.Move(x, 324, w, 22);
    Command1.Move(ScaleWidth() - 100, ScaleHeight() - 48, 80, 30);
    Command1.SetDefault(true);
    for (forms::Label* label : {&Label2, &Label1, &Label3, &Label4}) {
        label->SetWordWrap(true);
        label->SetBackStyle(0);
    }

    Command1.Click = [this] { Command1_Click(); };
}

QString frmWelcome::SharedLibraryFolder()
{
    const QString common = modRegTools::GetString(
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
        QStringLiteral("Common AppData"), QString(), registry::HKEY_LOCAL_MACHINE);
    // An empty result stands for a missing entry, and then the system's own folder is asked.
    if (!common.isEmpty())
        return LibraryBelow(common);
    // The system's folder for data of all users; never the program folder,
    // which is no one's to share and goes with the program.
    return LibraryBelow(sys::SpecialFolderPath(sys::CSIDL_COMMON_APPDATA, false));
}

QString frmWelcome::SharedLibraryNote(const QString& Shared)
{
    // The message names the existing folder that stops the creation, as the library folder itself
    // may not exist yet. Without such a folder it falls back to the sentence the label was
    // constructed with.
    const QString blocked = sys::ExistingFolderAbove(Shared);
    return blocked.isEmpty()
               ? QStringLiteral("Gemeinsame Bibliothek nicht verfügbar (Ordner nicht beschreibbar).")
               : QStringLiteral("Gemeinsame Bibliothek nicht verfügbar: keine Schreibrechte in \"") +
                     blocked + QStringLiteral("\".");
}

QString frmWelcome::PersonalLibraryFolder()
{
    return LibraryBelow(modSpclFolder::GetSpecialFolder(0, sys::CSIDL_APPDATA, QString()));
}

void frmWelcome::Form_Load()
{
    // ShowIntro is static and outlives the form, so the answer of an earlier dialog is cleared
    // here.
    ShowIntro = false;
    Picture1.Move(0, 0, 80, ScaleHeight());
    ShowProductPicture(Picture1, Line1, Line2);

    PersonalLibraryPath = PersonalLibraryFolder();
    SharedLibraryPath = SharedLibraryFolder();

    const QString user = modKorvi::CurrentUserName();
    lstWhere.Clear();
    lstWhere.AddItem(QStringLiteral("In einer persönlichen Albenbibliothek für mich") +
                     (user.isEmpty() ? QString() : QStringLiteral(" (") + user + u')') + u'.');
    // NewIndex refers to the entry just added, so each SetItemData has to follow its own AddItem
    // directly.
    lstWhere.SetItemData(lstWhere.NewIndex(), 1);
    // The shared library only where this user can create and fill it.
    const bool sharedUsable = sys::CanCreateFolder(SharedLibraryPath);
    // Leaving an entry out shifts those behind it: without the shared library the previous
    // location stands at index 1, yet still carries item data 3. That is why Form_Unload goes by
    // the item data and not by the index.
    if (sharedUsable) {
        lstWhere.AddItem(
            QStringLiteral("In einer gemeinsamen Albenbibliothek für alle Benutzer des Computers."));
        lstWhere.SetItemData(lstWhere.NewIndex(), 2);
    }
    // The caption is set in either case; only the next line decides whether the user sees it.
    lblSharedNote.SetCaption(SharedLibraryNote(SharedLibraryPath));
    lblSharedNote.SetVisible(!sharedUsable);
    // The previous location gets an entry only when one is set and it is not the shared folder,
    // which has its own entry where it can be used.
    if (!modKorvi::CfgLibraryPath.isEmpty() &&
        !sys::SamePath(modKorvi::CfgLibraryPath.trimmed(), SharedLibraryPath.trimmed())) {
        lstWhere.AddItem(QStringLiteral("Am gleichen Speicherort wie bisher (") + modKorvi::CfgLibraryPath +
                         QStringLiteral(")."));
        lstWhere.SetItemData(lstWhere.NewIndex(), 3);
    }
    // The personal entry is added unconditionally, so index 0 exists and is the preselected
    // choice.
    lstWhere.SetListIndex(0);
}

void frmWelcome::Form_Unload(int& Cancel)
{
    // Taken before the early return below, so that it is also set when the library stays where it
    // is. If the unload is cancelled, the next attempt overwrites it.
    ShowIntro = Check1.Value() == forms::vbChecked;
    QString folder;
    bool shared = false;
    const int index = lstWhere.ListIndex();
    // The index is checked before ItemData is asked; with nothing selected the choice counts as 3.
    switch (index >= 0 && index < lstWhere.ListCount() ? lstWhere.ItemData(index) : 3) {
    case 1:
        folder = PersonalLibraryPath;
        break;
    case 2:
        folder = SharedLibraryPath;
        shared = true;
        break;
    // Keeping the previous location needs no folder change: CfgLibraryPath stays as it is and the
    // dialog may close.
    default:
        return;
    }
    // A change that is not accepted keeps the dialog open, so the user can pick another entry and
    // press OK again.
    if (!modKorvi::ChangeLibraryPath(Widget(), modKorvi::CfgLibraryPath, folder, shared, true))
        Cancel = 1;
}

void frmWelcome::Command1_Click()
{
    Unload();
}
