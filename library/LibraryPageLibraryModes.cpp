// The library edit bar: renaming and deleting albums by a click on their
// books, the shelf management window and the import of an album file.

#include "library/LibraryPage.h"

void LibraryPage::EditBar_BeforeItmClick(int32_t, const QString& Action, bool&, bool& Cancel)
{
    const QString key = Action.toLower();
    if (key == QLatin1String("rename"))
        SetRegalRenMode(true);
    else if (key == QLatin1String("remove"))
        SetRegalDelMode(true);
    else if (key == QLatin1String("renamecancel"))
        SetRegalRenMode(false);
    else if (key == QLatin1String("removecancel"))
        SetRegalDelMode(false);
    else
        return;
    Cancel = true;
}

void LibraryPage::EditBar_ItmClick(int32_t, const QString& Action)
{
    const QString key = Action.toLower();
    if (key == QLatin1String("editregs"))
        Host.EditShelvesNow();
    else if (key == QLatin1String("importalb"))
        Host.ImportAlbum();
}
