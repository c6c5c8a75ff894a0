// The last page, after an installation or a complete uninstall.
#include "core/modKorviPaths.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/Launch.h"
#include "setup/CPackage.h"
#include "setup/SetupPages.h"
#include "setup/modInstall.h"
#include "setup/modSetup.h"
#include "setup/modTools.h"

namespace instavo {

// Builds the page with its three choices hidden; Init decides which of them appear, so it has to
// run before the page is of use.
frmFinished::frmFinished()
    : SetupPage(433, 345), lblTitle(this), lblWelcome(this),
      optRestart(this, QStringLiteral("Ja, Computer jetzt neu starten")),
      optSelf(this, QStringLiteral("Nein, ich möchte den Computer selbst neu starten")),
      chkStartProg(this, QStringLiteral("Programm jetzt starten")), Label1(this, MakerWebAddress),
      cmdNext(this, QStringLiteral("Schließen"))
{
    PlaceLabel(lblTitle, 80, 16, 337, 17, true);
    PlaceLabel(lblWelcome, 80, 40, 337, 201);
    optRestart.Move(80, 248, 337, 17);
    optSelf.Move(80, 272, 337, 17);
    // The check box takes the same place as optSelf. That works because Init shows either the two
    // restart options or this box, never both.
    chkStartProg.Move(80, 272, 345, 17);
    for (forms::Control* control :
         std::initializer_list<forms::Control*>{&optRestart, &optSelf, &chkStartProg}) {
        control->SetFont(QStringLiteral("MS Sans Serif"), 8.25f);
        control->SetVisible(false);
    }
    // The restart is preselected even while the option is hidden, so its value alone does not say
    // that the user was asked.
    optRestart.SetValue(true);
    PlaceLabel(Label1, 80, 318, 257, 17);
    PlaceButton(cmdNext, 344, 312, 81, 25);
    cmdNext.SetDefault(true);
    // The one button is both default and cancel button. Enter, Esc and the close box all end in
    // cmdNext_Click and so carry out whatever is selected on the page, be it the restart step or
    // the program start.
    cmdNext.SetCancel(true);
    AddSeparator(304);
    // Has to follow AddSeparator: it moves the bright line to 305, below the dark one at 304.
    AlignLines();
    cmdNext.Click = [this] { cmdNext_Click(); };
}

// Fills the page for one of four cases: installed or uninstalled, each with or without a restart
// pending. The title and the closing question follow the restart flag, the main text follows
// Uninstalled.
void frmFinished::Init(bool Uninstalled)
{
    // Without a current package the texts are still built, with an empty name in them.
    const QString c = modSetup::CurPackage ? modSetup::CurPackage->Caption : QString();
    const bool r = modSetup::RestartNeeded;
    const QString n = QStringLiteral("\r\n\r\n");
    const QString w = MakerWebAddress;
    QString text;
    if (Uninstalled) {
        lblTitle.SetCaption(r ? QStringLiteral("Die Deinstallation ist fast abgeschlossen.")
                              : QStringLiteral("Die Deinstallation ist abgeschlossen."));
        text =
            QStringLiteral("Sollten Sie ") + c +
            QStringLiteral(
                " deinstalliert haben, weil das Programm Ihre Anforderungen nicht erfüllt hat oder Sie "
                "andere Kritik an der Software haben, warum teilen Sie uns Ihre Meinung dann nicht mit? "
                "Wir sind immer für Kritik und Verbesserungsvorschläge offen! Besuchen Sie unsere "
                "Homepage ") +
            w +
            QStringLiteral(", dort können Sie uns Ihr Feedback mitteilen und sich zudem über die anderen "
                           "Softwareprodukte aus unserem Hause informieren. Vielleicht ist da ja was für Sie "
                           "dabei!");
        if (r)
            text += n + QStringLiteral(
                            "Um die Deinstallation vollständig abzuschließen, muss der Computer neu "
                            "gestartet werden. Möchten Sie, dass der Computer jetzt neu gestartet wird?");
    } else {
        lblTitle.SetCaption(r ? QStringLiteral("Die Installation ist fast abgeschlossen.")
                              : QStringLiteral("Die Installation ist abgeschlossen."));
        text = QStringLiteral("Wir wünschen Ihnen viel Vergnügen mit ") + c +
               QStringLiteral(
                   " und hoffen, dass es Ihre Anforderungen erfüllt oder vielleicht sogar übertrifft.") +
               n + QStringLiteral("Halten Sie sich immer über ") + c +
               QStringLiteral(" auf dem Laufenden: besuchen Sie den Supportbereich auf unserer Homepage ") +
               w +
               QStringLiteral(
                   ", denn dort finden Sie aktuelle Informationen und Updates zu unserer Software. "
                   "Außerdem gibt es auf der Homepage noch viele weitere interessante Softwareprodukte zu "
                   "entdecken.") +
               n + QStringLiteral("Besuchen Sie uns! ") + w;
        if (r)
            text += n + QStringLiteral(
                            "Um die Installation vollständig abzuschließen, muss der Computer neu "
                            "gestartet werden. Möchten Sie, dass der Computer jetzt neu gestartet wird?");
    }
    lblWelcome.SetCaption(text);
    // Remembers what this page offered, so that cmdNext_Click acts on the question the user saw
    // and not on the preselected value of a hidden option.
    restartOffered_ = r;
    // A pending restart comes before the program start: after an installation with an EXEFile and
    // RestartNeeded set, just the two restart options show. The start box needs an installation, a
    // package and a program file, and is then ticked in advance.
    if (r) {
        optRestart.SetVisible(true);
        optSelf.SetVisible(true);
    } else if (!Uninstalled && modSetup::CurPackage && !modSetup::CurPackage->EXEFile.isEmpty()) {
        chkStartProg.SetVisible(true);
        chkStartProg.SetValue(forms::vbChecked);
    }
}

// Does the chosen follow-up, if there is one, and then ends the setup. Choosing to restart later
// or clearing the start box skips straight to the end.
void frmFinished::cmdNext_Click()
{
    // The computer is never restarted: what waited for a restart is done now.
    if (restartOffered_ && optRestart.Value()) {
        // The page disappears before the work, so the message that reports the result stands
        // alone.
        Hide();
        if (modTools::RestartWindows())
            forms::MsgBox(
                QStringLiteral("Die Dateien, die erst nach einem Neustart ersetzt werden konnten, wurden "
                               "jetzt ersetzt. Der Computer muss dafür nicht neu gestartet werden."),
                forms::vbInformation, modSetup::SetupTitle);
        else
            forms::MsgBox(
                QStringLiteral("Der Computer konnte nicht neu gestartet werden. Bitte starten Sie ihn "
                               "manuell neu."),
                forms::vbExclamation, modSetup::SetupTitle);
    } else if (chkStartProg.Visible() && chkStartProg.Value() == forms::vbChecked && modSetup::CurPackage) {
        // The condition has tested the box's visibility before this hides the page, and CurPackage
        // because the next call dereferences it.
        Hide();
        shell::StartProgram(modInstall::ProgramPath(*modSetup::CurPackage), {},
                            modSetup::CurPackage->InstalledIn);
    }
    // Despite its name, this is also the regular end after a successful run; all paths through the
    // method reach it.
    modSetup::CancelSetup();
}

} // namespace instavo
