// The new, rename and delete album dialogs as the user sees them: the
// program's icon beside the album's name and the program's own buttons.
#include "core/modKorviGlobals.h"
#include "editing/frmDeleteAlbum.h"
#include "editing/frmNewAlbum.h"
#include "editing/frmRenameAlbum.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modKorviIcons.h"
#include "platform/forms/Application.h"
#include "platform/forms/PictureBox.h"
#include "shell/frmEmpty.h"
#include "support/ProgramData.h"
#include "support/Snapshot.h"

#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The strip icon as DrawStripIcon paints it, opaque in a 40 x 40 box.
QImage StripIcon(int32_t icon)
{
    forms::Form scratch;
    forms::PictureBox box(&scratch);
    box.Move(0, 0, 40, 40);
    box.SetAutoRedraw(true);
    box.Cls();
    modKorvi::DrawStripIcon(icon, box.hDC(), 0, 0, 40, 255);
    return box.Surface().copy();
}

template <typename Dialog>
void CheckDialog(int32_t icon, const char* snapshot, const std::function<void(Dialog&)>& preset)
{
    SCOPED_TRACE(snapshot);
    Dialog& d = forms::Instance<Dialog>();
    preset(d);
    d.Show();
    forms::DoEvents();
    EXPECT_TRUE(d.Picture1.Visible());
    EXPECT_EQ(d.Picture1.Left(), d.lblAlbumName.Left() / 2 - 20);
    EXPECT_EQ(d.Picture1.Top(), d.lblAlbumName.Top());
    EXPECT_EQ(d.Picture1.Width(), 40);
    const QImage shown = d.Picture1.Surface();
    const QImage drawn = StripIcon(icon);
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            differing += (shown.pixel(x, y) | 0xFF000000u) != (drawn.pixel(x, y) | 0xFF000000u);
    EXPECT_EQ(differing, 0);
    // Not an empty box: the icon has colours of its own.
    bool coloured = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            coloured = coloured || (drawn.pixel(x, y) | 0xFF000000u) != (drawn.pixel(0, 0) | 0xFF000000u);
    EXPECT_TRUE(coloured);
    EXPECT_FALSE(
        testsupport::SaveSnapshot(d.Widget()->grab().toImage(), QString::fromLatin1(snapshot)).isEmpty());
    forms::Unload<Dialog>();
}

} // namespace

TEST(AlbumNameDialogs, ShowTheirIconBesideTheNameAndTheProgramsButtons)
{
    const QString saved = modKorvi::AppPath;
    modKorvi::AppPath = testsupport::ProgramDataDir();
    forms::Unload<frmEmpty>(); // the button skin comes from the program folder
    modKorvi::IconStrip.LoadPicture(AnyForm(), modKorvi::AppPath + QStringLiteral("icons.kxg"));
    CheckDialog<frmNewAlbum>(2, "editing_new_album",
                             [](frmNewAlbum& d) { d.txtNewName.SetText(QStringLiteral("Sommer")); });
    CheckDialog<frmRenameAlbum>(3, "editing_rename_album", [](frmRenameAlbum& d) {
        d.lblAlbumName.SetCaption(QStringLiteral("Sommer"));
        d.txtNewName.SetText(QStringLiteral("Sommer am Meer"));
    });
    CheckDialog<frmDeleteAlbum>(4, "editing_delete_album", [](frmDeleteAlbum& d) {
        d.lblAlbumName.SetCaption(QStringLiteral("Sommer"));
    });
    modKorvi::AppPath = saved;
}
