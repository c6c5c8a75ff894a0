/*
 * Puts a folder choice and the failure of a structured file before the user, using the platform's
 * ready-made dialogs and German texts.
 */
#include "gfx/modKorviDialogs.h"

#include "core/CStructuredFile.h"
#include "core/modKorviPaths.h"
#include "platform/forms/Dialogs.h"

namespace modKorvi {

QString BrowseForFolder(forms::HWND owner, const QString& title)
{
    forms::FolderRequest request;
    request.title = title;
    request.owner = owner;
    return TrimAtNull(forms::ChooseFolderDialog(request));
}

void ShowStructuredFileFailure(const CStructuredFile& file, bool saving, int32_t error)
{
    const QString what =
        saving ? QStringLiteral("Beim Speichern der Datei ") : QStringLiteral("Beim Laden der Datei ");
    forms::MsgBox(what + file.FileName + QStringLiteral(" ist ein Fehler aufgetreten."), forms::vbExclamation,
                  file.MessageTitle);
    // Only a failed load brings this second box, file name and number joined by a hyphen; when
    // saving, the error number is not shown.
    if (!saving)
        forms::MsgBox(file.FileName + u'-' + QString::number(error), forms::vbOKOnly);
}

} // namespace modKorvi
