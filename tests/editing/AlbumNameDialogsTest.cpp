// The new, rename and delete album dialogs as the user sees them: the
// program's icon beside the album's name and the program's own buttons; and
// the names they take: only those whose album files fit on the disk.
#include "PhotosPageFixture.h"
#include "core/modKorviGlobals.h"
#include "editing/frmAddPhotos.h"
#include "editing/frmDeleteAlbum.h"
#include "editing/frmNewAlbum.h"
#include "editing/frmRenameAlbum.h"
#include "gfx/COffScreenDC.h"
#include "gfx/modKorviIcons.h"
#include "library/LibraryPage.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/PictureBox.h"
#include "platform/sys/TextFile.h"
#include "shell/frmEmpty.h"
#include "support/ButtonClick.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/Snapshot.h"
#include "support/TextTyping.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFile>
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

TEST(AlbumNameDialogs, TheDeleteQuestionAnswersToJAndN)
{
    // Typed where the keyboard is, J answers "Ja" and N "Nein"; another
    // letter answers nothing.
    struct Case {
        Qt::Key key;
        const char* text;
        bool loaded, deleted;
    };
    const Case cases[] = {
        {Qt::Key_J, "j", false, true},
        {Qt::Key_J, "J", false, true},
        {Qt::Key_N, "n", false, false},
        {Qt::Key_A, "a", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        frmDeleteAlbum& d = forms::Instance<frmDeleteAlbum>();
        d.Show();
        forms::DoEvents();
        QWidget* keys = d.Command2.Face().Widget(); // Nein, the default button
        keys->setFocus();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
        QApplication::sendEvent(keys, &press);
        EXPECT_EQ(d.Loaded(), c.loaded);
        EXPECT_EQ(d.DlgBack_OKClicked, c.deleted);
        forms::Unload<frmDeleteAlbum>();
        forms::DoEvents();
    }
}

namespace {

// The main window on a shelf of the library, for names given in the new and
// rename dialogs through their own keys and buttons.
class AlbumNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedAppPath_ = modKorvi::AppPath;
        shelltest::StartEditorQuietly();
        modKorvi::AppPath = testsupport::ProgramDataDir();
        shelf_ = testsupport::HomeDir() + QStringLiteral("/Alben");
        QDir().mkpath(shelf_);
        modKorvi::CfgLibraryPath = shelf_;
        M().Library().SetShelfFolder(shelf_);
    }
    void TearDown() override
    {
        frmNewAlbum::ScriptedUser = nullptr;
        frmRenameAlbum::ScriptedUser = nullptr;
        frmAddPhotos::ScriptedUser = nullptr;
        forms::Unload<frmNewAlbum>();
        forms::Unload<frmRenameAlbum>();
        shelltest::UnloadMainWindowQuietly();
        modKorvi::AppPath = savedAppPath_;
    }
    static testsupport::EditorFace M() { return testsupport::Editor(); }
    // The names in the shelf folder, hidden ones too, without the shelf's order file.
    QStringList Listed() const
    {
        QStringList names =
            QDir(shelf_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(QStringLiteral("AlbOrder.lst"));
        return names;
    }
    static QStringList Prompts(const forms::ScriptedDialogs& dialogs)
    {
        QStringList texts;
        for (const auto& call : dialogs.Calls())
            if (call.kind == forms::ScriptedDialogs::Kind::MessageBox)
                texts << call.text;
        return texts;
    }
    // Types the name into the dialog's box and presses OK; a refused name
    // leaves the dialog open, and it is cancelled.
    template <typename Dialog> static void TypeAndConfirm(Dialog& d, const QString& name, bool retype = true)
    {
        d.Show();
        if (retype)
            testsupport::RetypeText(d.txtNewName, name);
        testsupport::ClickButton(d.Command1);
        if (d.Loaded())
            testsupport::ClickButton(d.Command2);
    }

    QString shelf_;
    QString savedAppPath_;
};

struct NameCase {
    const char* what;
    QString name;
    bool fits; // the name with "_Photos" within 255 bytes
};

QList<NameCase> NameCases()
{
    const QString umlauts = QStringLiteral("Äöü");
    return {
        {"250 letters", QString(250, u'a'), false},
        {"250 with umlauts", umlauts + QString(247, u'b'), false},
        {"248 letters", QString(248, u'c'), true},
        {"248 with umlauts", umlauts + QString(245, u'd'), false},
        {"245 with umlauts, 248 bytes", umlauts + QString(242, u'e'), true},
    };
}

} // namespace

// A new album whose files' names would not fit is refused with a message;
// one that fits is made, takes its photos into "<name>_Photos" and is saved.
TEST_F(AlbumNames, ANewAlbumsNameMustLeaveRoomForItsFiles)
{
    const QString pictures = testsupport::HomeDir() + QStringLiteral("/Bilder");
    for (const NameCase& c : NameCases()) {
        SCOPED_TRACE(c.what);
        QDir(shelf_).removeRecursively();
        QDir().mkpath(shelf_);
        QDir().mkpath(pictures);
        const QString photo = pictures + QStringLiteral("/bild.jpg");
        editingtest::WritePhoto(photo, 64, 48);
        forms::ScriptedDialogs dialogs;
        if (!c.fits)
            dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        frmNewAlbum::ScriptedUser = [&](frmNewAlbum& d) { TypeAndConfirm(d, c.name); };
        EXPECT_EQ(M().OpenAlbum(QString(), true), c.fits);
        if (!c.fits) {
            const QString prompt = Prompts(dialogs).join(u'\n');
            EXPECT_EQ(Prompts(dialogs).size(), 1);
            EXPECT_TRUE(prompt.startsWith(QStringLiteral("Der Name ist zu lang."))) << prompt.toStdString();
            EXPECT_TRUE(prompt.contains(QStringLiteral("höchstens 248 Zeichen")));
            EXPECT_TRUE(Listed().isEmpty());
            continue;
        }
        // The photo moved into the album's photos folder, then "Speichern".
        frmAddPhotos::ScriptedUser = [](frmAddPhotos& d) {
            d.Option3.SetValue(true);
            d.Option5.SetValue(true);
            testsupport::ClickButton(d.Command1);
        };
        QStringList files{photo};
        EXPECT_TRUE(M().AddPhotosFromFiles(files, false, 0));
        M().AlbEditBar_ItmClick(0, QStringLiteral("save"));
        EXPECT_TRUE(Prompts(dialogs).isEmpty()) << Prompts(dialogs).join(u'\n').toStdString();
        const QString album = shelf_ + u'/' + c.name;
        EXPECT_FALSE(QFile::exists(photo));
        EXPECT_TRUE(QFile::exists(album + QStringLiteral("_Photos/bild.jpg")));
        QFile saved(album + QStringLiteral(".kvb"));
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll().contains("<AlbumPhotosPath>\\bild.jpg"));
        EXPECT_FALSE(M().Album.Album_Changed);
        // Nothing half-written is left beside it.
        for (const QString& name : Listed())
            EXPECT_FALSE(sys::IsOwnTemporaryName(name)) << name.toStdString();
        M().Album.Album_Changed = false;
    }
}

// Renaming: a name whose files would not fit is refused in the dialog; the
// name left as it is keeps the album as it is, a backslash in it too.
TEST_F(AlbumNames, RenamingRefusesANameTooLongAndKeepsAnUnchangedOne)
{
    for (const NameCase& c : NameCases()) {
        SCOPED_TRACE(c.what);
        QDir(shelf_).removeRecursively();
        QDir().mkpath(shelf_ + QStringLiteral("/Kurz_Photos"));
        for (const char* part : {"/Kurz.kvb", "/Kurz_Photos/p.jpg"}) {
            QFile f(shelf_ + QLatin1String(part));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QString folder = shelf_;
        M().Library().GoToFolder(folder, false, 1, false, false);
        forms::ScriptedDialogs dialogs;
        if (!c.fits)
            dialogs.Answer(forms::vbOK);
        forms::ScopedDialogHandler scope(dialogs);
        frmRenameAlbum::ScriptedUser = [&](frmRenameAlbum& d) { TypeAndConfirm(d, c.name); };
        M().Library().RenameAlbum(int32_t(M().Library().AlbumNames().indexOf(QStringLiteral("Kurz"))) + 1);
        const QString kept = c.fits ? c.name : QStringLiteral("Kurz");
        EXPECT_TRUE(QFile::exists(shelf_ + u'/' + kept + QStringLiteral(".kvb")));
        EXPECT_TRUE(QFile::exists(shelf_ + u'/' + kept + QStringLiteral("_Photos/p.jpg")));
        if (c.fits) {
            EXPECT_TRUE(Prompts(dialogs).isEmpty()) << Prompts(dialogs).join(u'\n').toStdString();
        } else {
            const QString prompt = Prompts(dialogs).join(u'\n');
            EXPECT_EQ(Prompts(dialogs).size(), 1);
            EXPECT_TRUE(prompt.startsWith(QStringLiteral("Der Name ist zu lang."))) << prompt.toStdString();
        }
    }

    // "Schräg\strich", made elsewhere, confirmed as it stands.
    QDir(shelf_).removeRecursively();
    const QString name = QStringLiteral("Schräg\\strich");
    QDir().mkpath(shelf_ + u'/' + name + QStringLiteral("_Photos"));
    QFile(shelf_ + u'/' + name + QStringLiteral(".kvb")).open(QIODevice::WriteOnly);
    QString folder = shelf_;
    M().Library().GoToFolder(folder, false, 1, false, false);
    forms::ScriptedDialogs dialogs;
    forms::ScopedDialogHandler scope(dialogs);
    frmRenameAlbum::ScriptedUser = [&](frmRenameAlbum& d) {
        EXPECT_EQ(d.txtNewName.Text(), name);
        TypeAndConfirm(d, name, false);
    };
    M().Library().RenameAlbum(int32_t(M().Library().AlbumNames().indexOf(name)) + 1);
    EXPECT_EQ(Listed(), (QStringList{name + QStringLiteral(".kvb"), name + QStringLiteral("_Photos")}));
    EXPECT_TRUE(Prompts(dialogs).isEmpty()) << Prompts(dialogs).join(u'\n').toStdString();
}
