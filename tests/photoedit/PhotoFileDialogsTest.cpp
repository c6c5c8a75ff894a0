// The store settings dialog, the photos-folder tidying dialog with its file
// rules, and the renderer's progress window.
#include "core/AlbumDocument.h"
#include "core/CStringStack.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "photoedit/frmOrphan.h"
#include "photoedit/frmPicSaveSet2.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/frmSavePicSet.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/shell/FileTypes.h"
#include "platform/sys/Trash.h"
#include "shell/modKorviStart.h"
#include "support/ButtonClick.h"
#include "support/ControlClick.h"
#include "support/ProgramData.h"
#include "support/QuietEditor.h"
#include "support/RunUntil.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSet>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Writes a single byte, so the file exists and isn't empty; an existing file of that name is cut
// back to it. QFile makes no folders, so the parent must already exist. A failed ASSERT_TRUE here
// leaves just this helper: the calling test is marked as failed but runs on.
void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// The form is shown without a modal loop, grabbed and left open; unloading it is up to the caller
// or the fixture's TearDown. An empty path coming back from SaveSnapshot counts as a failed save.
void Snapshot(forms::Form& form, const char* name)
{
    form.Show();
    const QImage shot = form.Widget()->grab().toImage();
    EXPECT_FALSE(testsupport::SaveSnapshot(shot, QString::fromLatin1(name)).isEmpty());
}

// Common ground for the dialog tests. A test puts a lambda into a dialog's static ScriptedUser,
// and ShowModal runs it in place of a person at the controls. The lambda has to end the dialog, by
// a button, a key or the close box, and the test then reads the results from the form, which must
// still be loaded.
class PhotoFileDialogs : public ::testing::Test {
protected:
    // The program's skins, so that the dialogs look as they do for the user:
    // the main window's first buttons already draw from them.
    void SetUp() override
    {
        modKorvi::ProgramFolderOverride = testsupport::ProgramDataDir();
        modKorvi::AppPath = testsupport::ProgramDataDir();
        shelltest::StartEditorQuietly();
    }
    void TearDown() override
    {
        // The hooks are static and outlive the test, while many of the lambdas capture the test's
        // locals by reference. Left in place they would point to variables that are gone by the
        // time the next test opens the same dialog.
        frmSavePicSet::ScriptedUser = nullptr;
        frmPicSaveSet2::ScriptedUser = nullptr;
        frmOrphan::ScriptedUser = nullptr;
        // All four dialogs are unloaded here whichever of them the test opened, so a test may end,
        // or stop at a failed ASSERT, with its dialog still loaded. The main window goes after
        // them.
        forms::Unload<frmSavePicSet>();
        forms::Unload<frmPicSaveSet2>();
        forms::Unload<frmOrphan>();
        forms::Unload<frmSavePic>();
        shelltest::UnloadMainWindowQuietly();
        modKorvi::ProgramFolderOverride.clear();
    }
};

// Sets the quality slider with the keys: to its low end, then a page (10)
// and a step (1) at a time.
void SetQualityByKeys(forms::Slider& slider, int value)
{
    // With 75 this sends Home, seven times PageUp and five times Right: 0, then 70, then 75. With
    // 100 it is ten pages and no single step. Qt widgets ignore key presses while disabled, so the
    // slider has to be enabled when this is called.
    QWidget* w = slider.Widget();
    auto key = [w](int code) {
        QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(w, &down);
    };
    key(Qt::Key_Home);
    for (int i = 0; i < value / 10; ++i)
        key(Qt::Key_PageUp);
    for (int i = 0; i < value % 10; ++i)
        key(Qt::Key_Right);
}

// The close box of a window.
void CloseWindow(forms::Form& form)
{
    // sendEvent delivers the event before it returns, so the form has already handled its closing
    // when the script goes on.
    QCloseEvent close;
    QApplication::sendEvent(form.Widget(), &close);
}

TEST_F(PhotoFileDialogs, TheQualityCaptionsLieOnTheFramesOwnGround)
{
    // "geringe Dateigröße" and "hohe Qualität" under the slider: beside and
    // after their texts the frame shows one ground, no patch of another grey.
    frmSavePicSet& dialog = forms::Instance<frmSavePicSet>();
    // Has to be set before ShowModal, which is what runs it.
    frmSavePicSet::ScriptedUser = [&](frmSavePicSet& d) {
        // The dialog must be laid out and painted before the grab, so the pending events are
        // worked off first.
        d.Show();
        forms::DoEvents();
        const QImage shown = d.ClientWidget()->grab().toImage();
        testsupport::SaveSnapshot(shown, QStringLiteral("store-settings"));
        // The labels' positions count from the frame's corner, the picture's pixels from the
        // client area's; this offset takes one to the other.
        const QPoint frame(d.fraQual.Left(), d.fraQual.Top());
        // The middle of the gap between the two captions. With the left label at 10, 60 wide, and
        // the right one starting at 150, x is (10 + 60 + 150) / 2 = 110, halfway between 70 and
        // 150.
        const QPoint between =
            frame + QPoint((d.lblLowQual.Left() + d.lblLowQual.Width() + d.lblHighQual.Left()) / 2,
                           d.lblLowQual.Top() + d.lblLowQual.Height() / 2);
        const QRgb ground = shown.pixel(between);
        // The loop goes over pointers so that the address can tell which caption it is, and so at
        // which end to take the pixel.
        for (const forms::Label* label : {&d.lblLowQual, &d.lblHighQual}) {
            // The label's last pixels on the left caption and its first on
            // the right one hold no text.
            const int x = label == &d.lblLowQual ? label->Left() + label->Width() - 2 : label->Left() + 1;
            const QPoint inLabel = frame + QPoint(x, label->Top() + label->Height() / 2);
            EXPECT_EQ(shown.pixel(inLabel), ground) << label->Caption().toStdString();
        }
        // Without this click nothing would end the modal dialog.
        testsupport::ClickButton(d.btnCancel);
    };
    dialog.ShowModal();
    forms::Unload<frmSavePicSet>();
}

// Each row is played into a freshly loaded dialog, then the Out_ fields are compared with the
// row's last columns.
TEST_F(PhotoFileDialogs, StoreSettingsReturnWhatTheControlsSay)
{
    // option, turn, bright, cut and quality are the state the controls shall end up in; fmt and
    // settings are what the dialog must make of it.
    struct Case {
        const char* what;
        int option;
        bool turn, bright, cut;
        int quality;
        bool useOriginal;
        int32_t fmt, settings;
    };
    // fmt follows the chosen option: 0 keeps the format, 1 is JPEG, 2 is BMP. settings is a sum of
    // bits: turning alone gives 1, curve and cut together 6, all three 7, none 0.
    const Case cases[] = {
        {"defaults", 0, true, true, true, 100, false, 0, 7},
        {"JPEG, turn only", 1, true, false, false, 40, false, 1, 1},
        {"BMP, curve and cut", 2, false, true, true, 75, false, 2, 6},
        {"nothing ticked", 1, false, false, false, 0, false, 1, 0},
        {"writing over the originals keeps the format", 0, true, true, true, 60, true, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmSavePicSet& dialog = forms::Instance<frmSavePicSet>();
        // Set before ShowModal, because the script already expects the two other formats to be
        // disabled by it.
        dialog.UseOriginal = c.useOriginal;
        frmSavePicSet::ScriptedUser = [&](frmSavePicSet& d) {
            // Writing over the originals leaves only keeping the format.
            EXPECT_EQ(d.optFormat[1].Enabled(), !c.useOriginal);
            EXPECT_EQ(d.optFormat[2].Enabled(), !c.useOriginal);
            // The quality is set while the slider is enabled, BMP chosen after it.
            SetQualityByKeys(d.sldQuality, c.quality);
            // Option 0 is chosen from the start, so the rows with 0 need no click.
            if (c.option != 0)
                testsupport::Click(d.optFormat[size_t(c.option)]);
            // A click toggles, and the three boxes start out ticked. So just the ones that shall
            // end up unticked are clicked; clicking for true would switch them off.
            if (!c.turn)
                testsupport::Click(d.chkTurn);
            if (!c.bright)
                testsupport::Click(d.chkBright);
            if (!c.cut)
                testsupport::Click(d.chkCut);
            testsupport::ClickButton(d.btnOK);
        };
        dialog.ShowModal();
        // ShowModal has returned but the form is still loaded, so its fields can be read. In the
        // BMP row the quality of 75 comes back although that format disables the slider.
        EXPECT_TRUE(dialog.Out_OK);
        EXPECT_EQ(dialog.Out_Fmt, c.fmt);
        EXPECT_EQ(dialog.Out_Settings, c.settings);
        EXPECT_EQ(dialog.Out_Quality, c.quality);
        // Unloading gives the next row a dialog with its default state; otherwise the clicks of
        // this row would carry over.
        forms::Unload<frmSavePicSet>();
    }

    // Cancel, and the window's close box, leave Out_OK false.
    frmSavePicSet::ScriptedUser = [](frmSavePicSet& d) { testsupport::ClickButton(d.btnCancel); };
    // Instance hands out the same form until it is unloaded, so the check on the next line sees
    // the dialog that was just cancelled.
    forms::Instance<frmSavePicSet>().ShowModal();
    EXPECT_FALSE(forms::Instance<frmSavePicSet>().Out_OK);
    forms::Unload<frmSavePicSet>();
    frmSavePicSet::ScriptedUser = [](frmSavePicSet& d) { CloseWindow(d); };
    forms::Instance<frmSavePicSet>().ShowModal();
    EXPECT_FALSE(forms::Instance<frmSavePicSet>().Out_OK);
}

// Works on the form directly, without ShowModal or a script: captions and enabled states can be
// read and changed with no dialog open.
TEST_F(PhotoFileDialogs, StoreSettingsTextsAndQualityControls)
{
    frmSavePicSet& dialog = forms::Instance<frmSavePicSet>();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Bearbeitungen in Photodateien speichern"));
    // Export has to be set before Singular or Plural, since the texts are chosen in those calls.
    // Either may be called again on the same form, as Plural is below, and replaces the earlier
    // wording.
    dialog.Export = true;
    dialog.Singular();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Photodatei exportieren"));
    EXPECT_EQ(dialog.optFormat[1].Caption(), QStringLiteral("Als JPEG-Datei speichern"));
    dialog.Plural();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Photodateien exportieren"));
    EXPECT_EQ(dialog.optFormat[2].Caption(), QStringLiteral("Als BMP-Dateien speichern"));

    // BMP has no quality; JPEG and keeping the format have one.
    testsupport::Click(dialog.optFormat[2]);
    EXPECT_FALSE(dialog.sldQuality.Enabled());
    EXPECT_FALSE(dialog.fraQual.Enabled());
    EXPECT_FALSE(dialog.lblLowQual.Enabled());
    // Going back from BMP must enable the controls again, not just disable them once.
    testsupport::Click(dialog.optFormat[0]);
    EXPECT_TRUE(dialog.sldQuality.Enabled());
    EXPECT_TRUE(dialog.lblHighQual.Enabled());

    testsupport::Click(dialog.optFormat[1]);
    Snapshot(dialog, "photoedit_store_settings");
}

TEST_F(PhotoFileDialogs, WhereToStoreEditsReturnsWhatTheControlsSay)
{
    // overwrite and copyUnaltered are what the script clicks; the last three are the results.
    // KeepUnaltered is the reverse of its check box: ticking "don't keep" in the second row turns
    // true into false.
    struct Case {
        const char* what;
        int setup; // 0 several photos, 1 one photo in the photos folder, 2 one photo elsewhere
        bool overwrite, copyUnaltered;
        bool okClicked, overwriteOld, keepUnaltered;
    };
    const Case cases[] = {
        {"several, new files", 0, false, false, true, false, true},
        {"several, new files, unaltered ones copied too", 0, false, true, true, false, false},
        {"several, over the originals", 0, true, false, true, true, true},
        {"one in the photos folder, new file", 1, false, false, true, false, true},
        {"one elsewhere, over the original", 2, true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmPicSaveSet2& dialog = forms::Instance<frmPicSaveSet2>();
        // Singular is told whether the one photo lies in the photos folder: setup 1 passes true,
        // setup 2 false.
        if (c.setup == 0)
            dialog.Plural();
        else
            dialog.Singular(c.setup == 1);
        frmPicSaveSet2::ScriptedUser = [&](frmPicSaveSet2& d) {
            if (c.copyUnaltered)
                testsupport::Click(d.chkDontKeepUnaltered);
            if (c.overwrite)
                testsupport::Click(d.optOldFile);
            testsupport::ClickButton(d.btnOK);
        };
        dialog.ShowModal();
        EXPECT_EQ(dialog.OKClicked, c.okClicked);
        EXPECT_EQ(dialog.OverwriteOld, c.overwriteOld);
        EXPECT_EQ(dialog.KeepUnaltered, c.keepUnaltered);
        forms::Unload<frmPicSaveSet2>();
    }

    // Cancel and the close box leave OKClicked false.
    for (const auto& leave : std::vector<std::function<void(frmPicSaveSet2&)>>{
             [](frmPicSaveSet2& d) { testsupport::ClickButton(d.btnCancel); },
             [](frmPicSaveSet2& d) { CloseWindow(d); }}) {
        frmPicSaveSet2::ScriptedUser = [&](frmPicSaveSet2& d) {
            // A choice is made first, so the dialog is left with something changed and must still
            // not report OK.
            testsupport::Click(d.optOldFile);
            leave(d);
        };
        forms::Instance<frmPicSaveSet2>().ShowModal();
        EXPECT_FALSE(forms::Instance<frmPicSaveSet2>().OKClicked);
        forms::Unload<frmPicSaveSet2>();
    }
}

TEST_F(PhotoFileDialogs, WhereToStoreEditsShowsTheHintOrTheHoppingWarning)
{
    // What each choice shows: hint, second warning, copy box, warning.
    struct Case {
        const char* what;
        int setup;
        bool overwrite;
        bool hint, warning2, copyBox, warning;
        const char* hintText;
    };
    // hint also stands for Picture2 and warning for Picture1, as each icon comes and goes with its
    // text. The second warning belongs to new files, except for a single photo from elsewhere.
    // hintText is compared in the overwriting rows too: the caption is set even while the label is
    // hidden.
    const Case cases[] = {
        {"several, new files", 0, false, true, true, true, false, "Bei Photos, deren Photodateien"},
        {"one in the photos folder", 1, false, true, true, false, false, "Die bisherige Version"},
        {"one elsewhere", 2, false, true, false, false, false,
         "Die Originaldatei bleibt bei dieser Aktion unangetastet."},
        {"several, over the originals", 0, true, false, false, false, true, "Bei Photos"},
        {"one elsewhere, over the original", 2, true, false, false, false, true, "Die Originaldatei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmPicSaveSet2& d = forms::Instance<frmPicSaveSet2>();
        if (c.setup == 0)
            d.Plural();
        else
            d.Singular(c.setup == 1);
        // Shown without a modal loop, so the test itself can click and read what is visible.
        d.Show();
        if (c.overwrite)
            testsupport::Click(d.optOldFile);
        EXPECT_EQ(d.lblHint.Visible(), c.hint);
        EXPECT_EQ(d.Picture2.Visible(), c.hint);
        EXPECT_EQ(d.lblWarning2.Visible(), c.warning2);
        EXPECT_EQ(d.chkDontKeepUnaltered.Visible(), c.copyBox);
        EXPECT_EQ(d.lblWarning.Visible(), c.warning);
        EXPECT_EQ(d.Picture1.Visible(), c.warning);
        EXPECT_TRUE(d.lblHint.Caption().startsWith(QString::fromUtf8(c.hintText)));
        if (c.setup == 0 && !c.overwrite)
            Snapshot(d, "photoedit_where_to_store_edits");
        if (c.overwrite) {
            Snapshot(d, "photoedit_where_to_store_edits_overwrite");
            // The warning's icon hops up and down while the dialog is open.
            QSet<int> tops;
            // Collects the different heights at which the icon is seen and stops at the second. An
            // icon that stands still leaves one entry when the limit of 400 runs out, and the
            // check below fails.
            testsupport::RunUntil(
                [&] {
                    tops.insert(d.Picture1.Top());
                    return tops.size() >= 2;
                },
                400);
            EXPECT_EQ(tops.size(), 2);
            // And back to new files: the hint returns.
            testsupport::Click(d.OptNewFile);
            EXPECT_TRUE(d.lblHint.Visible());
            EXPECT_FALSE(d.Picture1.Visible());
        }
        forms::Unload<frmPicSaveSet2>();
    }
}

// Adds a photos folder with a sample of each kind the file rules tell apart: plain photos, an
// upper-case extension, a sound, a name without extension, a hidden file, Thumbs.db and a file in
// a sub-folder.
class Orphans : public PhotoFileDialogs {
protected:
    void SetUp() override
    {
        // The base class must run first: it starts the editor the dialogs need.
        PhotoFileDialogs::SetUp();
        folder_ = testsupport::HomeDir() + "/Alben/Reise_Photos";
        // mkpath makes the missing parents as well, so this one call provides folder_ itself for
        // the files below.
        QDir().mkpath(folder_ + "/Unterordner");
        for (const char* name :
             {"a.jpg", "b.JPG", "c.bmp", "klang.mp3", "verschoben.jpg", ".versteckt", "Thumbs.db", "ohne"})
            Touch(folder_ + "/" + QString::fromLatin1(name));
        Touch(folder_ + "/Unterordner/d.jpg");
    }
    QString folder_;
};

TEST_F(Orphans, ListsOnlyFilesNoItemUsesAndNothingMovedIn)
{
    CStringStack moved;
    // An entry is the source path, a bar and the file name in the photos folder; the name after
    // the bar matches the verschoben.jpg made in SetUp.
    moved.AddItem(testsupport::HomeDir() + "/Bilder/verschoben.jpg|verschoben.jpg");
    int32_t total = 0;
    // Used paths as the items give them: another case, a trailing separator.
    const QStringList used = {folder_ + "/A.jpg", folder_ + "/klang.mp3/", QString()};
    const QStringList orphans = AlbumDocument::ListOrphanFiles(folder_, used, &moved, total);
    EXPECT_EQ(orphans, (QStringList{folder_ + "/b.JPG", folder_ + "/c.bmp", folder_ + "/ohne"}));
    // total also counts the used and the moved files: a.jpg, b.JPG, c.bmp, klang.mp3, ohne and
    // verschoben.jpg. The hidden file, Thumbs.db and the sub-folder's d.jpg are not in it.
    EXPECT_EQ(total, 6);

    // A folder that doesn't exist gives an empty list and sets total back from 6 to 0. The list of
    // moved files may be null.
    EXPECT_EQ(AlbumDocument::ListOrphanFiles(testsupport::HomeDir() + "/fehlt", {}, nullptr, total),
              QStringList());
    EXPECT_EQ(total, 0);
}

TEST_F(Orphans, AreListedInTheOrderAPersonReadsTheirNumbers)
{
    for (const char* name : {"Rest10.jpg", "Rest2.jpg", "rest1.jpg", "Rest100.jpg", "Rest02.jpg"})
        Touch(folder_ + "/" + QString::fromLatin1(name));
    int32_t total = 0;
    QStringList names;
    for (const QString& path : AlbumDocument::ListOrphanFiles(folder_, {}, nullptr, total))
        names << QFileInfo(path).fileName();
    // Runs of digits compare by value and letters without regard to case: 1, 2, 02, 10, 100. Plain
    // text order would put Rest10 before Rest2. 2 and 02 are equal in value, and the one without
    // the leading zero comes first.
    EXPECT_EQ(names, (QStringList{"a.jpg", "b.JPG", "c.bmp", "klang.mp3", "ohne", "rest1.jpg", "Rest2.jpg",
                                  "Rest02.jpg", "Rest10.jpg", "Rest100.jpg", "verschoben.jpg"}));
}

TEST_F(Orphans, DialogShowsTheFilesAndAnswersLikeItsButtonsAndKeys)
{
    // result is the dialog's answer: 1 for yes, 2 for no, 0 for cancelled or closed.
    struct Case {
        const char* what;
        std::function<void(frmOrphan&)> act;
        int32_t result;
    };
    // A key as the user types it, with the list in front.
    auto type = [](frmOrphan& d, int key, const char* text) {
        // The event carries the text as well as the key code, as a real key press does. The rows
        // use both small and capital letters.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(d.lvList.Widget(), &down);
    };
    const Case cases[] = {
        {"Ja", [](frmOrphan& d) { testsupport::ClickButton(d.cmdYes); }, 1},
        {"Nein", [](frmOrphan& d) { testsupport::ClickButton(d.cmdNo); }, 2},
        {"Abbrechen", [](frmOrphan& d) { testsupport::ClickButton(d.cmdCancel); }, 0},
        {"J", [&](frmOrphan& d) { type(d, Qt::Key_J, "j"); }, 1},
        {"Y", [&](frmOrphan& d) { type(d, Qt::Key_Y, "Y"); }, 1},
        {"N", [&](frmOrphan& d) { type(d, Qt::Key_N, "n"); }, 2},
        // Return where the shown dialog puts the keyboard keeps the files.
        {"Return",
         [](frmOrphan& d) {
             d.Show();
             forms::DoEvents();
             // Return must go to whichever control the shown dialog has given the focus, as that
             // decides the answer. If no widget has the focus, for instance because the window was
             // not activated, the list gets the key.
             QWidget* focus = QApplication::focusWidget();
             QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
             QApplication::sendEvent(focus ? focus : d.lvList.Widget(), &down);
         },
         2},
        {"closed", [](frmOrphan& d) { CloseWindow(d); }, 0},
    };
    for (const Case& c : cases) {
        frmOrphan& dialog = forms::Instance<frmOrphan>();
        dialog.SetAlbName(QStringLiteral("Reise"));
        dialog.AddItem(folder_ + "/b.JPG");
        dialog.AddItem(folder_ + "/c.bmp");
        // SetUp makes no e.jpg, yet the row is expected in the list: the dialog shows the paths it
        // is given.
        dialog.AddItem(folder_ + "/e.jpg");
        dialog.AddItem(folder_ + "/ohne");
        EXPECT_EQ(dialog.lblAlbName.Caption(), QStringLiteral("Reise")) << c.what;
        // "Ja" moves the files to the trash, and the dialog says so.
        EXPECT_TRUE(dialog.Label4.Caption().contains(QStringLiteral("in den Papierkorb verschieben")));
        EXPECT_FALSE(dialog.Label4.Caption().contains(QStringLiteral("nicht rückgängig")));
        EXPECT_EQ(dialog.Label2.Caption(),
                  QStringLiteral("Möchten Sie diese nicht mehr benötigten Dateien in den Papierkorb verschieben?"));
        ASSERT_EQ(dialog.lvList.Count(), 4) << c.what;
        // Rows count from 1, and a row shows the bare file name, not the path that was added.
        EXPECT_EQ(dialog.lvList.Text(1), QStringLiteral("b.JPG"));
        frmOrphan::ScriptedUser = c.act;
        dialog.ShowModal();
        EXPECT_EQ(dialog.Result, c.result) << c.what;
        forms::Unload<frmOrphan>();
    }
}

TEST_F(Orphans, YesMovesTheFilesToTheTrash)
{
    int32_t total = 0;
    // Three of the six counted files are named as used, so b.JPG, c.bmp and ohne are left over.
    const QStringList orphans = AlbumDocument::ListOrphanFiles(
        folder_, {folder_ + "/a.jpg", folder_ + "/klang.mp3", folder_ + "/verschoben.jpg"}, nullptr, total);
    ASSERT_EQ(orphans.size(), 3);
    // The last argument says whether every counted file is unused. Here it is 3 == 6, so false,
    // and Thumbs.db must survive.
    EXPECT_TRUE(AlbumDocument().RemoveOrphanFiles(folder_, orphans, orphans.size() == total));
    const QString trash = sys::HomeTrashFolder() + "/files";
    for (const QString name : {"b.JPG", "c.bmp", "ohne"}) {
        // Both checks are needed: the first alone would also pass if the files were deleted
        // outright.
        EXPECT_FALSE(QFile::exists(folder_ + "/" + name)) << name.toStdString();
        EXPECT_TRUE(QFile::exists(trash + "/" + name)) << name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(folder_ + "/a.jpg"));
    EXPECT_TRUE(QFile::exists(folder_ + "/Thumbs.db"));

    // Every file unused: thumbs.db goes too; the folder stays while anything
    // else is left in it (a sub-folder, a hidden file), and goes once it is empty.
    const QStringList rest = AlbumDocument::ListOrphanFiles(folder_, {}, nullptr, total);
    EXPECT_TRUE(AlbumDocument().RemoveOrphanFiles(folder_, rest, rest.size() == total));
    EXPECT_FALSE(QFile::exists(folder_ + "/Thumbs.db"));
    EXPECT_TRUE(QFile::exists(folder_ + "/Unterordner/d.jpg"));
    EXPECT_TRUE(QFile::exists(folder_ + "/.versteckt"));
    // These two keep the folder from being empty, and the tidying leaves them alone, so the test
    // clears them itself. ASSERT, because the last round means nothing with either still there.
    ASSERT_TRUE(QDir(folder_ + "/Unterordner").removeRecursively());
    ASSERT_TRUE(QFile::remove(folder_ + "/.versteckt"));
    // One new file gives the last round something to move, 1 == 1, after which the folder is empty
    // and must go.
    Touch(folder_ + "/z.jpg");
    const QStringList last = AlbumDocument::ListOrphanFiles(folder_, {}, nullptr, total);
    EXPECT_TRUE(AlbumDocument().RemoveOrphanFiles(folder_, last, last.size() == total));
    // On failure the message lists what is still in the folder, hidden files included.
    EXPECT_FALSE(QDir(folder_).exists())
        << QDir(folder_)
               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
               .join(",")
               .toStdString();
    EXPECT_TRUE(QFile::exists(trash + "/z.jpg"));
}

TEST_F(Orphans, EachFileShowsTheSmallIconOfItsType)
{
    frmOrphan& dialog = forms::Instance<frmOrphan>();
    for (const char* name : {"b.JPG", "c.bmp", "e.jpg", "klang.mp3", "ohne"})
        dialog.AddItem(folder_ + "/" + QString::fromLatin1(name));
    ASSERT_EQ(dialog.lvList.Count(), 5);

    // One picture per extension, looked up in lower case; a name without
    // one under ".".
    EXPECT_EQ(dialog.IL.Count(), 4);
    EXPECT_EQ(dialog.lvList.SmallIcon(1), dialog.IL.IndexOf(QStringLiteral(".jpg")));
    EXPECT_EQ(dialog.lvList.SmallIcon(3), dialog.lvList.SmallIcon(1));
    EXPECT_EQ(dialog.lvList.SmallIcon(2), dialog.IL.IndexOf(QStringLiteral(".bmp")));
    EXPECT_EQ(dialog.lvList.SmallIcon(4), dialog.IL.IndexOf(QStringLiteral(".mp3")));
    EXPECT_EQ(dialog.lvList.SmallIcon(5), dialog.IL.IndexOf(QStringLiteral(".")));

    // The pictures are the system's icons of those types, 16 pixels square,
    // and a picture differs from a sound.
    for (const char* extension : {"jpg", "mp3"}) {
        // ExtensionIcon takes the extension without its dot, whereas the dialog's pictures are
        // filed under the name with the dot.
        const QImage want = shell::ExtensionIcon(QString::fromLatin1(extension), 16);
        const QImage got = dialog.IL.Picture(QLatin1Char('.') + QString::fromLatin1(extension));
        ASSERT_EQ(got.size(), QSize(16, 16)) << extension;
        // QImage counts images of different formats as unequal, so the picture is converted before
        // comparing.
        EXPECT_EQ(got.convertToFormat(QImage::Format_ARGB32), want) << extension;
        // Two blank images would pass the comparison above. So more than 40 of the 256 pixels must
        // also be more than half opaque; each comparison adds 0 or 1.
        int opaque = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                opaque += qAlpha(got.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 40) << extension << ": no icon drawn";
    }
    EXPECT_NE(dialog.IL.Picture(QStringLiteral(".jpg")), dialog.IL.Picture(QStringLiteral(".mp3")));
}

TEST_F(Orphans, Snapshots)
{
    frmOrphan& dialog = forms::Instance<frmOrphan>();
    dialog.SetAlbName(QStringLiteral("Reise nach Rom"));
    for (const char* name : {"b.JPG", "c.bmp", "klang.mp3", "ohne"})
        dialog.AddItem(folder_ + "/" + QString::fromLatin1(name));
    // Changes the explanation in Label5, so it has to come before both the check and the snapshot.
    dialog.AfterNoSave();
    EXPECT_TRUE(dialog.Label5.Caption().startsWith(QStringLiteral("Dabei handelt es sich wahrscheinlich")));
    Snapshot(dialog, "photoedit_tidy_photos_folder");

    frmSavePic& progress = forms::Instance<frmSavePic>();
    // The bar starts hidden and must be switched on, or the snapshot would show the window without
    // it.
    EXPECT_FALSE(progress.ProgBar.Visible());
    progress.ProgBar.SetVisible(true);
    // The maximum is set before the value, so that 4 is taken against 10 and the bar stands at two
    // fifths.
    progress.ProgBar.SetMax(10);
    progress.ProgBar.SetValue(4);
    Snapshot(progress, "photoedit_store_progress");
}

} // namespace
