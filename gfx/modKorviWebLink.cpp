/*
 * Opens web pages through the desktop's launcher, either directly or after a notice the user must
 * accept; the notice path ends in the direct one, so both report a missing browser alike.
 */
#include "gfx/modKorviWebLink.h"

#include "platform/forms/Dialogs.h"
#include "platform/shell/Launch.h"

namespace modKorvi {

namespace {

// Shared by the notice and the failure message, so both boxes carry the same title for a page.
QString LinkTitle(const QString& Page)
{
    return QStringLiteral("Internet-Link zu ") + Page;
}

void SayBrowserNotStarted(const QString& Page, forms::HWND at)
{
    forms::MsgBox(QStringLiteral("Ihr Browser konnte nicht gestartet werden oder es wurde kein unterstützter "
                                 "Browser gefunden."),
                  forms::vbExclamation, LinkTitle(Page), at);
}

} // namespace

// A launch refused at once is reported at owner, a later failure at the window the launcher passes
// in. The callback copies Page because it may outlive this call.
void OpenWebPage(const QString& Page, forms::HWND owner)
{
    // The desktop's launcher may start and then find no browser either.
    if (!shell::OpenDocument(Page, owner, [Page](forms::HWND at) { SayBrowserNotStarted(Page, at); }))
        SayBrowserNotStarted(Page, owner);
}

void OpenWebLink(const QString& Page, forms::HWND owner)
{
    const QString title = LinkTitle(Page);
    const int32_t answer = forms::MsgBox(
        QStringLiteral(
            "Wenn Sie diesen Link verwenden, wird Ihr Browser geladen, der ggf. eine Verbindung zum "
            "Internet herstellt, durch die möglicherweise Verbindungskosten entstehen. Für die "
            "Erreichbarkeit der Seite, auf die der Link verweist und für den Inhalt der durch diesen "
            "Link zu erreichenden Seiten wird keine Haftung übernommen."),
        forms::vbOKCancel | forms::vbInformation, title, owner);
    // Any answer other than OK ends here without a message.
    if (answer == forms::vbOK)
        OpenWebPage(Page, owner);
}

} // namespace modKorvi
