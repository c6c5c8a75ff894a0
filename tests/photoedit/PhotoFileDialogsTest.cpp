// The store settings dialog, the photos-folder tidying dialog with its file
// rules, and the renderer's progress window.
#include "core/CStringStack.h"
#include "core/modKorviGlobals.h"
#include "core/modRegTools.h"
#include "photoedit/frmOrphan.h"
#include "photoedit/frmSavePic.h"
#include "photoedit/frmSavePicSet.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Form.h"
#include "platform/shell/Trash.h"
#include "support/Snapshot.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

void Snapshot(forms::Form& form, const char* name)
{
    form.Show();
    const QImage shot = form.Widget()->grab().toImage();
    EXPECT_FALSE(testsupport::SaveSnapshot(shot, QString::fromLatin1(name)).isEmpty());
}

class PhotoFileDialogs : public ::testing::Test {
protected:
    void TearDown() override
    {
        frmSavePicSet::ScriptedUser = nullptr;
        frmOrphan::ScriptedUser = nullptr;
        forms::Unload<frmSavePicSet>();
        forms::Unload<frmOrphan>();
        forms::Unload<frmSavePic>();
    }
};

TEST_F(PhotoFileDialogs, StoreSettingsReturnWhatTheControlsSay)
{
    struct Case {
        const char* what;
        int option;
        bool turn, bright, cut;
        int quality;
        bool useOriginal;
        int32_t fmt, settings;
    };
    const Case cases[] = {
        {"defaults", 0, true, true, true, 100, false, 0, 7},
        {"JPEG, turn only", 1, true, false, false, 40, false, 1, 1},
        {"BMP, curve and cut", 2, false, true, true, 75, false, 2, 6},
        {"nothing ticked", 1, false, false, false, 0, false, 1, 0},
        {"writing over the originals keeps the format", 2, true, true, true, 60, true, 0, 7},
    };
    for (const Case& c : cases) {
        frmSavePicSet& dialog = forms::Instance<frmSavePicSet>();
        dialog.UseOriginal = c.useOriginal;
        frmSavePicSet::ScriptedUser = [&](frmSavePicSet& d) {
            d.optFormat[size_t(c.option)].SetValue(true);
            d.chkTurn.SetValue(c.turn ? forms::vbChecked : forms::vbUnchecked);
            d.chkBright.SetValue(c.bright ? forms::vbChecked : forms::vbUnchecked);
            d.chkCut.SetValue(c.cut ? forms::vbChecked : forms::vbUnchecked);
            d.sldQuality.SetValue(c.quality);
            d.btnOK_Click();
        };
        dialog.ShowModal();
        EXPECT_TRUE(dialog.Out_OK) << c.what;
        EXPECT_EQ(dialog.Out_Fmt, c.fmt) << c.what;
        EXPECT_EQ(dialog.Out_Settings, c.settings) << c.what;
        EXPECT_EQ(dialog.Out_Quality, c.quality) << c.what;
        forms::Unload<frmSavePicSet>();
    }

    // Cancel, and a dialog closed otherwise, leave Out_OK false.
    frmSavePicSet::ScriptedUser = [](frmSavePicSet& d) { d.btnCancel_Click(); };
    forms::Instance<frmSavePicSet>().ShowModal();
    EXPECT_FALSE(forms::Instance<frmSavePicSet>().Out_OK);
    forms::Unload<frmSavePicSet>();
    frmSavePicSet::ScriptedUser = [](frmSavePicSet&) {};
    forms::Instance<frmSavePicSet>().ShowModal();
    EXPECT_FALSE(forms::Instance<frmSavePicSet>().Out_OK);
}

TEST_F(PhotoFileDialogs, StoreSettingsTextsAndQualityControls)
{
    frmSavePicSet& dialog = forms::Instance<frmSavePicSet>();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Bearbeitungen in Photodateien speichern"));
    dialog.Export = true;
    dialog.Singular();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Photodatei exportieren"));
    EXPECT_EQ(dialog.optFormat[1].Caption(), QStringLiteral("Als JPEG-Datei speichern"));
    dialog.Plural();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Photodateien exportieren"));
    EXPECT_EQ(dialog.optFormat[2].Caption(), QStringLiteral("Als BMP-Dateien speichern"));

    // BMP has no quality; JPEG and keeping the format have one.
    dialog.optFormat[2].SetValue(true);
    EXPECT_FALSE(dialog.sldQuality.Enabled());
    EXPECT_FALSE(dialog.fraQual.Enabled());
    EXPECT_FALSE(dialog.lblLowQual.Enabled());
    dialog.optFormat[0].SetValue(true);
    EXPECT_TRUE(dialog.sldQuality.Enabled());
    EXPECT_TRUE(dialog.lblHighQual.Enabled());

    dialog.optFormat[1].SetValue(true);
    Snapshot(dialog, "photoedit_store_settings");
}

class Orphans : public PhotoFileDialogs {
protected:
    void SetUp() override
    {
        folder_ = testsupport::HomeDir() + "/Alben/Reise_Photos";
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
    moved.AddItem(testsupport::HomeDir() + "/Bilder/verschoben.jpg|verschoben.jpg");
    int32_t total = 0;
    // Used paths as the items give them: another case, a trailing separator.
    const QStringList used = {folder_ + "/A.jpg", folder_ + "/klang.mp3/", QString()};
    const QStringList orphans = frmOrphan::ListOrphanFiles(folder_, used, &moved, total);
    EXPECT_EQ(orphans, (QStringList{folder_ + "/b.JPG", folder_ + "/c.bmp", folder_ + "/ohne"}));
    EXPECT_EQ(total, 6);

    EXPECT_EQ(frmOrphan::ListOrphanFiles(testsupport::HomeDir() + "/fehlt", {}, nullptr, total),
              QStringList());
    EXPECT_EQ(total, 0);
}

TEST_F(Orphans, DialogShowsTheFilesAndAnswersLikeItsButtonsAndKeys)
{
    struct Case {
        const char* what;
        std::function<void(frmOrphan&)> act;
        int32_t result;
    };
    const Case cases[] = {
        {"Ja", [](frmOrphan& d) { d.cmdYes_Click(); }, 1},
        {"Nein", [](frmOrphan& d) { d.cmdNo_Click(); }, 2},
        {"Abbrechen", [](frmOrphan& d) { d.cmdCancel_Click(); }, 0},
        {"J",
         [](frmOrphan& d) {
             int k = 'j';
             d.Form_KeyPress(k);
         },
         1},
        {"Y",
         [](frmOrphan& d) {
             int k = 'Y';
             d.Form_KeyPress(k);
         },
         1},
        {"N",
         [](frmOrphan& d) {
             int k = 'n';
             d.Form_KeyPress(k);
         },
         2},
        {"closed", [](frmOrphan& d) { d.Unload(forms::vbFormControlMenu); }, 0},
    };
    for (const Case& c : cases) {
        frmOrphan& dialog = forms::Instance<frmOrphan>();
        dialog.SetAlbName(QStringLiteral("Reise"));
        dialog.AddItem(folder_ + "/b.JPG");
        dialog.AddItem(folder_ + "/c.bmp");
        dialog.AddItem(folder_ + "/e.jpg");
        dialog.AddItem(folder_ + "/ohne");
        EXPECT_EQ(dialog.lblAlbName.Caption(), QStringLiteral("Reise")) << c.what;
        ASSERT_EQ(dialog.lvList.Count(), 4) << c.what;
        EXPECT_EQ(dialog.lvList.Roots()[0]->Text(), QStringLiteral("b.JPG"));
        // One icon per extension, compared in lower case.
        EXPECT_EQ(dialog.lvList.Roots()[0]->Image(), dialog.lvList.Roots()[2]->Image()) << c.what;
        frmOrphan::ScriptedUser = c.act;
        dialog.ShowModal();
        EXPECT_EQ(dialog.Result, c.result) << c.what;
        forms::Unload<frmOrphan>();
    }
}

TEST_F(Orphans, YesMovesTheFilesToTheTrash)
{
    int32_t total = 0;
    const QStringList orphans = frmOrphan::ListOrphanFiles(
        folder_, {folder_ + "/a.jpg", folder_ + "/klang.mp3", folder_ + "/verschoben.jpg"}, nullptr, total);
    ASSERT_EQ(orphans.size(), 3);
    EXPECT_TRUE(frmOrphan::RemoveOrphanFiles(folder_, orphans, orphans.size() == total));
    const QString trash = shell::HomeTrashFolder() + "/files";
    for (const QString name : {"b.JPG", "c.bmp", "ohne"}) {
        EXPECT_FALSE(QFile::exists(folder_ + "/" + name)) << name.toStdString();
        EXPECT_TRUE(QFile::exists(trash + "/" + name)) << name.toStdString();
    }
    EXPECT_TRUE(QFile::exists(folder_ + "/a.jpg"));
    EXPECT_TRUE(QFile::exists(folder_ + "/Thumbs.db"));

    // Every file unused: thumbs.db goes too; the folder stays while anything
    // else is left in it (a sub-folder, a hidden file), and goes once it is empty.
    const QStringList rest = frmOrphan::ListOrphanFiles(folder_, {}, nullptr, total);
    EXPECT_TRUE(frmOrphan::RemoveOrphanFiles(folder_, rest, rest.size() == total));
    EXPECT_FALSE(QFile::exists(folder_ + "/Thumbs.db"));
    EXPECT_TRUE(QFile::exists(folder_ + "/Unterordner/d.jpg"));
    EXPECT_TRUE(QFile::exists(folder_ + "/.versteckt"));
    ASSERT_TRUE(QDir(folder_ + "/Unterordner").removeRecursively());
    ASSERT_TRUE(QFile::remove(folder_ + "/.versteckt"));
    Touch(folder_ + "/z.jpg");
    const QStringList last = frmOrphan::ListOrphanFiles(folder_, {}, nullptr, total);
    EXPECT_TRUE(frmOrphan::RemoveOrphanFiles(folder_, last, last.size() == total));
    EXPECT_FALSE(QDir(folder_).exists())
        << QDir(folder_)
               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
               .join(",")
               .toStdString();
    EXPECT_TRUE(QFile::exists(trash + "/z.jpg"));
}

TEST_F(Orphans, Snapshots)
{
    frmOrphan& dialog = forms::Instance<frmOrphan>();
    dialog.SetAlbName(QStringLiteral("Reise nach Rom"));
    for (const char* name : {"b.JPG", "c.bmp", "klang.mp3", "ohne"})
        dialog.AddItem(folder_ + "/" + QString::fromLatin1(name));
    dialog.AfterNoSave();
    EXPECT_TRUE(dialog.Label5.Caption().startsWith(QStringLiteral("Dabei handelt es sich wahrscheinlich")));
    Snapshot(dialog, "photoedit_tidy_photos_folder");

    frmSavePic& progress = forms::Instance<frmSavePic>();
    EXPECT_FALSE(progress.ProgBar.Visible());
    progress.ProgBar.SetVisible(true);
    progress.ProgBar.SetMax(10);
    progress.ProgBar.SetValue(4);
    Snapshot(progress, "photoedit_store_progress");
}

} // namespace
