// The editor's main window on a real (virtual) screen, for the script that
// kills it (crash-under-xvfb.sh):
//   crash_move_under_xvfb move <program folder> <album> <card folder>
//     opens the album and moves every file of the card folder into it, as
//     "Photos in Photoordner des Albums verschieben" does; the card lies on a
//     file system of its own (each file is copied, placed, then deleted on the
//     card), one file about every 10 ms. Then it waits to be killed.
//   crash_move_under_xvfb save <program folder> <album>
//     opens the album and saves it again and again, each time with another
//     caption ("Fassung <n>"), until it is killed.
//   crash_move_under_xvfb open <program folder> <album> ja|nein|abbrechen
//     opens the album as the next start does, answers the question about
//     moved files that belong to no item, and saves the album after "ja".
//     Prints the question's text; exit status 0 when the album opened (and
//     was saved after "ja").
//   crash_move_under_xvfb movenew|opennew <program folder> <album> ...
//     as move and open, for a new album of that name made through "Neues
//     Album" on the album's shelf instead of the album file.
//   crash_move_under_xvfb copynew <program folder> <album> <card folder>
//     as movenew, but copies the files ("Photos in Photoordner des Albums
//     kopieren"); the card keeps them.
//   crash_move_under_xvfb openbook <program folder> <album> ja|nein|abbrechen
//     as open, through a click on the album's book on its shelf; prints the
//     shelf's books first ("Bücher: <name>|<name>...").
//   crash_move_under_xvfb store|storeplacing <program folder> <album>
//     opens the album and stores the first item's edits over its photo file;
//     once the new file is in place, before the album is saved (store), or
//     just before the new file's copy is renamed into its place
//     (storeplacing), it prints "stored" and waits to be killed.
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "editing/frmAddPhotos.h"
#include "editing/frmNewAlbum.h"
#include "library/LibraryPage.h"
#include "photoedit/frmPicSaveSet2.h"
#include "photoedit/frmSavePicSet.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/FileOpsInternal.h"
#include "shell/modKorviStart.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/Editor.h"
#include "support/MouseAt.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstdio>

namespace {

int Fail(const char* what)
{
    std::fprintf(stderr, "crash_move_under_xvfb: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: crash_move_under_xvfb move|save|open <program folder> <album> [...]\n");
        return 2;
    }
    forms::Application app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString bin = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + u'/';
    const QString album = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    const QString mainKey = QStringLiteral("Software\\Tesmo\\Korvi\\Main");
    const QString library = QFileInfo(QFileInfo(album).absolutePath()).absolutePath();
    modRegTools::SaveString(mainKey, QStringLiteral("LibraryPath"), library, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(mainKey, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
    modRegTools::SaveLong(mainKey, QStringLiteral("WelcomePage"), 0, registry::HKEY_CURRENT_USER);
    modKorvi::ProgramFolderOverride = bin;
    modKorvi::AppPath = bin;
    modKorvi::CfgLibraryPath = library;
    modKorvi::CfgStatusMessages = false;

    forms::ScriptedDialogs dialogs;
    int32_t answer = forms::vbCancel;
    const bool opening = mode == QLatin1String("open") || mode == QLatin1String("opennew") ||
                         mode == QLatin1String("openbook");
    if (opening && argc == 5) {
        const QString said = QString::fromLocal8Bit(argv[4]);
        answer = said == QLatin1String("ja")     ? forms::vbYes
                 : said == QLatin1String("nein") ? forms::vbNo
                                                 : forms::vbCancel;
    }
    dialogs.Answer(answer);
    forms::ScopedDialogHandler scoped(dialogs);
    const testsupport::EditorFace main = testsupport::Editor();
    main.Show();
    const bool isNew = mode.endsWith(QLatin1String("new"));
    if (isNew) {
        main.Library().SetShelfFolder(QFileInfo(album).absolutePath());
        frmNewAlbum::ScriptedUser = [&](frmNewAlbum& d) {
            d.txtNewName.SetText(QFileInfo(album).completeBaseName());
            d.Command1_Click();
        };
    }
    if (mode == QLatin1String("openbook")) {
        // The shelf as the next start shows it, and a click on the album's book.
        QString shelf = QFileInfo(album).absolutePath();
        main.Library().ShelfView().Move(0, 0, 1000, 700);
        main.Library().GoToFolder(shelf, false, 1, true, false);
        const QStringList books = main.Library().AlbumNames();
        std::printf("Bücher: %s\n", books.join(u'|').toUtf8().constData());
        const int32_t book = int32_t(books.indexOf(QFileInfo(album).completeBaseName())) + 1;
        if (book < 1)
            return Fail("the shelf shows no book of the album");
        int32_t left = 0, top = 0, row = 0, col = 0;
        main.Library().GetBookPos(book, left, top, row, col);
        const QPoint spine(left + 37, top + 150);
        testsupport::MouseAt(main.Library().ShelfView(), QEvent::MouseMove, spine);
        testsupport::ClickAt(main.Library().ShelfView(), spine);
        if (main.Album.Album_FileName != album)
            return Fail("the album did not open from its book");
    } else if (!main.OpenAlbum(album, isNew)) {
        return Fail("the album did not open");
    }
    for (const auto& call : dialogs.Calls())
        std::printf("%s\n", call.text.toUtf8().replace("\r\n", "\n").constData());
    std::fflush(stdout);

    if (opening) {
        if (answer == forms::vbYes && !main.Album.SaveAlbum(QString(), false))
            return Fail("the album was not saved");
        return 0;
    }
    if (mode == QLatin1String("save")) {
        for (int n = 1;; ++n) {
            main.Album.Album_Header_Caption = QStringLiteral("Fassung %1").arg(n);
            if (!main.Album.SaveAlbum(QString(), false))
                return Fail("a save failed");
        }
    }
    if (mode == QLatin1String("store") || mode == QLatin1String("storeplacing")) {
        const QString photos = main.Album.GetAlbumPhotosPath(album);
        static const auto waitToBeKilled = [] {
            std::printf("stored\n");
            std::fflush(stdout);
            for (;;)
                QThread::msleep(100);
        };
        if (mode == QLatin1String("store")) {
            // The new file took its place and its backup went: the album is next.
            sys::detail::DiskStepForTesting = [photos](sys::detail::DiskStep step, const QString& path) {
                if (step == sys::detail::DiskStep::FileRemoved && QFileInfo(path).absolutePath() == photos)
                    waitToBeKilled();
            };
        } else {
            // The photo's file is out of the way, its new copy complete beside it.
            sys::detail::RenameFaultForTesting = [photos](const QString& from, const QString& to) {
                if (QFileInfo(from).fileName().startsWith(QLatin1String(".korvi-copy-")) &&
                    QFileInfo(to).absolutePath() == photos)
                    waitToBeKilled();
                return 0;
            };
        }
        frmPicSaveSet2::ScriptedUser = [](frmPicSaveSet2& d) {
            testsupport::Click(d.optOldFile); // over the original file
            testsupport::ClickButton(d.btnOK);
        };
        frmSavePicSet::ScriptedUser = [](frmSavePicSet& d) { testsupport::ClickButton(d.btnOK); };
        main.Album.Photos()[1]->Selected = true;
        main.PhotoSave();
        return Fail("the album was saved after storing");
    }
    const bool copying = mode == QLatin1String("copynew");
    if ((mode != QLatin1String("move") && mode != QLatin1String("movenew") && !copying) || argc != 5)
        return 2;

    const QString card = QDir(QString::fromLocal8Bit(argv[4])).absolutePath();
    QStringList files;
    for (const QString& name : QDir(card).entryList(QDir::Files, QDir::Name))
        files << card + u'/' + name;
    sys::detail::RenameFaultForTesting = [card](const QString& from, const QString& to) {
        if (from.startsWith(card + u'/') && !to.startsWith(card + u'/'))
            return EXDEV;
        // A copy is complete beside its place: the moment a slow card takes.
        if (QFileInfo(from).fileName().startsWith(u'.'))
            QThread::msleep(10);
        return 0;
    };
    frmAddPhotos::ScriptedUser = [copying](frmAddPhotos& d) {
        (copying ? d.Option2 : d.Option3).SetValue(true); // "kopieren" or "verschieben"
        d.Command1_Click();
    };
    if (!main.AddPhotosFromFiles(files, false, 0))
        return Fail(copying ? "nothing was copied" : "nothing was moved");
    std::printf("moved\n");
    std::fflush(stdout);
    for (;;)
        QThread::msleep(100);
}
