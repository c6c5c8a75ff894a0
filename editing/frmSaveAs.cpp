/*
 * Collects a name, a target and options for three ways of storing the open album. Page 0 fills the
 * DlgBack_ fields and closes with DlgBack_OKClicked true, so the saving is left to the caller.
 * Pages 1 and 2 run the export from here through ExportEditedAlbum and close with the flag false.
 * curPage_, set by SelectPage, decides which tree, checks and options Command1_Click uses. In both
 * branches AskSaveChanges comes after the checks, so a refused name or folder does not cause a
 * save.
 */
#include "editing/frmSaveAs.h"
#include "editing/frmNewAlbum.h"
#include "gfx/IconCollection.h"
#include "shell/modKorviHelp.h"

#include "core/AlbumDocument.h"
#include "core/AlbumGuards.h"
#include "core/GetIconModule.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "core/modSpclFolder.h"
#include "photoedit/EditorWindow.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/Folders.h"
#include "platform/sys/KnownFolders.h"
#include "platform/sys/SingleFiles.h"

namespace {

const QString kTitle = QStringLiteral("Tesmo Korvi");
const QString kTitle3 = QStringLiteral("Tesmo Korvi 3");

// The characters Windows forbids in file names. Slash and backslash would also turn a name into a
// path to another folder. Typed keys and CleanName both rely on this list.
bool IsNameCharToReplace(QChar c)
{
    return c == u'|' || c == u'>' || c == u'<' || c == u'?' || c == u':' || c == u'/' || c == u'\\' ||
           c == u'*' || c == u'"';
}

// Blanks and letter case are ignored, so " Urlaub.KVB " counts. Code that cuts the extension off
// must trim first, as ExportName does.
bool EndsWithAlbumExtension(const QString& name)
{
    return name.trimmed().toLower().endsWith(QLatin1String(".kvb"));
}

} // namespace

// ------------------------------------------------------------ the dialog

frmSaveAs::frmSaveAs()
    : Picture1(this), lblAlbumName(this, QStringLiteral("Neuer Name:")), txtNewName(this),
      Label1(nullptr, QStringLiteral("Ablegen in Regal:")), lblARegal(nullptr, QStringLiteral("Meine Alben")),
      RegalTree(nullptr),
      chkCopyPhotos(nullptr, QStringLiteral("Kopie des Photoordners unter neuem Namen erstellen")),
      Label2(nullptr, QStringLiteral("Abspeichern in Ordner:")),
      chkCopyContent(nullptr, QStringLiteral("Gesamten Albuminhalt kopieren")),
      chkDontCopyHidden(nullptr, QStringLiteral("Ausgeblendete Photos nicht mitkopieren")),
      chkOvertake1(nullptr, QStringLiteral("Bearbeitungen in die Photodateien übernehmen")),
      Label3(nullptr, QStringLiteral("Abspeichern in Ordner:")),
      chkNewFolder(nullptr, QStringLiteral("Neuen Unterordner im gewählten Ordner verwenden")),
      chkAutoPlay(nullptr, QStringLiteral("AutoPlay-Datei erstellen")),
      chkOvertake2(nullptr, QStringLiteral("Bearbeitungen in die Photodateien übernehmen")), treFlds(this),
      Frame1(this), Command1(this, QStringLiteral("Command1")), Command2(this, QStringLiteral("Command2")),
      btnHelp(this, QStringLiteral("btnHelp"))
{
    SetCaption(QStringLiteral("Album speichern unter"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 560, 430);
    KeyPreview = true;

    // The tab strip at the left.
    Picture1.Move(0, 0, 112, 430);
    const QStringList tabs{QStringLiteral("In Bibliothek"), QStringLiteral("In Ordner"),
                           QStringLiteral("Als Viewer")};
    // The tabs are 88 high with a gap of 8, so the third one starts at y 10 + 2 * 96 = 202. Each
    // handler captures its own copy of i and so keeps its page number.
    for (int i = 0; i < 3; ++i) {
        cmdLeft[size_t(i)] = std::make_unique<ctlButton>(&Picture1, QStringLiteral("cmdLeft"));
        cmdLeft[size_t(i)]->SetCaption(tabs[i]);
        cmdLeft[size_t(i)]->Move(6, 10 + i * 96, 100, 88);
        cmdLeft[size_t(i)]->Click = [this, i] { cmdLeft_Click(i); };
    }

    lblAlbumName.Move(124, 12, 420, 18);
    txtNewName.Move(124, 32, 420, 24);

    // One frame per page; only the current one shows.
    for (int i = 0; i < 3; ++i) {
        fraPage[size_t(i)] = std::make_unique<forms::Frame>(this);
        fraPage[size_t(i)]->SetBorderStyle(0);
        fraPage[size_t(i)]->Move(120, 64, 432, 300);
        fraPage[size_t(i)]->SetVisible(false);
    }
    // The page controls were constructed without a parent because the frames come into being only
    // in the loop above. Once in a frame, they are placed relative to it and show or hide with it.
    forms::Frame& page0 = *fraPage[0];
    Label1.SetContainer(&page0);
    lblARegal.SetContainer(&page0);
    RegalTree.SetContainer(&page0);
    chkCopyPhotos.SetContainer(&page0);
    Label1.Move(4, 4, 110, 18);
    lblARegal.Move(116, 4, 310, 18);
    RegalTree.Move(4, 26, 424, 236);
    chkCopyPhotos.Move(4, 272, 424, 22);
    chkCopyPhotos.SetEnabled(false);

    forms::Frame& page1 = *fraPage[1];
    Label2.SetContainer(&page1);
    chkCopyContent.SetContainer(&page1);
    chkDontCopyHidden.SetContainer(&page1);
    chkOvertake1.SetContainer(&page1);
    Label2.Move(4, 4, 424, 18);
    chkCopyContent.Move(4, 224, 424, 22);
    chkDontCopyHidden.Move(24, 248, 404, 22);
    chkOvertake1.Move(24, 272, 404, 22);
    // Set before the Click handlers are assigned, so none of them runs during construction. The
    // checked state agrees with the dependent boxes being enabled.
    chkCopyContent.SetValue(forms::vbChecked);

    forms::Frame& page2 = *fraPage[2];
    Label3.SetContainer(&page2);
    chkNewFolder.SetContainer(&page2);
    chkAutoPlay.SetContainer(&page2);
    chkOvertake2.SetContainer(&page2);
    Label3.Move(4, 4, 424, 18);
    chkNewFolder.Move(4, 224, 424, 22);
    chkAutoPlay.Move(4, 248, 424, 22);
    chkOvertake2.Move(4, 272, 424, 22);
    chkNewFolder.SetValue(forms::vbChecked);

    // Shared by pages 1 and 2, over their frames.
    treFlds.Move(124, 90, 424, 196);
    // The tree fills the gap both pages leave: their label ends at y 64 + 22 = 86 and their first
    // check box starts at 64 + 224 = 288, while the tree runs from 90 to 286. It stays hidden
    // until SelectPage turns to an export page.
    treFlds.tree.SetVisible(false);

    Frame1.Move(120, 368, 432, 2);
    Command1.SetCaption(QStringLiteral("OK"));
    Command2.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    Command1.Move(258, 380, 92, 30);
    Command2.Move(356, 380, 92, 30);
    btnHelp.Move(454, 380, 92, 30);
    Command1.SetDefault(true);
    Command2.SetCancel(true);

    RegalTree.NodeClick = [this](forms::Node& node) { RegalTree_NodeClick(node); };
    treFlds.Click = [this] { treFlds_Click(); };
    txtNewName.Change = [this] { txtNewName_Change(); };
    txtNewName.KeyPress = [this](int& key) { txtNewName_KeyPress(key); };
    chkCopyPhotos.Click = [this] { chkCopyPhotos_Click(); };
    chkCopyContent.Click = [this] { chkCopyContent_Click(); };
    chkOvertake1.Click = [this] { chkOvertake1_Click(); };
    chkOvertake2.Click = [this] { chkOvertake2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
}

frmSaveAs::~frmSaveAs() = default;

// Prepares a showing: flags, shelf list, start folder, tab icons, then page 0. The icons come
// before SelectPage because that call draws the tab it presses.
void frmSaveAs::Form_Load()
{
    DlgBack_OKClicked = false;
    DlgBack_CopyPhotos = false;

    // The shelves as they are now; the host learns of the top shelf first.
    RegalTree.RefreshList(false, QString());
    // The export tree starts at the user's documents folder; without one it keeps its own
    // selection.
    const QString documents = modSpclFolder::ExistingSpecialFolder(sys::CSIDL_PERSONAL);
    if (!documents.isEmpty())
        treFlds.FindPath(documents);

    for (auto& tab : cmdLeft) {
        tab->SetPlain(true);
        tab->UseLargeIcon = true;
    }
    cmdLeft[0]->UseKoIcon = true;
    cmdLeft[0]->SetIcon(17);
    // Without the cache, or when it returns no icon, the two export tabs get no icon set; they
    // still work.
    if (modKorvi::LargeIconCache) {
        const QString programFolder = modKorvi::AppPath;
        if (GetIconModule::HICON icon = modKorvi::LargeIconCache->GetIcon(programFolder))
            cmdLeft[1]->SetIcon(GetIconModule::IconImage(icon));
        if (GetIconModule::HICON icon =
                modKorvi::LargeIconCache->GetIcon(programFolder + modKorvi::ViewerFileName))
            cmdLeft[2]->SetIcon(GetIconModule::IconImage(icon));
    }
    curPage_ = -1;
    SelectPage(0);
    // Brings the tree in front of the page frames, which cover the same area and would otherwise
    // hide it.
    treFlds.tree.ZOrder(0);
}

// Follows the current page. The default branch serves page 0 and also the -1 that stands for no
// page.
QString frmSaveAs::HelpTopic() const
{
    switch (curPage_) {
    case 1:
        return QStringLiteral("usage_saveas_2");
    case 2:
        return QStringLiteral("usage_saveas_3");
    default:
        return QStringLiteral("usage_saveas");
    }
}

void frmSaveAs::Form_KeyDown(int& KeyCode, int)
{
    // 112 is the key code of F1. It is set to 0 so that the key counts as used up.
    if (KeyCode == 112) {
        KeyCode = 0;
        btnHelp_Click();
    }
}

void frmSaveAs::cmdLeft_Click(int Index)
{
    SelectPage(Index);
}

// Shows one page and makes the tabs act like radio buttons. A number outside 0 to 2 is ignored,
// since it would index past the three tabs and frames. Tabs are redrawn only where their pressed
// state changes.
void frmSaveAs::SelectPage(int32_t Page)
{
    if (Page < 0 || Page > 2)
        return;
    // Set before the call to treFlds_Click below, which reads it.
    curPage_ = Page;
    for (int i = 0; i < 3; ++i) {
        if (i == Page)
            continue;
        if (cmdLeft[size_t(i)]->Pressed) {
            cmdLeft[size_t(i)]->Pressed = false;
            cmdLeft[size_t(i)]->Draw();
        }
        fraPage[size_t(i)]->SetVisible(false);
    }
    ctlButton& tab = *cmdLeft[size_t(Page)];
    if (!tab.Pressed) {
        tab.Pressed = true;
        tab.Draw();
    }
    fraPage[size_t(Page)]->SetVisible(true);
    treFlds.tree.SetVisible(Page != 0);
    SetCaption(Page != 0 ? QStringLiteral("Album exportieren") : QStringLiteral("Album speichern unter"));
    // The folder already selected in the tree counts as chosen when an export page opens, though
    // nobody has clicked it there.
    if (Page != 0)
        treFlds_Click();
}

// Has the chosen target folder tidied of what killed runs left. It does so on the export pages
// alone and for a folder that exists.
void frmSaveAs::treFlds_Click()
{
    const QString folder = treFlds.CurrentPath();
    if (curPage_ != 0 && !folder.isEmpty() && modKorvi::DirExists(folder))
        modKorvi::TidyAfterKilledRuns(folder);
}

// A node's key is the shelf's folder path and is what the album path is built from; the full path
// of the node is just for display.
void frmSaveAs::RegalTree_NodeClick(forms::Node& Node)
{
    DlgBack_ToPath = Node.Key();
    lblARegal.SetCaption(Node.FullPath());
}

void frmSaveAs::txtNewName_Change()
{
    DlgBack_NewName = txtNewName.Text().trimmed();
}

// Text put in without key presses bypasses this handler, and Command1_Click cleans the whole name
// for that reason.
void frmSaveAs::txtNewName_KeyPress(int& KeyAscii)
{
    if (KeyAscii > 0 && KeyAscii < 0x10000 && IsNameCharToReplace(QChar(char16_t(KeyAscii))))
        KeyAscii = '-';
}

// Replaces character for character, so the length stays the same: "Rom: 1/2" becomes "Rom- 1-2".
// Nothing is trimmed. frmRenameAlbum uses it for single keys.
QString frmSaveAs::CleanName(const QString& Name)
{
    QString cleaned = Name;
    for (QChar& c : cleaned) {
        if (IsNameCharToReplace(c))
            c = u'-';
    }
    return cleaned;
}

void frmSaveAs::chkCopyPhotos_Click()
{
    DlgBack_CopyPhotos = chkCopyPhotos.Value() == forms::vbChecked;
}

// The two sub-options apply only when the whole content is copied. Switching it off disables both
// and clears chkOvertake1; switching it on takes that value over from chkOvertake2.
// chkDontCopyHidden is not changed, merely disabled.
void frmSaveAs::chkCopyContent_Click()
{
    const bool copyAll = chkCopyContent.Value() == forms::vbChecked;
    chkDontCopyHidden.SetEnabled(copyAll);
    chkOvertake1.SetEnabled(copyAll);
    if (copyAll)
        chkOvertake1.SetValue(chkOvertake2.Value());
    else
        chkOvertake1.SetValue(forms::vbUnchecked);
}

// Both export pages offer this option, and the two boxes are kept in step.
void frmSaveAs::chkOvertake1_Click()
{
    chkOvertake2.SetValue(chkOvertake1.Value());
}

void frmSaveAs::chkOvertake2_Click()
{
    // A disabled box is left alone, so the viewer page cannot tick an option that needs the
    // content copied.
    if (chkOvertake1.Enabled())
        chkOvertake1.SetValue(chkOvertake2.Value());
}

// Gives the name without its extension, for the export and its subfolder: "Urlaub.kvb" gives
// "Urlaub". Trimming comes first so that the four characters cut off are the extension and not
// trailing blanks.
QString frmSaveAs::ExportName() const
{
    QString name = DlgBack_NewName;
    if (EndsWithAlbumExtension(name))
        name = name.trimmed().chopped(4);
    return name;
}

// Returns true when the caller may go on. An unchanged stored album passes without a question, and
// so does a new album on page 0, which is about to be saved under the chosen name anyway.
bool frmSaveAs::AskSaveChanges()
{
    AlbumDocument& album = TheEditorWindow().EditorAlbum();
    if (album.Album_Changed && !album.Album_IsNew) {
        // "Nein" is the default: Return keeps the old album file as it was saved.
        const int32_t answer = forms::MsgBox(
            QStringLiteral("Möchten Sie die Änderungen, die seit dem letzten Speichern des Albums \"") +
                OldName + QStringLiteral("\" gemacht wurden, auch in der alten Albendatei speichern?"),
            forms::vbYesNoCancel | forms::vbExclamation | forms::vbDefaultButton2, kTitle, Widget());
        if (answer == forms::vbCancel)
            return false;
        // A save that fails returns false and stops the whole action, just as cancelling does.
        if (answer == forms::vbYes)
            return album.SaveAlbum(QString(), false);
        return true;
    }
    // A new album is stored in its shelf before it is exported: the export
    // makes the copy the open album, and a viewer export closes it.
    if (album.Album_IsNew && curPage_ != 0)
        return album.SaveAlbum(QString(), false);
    return true;
}

void frmSaveAs::Command1_Click()
{
    // Pasted text is cleaned as typed text is, so no name can lead elsewhere.
    const QString cleaned = CleanName(txtNewName.Text());
    if (cleaned != txtNewName.Text())
        txtNewName.SetText(cleaned);
    DlgBack_NewName = cleaned.trimmed();
    if (DlgBack_NewName.isEmpty()) {
        forms::MsgBox(QStringLiteral("Der Name eines Albums darf nicht leer sein."), forms::vbExclamation,
                      kTitle, Widget());
        return;
    }
    if (DlgBack_NewName.startsWith(u'.')) {
        forms::MsgBox(QStringLiteral("Der Name eines Albums darf nicht mit einem Punkt beginnen."),
                      forms::vbExclamation, kTitle, Widget());
        return;
    }
    // Used for the library page; the exports work with ExportName instead.
    const QString fileName =
        EndsWithAlbumExtension(DlgBack_NewName) ? DlgBack_NewName : DlgBack_NewName + QStringLiteral(".kvb");

    if (curPage_ == 0) {
        // Stored before the checks, so the path means something to the caller only together with
        // DlgBack_OKClicked.
        DlgBack_NewPath = modKorvi::CombinePath(DlgBack_ToPath, fileName);
        if (DlgBack_ToPath.isEmpty() || !modKorvi::DirExists(DlgBack_ToPath)) {
            forms::MsgBox(QStringLiteral("Der Zielordner existiert nicht."), forms::vbCritical, kTitle3,
                          Widget());
            return;
        }
        if (frmNewAlbum::AlbumNameTooLong(DlgBack_NewPath, Widget()) ||
            frmNewAlbum::AlbumNameTaken(DlgBack_NewPath, Widget(), frmNewAlbum::OpenHere()))
            return;
        // The name and folder are settled by now. Cancelling here leaves the dialog open with all
        // entries intact.
        if (!AskSaveChanges())
            return;
        DlgBack_OKClicked = true;
        Unload();
        return;
    }

    // The exports take their folder from the folder tree; DlgBack_ToPath belongs to the library
    // page.
    QString target = treFlds.CurrentPath();
    if (target.isEmpty() || !modKorvi::DirExists(target)) {
        forms::MsgBox(QStringLiteral("Der Zielordner existiert nicht."), forms::vbExclamation, kTitle3,
                      Widget());
        return;
    }
    const QString exportName = ExportName();
    // These starting values are those of the viewer export: everything copied, hidden photos left
    // out, viewer included. The folder page overrides them from its own check boxes, and autoPlay
    // stays false there.
    bool copyAll = true;
    bool dontCopyHidden = true;
    bool withViewer = true;
    bool autoPlay = false;
    bool overtake = false;
    bool madeFolder = false;
    if (curPage_ == 1) {
        copyAll = chkCopyContent.Value() == forms::vbChecked;
        dontCopyHidden = chkDontCopyHidden.Value() == forms::vbChecked;
        withViewer = false;
        overtake = chkOvertake1.Value() == forms::vbChecked;
    } else {
        if (chkNewFolder.Value() == forms::vbChecked) {
            // With the target "D:\Export" and the name "Urlaub" the export goes to
            // "D:\Export\Urlaub". An existing entry of that name is refused, so the export is not
            // mixed with other files.
            target = modKorvi::CombinePath(target, exportName);
            if (modKorvi::FileExists(target)) {
                forms::MsgBox(QStringLiteral("Der Ordner") + QStringLiteral("\r\n     ") + target +
                                  QStringLiteral("\r\nexistiert bereits."),
                              forms::vbExclamation, kTitle3, Widget());
                return;
            }
            modKorvi::MakeFolderPath(target);
            // Whether the folder could be made is judged by its being there afterwards.
            if (!modKorvi::DirExists(target))
                return;
            // Marks the folder as one made by this click, so the cleanup after the export does not
            // touch a folder the user chose.
            madeFolder = true;
        }
        autoPlay = chkAutoPlay.Value() == forms::vbChecked;
        overtake = chkOvertake2.Value() == forms::vbChecked;
    }
    if (!AskSaveChanges())
        return;

    // The flag stays false because the export is carried out here and leaves the caller nothing to
    // save. The dialog is hidden while the export runs and unloaded after it.
    DlgBack_OKClicked = false;
    Hide();
    TheEditorWindow().ExportEditedAlbum(target, exportName, copyAll, dontCopyHidden, withViewer, autoPlay,
                                        overtake);
    // An export that failed leaves no empty folder of the album's name in the way of the next try.
    if (madeFolder)
        sys::RemoveEmptyFolder(target);
    Unload();
}

// Leaves DlgBack_OKClicked false, as a finished export does, so the caller cannot tell the two
// apart by that flag.
void frmSaveAs::Command2_Click()
{
    Unload();
}

// Serves both the button and F1, and opens the topic of the page on show.
void frmSaveAs::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(HelpTopic());
}
