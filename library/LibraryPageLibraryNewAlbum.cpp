// The library's placeholder book for a new album (edit mode) and the
// folder-object switch.
#include "library/LibraryPage.h"

#include "platform/gdi/Gdi.h"

namespace {

const QString NewAlbumCaption = QStringLiteral("Neues Album erstellen");

bool EndsWithPlaceholder(const QStringList& names, const QStringList& paths)
{
    // The empty path must match as well, so a real album that happens to bear this caption is not
    // taken for the placeholder.
    return !names.isEmpty() && names.size() == paths.size() && names.last() == NewAlbumCaption &&
           paths.last().isEmpty();
}

} // namespace

void LibraryPage::AddNewAlb()
{
    // One placeholder at most, always last.
    if (EndsWithPlaceholder(Regal_AlbumNames, Regal_AlbumPaths))
        return;
    Regal_AlbumNames.append(NewAlbumCaption);
    Regal_AlbumPaths.append(QString());
    // Names, paths and steps stay equally long, as RegalRedrawAlbum draws nothing when their sizes
    // differ; step 0 lets the new book stand in the row.
    Regal_AlbumAni.resize(size_t(Regal_AlbumNames.size()), 0);
}

void LibraryPage::RemoveNewAlb()
{
    // Without this check the last real album would be dropped from the lists.
    if (!EndsWithPlaceholder(Regal_AlbumNames, Regal_AlbumPaths))
        return;
    Regal_AlbumNames.removeLast();
    Regal_AlbumPaths.removeLast();
    Regal_AlbumAni.resize(size_t(Regal_AlbumNames.size()));
}

void LibraryPage::imgGimmSwitch_MouseDown(int Button, int, float, float)
{
    if (Button != forms::vbLeftButton)
        return;
    // Layout reads this flag in edit mode: on a page 600 high, the open chooser makes the panel
    // end at 400.
    FolderObjectListOpen = !FolderObjectListOpen;
    imgGimmSwitch.SetPicture(FolderObjectListOpen ? imgGimmOpened.Picture() : imgGimmClosed.Picture());
    Host.picPage_Resize(0);
    if (FolderObjectListOpen)
        Host.ShowStateBubbles(11, false, false);
}
