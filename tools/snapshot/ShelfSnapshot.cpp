// snapshot shelf LIBRARYFOLDER [--shelf NAME] --size WxH [--edit] -o OUT.png
// The editor's main window on the library page, started as a user starts it
// with that library, showing the shelf NAME (a folder below the library, the
// library itself when not given), in view mode or in edit mode.
#include "Snapshot.h"

#include "library/LibraryPage.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "shell/frmEmpty.h"
#include "support/Editor.h"
#include "support/ReturningUser.h"

#include <QDir>
#include <QFileInfo>

namespace {

int RunShelf(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString shelf = snapshot::TakeOption(args, QStringLiteral("--shelf"));
    const QString sizeText = snapshot::TakeOption(args, QStringLiteral("--size"));
    const QString out = snapshot::TakeOption(args, QStringLiteral("-o"));
    const bool edit = snapshot::TakeFlag(args, QStringLiteral("--edit"));
    if (args.size() != 1 || sizeText.isEmpty() || out.isEmpty())
        snapshot::Fail(QStringLiteral(
            "usage: snapshot shelf LIBRARYFOLDER [--shelf NAME] --size WxH [--edit] -o OUT.png"));
    const QSize size = snapshot::ParseSize(sizeText);
    const QString library = QFileInfo(args.first()).absoluteFilePath();
    if (!QFileInfo(library).isDir())
        snapshot::Fail(QStringLiteral("no library folder %1").arg(library));
    const QString folder = shelf.isEmpty() ? library : QDir(library).filePath(shelf);
    if (!QFileInfo(folder).isDir())
        snapshot::Fail(QStringLiteral("no shelf %1").arg(folder));

    testsupport::SettingsOfAReturningUser(library, folder);

    snapshot::EscapeDialogs quiet;
    forms::ScopedDialogHandler scoped(quiet);
    const testsupport::EditorFace window = testsupport::Editor();
    // The inner area becomes the size asked for.
    window.Move(0, 0, size.width(), size.height());
    window.Move(0, 0, 2 * size.width() - window.ScaleWidth(), 2 * size.height() - window.ScaleHeight());
    window.Show();
    if (edit) {
        window.EditMode = true;
        window.Library().AddNewAlb();
        window.SetLibraryBarItems();
    }
    window.ShowPage(0);
    window.PlacePage(0);
    forms::DoEvents();
    snapshot::SavePng(window.Grab(), out);
    window.Album.Album_Changed = false;
    testsupport::UnloadEditor();
    forms::Unload<frmEmpty>();
    return 0;
}

const snapshot::Command
    shelfCommand("shelf", "shelf LIBRARYFOLDER [--shelf NAME] --size WxH [--edit] -o OUT.png", RunShelf);

} // namespace
