// Open-with in the photo menu: the programs listed for the marked item's
// file, the menu's elements grown and shrunk, and the chosen program started
// with the file; failures reported.
#include "../platform/shell/OpenWithDesktop.h"
#include "QuietStart.h"
#include "core/CPhoto.h"
#include "core/QStringPrint.h"
#include "platform/forms/Dialogs.h"
#include "shell/QuietStart.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "shell/modKorviVerbs.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

using openwithtest::DesktopFolders;

namespace {

// Fixture whose desktop entries all call small recorder programs, so a test learns what was
// started by reading one file. Tests write entries, mark an album item, then either load the menu
// or call PhotoEdit. The desktop_ member is constructed before SetUp runs and destroyed after
// TearDown.
class Verbs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ends in a slash because program names are appended to it directly.
        bin_ = QDir::homePath() + QStringLiteral("/bin/");
        record_ = QDir::homePath() + QStringLiteral("/record.txt");
        // All three programs share one record path, so a single look at record_ covers whichever
        // of them was started.
        for (const char* name : {"view", "edit", "print"})
            DesktopFolders::Recorder(bin_ + QString::fromLatin1(name), record_);
    }
    void TearDown() override
    {
        // Menu elements grown by one test must not reach the next: the menu test starts by
        // expecting the single untouched "[verbs]" element.
        forms::Unload<frmMain>();
        forms::Unload<frmEmpty>();
    }
    // types is a semicolon-ended list of MIME types; program is a bare name from bin_. "view"
    // gives Exec=<home>/bin/view %f, where %f is replaced by the one chosen file.
    void Entry(const QString& id, const QString& name, const QString& program, const QString& types)
    {
        DesktopFolders::Entry(DesktopFolders::DataHome(), id,
                              "Name=" + name + "\nExec=" + bin_ + program + " %f\nMimeType=" + types + "\n");
    }
    // Makes item 1 of the album the marked one, with file fileName.
    frmMain& MarkItem(const QString& fileName)
    {
        frmMain& main = shelltest::LoadMainWindowQuietly();
        // Bound before the album is cleared and read after the append, so this relies on Photos()
        // returning the album's own container and not a copy. Items count from 1, and the new
        // photo is therefore photos[1].
        const auto& photos = shelltest::EditorAlbum().Photos();
        shelltest::EditorAlbum().ClearPhotos();
        shelltest::EditorAlbum().AppendPhoto(std::make_shared<CPhoto>());
        photos[1]->SetFileName(fileName);
        main.Album.Album_MarkedPhoto = 1;
        return main;
    }
    // Gives each element as "caption|tag", the tag being the desktop entry's id. An empty tag
    // leaves a trailing bar, as in "Öffnen|".
    static QStringList Captions(const frmEmpty& menus)
    {
        QStringList captions;
        for (const auto& item : menus.mnuVerbs)
            captions << item->Caption() + QStringLiteral("|") + item->Tag;
        return captions;
    }
    DesktopFolders desktop_;
    QString bin_, record_;
};

} // namespace

TEST_F(Verbs, ReadingATypeListsItsProgramsOnceOrFallsBackToOpen)
{
    Entry("viewer.desktop", "Bildbetrachter", "view", "image/jpeg;");
    Entry("edit.desktop", "Bearbeiter", "edit", "image/jpeg;image/*;");
    Entry("print.desktop", "Drucken", "print", "image/*;");
    std::unique_ptr<CStringLongStringStack> verbs;
    modKorvi::ReadShellVerbs(QStringLiteral(".jpg"), verbs);
    ASSERT_TRUE(verbs);
    // The second call adds to the list the first one created. edit.desktop declares both types and
    // must still appear once, so three programs come out of four matches.
    modKorvi::ReadShellVerbs(QStringLiteral("image/*"), verbs);
    QStringList got;
    for (int32_t i = 1; i <= verbs->Count(); ++i)
        got << verbs->ItemText(i) + "|" + verbs->ItemData(i);
    EXPECT_EQ(got, (QStringList{"Bearbeiter|edit.desktop", "Bildbetrachter|viewer.desktop",
                                "Drucken|print.desktop"}));

    // A type nobody registered: one "Öffnen" that opens with the default program.
    std::unique_ptr<CStringLongStringStack> none;
    // None of the entries above names a video type. The fallback item carries empty data, which
    // stands for the default program.
    modKorvi::ReadShellVerbs(QStringLiteral(".avi"), none);
    ASSERT_EQ(none->Count(), 1);
    EXPECT_EQ(none->ItemText(1), QStringLiteral("Öffnen"));
    EXPECT_TRUE(none->ItemData(1).isEmpty());
}

TEST_F(Verbs, TheMenuFollowsTheMarkedItemsType)
{
    Entry("viewer.desktop", "Bildbetrachter", "view", "image/jpeg;video/x-msvideo;");
    Entry("edit.desktop", "Fotos & mehr", "edit", "image/jpeg;");
    Entry("print.desktop", "Drucken", "print", "image/*;");
    frmEmpty& menus = forms::Instance<frmEmpty>();

    // No marked item: the elements stay as they were.
    shelltest::LoadMainWindowQuietly().Album.Album_MarkedPhoto = 0;
    menus.LoadVerbs();
    EXPECT_EQ(Captions(menus), QStringList{"[verbs]|"});

    // A photo: its own programs, then the ones for every image; an "&" in a
    // name is shown, not taken as an access key.
    MarkItem(QDir::homePath() + QStringLiteral("/Bilder/a.JPG"));
    menus.LoadVerbs();
    // The expected order follows neither the captions nor the order in which the entries were
    // written: edit.desktop precedes viewer.desktop although "Fotos" sorts after "Bildbetrachter".
    EXPECT_EQ(Captions(menus), (QStringList{"Fotos && mehr|edit.desktop", "Bildbetrachter|viewer.desktop",
                                            "Drucken|print.desktop"}));
    // Kept to prove that shrinking from three elements to one reuses element 0 instead of building
    // a new one.
    forms::Menu* first = menus.mnuVerbs[0].get();

    // A video reads only its own type; the surplus elements go, element 0 stays.
    MarkItem(QDir::homePath() + QStringLiteral("/Bilder/b.avi"));
    menus.LoadVerbs();
    EXPECT_EQ(Captions(menus), QStringList{"Bildbetrachter|viewer.desktop"});
    EXPECT_EQ(menus.mnuVerbs[0].get(), first);
    // The parent menu must lose the surplus items too, not just the mnuVerbs array.
    EXPECT_EQ(menus.mnuOpenPhoto.Items().size(), 1u);

    // A type without programs: "Öffnen", the default program.
    MarkItem(QDir::homePath() + QStringLiteral("/Bilder/c.xyz"));
    menus.LoadVerbs();
    EXPECT_EQ(Captions(menus), QStringList{"Öffnen|"});
}

TEST_F(Verbs, ChoosingAProgramStartsItWithTheFile)
{
    // Spaces, both kinds of quotes and a dollar sign: the name arrives unchanged only if it is
    // passed as one argument and no shell expands it.
    const QString file = QDir::homePath() + QStringLiteral("/Bilder/Urlaub \"am\" 'See' $HOME.jpg");
    DesktopFolders::Write(file, QByteArray::fromHex("ffd8ffe000104a464946"));
    Entry("viewer.desktop", "Bildbetrachter", "view", "image/jpeg;");
    Entry("edit.desktop", "Bearbeiter", "edit", "image/jpeg;");
    frmMain& main = MarkItem(file);
    frmEmpty& menus = forms::Instance<frmEmpty>();
    menus.LoadVerbs();
    ASSERT_EQ(menus.mnuVerbs.size(), 2u);
    menus.mnuVerbs[1]->Click(); // "Bearbeiter"
    // The program runs as its own process, so its record may appear some time after Click returns.
    const QStringList record = DesktopFolders::WaitForRecord(record_);
    ASSERT_EQ(record.size(), 2);
    EXPECT_EQ(record[1], file);
    (void)main;
}

TEST_F(Verbs, AFileThatCannotBeOpenedIsReported)
{
    const QString file = QDir::homePath() + QStringLiteral("/Bilder/da.jpg");
    DesktopFolders::Write(file, QByteArray::fromHex("ffd8ffe000104a464946"));
    // Written without the fixture's Entry, which would put bin_ in front of the program path. It
    // has no MimeType line, so it is reached by its id alone.
    DesktopFolders::Entry(DesktopFolders::DataHome(), "gone.desktop", "Name=Weg\nExec=/nowhere/prog %f\n");
    struct Case {
        QString fileName, action;
    };
    // The empty action in the last case asks for the default program, so the missing file is
    // reported on that path as well.
    const Case cases[] = {
        {file, QStringLiteral("gone.desktop")},                              // program missing
        {file, QStringLiteral("unknown.desktop")},                           // no such entry
        {QDir::homePath() + QStringLiteral("/Bilder/fehlt.jpg"), QString()}, // file missing
    };
    for (const Case& c : cases) {
        frmMain& main = MarkItem(c.fileName);
        forms::ScriptedDialogs dialogs;
        dialogs.Answer(forms::vbOK);
        {
            forms::ScopedDialogHandler scoped(dialogs);
            main.PhotoEdit(c.action);
        }
        // Exactly one message for each failure; the assertion also guards the Calls()[0] reads
        // that follow.
        ASSERT_EQ(dialogs.Calls().size(), 1u) << c.action.toStdString();
        EXPECT_EQ(dialogs.Calls()[0].text, QStringLiteral("Datei konnte nicht geöffnet werden"));
        EXPECT_EQ(dialogs.Calls()[0].icon, forms::vbExclamation);
    }
}

TEST_F(Verbs, OnlyPicturesAndVideosGoToTheDesktopsPrograms)
{
    // Entries of an album may name any file; the chosen program gets only
    // pictures and videos, known by what the file holds.
    Entry("viewer.desktop", "Bildbetrachter", "view", "image/jpeg;application/x-shellscript;text/plain;");
    const QString script = QDir::homePath() + QStringLiteral("/Bilder/urlaub.jpg.sh");
    DesktopFolders::Write(script, "#!/bin/sh\necho hallo\n");
    // A picture's name over the same script content: judged by its extension, this file would
    // pass.
    const QString disguised = QDir::homePath() + QStringLiteral("/Bilder/bild.jpg");
    DesktopFolders::Write(disguised, "#!/bin/sh\necho hallo\n");
    const QString text = QDir::homePath() + QStringLiteral("/Bilder/liste.txt");
    DesktopFolders::Write(text, "Strand, Berge\n");
    for (const QString& file : {script, disguised, text}) {
        frmMain& main = MarkItem(file);
        forms::ScriptedDialogs dialogs;
        // One answer for each PhotoEdit call below, since both the named program and the default
        // one must refuse the file.
        dialogs.Answer(forms::vbOK);
        dialogs.Answer(forms::vbOK);
        {
            forms::ScopedDialogHandler scoped(dialogs);
            main.PhotoEdit(QStringLiteral("viewer.desktop"));
            main.PhotoEdit(QString());
        }
        ASSERT_EQ(dialogs.Calls().size(), 2u) << file.toStdString();
        EXPECT_EQ(dialogs.Calls()[0].text, QStringLiteral("Datei konnte nicht geöffnet werden"));
    }
    // A wrongly started program would write its record with a delay, so checking at once could
    // miss it.
    QThread::msleep(200);
    EXPECT_FALSE(QFile::exists(record_));

    // A real picture and a real video go.
    const QString photo = QDir::homePath() + QStringLiteral("/Bilder/strand.jpg");
    DesktopFolders::Write(photo, QByteArray::fromHex("ffd8ffe000104a464946"));
    frmMain& main = MarkItem(photo);
    main.PhotoEdit(QStringLiteral("viewer.desktop"));
    // The same entry now starts its program, which shows that the absent record above was due to
    // the files and not to a broken entry.
    const QStringList record = DesktopFolders::WaitForRecord(record_);
    ASSERT_EQ(record.size(), 2);
    EXPECT_EQ(record[1], photo);
}
