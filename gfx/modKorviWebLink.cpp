#include "gfx/modKorviWebLink.h"

#include "platform/forms/Dialogs.h"
#include "platform/shell/Launch.h"

namespace modKorvi {

void OpenWebLink(const QString& Page, forms::HWND owner)
{
    const QString title = QStringLiteral("Internet-Link zu ") + Page;
    const int32_t answer = forms::MsgBox(
        QStringLiteral(
            "Wenn Sie diesen Link verwenden, wird Ihr Browser geladen, der ggf. eine Verbindung zum "
            "Internet herstellt, durch die möglicherweise Verbindungskosten entstehen. Für die "
            "Erreichbarkeit der Seite, auf die der Link verweist und für den Inhalt der durch diesen "
            "Link zu erreichenden Seiten wird keine Haftung übernommen."),
        forms::vbOKCancel | forms::vbInformation, title, owner);
    if (answer != forms::vbOK)
        return;
    const auto sayNotStarted = [title](forms::HWND at) {
        forms::MsgBox(
            QStringLiteral("Ihr Browser konnte nicht gestartet werden oder es wurde kein unterstützter "
                           "Browser gefunden."),
            forms::vbExclamation, title, at);
    };
    // The desktop's launcher may start and then find no browser either.
    if (!shell::OpenDocument(Page, owner, sayNotStarted))
        sayNotStarted(owner);
}

} // namespace modKorvi
