// The menu window: the items of every popup menu with their captions, key
// texts and states, and where a click on each item goes.
#include "QuietStart.h"
#include "core/CPhoto.h"
#include "core/QStringPrint.h"
#include "editing/frmDeleteAlbum.h"
#include "editing/frmRenameAlbum.h"
#include "import/frmAddFromCam.h"
#include "import/frmAddFromFld.h"
#include "library/LibraryPage.h"
#include "library/frmEditShelves.h"
#include "library/frmShelfNames.h"
#include "photoedit/frmBright.h"
#include "photoedit/frmCutMultiple.h"
#include "photoedit/frmPicSaveSet2.h"
#include "photoedit/frmTurn.h"
#include "platform/forms/Dialogs.h"
#include "shell/QuietStart.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "support/ButtonClick.h"

#include <QAction>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One line per item: its caption, then "(hidden)", "(off)", "(checked)" for
// the states that differ from the default; sub-items indented by two blanks.
void Describe(const forms::Menu& menu, const QString& indent, QStringList& lines)
{
    // Depth first: an item's own line is added before the lines of its sub-items, so the list
    // reads from top to bottom as the menu does.
    for (const forms::Menu* item : menu.Items()) {
        QString line = indent + item->Caption();
        if (!item->Visible())
            line += QStringLiteral(" (hidden)");
        if (!item->Enabled())
            line += QStringLiteral(" (off)");
        if (item->Checked())
            line += QStringLiteral(" (checked)");
        lines << line;
        // Sub-items are listed even below a hidden or disabled item. Each level adds two blanks,
        // so "[verbs]", two levels below the top entries of the photo menu, becomes "    [verbs]".
        Describe(*item, indent + QStringLiteral("  "), lines);
    }
}

// Collects the lines of a whole menu, starting without indent. The menu's own caption is not among
// them; just its items are.
QStringList Describe(const forms::Menu& menu)
{
    QStringList lines;
    Describe(menu, QString(), lines);
    return lines;
}

class MenuForm : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, which leaves the test body at once. The scripts are static
    // and capture locals of the test by reference, so none of these three may outlive the test
    // that set it. The photos go before the main window is unloaded, so it closes on an album
    // without photos.
    void TearDown() override
    {
        frmTurn::ScriptedUser = nullptr;
        frmBright::ScriptedUser = nullptr;
        frmCutMultiple::ScriptedUser = nullptr;
        shelltest::EditorAlbum().ClearPhotos();
        shelltest::UnloadMainWindowQuietly();
    }
};

} // namespace

TEST_F(MenuForm, EveryMenuHasItsCaptionsKeyTextsAndStates)
{
    frmEmpty& menus = forms::Instance<frmEmpty>();
    // A menu and the lines Describe must give for it, in order.
    struct Case {
        forms::Menu* menu;
        QStringList lines;
    };
    // A tab parts a caption from its key text, and "&" stands before the access letter. The same
    // command can carry a key text in one menu and none in another: "&Dunkler\t-" in
    // mnuPresContext is plain "&Dunkler" in PageViewPhotoMenu. Entries in square brackets are
    // compared literally, like all others, so they are the captions the items hold before anything
    // has filled them in.
    const Case cases[] = {
        {&menus.NewAddMenu,
         {"Von Digitalkamera", "Aus Ordner", "Einzelne Dateien", "Aus Album (hidden)", "-", "Mehr",
          "  &Video(s) hinzufügen...", "  &Leere Seite einfügen", "  &Zwischentitelseite einfügen",
          "  &Aktuelles Photo duplizieren"}},
        {&menus.mnuPresContext,
         {"Da&ueranimation beenden\tEingabetaste",
          "[next]",
          "&Vorheriges Bild\tRücktaste",
          "-",
          "Präsentationsmodus",
          "  Album-Show (checked)",
          "  Seitenansicht (Zwei Seiten)",
          "  Seitenansicht (Eine Seite)",
          "-",
          "&AutoShow\tS",
          "&Bisherige AutoShow-Zeit verwenden\tS",
          "&Keine AutoShow-Zeit verwenden\tW",
          "-",
          "&Drehung",
          "  90 Grad nach &links drehen\tL",
          "  180 &Grad drehen\tT",
          "  90 Grad nach &rechts drehen\tR",
          "&Helligkeit/Kontrast",
          "  &Dunkler\t-",
          "  &Heller\t+",
          "  -",
          "  Kontrast &verringern\tJ",
          "  Kontrast &erhöhen\tK",
          "  -",
          "  Helligkeit und Kontrast &zurücksetzen\t0",
          "&Lautstärke",
          "  &Lauter\tQ",
          "  L&eiser\tA",
          "-",
          "Hin&einzoomen\tBild-auf",
          "He&rauszoomen\tBild-ab (off)",
          "-",
          "Zurückschieben\tUmschalt+Links",
          "Vorschieben\tUmschalt+Rechts",
          "-",
          "&Zuschneiden\tC",
          "Beschrif&tung bearbeiten\tE",
          "&Aus Präsentation entfernen\tH",
          "-",
          "H&ilfe anzeigen\tF1",
          "Album-Show &beenden\tEsc"}},
        {&menus.mnuHelp,
         {"&Einstellungen...", "&Visuelle Effekte...", "-", "&Hilfe anzeigen\tF1", "&Hilfethemen\tStrg+F1",
          "Ei&nführung", "-", "&Info..."}},
        {&menus.mnuPhotoContext,
         {"&Aktionen",
          "  [open]",
          "    [verbs]",
          "  -",
          "  [export]",
          "  [store]",
          "&Entfernen",
          "&Vorschau",
          "-",
          "S&ound...",
          "&Drehen...",
          "&Helligkeit/Kontrast...",
          "&Zuschneiden...",
          "-",
          "An den &Anfang setzen",
          "An den &Schluss setzen",
          "-",
          "&Vorschaubild neu laden",
          "-",
          "Als De&ckblatt verwenden",
          "Auf &Willkommensseite verwenden",
          "-",
          "Alle &markieren"}},
        {&menus.mnuRecord, {"Von &diesem Photo an", "Von &Anfang an"}},
        {&menus.AlbumContextMenu, {"[mnuAlbumOpen]", "-", "Album &umbenennen...", "Album &löschen..."}},
        {&menus.ShelveContextMenu, {"Regal &umbenennen...", "Regal &löschen..."}},
        {&menus.PageViewMenu,
         {"&Nächste Seite\tNach-Rechts", "&Vorherige Seite\tNach-Links", "-", "Präsentationsmodus",
          "  Album-Show", "  Seitenansicht (Zwei Seiten)", "  Seitenansicht (Eine Seite)", "-",
          "&Schließen\tEsc"}},
        {&menus.PageViewPhotoMenu,
         {"&Nächste Seite\tNach-Rechts",
          "&Vorherige Seite\tNach-Links",
          "-",
          "Präsentationsmodus",
          "  Album-Show",
          "  Seitenansicht (Zwei Seiten)",
          "  Seitenansicht (Eine Seite)",
          "-",
          "&Drehung",
          "  90 Grad nach &links drehen",
          "  180 &Grad drehen",
          "  90 Grad nach &rechts drehen",
          "&Helligkeit/Kontrast",
          "  &Dunkler",
          "  &Heller",
          "  -",
          "  Kontrast &verringern",
          "  Kontrast &erhöhen",
          "  -",
          "  Helligkeit und Kontrast &zurücksetzen",
          "-",
          "Hin&einzoomen",
          "Herauszoomen (off)",
          "-",
          "Zurückschieben",
          "Vorschieben",
          "-",
          "&Zuschneiden",
          "&Beschriftung bearbeiten",
          "&Aus Präsentation entfernen",
          "&Seitenumbruch nach Photo erzwingen",
          "-",
          "&Schließen\tEsc"}},
        {&menus.mnuCover,
         {"[first]", "[last]", "-", "Präsentationsmodus", "  Album-Show", "  Seitenansicht (Zwei Seiten)",
          "  Seitenansicht (Eine Seite)"}},
    };
    // EXPECT rather than ASSERT, so that a difference in one menu doesn't hide those in the menus
    // after it. The top caption in the message tells which menu differs.
    for (const Case& c : cases)
        EXPECT_EQ(Describe(*c.menu), c.lines) << c.menu->Caption().toStdString();
}

TEST_F(MenuForm, TheAddMenuIsTheFirstOfTheBarAndTheBarIsNeverSeen)
{
    frmEmpty& menus = forms::Instance<frmEmpty>();
    EXPECT_FALSE(menus.Visible());
    // The order matters: the captions gathered from this array are compared as a list with the
    // names below, so a new menu goes to the same place in both.
    const forms::Menu* tops[] = {&menus.NewAddMenu,        &menus.mnuPresContext, &menus.mnuHelp,
                                 &menus.mnuPhotoContext,   &menus.mnuRecord,      &menus.AlbumContextMenu,
                                 &menus.ShelveContextMenu, &menus.PageViewMenu,   &menus.PageViewPhotoMenu,
                                 &menus.mnuCover};
    QStringList captions;
    for (const forms::Menu* top : tops) {
        captions << top->Caption();
        EXPECT_FALSE(top->Visible());
    }
    // The top captions are plain names, not texts for the user, and need not match the member:
    // mnuHelp is captioned "MainMenu" and NewAddMenu is captioned like its member.
    EXPECT_EQ(captions, (QStringList{"NewAddMenu", "PresentationContextMenu", "MainMenu", "PhotoContextMenu",
                                     "RecordMenu", "AlbumContextMenu", "ShelveContextMenu", "PageViewMenu",
                                     "PageViewPhotoMenu", "CoverMenu"}));
    // Loading the window again appends the key texts to the fresh items only once.
    forms::Unload<frmEmpty>();
    // Appending twice would end the caption in "\tEsc\tEsc". The window is fetched through
    // Instance again because menus was bound before the unload.
    EXPECT_EQ(forms::Instance<frmEmpty>().mnuPresClose.Caption(), QStringLiteral("Album-Show &beenden\tEsc"));
}

// One long run whose steps build on each other: the album saved for the rename and delete commands
// is the one opened afterwards, and the photos appended for the export are the ones the delete
// command works on at the end.
TEST_F(MenuForm, MainWindowCommandsOpenTheirDialogsAndTheAlbum)
{
    frmMain& main = shelltest::LoadMainWindowQuietly();
    frmEmpty& menus = forms::Instance<frmEmpty>();
    // The import dialogs come up modally on the photos page; the user closes them again.
    QStringList imports;
    // Must be called before the click, since the click doesn't return while the modal dialog is
    // open. The zero timer waits in the queue until the dialog's own event loop runs it. The
    // pointer argument is null and never read; it just carries the dialog's type.
    const auto closeWhenShown = [&](auto* dialog, const char* name) {
        using Dialog = std::remove_pointer_t<decltype(dialog)>;
        QTimer::singleShot(0, [&imports, &main, name] {
            // IsLoaded is asked first because Instance would otherwise load the window itself. A
            // dialog that never came up leaves no entry, and the comparison of imports then fails.
            if (forms::IsLoaded<Dialog>() && forms::Instance<Dialog>().Visible())
                imports << QStringLiteral("%1 on page %2")
                               .arg(QString::fromUtf8(name))
                               .arg(main.CurrentRegisterPage);
            forms::Unload<Dialog>();
        });
    };
    // Starting from page 0 makes "on page 1" prove that the command itself changed the page. It is
    // set back before the second command for the same reason.
    main.SetRegisterPage(0);
    closeWhenShown(static_cast<frmAddFromCam*>(nullptr), "camera");
    menus.mnuAddFromCam.Click();
    main.SetRegisterPage(0);
    closeWhenShown(static_cast<frmAddFromFld*>(nullptr), "folder");
    menus.mnuAddFromFolder.Click();
    EXPECT_EQ(imports, (QStringList{"camera on page 1", "folder on page 1"}));
    // The file entries ask for photos and videos, or for videos only.
    {
        forms::ScriptedDialogs dialogs;
        forms::ScopedDialogHandler scoped(dialogs);
        // One answer for each of the two clicks, used up in order.
        dialogs.AnswerCancel().AnswerCancel();
        menus.mnuAddPhotos.Click();
        menus.mnuAddVideos.Click();
        // ASSERT, because the checks below index both calls.
        ASSERT_EQ(dialogs.Calls().size(), 2u);
        EXPECT_EQ(dialogs.Calls()[0].kind, forms::ScriptedDialogs::Kind::OpenFile);
        EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Photo(s)/Video(s) hinzufügen"));
        EXPECT_EQ(dialogs.Calls()[1].kind, forms::ScriptedDialogs::Kind::OpenFile);
        EXPECT_EQ(dialogs.Calls()[1].title, QStringLiteral("Video(s) hinzufügen"));
    }
    // The upper bound equals the number of photos: 0 here, and 2 further down once one of three
    // has been removed.
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 0) << "cancelled: nothing added";

    // The album menu acts on the book it was opened on.
    const QString album = testsupport::HomeDir() + QStringLiteral("/Alben/Sommer.kvb");
    main.Album.Album_Header_Caption = QStringLiteral("Sommer");
    main.Album.Album_CoverName = QStringLiteral("Default");
    // The album is written to disk while its name is set; the fields are emptied right after. When
    // the open command later brings back file name and caption, they can't be leftovers in memory.
    ASSERT_TRUE(main.Album.SaveAlbum(album, false));
    main.Album.Album_FileName.clear();
    main.Album.Album_Header_Caption.clear();
    main.Library().SetBooks(QStringList{"Herbst", "Sommer"},
                            QStringList{testsupport::HomeDir() + QStringLiteral("/Alben/Herbst.kvb"), album});
    // Books count from 1, so 2 is "Sommer", the second of the two lists.
    main.Library().SetMenuBook(2);
    QStringList asked;
    // Both scripts note which album the dialog names and confirm nothing, so the file must still
    // be there for the open command below.
    frmRenameAlbum::ScriptedUser = [&](frmRenameAlbum& d) { asked << "rename " + d.lblAlbumName.Caption(); };
    frmDeleteAlbum::ScriptedUser = [&](frmDeleteAlbum& d) { asked << "delete " + d.lblAlbumName.Caption(); };
    menus.mnuAlbumRename.Click();
    menus.mnuAlbumDelete.Click();
    frmRenameAlbum::ScriptedUser = nullptr;
    frmDeleteAlbum::ScriptedUser = nullptr;
    EXPECT_EQ(asked, (QStringList{"rename Sommer", "delete Sommer"}));
    EXPECT_TRUE(QFileInfo::exists(album)) << "both cancelled";
    menus.mnuAlbumOpen.Click();
    EXPECT_EQ(main.Album.Album_FileName, album);
    EXPECT_EQ(main.Album.Album_Header_Caption, QStringLiteral("Sommer"));

    // The album menu ends the shelf view's click modes.
    main.Library().SetRegalDelMode(true);
    menus.mnuAlbumOpen.Click();
    EXPECT_FALSE(main.Library().DeleteMode());

    // The photo files' commands ask for their target.
    const auto& photos = shelltest::EditorAlbum().Photos();
    // The reference photos was taken before this and stays bound to the album's own list, which is
    // why back() below finds the photo just appended.
    shelltest::EditorAlbum().ClearPhotos();
    for (int i = 1; i <= 3; ++i) {
        shelltest::EditorAlbum().AppendPhoto(std::make_shared<CPhoto>());
        photos.back()->SetFileName(QStringLiteral("/bilder/%1.jpg").arg(i));
    }
    // The first photo is both selected and marked; the other two are neither.
    photos[1]->Selected = true;
    main.Album.Album_MarkedPhoto = 1;
    {
        forms::ScriptedDialogs dialogs;
        forms::DialogHandler* previous = forms::SetDialogHandler(&dialogs);
        // A single answer is enough: the export asks through the folder chooser, while the store
        // command opens its own dialog, frmPicSaveSet2, which the script cancels. Hence one
        // recorded call and one target dialog.
        dialogs.AnswerCancel();
        int targetDialogs = 0;
        frmPicSaveSet2::ScriptedUser = [&](frmPicSaveSet2& d) {
            ++targetDialogs;
            testsupport::ClickButton(d.btnCancel);
        };
        menus.mnuPhotoExport.Click();
        menus.mnuPhotoStore.Click();
        frmPicSaveSet2::ScriptedUser = nullptr;
        // Put back before the ASSERT below, which would leave the function while the handler still
        // pointed at the local dialogs.
        forms::SetDialogHandler(previous);
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].kind, forms::ScriptedDialogs::Kind::ChooseFolder);
        EXPECT_EQ(dialogs.Calls()[0].title,
                  QStringLiteral("In welchen Ordner sollen die Dateien exportiert werden?"));
        EXPECT_EQ(targetDialogs, 1);
    }

    // One selected item: the single-photo command; two or more: the one for many.
    struct SelectionCase {
        forms::Menu* item;
        int32_t selected;
        const char* shown; // the dialog the command opens, with the turn dialog's instruction
    };
    // The counts are those at which the choice shows: 1 against 2 for turning, 1 against 3 for
    // brightness. Cutting is tried with several items.
    const SelectionCase selectionCases[] = {
        {&menus.mnuPhotoRotate, 1, "turn: um das Photo zu drehen:"},
        {&menus.mnuPhotoRotate, 2, "turn: um die Photos zu drehen:"},
        {&menus.mnuPhotoBright, 1, "bright: one"},
        {&menus.mnuPhotoBright, 3, "bright: several"},
        {&menus.mnuPhotoCut, 2, "cut"},
    };
    QString shown;
    frmTurn::ScriptedUser = [&](frmTurn& dialog) {
        // Keeps what follows the last ", " of the instruction, so a label ending in ", um das
        // Photo zu drehen:" gives "turn: um das Photo zu drehen:".
        shown = QStringLiteral("turn: ") + dialog.Label1.Caption().section(QStringLiteral(", "), -1);
    };
    frmBright::ScriptedUser = [&](frmBright& dialog) {
        // Option1 is visible when the dialog serves several photos, which tells its two forms
        // apart.
        shown = dialog.Option1.Visible() ? QStringLiteral("bright: several") : QStringLiteral("bright: one");
    };
    frmCutMultiple::ScriptedUser = [&](frmCutMultiple&) { shown = QStringLiteral("cut"); };
    for (const SelectionCase& c : selectionCases) {
        // Just the count is changed, not the photos' own Selected marks: the count decides which
        // dialog opens.
        main.Album.SelectedCount = c.selected;
        // Emptied for each row, so a command that opens nothing can't pass with the text of the
        // row before.
        shown.clear();
        c.item->Click();
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.item->Caption().toStdString() << c.selected;
    }
    frmTurn::ScriptedUser = nullptr;
    frmBright::ScriptedUser = nullptr;
    frmCutMultiple::ScriptedUser = nullptr;
    // The last row left the count at 2; it must again agree with the one photo marked as selected
    // before something is removed.
    main.Album.SelectedCount = 1;
    menus.mnuPhotoDelete.Click();
    EXPECT_EQ(shelltest::EditorAlbum().PhotosUpperBound(), 2) << "the selected item is removed";
    shelltest::EditorAlbum().ClearPhotos();

    // The cover menu's modes.
    for (const auto& [item, mode] :
         {std::pair{&menus.mnuCoverPresMode2Pages, 2}, std::pair{&menus.mnuCoverPresMode1Page, 3},
          std::pair{&menus.mnuCoverPresModeShow, 1}}) {
        // The three modes differ, so an item that sets nothing is caught by the value left from
        // the one before: after 2 the next must read 3, then 1.
        item->Click();
        EXPECT_EQ(main.Album.Album_ShowMode, mode);
    }
}

TEST_F(MenuForm, ShelfCommandsActOnTheSelectedShelf)
{
    frmEmpty& menus = forms::Instance<frmEmpty>();
    frmEditShelves& shelves = forms::Instance<frmEditShelves>();
    QzKoShelves& tree = shelves.RegalTree;
    QStringList asked;
    frmRenameRegal::ScriptedUser = [&](frmRenameRegal& d) { asked << "rename " + d.lblAlbumName.Caption(); };
    // Nothing selected: nothing happens, nothing is reported.
    tree.SetSelectedItem(nullptr);
    menus.mnuRenameShelve.Click();
    menus.mnuDeleteShelve.Click();
    EXPECT_TRUE(asked.isEmpty());
    // The selected shelf is the one renamed; its delete is asked about first
    // (the question is answered No here).
    tree.Clear();
    // The root shelf: no relative node, and its path as key. The next call hangs "Urlaub" below it
    // by that key, and the check after the delete command finds the child by its own.
    tree.Add(nullptr, 0, QStringLiteral("/lib"), QStringLiteral("Meine Alben"));
    forms::Node* node = tree.Add(QStringLiteral("/lib"), forms::tvwChild, QStringLiteral("/lib/Urlaub"),
                                 QStringLiteral("Urlaub"));
    tree.SetSelectedItem(node);
    menus.mnuRenameShelve.Click();
    menus.mnuDeleteShelve.Click();
    // One entry in all: the clicks without a selection added none, and deleting doesn't go through
    // the rename dialog.
    EXPECT_EQ(asked, QStringList{"rename Urlaub"});
    EXPECT_NE(tree.Item(QStringLiteral("/lib/Urlaub")), nullptr);
    frmRenameRegal::ScriptedUser = nullptr;
}

TEST_F(MenuForm, PopupsGoThroughTheScriptWithTheirDefaultItem)
{
    frmMain& main = shelltest::LoadMainWindowQuietly();
    frmEmpty& menus = forms::Instance<frmEmpty>();
    QStringList seen;
    // Stands in for the user at the popup: it notes the menu and its default item as "menu|item",
    // then clicks that item if there is one. Without a default the part after the bar stays empty,
    // as in "RecordMenu|".
    frmEmpty::PopupScript = [&](forms::Menu& menu, forms::Menu* defaultItem, int, int, int) {
        seen << menu.Caption() + QStringLiteral("|") + (defaultItem ? defaultItem->Caption() : QString());
        if (defaultItem)
            defaultItem->Click();
    };
    main.Library().SetBooks(QStringList{"Urlaub"},
                            QStringList{testsupport::HomeDir() + QStringLiteral("/Alben/Urlaub.kvb")});
    main.Library().SetMenuBook(1);
    QStringList renamed;
    frmRenameAlbum::ScriptedUser = [&](frmRenameAlbum& d) { renamed << d.lblAlbumName.Caption(); };
    menus.Popup(main, menus.AlbumContextMenu, 10, 10, &menus.mnuAlbumRename);
    menus.PopupAtMouse(main, menus.mnuRecord);
    // Cleared here because the script captures seen, a local of this test, and TearDown doesn't
    // reset it.
    frmEmpty::PopupScript = nullptr;
    frmRenameAlbum::ScriptedUser = nullptr;
    EXPECT_EQ(seen, (QStringList{"AlbumContextMenu|Album &umbenennen...", "RecordMenu|"}));
    EXPECT_EQ(renamed, QStringList{"Urlaub"}) << "the default item asked for the new name";
}
