/*
 * Prints a page as soon as its navigation completes: the caller navigates Browser, and the
 * completion event starts the print and closes the window.
 */
#include "manual/frmPrint.h"

#include "platform/forms/Dialogs.h"

frmPrint::frmPrint() : Browser(this)
{
    Browser.NavigateComplete2 = [this](const QString& pDisp, const QString& URL) {
        Browser_NavigateComplete2(pDisp, URL);
    };
}

void frmPrint::Browser_NavigateComplete2(const QString& /*pDisp*/, const QString& /*URL*/)
{
    help::WebBrowser* browser = Browser.Browser();
    if (!browser || !browser->ExecWB(help::OLECMDID_PRINT, help::OLECMDEXECOPT_DONTPROMPTUSER))
        forms::MsgBox(QStringLiteral("Beim Drucken ist ein Fehler eingetreten."), forms::vbExclamation,
                      QStringLiteral("Drucken"));
    // Runs after a failed print too, once the message is answered.
    Unload();
}
