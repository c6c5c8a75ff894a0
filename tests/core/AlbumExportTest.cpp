// Exporting the open album: the viewer album's folder file by file, leaving
// out hidden items, the plain copy with unsaved changes, and stopping.
#include "AlbumFilesFixture.h"
#include "QStringPrint.h"
#include "core/AlbumDocument.h"
#include "platform/sys/FileLock.h"
#include "platform/sys/FileOpsInternal.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/Trash.h"
#include "shell/frmMain.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/NoFileManager.h"
#include "support/QuietEditor.h"
#include "support/TestHome.h"
#include "support/UrlCatcher.h"
#include "support/WidePhotos.h"

#include <cerrno>
#include <functional>
#include <sys/mount.h>

using albumtest::AlbumFilesFixture;

namespace {

class AlbumExport : public AlbumFilesFixture {
protected:
    void SetUp() override
    {
        AlbumFilesFixture::SetUp();
        target_ = home_ + QStringLiteral("/Export");
        QDir().mkpath(target_);
        // The program folder: the viewer, its runtime files, the page-view
        // skin and a cover design with its picture.
        Write(app_ + QStringLiteral("viewer"), "#!/bin/sh\n");
        QFile::setPermissions(app_ + QStringLiteral("viewer"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Write(app_ + QStringLiteral("sysfiles/libviewer-runtime.so"), "rt");
        Write(app_ + QStringLiteral("pageview.kxg"), "skin");
        Write(app_ + QStringLiteral("Covers/Holz.kcv"),
              "Holz\r\nholz.jpg\r\n1\r\n1\r\n1\r\n1\r\n0\r\n00000\r\n");
        Write(app_ + QStringLiteral("Covers/holz.jpg"), "holzbild");
        Write(app_ + QStringLiteral("Covers/Erstes.kcv"), "Erstes\r\n*first\r\n");
        modAlsoInViewer::CfgBlackBackground = false;
        modAlsoInViewer::CfgStretchSmallPhotos = true;
        modAlsoInViewer::CfgDefaultEffect = 5;
        modAlsoInViewer::CfgDefaultTitleFormat = 3;
    }
    void TearDown() override
    {
        modAlsoInViewer::CfgBlackBackground = true;
        modAlsoInViewer::CfgDefaultEffect = 2;
        modAlsoInViewer::CfgDefaultTitleFormat = 2;
        AlbumFilesFixture::TearDown();
    }

    // "Urlaub": two photos named Foto.jpg from different folders, one with
    // dots in its name, a video with a sound, all header values -1.
    QString MakeUrlaub()
    {
        Write(home_ + QStringLiteral("/Bilder/Foto.jpg"), "foto1");
        Write(shelf_ + QStringLiteral("/Urlaub_Photos/Foto.jpg"), "foto2");
        Write(home_ + QStringLiteral("/Bilder/Bild.2004.jpg"), "bild");
        Write(home_ + QStringLiteral("/Video/Film.mpg"), "film");
        Write(home_ + QStringLiteral("/Musik/Lied.mp3"), "lied");
        AddItem(home_ + QStringLiteral("/Bilder/Foto.jpg")).ThumbNailIndex = 1;
        AddItem(QStringLiteral("<AlbumPhotosPath>/Foto.jpg")).ThumbNailIndex = 2;
        AddItem(home_ + QStringLiteral("/Bilder/Bild.2004.jpg"));
        CPhoto& video =
            AddItem(home_ + QStringLiteral("/Video/Film.mpg"), home_ + QStringLiteral("/Musik/Lied.mp3"));
        video.ItemType = 1;
        const QString file = SaveAsOpen(QStringLiteral("Urlaub"));
        Form().Album.Album_CoverName = QStringLiteral("Holz");
        return file;
    }

    // A row of its own: no items in the open album, no export folder and no
    // shelf.
    void StartRowAfresh()
    {
        shelltest::EditorAlbum().ClearPhotos();
        QDir(target_).removeRecursively();
        QDir(shelf_).removeRecursively();
    }

    // A row of its own whose export folder holds an old album "Urlaub" with
    // a photo in its photos folder.
    void StartRowBesideAnOldUrlaub()
    {
        StartRowAfresh();
        Write(target_ + QStringLiteral("/Urlaub.kvb"), "altes Album");
        Write(target_ + QStringLiteral("/Urlaub_Photos/alt.jpg"), "alt");
    }

    QString target_;
};

} // namespace

TEST_F(AlbumExport, ViewerAlbumHoldsExactlyWhatTheViewerReads)
{
    MakeUrlaub();
    // A second Bild.2004.jpg from another folder, before the first: its name is taken then.
    Write(home_ + QStringLiteral("/Andere/Bild.2004.jpg"), "schon da");
    auto other = std::make_shared<CPhoto>();
    other->SetFileName(home_ + QStringLiteral("/Andere/Bild.2004.jpg"));
    const std::vector<std::shared_ptr<CPhoto>> photos = Photos();
    ASSERT_GE(photos.size(), 3u);
    std::vector<std::shared_ptr<CPhoto>> items(photos.begin(), photos.begin() + 3);
    items.push_back(other);
    items.insert(items.end(), photos.begin() + 3, photos.end());
    shelltest::EditorAlbum().SetPhotos(items);
    testsupport::UrlCatcher catcher({QStringLiteral("file")});
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    Form().ExportAlbumTo(target_ + u'/', QStringLiteral("Urlaub"), true, true, true, true, false);
    EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'\n').toStdString();

    EXPECT_EQ(
        FilesBelow(target_),
        (QStringList{QStringLiteral("Urlaub"), QStringLiteral("Urlaub.kvb"),
                     QStringLiteral("Urlaub_Photos/Bild (1).2004.jpg"),
                     QStringLiteral("Urlaub_Photos/Bild.2004.jpg"), QStringLiteral("Urlaub_Photos/Film.mpg"),
                     QStringLiteral("Urlaub_Photos/Foto (1).jpg"), QStringLiteral("Urlaub_Photos/Foto.jpg"),
                     QStringLiteral("Urlaub_Photos/Holz.kcv"), QStringLiteral("Urlaub_Photos/Lied.mp3"),
                     QStringLiteral("Urlaub_Photos/holz.jpg"), QStringLiteral("autorun"),
                     QStringLiteral("autorun.inf"), QStringLiteral("pageview.kxg"),
                     QStringLiteral("sysfiles/libviewer-runtime.so")}));
    EXPECT_EQ(Read(target_ + QStringLiteral("/Urlaub_Photos/Foto.jpg")), QByteArray("foto1"));
    EXPECT_EQ(Read(target_ + QStringLiteral("/Urlaub_Photos/Foto (1).jpg")), QByteArray("foto2"));
    EXPECT_EQ(Read(target_ + QStringLiteral("/Urlaub_Photos/Bild.2004.jpg")), QByteArray("schon da"));
    EXPECT_TRUE(QFileInfo(target_ + QStringLiteral("/Urlaub")).isExecutable());
    EXPECT_EQ(Read(target_ + QStringLiteral("/autorun.inf")),
              QByteArray("[AUTORUN]\r\nOPEN=Urlaub\r\nICON=Urlaub,0\r\n"));
    // The desktop's AutoPlay file starts the viewer from the medium's folder,
    // for whoever mounts the medium.
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    EXPECT_EQ(QFile(target_ + QStringLiteral("/autorun")).permissions() & everyone, everyone);
    EXPECT_EQ(
        Read(target_ + QStringLiteral("/autorun")),
        QByteArray(
            "#!/bin/sh\n# Plays the album on this medium.\ncd \"$(dirname \"$0\")\" && exec './Urlaub'\n"));

    const QByteArray album = Read(target_ + QStringLiteral("/Urlaub.kvb"));
    for (const char* line :
         {" DefPath=<AlbumPhotosPath>\r\n", " BgColor=16777215\r\n", " Animation=5\r\n", " TitleFormat=3\r\n",
          " PresentationMode=", " PageViewShadow=", " RandomEffects=",
          "  FileName=<AlbumPhotosPath>\\Foto.jpg\r\n", "  FileName=<AlbumPhotosPath>\\Foto (1).jpg\r\n",
          "  FileName=<AlbumPhotosPath>\\Bild (1).2004.jpg\r\n",
          "  SoundFile=<AlbumPhotosPath>\\Lied.mp3\r\n"})
        EXPECT_TRUE(album.contains(line)) << line << "\n" << album.constData();
    EXPECT_FALSE(album.contains("ThumbNailIndex"));

    // The folder is shown, the album is closed, the source album untouched.
    EXPECT_EQ(catcher.LocalFiles(), QStringList{target_});
    EXPECT_EQ(Form().SelPage, 0);
    EXPECT_EQ(FilesBelow(shelf_ + QStringLiteral("/Urlaub_Photos")), QStringList{QStringLiteral("Foto.jpg")});
    EXPECT_EQ(shelltest::EditorAlbum().UndoSteps().Count(), 0);
}

TEST_F(AlbumExport, HiddenItemsLoseTheirFilesButTheFirstKeepsItsPicture)
{
    Write(home_ + QStringLiteral("/Bilder/eins.jpg"), "1");
    Write(home_ + QStringLiteral("/Bilder/zwei.jpg"), "2");
    Write(home_ + QStringLiteral("/Bilder/drei.jpg"), "3");
    Write(home_ + QStringLiteral("/Musik/a.mp3"), "a");
    Write(home_ + QStringLiteral("/Musik/c.mp3"), "c");
    AddItem(home_ + QStringLiteral("/Bilder/eins.jpg"), home_ + QStringLiteral("/Musik/a.mp3")).HideInShow =
        true;
    AddItem(home_ + QStringLiteral("/Bilder/zwei.jpg"));
    CPhoto& third =
        AddItem(home_ + QStringLiteral("/Bilder/drei.jpg"), home_ + QStringLiteral("/Musik/c.mp3"));
    third.HideInShow = true;
    third.Caption = QStringLiteral("Versteckt");
    SaveAsOpen(QStringLiteral("Teil"));

    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    // A plain (not viewer) rebuilt export: the copy stays open.
    Form().ExportAlbumTo(target_, QStringLiteral("Teil"), true, true, false, false, false);
    EXPECT_EQ(FilesBelow(target_ + QStringLiteral("/Teil_Photos")),
              (QStringList{QStringLiteral("eins.jpg"), QStringLiteral("zwei.jpg")}));
    const QByteArray album = Read(target_ + QStringLiteral("/Teil.kvb"));
    EXPECT_TRUE(album.contains("  FileName=<AlbumPhotosPath>\\eins.jpg\r\n"));
    EXPECT_FALSE(album.contains("SoundFile"));
    EXPECT_FALSE(album.contains("drei.jpg"));
    EXPECT_TRUE(album.contains("  Caption=Versteckt\r\n")); // the entry stays
    EXPECT_EQ(Form().Album.Album_FileName, target_ + QStringLiteral("/Teil.kvb"));
    EXPECT_FALSE(Form().Album.Album_Changed);
    EXPECT_EQ(Form().SelPage, 1);
}

TEST_F(AlbumExport, PlainExportCarriesUnsavedChangesIntoTheCopy)
{
    MakeUrlaub();
    Form().Album.Album_Header_Caption = QStringLiteral("Ungespeichert");
    Form().Album.Album_Changed = true;
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    Form().ExportAlbumTo(target_, QStringLiteral("Kopie"), false, false, false, false, false);
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_TRUE(Read(target_ + QStringLiteral("/Kopie.kvb")).contains(" Caption=Ungespeichert\r\n"));
    EXPECT_EQ(FilesBelow(target_ + QStringLiteral("/Kopie_Photos")), QStringList{QStringLiteral("Foto.jpg")});
    EXPECT_EQ(Form().Album.Album_FileName, target_ + QStringLiteral("/Kopie.kvb"));
    EXPECT_FALSE(Form().Album.Album_Changed);
    // The album file of the library stays as it was last saved.
    EXPECT_FALSE(Read(shelf_ + QStringLiteral("/Urlaub.kvb")).contains("Ungespeichert"));
}

TEST_F(AlbumExport, PlainExportOfASavedAlbumCopiesItsFiles)
{
    const QString file = MakeUrlaub();
    Form().Album.Album_CoverName = QStringLiteral("Default"); // as saved
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    Form().ExportAlbumTo(target_, QStringLiteral("Kopie"), false, false, false, false, false);
    EXPECT_EQ(Read(target_ + QStringLiteral("/Kopie.kvb")), Read(file));
    EXPECT_EQ(FilesBelow(target_),
              (QStringList{QStringLiteral("Kopie.kvb"), QStringLiteral("Kopie_Photos/Foto.jpg")}));

    // Again into the same folder: asked before it is replaced; "Nein" ends the export.
    Form().Album.Album_FileName = file;
    forms::ScriptedDialogs again;
    again.Answer(forms::vbNo);
    forms::ScopedDialogHandler scope2(again);
    Form().ExportAlbumTo(target_, QStringLiteral("Kopie"), false, false, false, false, false);
    ASSERT_EQ(again.Calls().size(), 1u);
    EXPECT_TRUE(again.Calls()[0].text.contains(QStringLiteral("existiert bereits ein Album")));
    EXPECT_EQ(Form().Album.Album_FileName, file);
    EXPECT_TRUE(Form().Enabled());
}

// A rebuilt copy keeps in its folder what it copied before the stop; a
// viewer album that is not whole would not play, and leaves nothing.
TEST_F(AlbumExport, StoppingAfterAFailedCopyBringsTheAlbumBack)
{
    struct Case {
        bool unsaved;
        bool withViewer;
    };
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
        SCOPED_TRACE(c.unsaved);
        SCOPED_TRACE(c.withViewer);
        shelltest::EditorAlbum().ClearPhotos();
        QDir(target_).removeRecursively();
        QDir().mkpath(target_);
        const QString file = MakeUrlaub();
        QFile::remove(home_ + QStringLiteral("/Bilder/Bild.2004.jpg")); // the third item's file is missing
        if (c.unsaved) {
            Photos()[1]->Caption = QStringLiteral("Neu beschriftet");
            Form().Album.Album_Changed = true;
        }
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK).Answer(forms::vbNo); // the shell's error, then: do not go on
        forms::ScopedDialogHandler scope(dialogs);
        Form().ExportAlbumTo(target_, QStringLiteral("Urlaub"), true, true, c.withViewer, false, false);
        const QStringList texts = Texts(dialogs);
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts[1], QStringLiteral("Die Datei\r\n    ") + home_ +
                                QStringLiteral("/Bilder/Bild.2004.jpg\r\nkonnte nicht kopiert "
                                               "werden. Möchten Sie mit den anderen Dateien fortfahren?"));
        // The album is the library's again, changes and all.
        if (c.withViewer) {
            EXPECT_EQ(QDir(target_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList());
        } else {
            EXPECT_EQ(FilesBelow(target_ + QStringLiteral("/Urlaub_Photos")),
                      (QStringList{QStringLiteral("Foto (1).jpg"), QStringLiteral("Foto.jpg")}));
        }
        EXPECT_FALSE(QFile::exists(target_ + QStringLiteral("/Urlaub.kvb")));
        EXPECT_EQ(Form().Album.Album_FileName, file);
        ASSERT_EQ(Photos().size(), 5u);
        EXPECT_EQ(Photos()[1]->FileName(), home_ + QStringLiteral("/Bilder/Foto.jpg"));
        EXPECT_EQ(Photos()[1]->Caption, c.unsaved ? QStringLiteral("Neu beschriftet") : QString());
        EXPECT_EQ(Form().Album.Album_Changed, c.unsaved);
        EXPECT_EQ(Form().Album.Album_Header_BgColor, -1);
        EXPECT_EQ(Form().SelPage, 1);
        EXPECT_TRUE(Form().Enabled());
    }
}

// A photo that may not be read is named in the question where it lies, the
// file the user can look for; "Ja" goes on with the others.
TEST_F(AlbumExport, TheGoOnQuestionNamesAnUnreadablePhotoWhereItLies)
{
    MakeUrlaub();
    const QString unreadable = home_ + QStringLiteral("/Bilder/Bild.2004.jpg");
    ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::Permissions()));
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK).Answer(forms::vbYes); // the shell's error, then: go on
    forms::ScopedDialogHandler scope(dialogs);
    {
        const testsupport::PermissionsBind bind; // the rights bind also the superuser
        Form().ExportAlbumTo(target_, QStringLiteral("Urlaub"), true, false, false, false, false);
    }
    const QStringList texts = Texts(dialogs);
    ASSERT_EQ(texts.size(), 2) << texts.join(u'\n').toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("Die Datei\r\n    ") + unreadable +
                            QStringLiteral("\r\nkonnte nicht kopiert werden. Möchten Sie mit den anderen "
                                           "Dateien fortfahren?"));
    EXPECT_EQ(Form().Album.Album_FileName, target_ + QStringLiteral("/Urlaub.kvb"));
    EXPECT_EQ(Read(target_ + QStringLiteral("/Urlaub_Photos/Film.mpg")), QByteArray("film"));
}

// The path bar names the album that is open: while an export writes the
// copy, the album exported; once the export is done, the copy.
TEST_F(AlbumExport, ThePathBarNamesTheCopyOnlyOnceTheExportIsDone)
{
    const QString file = MakeUrlaub();
    Form().SetAlbumCaption();
    const frmMain& main = forms::Instance<frmMain>();
    const QString before = main.AlbEditBarCaption();
    ASSERT_EQ(before, QStringLiteral("Album: Meine Alben/Urlaub"));
    testsupport::UrlCatcher catcher({QStringLiteral("file")});
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    // The viewer's files follow the copy's album file.
    QStringList whileCopying;
    sys::detail::CopiedBlockForTesting = [&](const QString& target) {
        if (target.contains(QStringLiteral("sysfiles")))
            whileCopying << main.AlbEditBarCaption();
    };
    Form().ExportAlbumTo(target_, QStringLiteral("Urlaub"), true, false, true, false, false);
    sys::detail::CopiedBlockForTesting = nullptr;
    ASSERT_FALSE(whileCopying.isEmpty());
    EXPECT_EQ(whileCopying, QStringList(whileCopying.size(), before));

    // A rebuilt copy without the viewer stays open: the bar names it.
    ASSERT_TRUE(Form().OpenAlbum(file, false));
    Form().ExportAlbumTo(target_, QStringLiteral("Kopie"), true, false, false, false, false);
    EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'\n').toStdString();
    EXPECT_EQ(main.AlbEditBarCaption(), QStringLiteral("Album: ") + target_ + QStringLiteral("/Kopie.kvb"));
}

// A viewer album that lacks a part would not play where it goes: the
// export says which part and why, takes back everything it wrote (what else
// lay in the folder stays), never says the album was exported, and the
// album is open again as it was.
TEST_F(AlbumExport, AViewerAlbumThatCannotBeWholeIsNotLeftBehind)
{
    const QString notFound = QStringLiteral("Die Datei oder der Ordner wurde nicht gefunden. (Fehler 2)");
    const QString full =
        QStringLiteral("Auf dem Datenträger ist nicht genügend Speicherplatz vorhanden. (Fehler 28)");
    const QByteArray folder = QFile::encodeName(target_);
    struct Case {
        const char* what;
        QString removed; // from the program folder
        std::function<bool()> mounts;
        QString text;
    };
    const Case cases[] = {
        {"the viewer program missing", QStringLiteral("viewer"), nullptr,
         QStringLiteral("Die ausführbare Viewerdatei \"viewer\" konnte nicht an den Zielort kopiert "
                        "werden.\r\n    ") +
             notFound + QStringLiteral("\r\n    ") + app_ + QStringLiteral("viewer")},
        {"no runtime in the program folder", QStringLiteral("sysfiles"), nullptr,
         QStringLiteral("Die Laufzeitdateien des Viewers konnten nicht an den Zielort kopiert werden.\r\n    ") +
             notFound + QStringLiteral("\r\n    ") + app_ + QStringLiteral("sysfiles")},
        {"the page view's skin missing", QStringLiteral("pageview.kxg"), nullptr,
         QStringLiteral("Die Seitenansicht des Viewers konnte nicht an den Zielort kopiert werden.\r\n    ") +
             notFound + QStringLiteral("\r\n    ") + app_ + QStringLiteral("pageview.kxg")},
        // A stick with room for the album, but not for the viewer's runtime.
        {"a full volume", QString(),
         [&] {
             return ::mount("none", folder.constData(), "tmpfs", 0, "size=256k") == 0 &&
                    QFile(target_ + QStringLiteral("/notiz.txt")).open(QIODevice::WriteOnly);
         },
         QStringLiteral("Die Laufzeitdateien des Viewers konnten nicht an den Zielort kopiert werden.\r\n    ") +
             full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The program folder whole but for the part of the case, a runtime
        // larger than the small volume.
        Write(app_ + QStringLiteral("viewer"), "#!/bin/sh\n");
        Write(app_ + QStringLiteral("pageview.kxg"), "skin");
        Write(app_ + QStringLiteral("sysfiles/lib/libgross.so"), QByteArray(512 * 1024, 'x'));
        if (!c.removed.isEmpty()) {
            QFileInfo(app_ + c.removed).isDir() ? QDir(app_ + c.removed).removeRecursively()
                                                 : QFile::remove(app_ + c.removed);
        }
        QDir(target_).removeRecursively();
        QDir().mkpath(target_);
        Write(target_ + QStringLiteral("/notiz.txt"), "");
        shelltest::EditorAlbum().ClearPhotos();
        const QString file = MakeUrlaub();
        Photos()[1]->Caption = QStringLiteral("Neu beschriftet");
        Form().Album.Album_Changed = true;

        const auto exportIt = [&] {
            testsupport::UrlCatcher catcher({QStringLiteral("file")});
            forms::ScriptedDialogs dialogs;
            dialogs.Answer(forms::vbOK);
            forms::ScopedDialogHandler scope(dialogs);
            Form().ExportAlbumTo(target_, QStringLiteral("Urlaub"), true, true, true, true, false);
            ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
            EXPECT_EQ(dialogs.Calls()[0].text,
                      c.text + QStringLiteral("\r\n\r\nDas Album wurde nicht als Viewer-Album gespeichert; was "
                                              "davon schon im Zielordner lag, ist wieder entfernt."));
            EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbCritical);
            EXPECT_EQ(QDir(target_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("notiz.txt")});
            EXPECT_TRUE(catcher.LocalFiles().isEmpty()) << "the folder was shown";
            // The album as it was, its unsaved change too.
            EXPECT_EQ(Form().Album.Album_FileName, file);
            EXPECT_EQ(Form().SelPage, 1);
            EXPECT_TRUE(Form().Enabled());
            ASSERT_EQ(Photos().size(), 5u);
            EXPECT_EQ(Photos()[1]->FileName(), home_ + QStringLiteral("/Bilder/Foto.jpg"));
            EXPECT_EQ(Photos()[1]->Caption, QStringLiteral("Neu beschriftet"));
        };
        if (!c.mounts) {
            exportIt();
        } else if (!testsupport::WithOwnMounts(c.mounts, exportIt)) {
            GTEST_SKIP() << c.what << " was not tried: the system allows no mount namespace of its own";
        }
    }
}

// On a desktop without a file manager the folder cannot be shown: the user
// is told where the album went and which file starts it; the album closes.
TEST_F(AlbumExport, WithoutAFileManagerTheUserLearnsWhereTheViewerAlbumWent)
{
    const testsupport::NoFileManager noFileManager;
    MakeUrlaub();
    Form().Album.Album_CoverName = QStringLiteral("Erstes");
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbOK);
    forms::ScopedDialogHandler scope(dialogs);
    Form().ExportAlbumTo(target_, QStringLiteral("Urlaub"), true, true, true, false, false);
    EXPECT_EQ(Texts(dialogs), QStringList{QStringLiteral("Das Album wurde in den Ordner\r\n    ") + target_ +
                                          QStringLiteral("\r\nexportiert. Starten Sie dort die Datei "
                                                         "\"Urlaub\", um es anzusehen.")});
    ASSERT_FALSE(dialogs.Calls().empty());
    EXPECT_EQ(dialogs.Calls().back().icon, forms::vbInformation);
    EXPECT_TRUE(QFile::exists(target_ + QStringLiteral("/Urlaub.kvb")));
    // A design that takes the first photo brings only itself.
    EXPECT_TRUE(QFile::exists(target_ + QStringLiteral("/Urlaub_Photos/Erstes.kcv")));
    EXPECT_FALSE(QFile::exists(target_ + QStringLiteral("/Urlaub_Photos/holz.jpg")));
    EXPECT_EQ(Form().SelPage, 0) << "the album closed";
}

TEST_F(AlbumExport, AnEmptyAlbumHasNoPhotosFolder)
{
    SaveAsOpen(QStringLiteral("Leer"));
    Form().Album.Album_DefPath = QStringLiteral("/irgendwo");
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    Form().ExportAlbumTo(target_, QStringLiteral("Leer"), true, false, false, false, false);
    EXPECT_EQ(FilesBelow(target_), QStringList{QStringLiteral("Leer.kvb")});
    const QByteArray album = Read(target_ + QStringLiteral("/Leer.kvb"));
    EXPECT_FALSE(album.contains("DefPath=/irgendwo"));
    EXPECT_FALSE(album.contains("<Photos>"));
}

TEST_F(AlbumExport, AnAlbumOfThatNameInTheFolderIsReplacedOnlyAfterYes)
{
    struct Case {
        const char* what;
        bool copyAll;
        bool unsaved;
        int32_t answer;
    };
    const Case cases[] = {
        {"plain copy of the saved album, Nein", false, false, forms::vbNo},
        {"plain copy with unsaved changes, Nein", false, true, forms::vbNo},
        {"rebuilt copy, Nein", true, false, forms::vbNo},
        {"plain copy of the saved album, Ja", false, false, forms::vbYes},
        {"rebuilt copy, Ja", true, true, forms::vbYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder holds an album of that name with its strip and photos.
        StartRowBesideAnOldUrlaub();
        Write(target_ + QStringLiteral("/Urlaub.ktb"), "alter Streifen");
        MakeUrlaub();
        Write(shelf_ + QStringLiteral("/Urlaub.ktb"), "neuer Streifen");
        if (c.unsaved)
            Form().Album.Album_Changed = true;
        const QStringList before = FilesBelow(target_);

        forms::ScriptedDialogs dialogs;
        dialogs.Answer(c.answer);
        forms::ScopedDialogHandler scope(dialogs);
        Form().ExportAlbumTo(target_, QStringLiteral("Urlaub"), c.copyAll, false, false, false, false);
        ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(dialogs.Calls()[0].text,
                  QStringLiteral("Im Ordner\r\n    ") + target_ +
                      QStringLiteral("\r\nexistiert bereits ein Album mit dem Namen \"Urlaub\". Möchten Sie "
                                     "es ersetzen?"));
        EXPECT_EQ(dialogs.Calls()[0].buttons, forms::vbYesNo);
        if (c.answer == forms::vbNo) {
            // Nothing at all is written, and the album stays as it was.
            EXPECT_EQ(FilesBelow(target_), before);
            EXPECT_EQ(Read(target_ + QStringLiteral("/Urlaub.kvb")), QByteArray("altes Album"));
            EXPECT_EQ(Read(target_ + QStringLiteral("/Urlaub.ktb")), QByteArray("alter Streifen"));
            EXPECT_EQ(Form().Album.Album_FileName, shelf_ + QStringLiteral("/Urlaub.kvb"));
            EXPECT_EQ(Form().Album.Album_Changed, c.unsaved);
        } else {
            EXPECT_TRUE(Read(target_ + QStringLiteral("/Urlaub.kvb")).contains(" Caption=Urlaub\r\n"));
            EXPECT_EQ(Read(target_ + QStringLiteral("/Urlaub.ktb")), QByteArray("neuer Streifen"));
            EXPECT_EQ(Form().Album.Album_FileName, target_ + QStringLiteral("/Urlaub.kvb"));
        }
        EXPECT_TRUE(Form().Enabled());
    }
}

TEST_F(AlbumExport, AnAlbumOfThatNameOpenInAnotherEditorIsNeitherReplacedNorMixed)
{
    struct Case {
        const char* what;
        bool copyAll;
        bool withViewer;
    };
    const Case cases[] = {
        {"plain copy", false, false},
        {"rebuilt copy", true, false},
        {"viewer album", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRowAfresh();
        // Another editor has the album of that name open, its photos named
        // as the ones of the album exported.
        Write(target_ + QStringLiteral("/Urlaub.kvb"), "Album des anderen Fensters");
        Write(target_ + QStringLiteral("/Urlaub_Photos/Foto.jpg"), "sein Foto");
        const auto elsewhere = sys::FileLock::Take(target_ + QStringLiteral("/.Urlaub.klk"));
        ASSERT_TRUE(elsewhere);
        MakeUrlaub();
        const QStringList before = FilesWithContent(target_);

        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        Form().ExportAlbumTo(target_, QStringLiteral("Urlaub"), c.copyAll, false, c.withViewer, false, false);
        ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(dialogs.Calls()[0].text,
                  QStringLiteral("Das Album\r\n   ") + target_ +
                      QStringLiteral("/Urlaub.kvb\r\nist bereits in einem anderen Fenster von Tesmo Korvi "
                                     "geöffnet.\r\nEin Album kann nur in einem Fenster bearbeitet werden. "
                                     "Schließen Sie es dort zuerst."));
        EXPECT_EQ(FilesWithContent(target_), before);
        EXPECT_TRUE(QDir(sys::HomeTrashFolder() + QStringLiteral("/files"))
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        .isEmpty());
        EXPECT_EQ(Form().Album.Album_FileName, shelf_ + QStringLiteral("/Urlaub.kvb"));
        EXPECT_TRUE(Form().Enabled());
    }
}

TEST_F(AlbumExport, TheStripFollowsOnlyAnAlbumFileThatWasWritten)
{
    const QString file = MakeUrlaub();
    Write(shelf_ + QStringLiteral("/Urlaub.ktb"), "streifen");
    Form().Album.Album_Changed = true;
    // The album file cannot be written: a folder stands in its place, and
    // the trash that would take it cannot be made.
    QDir().mkpath(target_ + QStringLiteral("/Kopie.kvb"));
    QDir(home_ + QStringLiteral("/.local/share/Trash")).removeRecursively();
    Write(home_ + QStringLiteral("/.local/share/Trash"), "kein Ordner");
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbYes).Answer(forms::vbOK); // replace it; the failed replacing
    forms::ScopedDialogHandler scope(dialogs);
    Form().ExportAlbumTo(target_, QStringLiteral("Kopie"), false, false, false, false, false);
    const QStringList texts = Texts(dialogs);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Kopie.kvb"))) << texts[1].toStdString();
    EXPECT_TRUE(QFileInfo(target_ + QStringLiteral("/Kopie.kvb")).isDir());
    EXPECT_FALSE(QFile::exists(target_ + QStringLiteral("/Kopie.ktb")));
    EXPECT_EQ(Form().Album.Album_FileName, file);
    EXPECT_TRUE(Form().Album.Album_Changed);
}

TEST_F(AlbumExport, AnExportOntoTheAlbumsOwnFileIsRefused)
{
    struct Case {
        const char* what;
        const char* folder; // below the home folder
        bool copyAll;
    };
    const Case cases[] = {
        {"rebuilt copy", "/Alben", true},
        {"plain copy", "/Alben/", false},
        {"viewer album", "/Alben", true},
        {"through a link to the shelf", "/Verweis", true},
    };
    ASSERT_TRUE(QFile::link(shelf_, home_ + QStringLiteral("/Verweis")));
    const QString file = MakeUrlaub();
    Photos()[3]->HideInShow = true;
    const QByteArray saved = Read(file);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool viewer = QByteArray(c.what) == "viewer album";
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        Form().ExportAlbumTo(home_ + QLatin1String(c.folder), QStringLiteral("Urlaub"), c.copyAll, true,
                             viewer, false, false);
        ASSERT_EQ(dialogs.Calls().size(), 1u) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(
            dialogs.Calls()[0].text,
            QStringLiteral("Das Album kann nicht in seine eigene Albendatei exportiert werden. Bitte wählen "
                           "Sie einen anderen Ordner oder einen anderen Namen."));
        EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbExclamation);
        // The album file, its photos and the album in memory are untouched.
        EXPECT_EQ(Read(file), saved);
        EXPECT_EQ(FilesBelow(shelf_ + QStringLiteral("/Urlaub_Photos")),
                  QStringList{QStringLiteral("Foto.jpg")});
        EXPECT_EQ(Photos()[3]->FileName(), home_ + QStringLiteral("/Bilder/Bild.2004.jpg"));
        EXPECT_EQ(Form().Album.Album_Header_BgColor, -1);
        EXPECT_EQ(Form().Album.Album_FileName, file);
        EXPECT_FALSE(Form().Album.Album_Changed);
        EXPECT_EQ(Form().SelPage, 1);
        EXPECT_TRUE(Form().Enabled());
    }
}

TEST_F(AlbumExport, OnlyRegularFilesAreCopiedIntoTheViewerAlbum)
{
    // An item and a sound whose names point at folders full of files.
    Write(home_ + QStringLiteral("/Bilder/Ordner/innen.jpg"), "innen");
    Write(home_ + QStringLiteral("/Musik/Alben/lied.mp3"), "lied");
    Write(home_ + QStringLiteral("/Bilder/gut.jpg"), "gut");
    AddItem(home_ + QStringLiteral("/Bilder/gut.jpg"), home_ + QStringLiteral("/Musik/Alben"));
    AddItem(home_ + QStringLiteral("/Bilder/Ordner"));
    SaveAsOpen(QStringLiteral("Urlaub"));
    testsupport::UrlCatcher catcher({QStringLiteral("file")});
    forms::ScriptedDialogs dialogs;
    dialogs.Answer(forms::vbYes).Answer(forms::vbYes); // go on after each failed copy
    forms::ScopedDialogHandler scope(dialogs);
    Form().ExportAlbumTo(target_, QStringLiteral("Urlaub"), true, false, true, false, false);
    EXPECT_EQ(Texts(dialogs),
              (QStringList{QStringLiteral("Die Datei\r\n    ") + home_ +
                               QStringLiteral("/Musik/Alben\r\nkonnte nicht kopiert "
                                              "werden. Möchten Sie mit den anderen Dateien fortfahren?"),
                           QStringLiteral("Die Datei\r\n    ") + home_ +
                               QStringLiteral("/Bilder/Ordner\r\nkonnte nicht kopiert "
                                              "werden. Möchten Sie mit den anderen Dateien fortfahren?")}));
    EXPECT_EQ(FilesBelow(target_ + QStringLiteral("/Urlaub_Photos")), QStringList{QStringLiteral("gut.jpg")});
}

TEST_F(AlbumExport, EditsAreWrittenIntoTheCopyAtThePhotosFullSize)
{
    const QString panorama = home_ + QStringLiteral("/Bilder/Panorama.jpg");
    QDir().mkpath(home_ + QStringLiteral("/Bilder"));
    ASSERT_TRUE(testsupport::WritePanorama(panorama, 40000, 1200));
    AddItem(panorama).Arc = 180;
    SaveAsOpen(QStringLiteral("Weit"));
    struct Case {
        const char* what;
        int format; // the format dialog's option: 0 keep, 2 BMP
        const char* written;
    };
    const Case cases[] = {{"the photo's own format", 0, "/Weit_Photos/Panorama.jpg"},
                          {"as BMP", 2, "/Weit_Photos/Panorama.bmp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = target_ + u'/' + QString::number(c.format);
        QDir().mkpath(folder);
        frmSavePicSet::ScriptedUser = [&c](frmSavePicSet& dialog) {
            if (c.format != 0)
                testsupport::Click(dialog.optFormat[size_t(c.format)]);
            testsupport::ClickButton(dialog.btnOK);
        };
        testsupport::UrlCatcher catcher({QStringLiteral("file")});
        forms::ScriptedDialogs dialogs;
        forms::ScopedDialogHandler scope(dialogs);
        // "Einstellungen übernehmen": the copy's photos with their edits.
        Form().ExportAlbumTo(folder, QStringLiteral("Weit"), true, false, false, false, true);
        frmSavePicSet::ScriptedUser = nullptr;
        EXPECT_TRUE(dialogs.Calls().empty()) << Texts(dialogs).join(u'\n').toStdString();
        const testsupport::FullSizeLook look = testsupport::LookAtFullSize(folder + QLatin1String(c.written));
        EXPECT_EQ(look.size, QSize(40000, 1200)) << "never smaller than the photo";
        EXPECT_TRUE(testsupport::NearColour(look.topLeft, testsupport::kPanoramaRight))
            << "turned half round";
        EXPECT_TRUE(testsupport::NearColour(look.bottomRight, testsupport::kPanoramaLeft));
        QDir(folder).removeRecursively();
        // The copy is the open album now: the source again.
        shelltest::EditorAlbum().ClearPhotos();
        AddItem(panorama).Arc = 180;
        SaveAsOpen(QStringLiteral("Weit"));
    }
}

namespace {

// Answers as scripted; before each message box, `before` runs: what another
// program does meanwhile.
class DialogsWhileOthersWork : public forms::ScriptedDialogs {
public:
    std::function<void()> before;
    int32_t MessageBox(const forms::MessageBoxRequest& request) override
    {
        if (before)
            before();
        return ScriptedDialogs::MessageBox(request);
    }
};

} // namespace

// A viewer export that stops takes back what it wrote, and only that: a
// file that another program put into the new photos folder meanwhile stays,
// and so does the folder that holds it.
TEST_F(AlbumExport, AFileAnotherProgramPutIntoTheNewPhotosFolderSurvivesAStop)
{
    const QString file = MakeUrlaub();
    QFile::remove(home_ + QStringLiteral("/Bilder/Bild.2004.jpg")); // the third item's file is missing
    const QString others = target_ + QStringLiteral("/Urlaub_Photos/fremd.txt");
    DialogsWhileOthersWork dialogs;
    dialogs.before = [&] {
        if (!QFile::exists(others))
            Write(others, "fremd");
    };
    dialogs.Answer(forms::vbOK).Answer(forms::vbNo); // the shell's error, then: do not go on
    forms::ScopedDialogHandler scope(dialogs);
    Form().ExportAlbumTo(target_, QStringLiteral("Urlaub"), true, true, true, false, false);
    ASSERT_EQ(dialogs.Calls().size(), 2u) << Texts(dialogs).join(u'\n').toStdString();
    EXPECT_EQ(FilesWithContent(target_), QStringList{QStringLiteral("Urlaub_Photos/fremd.txt=fremd")});
    EXPECT_EQ(Form().Album.Album_FileName, file);
}

// Where the export cannot note what it is about to write (a full stick), it
// writes nothing: it says so, and the album it was to replace stays whole in
// its place; the open album stays as it was.
TEST_F(AlbumExport, AnExportThatCannotNoteWhatItWritesWritesNothing)
{
    struct Case {
        const char* what;
        bool copyAll, withViewer;
    };
    const Case cases[] = {
        {"plain copy", false, false}, {"rebuilt copy", true, false}, {"viewer album", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRowBesideAnOldUrlaub();
        const QString file = MakeUrlaub();
        const QStringList before = FilesWithContent(target_);
        QStringList made; // what appeared in the target meanwhile
        sys::detail::AppendFaultForTesting = [&](const QString&) {
            // The album there was set aside before the first note.
            for (const QString& name : QDir(target_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                if (!made.contains(name))
                    made << name;
            return ENOSPC;
        };
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbYes).Answer(forms::vbOK);
        {
            forms::ScopedDialogHandler scope(dialogs);
            Form().ExportAlbumTo(target_, QStringLiteral("Urlaub"), c.copyAll, false, c.withViewer, false,
                                 false);
        }
        sys::detail::AppendFaultForTesting = nullptr;
        ASSERT_EQ(dialogs.Calls().size(), 2u) << Texts(dialogs).join(u'\n').toStdString();
        EXPECT_EQ(dialogs.Calls()[1].text,
                  QStringLiteral("Das Album konnte nicht in den Ordner\r\n    ") + target_ +
                      QStringLiteral("\r\nexportiert werden: Dort lässt sich nicht vermerken, was der Export "
                                     "schreibt.\r\n    ") +
                      sys::ErrorText(ENOSPC) +
                      QStringLiteral("\r\n\r\nWas davon schon dort lag, ist wieder entfernt."));
        EXPECT_EQ(dialogs.Calls()[1].icon, forms::vbCritical);
        EXPECT_EQ(made, QStringList()) << "made before its note";
        EXPECT_EQ(FilesWithContent(target_), before);
        EXPECT_EQ(QDir(target_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"Urlaub.kvb", "Urlaub_Photos"}));
        EXPECT_EQ(Form().Album.Album_FileName, file);
        EXPECT_TRUE(Form().Enabled());
    }
}
