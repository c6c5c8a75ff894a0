/*
 * Hands a folder to the desktop to open and sends both kinds of failure, immediate and late,
 * through one message.
 */
#include "gfx/modKorviShowFolder.h"

#include "platform/forms/Dialogs.h"
#include "platform/shell/Launch.h"

namespace modKorvi {

namespace {

void SayFolderNotShown(const QString& Folder, forms::HWND owner)
{
    forms::MsgBox(QStringLiteral("Der Ordner\r\n    ") + Folder +
                      QStringLiteral("\r\nkann nicht angezeigt werden: Es wurde kein Programm gefunden, das "
                                     "Ordner öffnet (etwa ein Dateimanager)."),
                  forms::vbExclamation, QStringLiteral("Tesmo Korvi"), owner);
}

} // namespace

// True means only that the launch got under way; the message may still follow. The callback keeps
// its own copy of Folder, as it can run after this call has returned.
bool ShowFolder(const QString& Folder, forms::HWND owner)
{
    // The desktop's launcher may start and then find no file manager either.
    if (shell::OpenDocument(Folder, owner, [Folder](forms::HWND at) { SayFolderNotShown(Folder, at); }))
        return true;
    SayFolderNotShown(Folder, owner);
    return false;
}

} // namespace modKorvi
