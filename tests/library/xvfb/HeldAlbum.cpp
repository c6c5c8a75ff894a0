// One editor's main window on a real (virtual) screen, for the script that
// runs two of them (held-album-under-xvfb.sh):
//   held_album_under_xvfb hold <program folder> <album>
//     opens the album for editing, prints "open" and keeps it open until
//     it is killed.
//   held_album_under_xvfb newalbum <program folder> <album>
//     makes a new album of that name on its shelf ("Neues Album"), prints
//     "open" and keeps it open, never saved, until it is killed.
//   held_album_under_xvfb open <program folder> <album>
//     tries to open the album, prints every message it was given and then
//     "opened" or "not opened"; exit status 0.
//   held_album_under_xvfb <work> <program folder> <album> <path> [<name>]
//     opens the album and then does one piece of work on <path>, every
//     question answered "Ja": export (the album into the folder <path> under
//     <name>, as "Speichern unter" does), import (closes the album, shows
//     the shelf <path> and imports the album file <name> into it),
//     deleteshelf, renameshelf (to <name>), movelibrary (the library <path>
//     into the new folder <name>), renamealbum (closes the album, shows the
//     shelf of the album <path> and renames that album to <name> through
//     its book's menu), dropbook (closes the album and drags its book's
//     files from the shelf view onto the shelf <path> of the shelf tree).
//     Prints every message and question it was given; exit status 0 when
//     the work ended.
//     With HELD_WAIT_FOR=<file> the first question (the shelf's name dialog
//     for renameshelf) stays up: "asking" is printed, and the answer is the
//     word written into <file> ("Ja" or "Nein"; the name dialog is
//     confirmed or cancelled).
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "editing/frmNewAlbum.h"
#include "editing/frmRenameAlbum.h"
#include "library/LibraryPage.h"
#include "library/frmShelfNames.h"
#include "library/modKorviLibraryFolder.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "shell/modKorviStart.h"
#include "support/Editor.h"
#include "support/EscapeDialogs.h"
#include "support/FileDrag.h"
#include "support/RunUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTreeWidget>
#include <cstdio>

namespace {

int Fail(const char* what)
{
    std::fprintf(stderr, "held_album_under_xvfb: %s\n", what);
    return 1;
}

// Keeps the first question up until the script answers it in the file
// waitFor; true for "Ja".
bool AnswerWhenTold(const QString& waitFor)
{
    std::printf("asking\n");
    std::fflush(stdout);
    QFile answer(waitFor);
    while (!answer.exists())
        QThread::msleep(20);
    QThread::msleep(20); // the word is written
    answer.open(QIODevice::ReadOnly);
    return answer.readAll().trimmed() == "Ja";
}

// "Ja" to every question, the first one kept up with HELD_WAIT_FOR; the
// album file to import as the chosen file.
class Answers : public testsupport::ScriptedAnswers {
public:
    int32_t MessageBox(const forms::MessageBoxRequest& request) override
    {
        if (!waitFor.isEmpty()) {
            prompts << request.prompt;
            const bool yes = AnswerWhenTold(waitFor);
            waitFor.clear();
            return yes ? forms::vbYes : forms::vbNo;
        }
        return ScriptedAnswers::MessageBox(request);
    }
    forms::OpenFileResult OpenFile(const forms::OpenFileRequest&) override
    {
        forms::OpenFileResult result;
        result.cancelled = chosen.isEmpty();
        if (!chosen.isEmpty())
            result.files << chosen;
        return result;
    }
    QString waitFor, chosen;
};

void PrintPrompts(const QStringList& prompts)
{
    for (const QString& prompt : prompts)
        std::printf("%s\n", prompt.toUtf8().replace("\r\n", "\n").constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: held_album_under_xvfb <work> <program folder> <album> [<path> [<name>]]\n");
        return 2;
    }
    forms::Application app(argc, argv);
    const QString work = QString::fromLocal8Bit(argv[1]);
    const QString bin = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + u'/';
    const QString album = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    const QString path = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const QString name = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    const QString mainKey = QStringLiteral("Software\\Tesmo\\Korvi\\Main");
    const QString library = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("Alben"));
    modRegTools::SaveString(mainKey, QStringLiteral("LibraryPath"), library, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(mainKey, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(mainKey, QStringLiteral("WelcomePage"), 0, registry::HKEY_CURRENT_USER);
    modKorvi::ProgramFolderOverride = bin;
    modKorvi::AppPath = bin;
    modKorvi::CfgLibraryPath = library;
    modKorvi::CfgStatusMessages = false;

    Answers dialogs;
    for (int n = 0; n < 8; ++n)
        dialogs.answers << forms::vbYes;
    dialogs.waitFor = qEnvironmentVariable("HELD_WAIT_FOR");
    forms::ScopedDialogHandler scoped(dialogs);
    const testsupport::EditorFace main = testsupport::Editor();
    main.Show();
    if (work == QLatin1String("newalbum")) {
        main.Library().SetShelfFolder(QFileInfo(album).absolutePath());
        frmNewAlbum::ScriptedUser = [&](frmNewAlbum& d) {
            d.txtNewName.SetText(QFileInfo(album).completeBaseName());
            d.Command1.Click();
        };
        if (!main.OpenAlbum(QString(), true))
            return Fail("the new album was not made");
        std::printf("open\n");
        std::fflush(stdout);
        for (;;) {
            forms::DoEvents();
            QThread::msleep(50);
        }
    }
    if (work == QLatin1String("open")) {
        const bool opened = main.OpenAlbum(album, false);
        PrintPrompts(dialogs.prompts);
        std::printf(opened ? "opened\n" : "not opened\n");
        return 0;
    }
    if (!main.OpenAlbum(album, false))
        return Fail("the album did not open");
    if (work == QLatin1String("hold")) {
        std::printf("open\n");
        std::fflush(stdout);
        for (;;) {
            forms::DoEvents();
            QThread::msleep(50);
        }
    }

    QzKoShelves& shelves = main.Library().ShelfTree();
    shelves.RefreshList(true, QString());
    if (work == QLatin1String("export")) {
        main.ExportAlbumTo(path, name, false, false, false, false, false);
    } else if (work == QLatin1String("import")) {
        if (main.CloseAlbum(false, false))
            return Fail("the album did not close");
        shelves.ClickNode(path);
        // The shelf slides in.
        if (!testsupport::RunUntil([&] { return QDir(main.Library().ShelfFolder()) == QDir(path); }))
            return Fail("the shelf was not shown");
        dialogs.chosen = name;
        main.ImportAlbum();
    } else if (work == QLatin1String("deleteshelf")) {
        shelves.Delete(shelves.Item(path));
    } else if (work == QLatin1String("renameshelf")) {
        frmRenameRegal::ScriptedUser = [&](frmRenameRegal& d) {
            d.txtNewName.SetText(name);
            const bool confirm = dialogs.waitFor.isEmpty() || AnswerWhenTold(dialogs.waitFor);
            dialogs.waitFor.clear();
            (confirm ? d.Command1 : d.Command2).Click();
        };
        shelves.Rename(shelves.Item(path));
    } else if (work == QLatin1String("renamealbum") || work == QLatin1String("dropbook")) {
        if (main.CloseAlbum(false, false))
            return Fail("the album did not close");
        const bool renaming = work == QLatin1String("renamealbum");
        QString shelf = renaming ? QFileInfo(path).absolutePath() : QFileInfo(album).absolutePath();
        main.Library().GoToFolder(shelf, false, 1, false, false);
        const QString book = renaming ? path : album;
        const int32_t index = int32_t(main.Library().AlbumPaths().indexOf(book)) + 1;
        if (index < 1)
            return Fail("the album has no book on its shelf");
        if (renaming) {
            frmRenameAlbum::ScriptedUser = [&](frmRenameAlbum& d) {
                d.txtNewName.SetText(name);
                d.Command1.Click();
            };
            main.Library().SetMenuBook(index);
            main.Library().mnuAlbumRename(); // "Album umbenennen" of the book's menu
        } else {
            // The book's files, as the shelf view drags them, dropped onto the shelf's row.
            const QString base = book.chopped(4);
            testsupport::FileDrag drag({book, base + QStringLiteral("_Photos")});
            auto* tree = qobject_cast<QTreeWidget*>(shelves.Widget());
            tree->expandAll();
            forms::Node* target = shelves.Item(path);
            QPoint at(-1, -1);
            for (int y = 1; target && y < tree->viewport()->height() && at.y() < 0; ++y)
                if (shelves.HitTest(40, float(y)) == target)
                    at = QPoint(40, y + 2);
            if (at.y() < 0)
                return Fail("the shelf has no row in the tree");
            drag.Over(tree->viewport(), at, true, Qt::MoveAction);
            QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &drag.data, Qt::LeftButton, Qt::NoModifier);
            drop.setDropAction(Qt::MoveAction);
            QApplication::sendEvent(tree->viewport(), &drop);
        }
    } else if (work == QLatin1String("movelibrary")) {
        modKorvi::ChangeLibraryPath(main.Widget(), path, name, false);
    } else {
        return 2;
    }
    PrintPrompts(dialogs.prompts);
    return 0;
}
