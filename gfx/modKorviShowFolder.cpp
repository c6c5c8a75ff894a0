#include "gfx/modKorviShowFolder.h"

#include "platform/forms/Dialogs.h"
#include "platform/shell/Launch.h"

namespace modKorvi {

bool ShowFolder(const QString& Folder, forms::HWND owner)
{
    if (shell::OpenDocument(Folder))
        return true;
    forms::MsgBox(QStringLiteral("Der Ordner\r\n    ") + Folder +
                      QStringLiteral("\r\nkann nicht angezeigt werden: Es wurde kein Programm gefunden, das "
                                     "Ordner öffnet (etwa ein Dateimanager)."),
                  forms::vbExclamation, QStringLiteral("Tesmo Korvi"), owner);
    return false;
}

} // namespace modKorvi
