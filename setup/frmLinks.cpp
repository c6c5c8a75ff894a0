// The links page: start-menu and desktop links and the start with the
// session, made when the user finishes.
#include "core/modKorviPaths.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/KnownFolders.h"
#include "setup/CPackage.h"
#include "setup/SetupPages.h"
#include "setup/modInstall.h"
#include "setup/modSetup.h"

namespace instavo {

namespace {

// Links for every user go elsewhere than the user's own only where the setup
// may write for everyone (run by the administrator); elsewhere they would be
// the user's own, so that choice is not offered.
bool ForAllUsersPossible()
{
    return sys::SpecialFolderPath(sys::CSIDL_COMMON_PROGRAMS, false) !=
           sys::SpecialFolderPath(sys::CSIDL_PROGRAMS, false);
}

} // namespace

frmLinks::frmLinks()
    : SetupPage(369, 313), Label1(this, QStringLiteral("Verknüpfungen")), lblWelcome(this),
      chkStartmenu(this, QStringLiteral("Verknüpfung im Startmenü erstellen")),
      chkDesktop(this, QStringLiteral("Verknüpfung auf dem Desktop erstellen")),
      optForAll(this, QStringLiteral("Für alle Benutzer")), optForMe(this, QStringLiteral("Nur für mich")),
      chkWinStart(this, QStringLiteral("Programm bei der Anmeldung automatisch laden")),
      cmdNext(this, QStringLiteral("Fertigstellen"))
{
    PlaceLabel(Label1, 80, 16, 281, 17, true);
    PlaceLabel(lblWelcome, 80, 40, 281, 73);
    chkStartmenu.Move(80, 120, 281, 17);
    chkDesktop.Move(80, 152, 281, 17);
    optForAll.Move(80, 184, 137, 17);
    optForMe.Move(224, 184, 129, 17);
    chkWinStart.Move(80, 232, 281, 17);
    for (forms::Control* control : std::initializer_list<forms::Control*>{
             &chkStartmenu, &chkDesktop, &optForAll, &optForMe, &chkWinStart})
        control->SetFont(QStringLiteral("MS Sans Serif"), 8.25f);
    PlaceButton(cmdNext, 280, 280, 81, 25);
    cmdNext.SetDefault(true);
    chkStartmenu.SetValue(forms::vbChecked);
    optForAll.SetValue(true);
    AddSeparator(272);
    AddSeparator(216);
    chkStartmenu.Click = [this] { chkStartmenu_Click(); };
    chkDesktop.Click = [this] { chkDesktop_Click(); };
    cmdNext.Click = [this] { cmdNext_Click(); };
}

void frmLinks::Form_Load()
{
    AlignLines();
    const auto& package = modSetup::CurPackage;
    if (!package)
        return;
    const bool allow = package->AllowWinStart;
    const QString start =
        QStringLiteral("Bitte legen Sie fest, ob Sie im Startmenü und/oder auf dem Desktop eine "
                       "Verknüpfung zu ") +
        package->Caption;
    lblWelcome.SetCaption(
        allow ? start + QStringLiteral(" erstellen möchten sowie ob das Programm immer bei der "
                                       "Anmeldung gestartet werden soll.")
              : start + QStringLiteral(" erstellen möchten."));
    chkWinStart.SetVisible(allow);
    dLine[1]->SetVisible(allow);
    bLine[1]->SetVisible(allow);
    // Setting a box as a click would runs its click handler.
    chkWinStart.SetValue(package->DefaultWinStart ? forms::vbChecked : forms::vbUnchecked);
    chkStartmenu.SetValue(package->DefaultInStartMenu ? forms::vbChecked : forms::vbUnchecked);
    chkDesktop.SetValue(package->DefaultOnDesktop ? forms::vbChecked : forms::vbUnchecked);
    if (!ForAllUsersPossible()) {
        optForMe.SetValue(true);
        optForAll.SetEnabled(false);
    }
    cmdNext.SetFocus();
}

void frmLinks::chkStartmenu_Click()
{
    const bool any = chkStartmenu.Value() == forms::vbChecked || chkDesktop.Value() == forms::vbChecked;
    optForAll.SetEnabled(any && ForAllUsersPossible());
    optForMe.SetEnabled(any);
}

void frmLinks::chkDesktop_Click()
{
    chkStartmenu_Click();
}

void frmLinks::cmdNext_Click()
{
    const auto& package = modSetup::CurPackage;
    if (package) {
        const bool forAll = optForAll.Value();
        // A link that could not be made is told, with the folder it was meant for.
        const auto makeLink = [&](const QString& folder, const QString& where) {
            if (folder.isEmpty() || modInstall::CreateLinkFile(*package, folder).isEmpty())
                forms::MsgBox(QStringLiteral("Die Verknüpfung ") + where +
                                  QStringLiteral(" konnte nicht erstellt werden, da in den Ordner \"") + folder +
                                  QStringLiteral("\" nicht geschrieben werden kann."),
                              forms::vbExclamation, modSetup::SetupTitle);
        };
        // The menu folders the setup makes go with the package when left empty.
        if (chkStartmenu.Value() == forms::vbChecked) {
            const QString menu = modKorvi::CombinePath(
                sys::SpecialFolderPath(forAll ? sys::CSIDL_COMMON_PROGRAMS : sys::CSIDL_PROGRAMS, false),
                package->StartMenuGroup);
            package->CreateFolder(menu);
            makeLink(menu, QStringLiteral("im Startmenü"));
        }
        // The desktop's folder (by the name the desktop gives it) is made
        // when the session has none yet; it is the user's and stays.
        if (chkDesktop.Value() == forms::vbChecked)
            makeLink(sys::SpecialFolderPath(
                         forAll ? sys::CSIDL_COMMON_DESKTOPDIRECTORY : sys::CSIDL_DESKTOPDIRECTORY, false),
                     QStringLiteral("auf dem Desktop"));
        if (package->AllowWinStart)
            modInstall::SetWinStart(*package, chkWinStart.Value() == forms::vbChecked);
        // Beside this version, another one's links name their version too.
        modInstall::NameLinksOfOtherVersions(*package);
    }
    auto& finished = forms::Instance<frmFinished>();
    finished.Init(false);
    modSetup::ShowPage(finished);
}

} // namespace instavo
