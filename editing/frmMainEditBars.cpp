// The edit bars of the album edit page: the album edit bar across the top
// (album name, register tabs, save, settings, add, undo, redo, start of the
// show) and, on the photos page, the bottom bar, the left bar beside the
// current-photo view and the list-style bar; the photo menu, cut mode and
// the recording of show times.

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "editing/PhotoListPage.h"
#include "editing/frmAlbSett.h"
#include "gfx/modBitMenu.h"
#include "library/LibraryPage.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "shell/frmEmpty.h"
#include "shell/frmMain.h"
#include "show/frmPresentation.h"
#include "showedit/frmSound.h"

#include <functional>

using namespace modKorvi;

namespace {

// One entry of a bar as SetEditBarItems lists it, handed on to the bar by FillBar.
struct BarItem {
    // Key of the image in DesignObjects. Two entries may share an image and differ in their
    // action, as the two recording buttons do.
    QString name;
    // Handed to the bar's handlers, which compare it in lower case. Empty for mere decoration,
    // which no handler reacts to.
    QString action;
    QString toolTip;
    // Set for the tab that is open, and for undo and redo while there is nothing to undo or redo.
    bool pressed = false;
};

// Replaces the whole content of a bar. The vector counts from 0 and the bar from 1, so items[11]
// becomes object 12. An empty list leaves the bar without objects.
void FillBar(DesignBar& bar, const frmMain::DesignObjectCollection& objects,
             const std::vector<BarItem>& items)
{
    bar.InitObjects(int32_t(items.size()), false);
    for (size_t i = 0; i < items.size(); ++i)
        bar.SetObj(int32_t(i + 1), objects.Item(items[i].name), items[i].action, items[i].toolTip,
                   items[i].pressed);
}

} // namespace

// Ties each bar to its handlers. They keep the addresses of this window and of the library page,
// so both must live as long as the bars can raise events.
void frmMain::ConnectEditBars()
{
    AlbEditBar.BeforeItmClick = std::bind_front(&frmMain::AlbEditBar_BeforeItmClick, this);
    AlbEditBar.ItmClick = std::bind_front(&frmMain::AlbEditBar_ItmClick, this);
    AlbEditBar.ItmMouseDown = std::bind_front(&frmMain::AlbEditBar_ItmMouseDown, this);
    AlbEditBar.Draw = std::bind_front(&frmMain::AlbEditBar_Draw, this);
    dbEditBottom.BeforeItmClick = std::bind_front(&frmMain::dbEditBottom_BeforeItmClick, this);
    dbEditBottom.ItmMouseDown = std::bind_front(&frmMain::dbEditBottom_ItmMouseDown, this);
    dbEditBottom.ItmClick = std::bind_front(&frmMain::dbEditBottom_ItmClick, this);
    dbEditLeft.BeforeItmClick = std::bind_front(&frmMain::dbEditLeft_BeforeItmClick, this);
    dbEditLeft.ItmClick = std::bind_front(&frmMain::dbEditLeft_ItmClick, this);
    dbList.BeforeItmClick = std::bind_front(&frmMain::dbList_BeforeItmClick, this);
    dbList.ItmClick = std::bind_front(&frmMain::dbList_ItmClick, this);
    // The library's bar is the exception: its clicks go to the library page, not to this window.
    EditBar.BeforeItmClick = std::bind_front(&LibraryPage::EditBar_BeforeItmClick, &Library());
    EditBar.ItmClick = std::bind_front(&LibraryPage::EditBar_ItmClick, &Library());
    // The window sees its keys before the control with the focus.
    KeyPreview = true;
}

// ------------------------------------------------------------------ filling the edit bars

void frmMain::SetEditBarItems(bool KeepTopBar, bool DrawBuffered)
{
    // KeepTopBar spares the top bar when only the current item changes. The two bars of the photos
    // page are refilled on every call while that page is open, since their buttons follow the
    // selection, the tab and cut mode.
    if (!KeepTopBar) {
        const bool cover = CurrentRegisterPage == 0;
        AlbEditBar.BufferNext = DrawBuffered;
        // The order matters: ChangeUndoState and ChangeRedoState address undo and redo as objects
        // 12 and 13. The open tab is pressed, and the title and picture entries switch between
        // their cover and photos images.
        FillBar(AlbEditBar, DesignObjects,
                {{QStringLiteral("FileNameLeft"), {}, {}},
                 {QStringLiteral("FileNameRight"), {}, {}},
                 {QStringLiteral("EditDeck"), QStringLiteral("Title"), {}, cover},
                 {QStringLiteral("EditPhotos"), QStringLiteral("Photos"), {}, CurrentRegisterPage == 1},
                 {QStringLiteral("EditSave"), QStringLiteral("Save"), {}},
                 {QStringLiteral("EditSaveAs"), QStringLiteral("SaveAs"), {}},
                 {cover ? QStringLiteral("EditDeckTitle") : QStringLiteral("EditPhotosTitle"), {}, {}},
                 {cover ? QStringLiteral("EditDeckPicture") : QStringLiteral("EditPhotosPicture"), {}, {}},
                 {QStringLiteral("AlbumSettings"), QStringLiteral("Settings"), {}},
                 {QStringLiteral("EditAddPhotos"), QStringLiteral("Add"), {}},
                 {QStringLiteral("EditSeparator"), {}, {}},
                 {QStringLiteral("Undo"), QStringLiteral("Undo"), {}, !Album.CanUndo()},
                 {QStringLiteral("Redo"), QStringLiteral("Redo"), {}, !Album.CanRedo()},
                 {QStringLiteral("EditStartShow"), QStringLiteral("StartShow"),
                  QStringLiteral("Startet die Präsentation von Anfang an (Umsch+F5)")}});
        AlbEditBar_Resize();
    }
    // The bars below belong to the photos page alone, so the cover page is done here.
    if (CurrentRegisterPage != 1)
        return;

    // Several items selected without a current one leave the mark at 0, so current is false for
    // them. Further down, marked is dereferenced only where current is true.
    const bool current = Album.Album_MarkedPhoto > 0;
    const auto marked = Album.PhotoAt(Album.Album_MarkedPhoto);
    // An empty page or a subtitle alone: an item without a file.
    const bool noFile = Album.SelectedCount == 1 && marked && marked->FileName().isEmpty();

    // Bottom bar: the tabs, then the commands on the selection.
    std::vector<BarItem> bottom{
        {QStringLiteral("EditBottomLeft"), {}, {}},
        {QStringLiteral("TabProperties"), QStringLiteral("PropertiesPage"), {}, !Album_EditPhotoMode}};
    // The edit view shows a single item, so with two or more selected its tab is left out.
    if (Album.SelectedCount < 2)
        bottom.push_back({QStringLiteral("TabEdit"), QStringLiteral("EditPage"), {}, Album_EditPhotoMode});
    // Several items get remove, preview and menu; a single one on the properties tab gets the same
    // three in reverse order. On the edit tab this bar holds only the tabs, because the left bar
    // takes over those commands.
    if (!current && Album.SelectedCount >= 2) {
        bottom.push_back({QStringLiteral("EditPhotoDelete"), QStringLiteral("remove"), {}});
        bottom.push_back(
            {QStringLiteral("EditPhotoPreview"), QStringLiteral("preview"),
             QStringLiteral("Startet die Präsentation vom ersten ausgewählten Photo an (Strg+F5)")});
        bottom.push_back({QStringLiteral("EditPhotoMenu"), QStringLiteral("edit"), {}});
    } else if (current && !Album_EditPhotoMode) {
        bottom.push_back({QStringLiteral("EditPhotoMenu"), QStringLiteral("edit"), {}});
        bottom.push_back({QStringLiteral("EditPhotoPreview"), QStringLiteral("preview"),
                          QStringLiteral("Startet die Präsentation vom ausgewählten Photo an (Strg+F5)")});
        bottom.push_back({QStringLiteral("EditPhotoDelete"), QStringLiteral("remove"), {}});
    }
    dbEditBottom.BufferNext = DrawBuffered;
    FillBar(dbEditBottom, DesignObjects, bottom);
    dbEditBottom_Resize();

    // Left bar: by the first state that matches.
    const BarItem sound{QStringLiteral("Sound"), QStringLiteral("sound"),
                        QStringLiteral("Sound einstellen...")};
    // Opens the record menu through dbEditLeft_BeforeItmClick, and is listed only where an item is
    // current.
    const BarItem recTime{QStringLiteral("RecTime"), QStringLiteral("RecTime"),
                          QStringLiteral("AutoShow-Zeiten aufnehmen")};
    // Same image, other action: without a current item there is nothing to choose from, so the
    // click records from the first item at once.
    const BarItem recTimeFromStart{QStringLiteral("RecTime"), QStringLiteral("RecTime2"),
                                   QStringLiteral("AutoShow-Zeiten aufnehmen")};
    const BarItem turn{QStringLiteral("EditTurn"), QStringLiteral("rotate"),
                       QStringLiteral("Bild drehen...")};
    const BarItem bright{QStringLiteral("EditBright"), QStringLiteral("bright"),
                         QStringLiteral("Helligkeit/Kontrast...")};
    const BarItem menu{QStringLiteral("EditMenu2"), QStringLiteral("edit"), QStringLiteral("Aktionen")};
    const BarItem remove{QStringLiteral("EditDelete2"), QStringLiteral("remove"),
                         QStringLiteral("Photo entfernen")};
    // Stays empty if no state matches, for example with several videos or on the edit tab without
    // a current item; the bar is then cleared.
    std::vector<BarItem> left;
    if (!current) {
        // Nothing current: on the properties page the recording from the first item, and the
        // commands on several photos.
        if (!Album_EditPhotoMode && Album_SelectionItemType == 0 && Album.SelectedCount >= 2) {
            // The multi actions lead to the commands for several photos, while the images are the
            // ones used for a single photo.
            left = {recTimeFromStart,
                    {QStringLiteral("EditBright"), QStringLiteral("multibright"),
                     QStringLiteral("Helligkeit/Kontrast...")},
                    {QStringLiteral("EditTurn"), QStringLiteral("multirotate"),
                     QStringLiteral("Bilder drehen...")},
                    {QStringLiteral("CutMode"), QStringLiteral("multicut"),
                     QStringLiteral("Bilder zuschneiden...")}};
        } else if (!Album_EditPhotoMode && (Album_SelectionItemType == 0 || Album.SelectedCount == 0)) {
            // Also reached with nothing selected, whatever kind the last selection left behind.
            left = {recTimeFromStart};
        }
    } else if (noFile) {
        // Without a file there is no picture to turn, tone or cut; sound and show time still
        // apply.
        left = {sound, recTime};
    } else if (!Album_EditPhotoMode) {
        // A video offers only the sound here; its other commands are in the bottom bar.
        if (marked->ItemType == 1)
            left = {sound};
        else
            left = {sound,
                    turn,
                    bright,
                    recTime,
                    {QStringLiteral("CutMode"), QStringLiteral("CutMode"), QStringLiteral("Zuschneiden...")}};
    } else if (marked->ItemType == 1) {
        // Menu and remove appear here because the bottom bar does not offer them on the edit tab.
        left = {sound,
                menu,
                {QStringLiteral("EditPreview2"), QStringLiteral("preview"), QStringLiteral("Vorschau")},
                remove};
    } else {
        // Read from the view itself, so code that switches cut mode must call SetSizeMode first
        // and refill the bars afterwards, as PhotoCut does.
        const bool cutMode = picView && picView->SizeMode != 0;
        left = {
            sound,
            turn,
            bright,
            remove,
            menu,
            {QStringLiteral("EditPreview2"), QStringLiteral("preview"),
             QStringLiteral("Startet die Präsentation vom ausgewählten Photo an")},
            {QStringLiteral("Zoom1to1"), QStringLiteral("Zoom1:1"), QStringLiteral("Zoom: Originalgröße")},
            {QStringLiteral("ZoomWindSize"), QStringLiteral("ZoomWindSize"),
             QStringLiteral("Zoom: Anpassen")}};
        // Both CutMode entries raise the same action, which switches the mode on or off. While it
        // is on, the recording button makes way for the two cut commands.
        if (cutMode) {
            left.push_back({QStringLiteral("CutMode2"), QStringLiteral("CutMode"),
                            QStringLiteral("Zuschneidemodus ausschalten")});
            left.push_back({QStringLiteral("CutAll"), QStringLiteral("CutAll"),
                            QStringLiteral("Gesamtes Bild (nichts abschneiden)")});
            left.push_back({QStringLiteral("CutScreen"), QStringLiteral("CutScreen"),
                            QStringLiteral("Auf Seitenverhältnis des Bildschirms zuschneiden")});
        } else {
            left.push_back({QStringLiteral("CutMode"), QStringLiteral("CutMode"),
                            QStringLiteral("Zuschneidemodus einschalten")});
            left.push_back(recTime);
        }
    }
    dbEditLeft.BufferNext = DrawBuffered;
    FillBar(dbEditLeft, DesignObjects, left);
    dbEditLeft_Resize();
}

// Switches between the cover (0) and the photos page (1). The other pages are hidden first and the
// chosen one is shown last, when its bars and list are ready. A number outside the range hides all
// pages and shows none.
void frmMain::SetRegisterPage(int32_t Page)
{
    for (int32_t i = 0; i < int32_t(picRegisterPage.size()); ++i)
        if (i != Page)
            picRegisterPage[size_t(i)].SetVisible(false);
    // The cover preview is shrunk and emptied whenever another page than the cover opens.
    if (Page != 0) {
        picCoverPreview.SetWidth(10);
        picCoverPreview.Cls();
    }
    // Set before the bars are filled, because SetEditBarItems chooses tabs and bars by it.
    CurrentRegisterPage = int16_t(Page);
    PlaceRegisterPage();
    SetEditBarItems(false, false);
    if (Page == 1) {
        // The list is built on the first visit and again after a show that changed something;
        // other visits find it ready.
        if (!Album_PhotosPageLoaded || ChangedDuringShow) {
            Album_PhotosPageLoaded = true;
            PhotoList().InitPhotosList(false);
            // A copy, because MarkPhoto takes a reference and writes Album_MarkedPhoto itself. The
            // call also narrows the selection to this one item and draws nothing in the list.
            int32_t marked = Album.Album_MarkedPhoto;
            MarkPhoto(marked, false, false);
        }
        ApplyShowChanges();
    }
    if (Page >= 0 && Page < int32_t(picRegisterPage.size()))
        picRegisterPage[size_t(Page)].SetVisible(true);
}

// ------------------------------------------------------------------ album edit bar

QString frmMain::AlbEditBarCaption() const
{
    // A display name with a path separator is already a full path and is shown as it is.
    if (AlbumDisplayName.contains(QLatin1Char('\\')) || AlbumDisplayName.contains(QLatin1Char('/')))
        return QStringLiteral("Album: ") + AlbumDisplayName;
    // The album lies in the library: its path without the extension, the
    // library folder written as "Meine Alben".
    QString name = RemoveExtension(AlbumCaptionFile);
    // An empty search text would match at every position and scatter the replacement through the
    // name. With the library at C:\Alben, the album C:\Alben\Urlaub reads "Album: Meine
    // Alben\Urlaub"; case is ignored, as Windows paths do.
    if (!CfgLibraryPath.isEmpty())
        name.replace(CfgLibraryPath, QStringLiteral("Meine Alben"), Qt::CaseInsensitive);
    return QStringLiteral("Album: ") + name;
}

// Writes the caption between the two end pieces of the name field.
void frmMain::AlbEditBar_Draw()
{
    const auto left = DesignObjects.Item(QStringLiteral("FileNameLeft"));
    // A design without this piece has no place for the caption, so none is drawn.
    if (!left)
        return;
    gdi::RECT rect;
    // Only the left piece is measured, and its width serves for the right end too. With DestLeft
    // 10, Width 20 and a bar 800 wide, the text runs from 37 to 788.
    rect.left = left->DestLeft + left->Width + 7;
    rect.top = left->DestTop;
    rect.right = AlbEditBar.BarWidth() + left->DestLeft - left->Width - 2;
    rect.bottom = left->DestTop + left->Height;
    // DT_NOPREFIX keeps an "&" in an album name from turning into an underline, and
    // DT_WORD_ELLIPSIS shortens a name that is too long with dots.
    AlbEditBar.DrawText(AlbEditBarCaption(), rect,
                        gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX | gdi::DT_WORD_ELLIPSIS);
}

// The register tabs react to the press, not to the click, so AlbEditBar_ItmClick has no branch for
// them. SetRegisterPage refills this bar, so Item is used only before that call.
void frmMain::AlbEditBar_ItmMouseDown(int32_t Item, const QString& Action, int16_t Button, bool& Cancel)
{
    if (Button != forms::vbLeftButton)
        return;
    const QString key = Action.toLower();
    if (key == QLatin1String("title")) {
        AlbEditBar.SetObjPressed(Item, true);
        SetRegisterPage(0);
        ShowCurStateBubbles(false);
        Cancel = true;
    } else if (key == QLatin1String("photos")) {
        AlbEditBar.SetObjPressed(Item, true);
        // Order matters: the comment box goes first, then the cover rises, the page is built
        // behind it and the cover falls. LayoutPropertyPanel leaves the box alone while the cover
        // is visible, so it is shown again here, and only on the properties tab, since the edit
        // tab hides the fields.
        txtPhotoComment.SetVisible(false);
        ShowFlickerFree();
        SetRegisterPage(1);
        HideFlickerFree(nullptr, nullptr, false);
        if (!Album_EditPhotoMode)
            txtPhotoComment.SetVisible(true);
        ShowCurStateBubbles(false);
        Cancel = true;
    }
}

// "Add" opens a menu instead of running a command, so all its work is done here and
// AlbEditBar_ItmClick ignores it.
void frmMain::AlbEditBar_BeforeItmClick(int32_t Item, const QString& Action, bool&, bool&)
{
    if (Action.toLower() != QLatin1String("add"))
        return;
    InitAddMenu();
    AlbEditBar.noHideWhenOut();
    frmEmpty& menus = forms::Instance<frmEmpty>();
    if (AddMenuParts)
        modBitMenu::HookMenu(menus.NewAddMenu, *AddMenuParts);
    // This separator and submenu are offered on the photos page only, so both are set afresh at
    // each opening.
    menus.mnuAddS1.SetVisible(CurrentRegisterPage == 1);
    menus.AddMenu.SetVisible(CurrentRegisterPage == 1);
    // Under the button, in the main window's inner pixels.
    const QRect button = BarObjectRect(AlbEditBar, Item);
    // A button at top 40 with height 30 puts the menu at 67, overlapping the button's lower edge
    // by 3 pixels.
    menus.Popup(*this, menus.NewAddMenu, button.left() + 8, button.top() + button.height() - 3, nullptr, 0);
    // The press ends with the menu; the release that raised this click is over.
    AlbEditBar.ClearPress();
    AlbEditBar.DrawObj(Item);
    // Follows the popup, because the menu needs its drawn parts for as long as it is open.
    modBitMenu::UnhookMenu(menus.NewAddMenu);
}

// Runs the plain commands of the top bar. The register tabs are handled on mouse down and "add"
// before the click, so neither appears here.
void frmMain::AlbEditBar_ItmClick(int32_t, const QString& Action)
{
    const QString key = Action.toLower();
    if (key == QLatin1String("save")) {
        Album.SaveAlbum(QString(), false);
    } else if (key == QLatin1String("saveas")) {
        SaveAlbumAs();
    } else if (key == QLatin1String("settings")) {
        // The dialog reports a new source path through the callback. It is modal and lives only in
        // this block, so the captured window outlives it.
        frmAlbSett dialog(Album, [this](const QString& Source) { ChangeDefPath(Source); });
        dialog.ShowModal(this);
    } else if (key == QLatin1String("undo")) {
        // One method serves both directions: true undoes, false redoes.
        Album.UndoRedo(true);
    } else if (key == QLatin1String("redo")) {
        Album.UndoRedo(false);
    } else if (key == QLatin1String("startshow")) {
        // Starts at item 1 whatever is current; the preview buttons are the ones that start at the
        // selection.
        StartPresentation(1, false, false, false);
    }
}

// ------------------------------------------------------------------ photos page: bottom bar

void frmMain::dbEditBottom_BeforeItmClick(int32_t, const QString& Action, bool& NoDraw, bool&)
{
    // Only the menu button needs work before its click. NoDraw holds back the bar's own drawing,
    // and dbEditBottom_ItmClick draws the button once the menu is done.
    if (Action.toLower() != QLatin1String("edit"))
        return;
    dbEditBottom.noHideWhenOut();
    ShowPhotoMenu();
    NoDraw = true;
}

void frmMain::dbEditBottom_ItmMouseDown(int32_t Item, const QString& Action, int16_t Button, bool& Cancel)
{
    if (Button != forms::vbLeftButton)
        return;
    const QString key = Action.toLower();
    const bool properties = key == QLatin1String("propertiespage");
    if (!properties && key != QLatin1String("editpage"))
        return;
    // The tab latches at once, then its page follows.
    dbEditBottom.SetObjPressed(Item, true);
    dbEditBottom.AniDrawObj(Item, 0);
    Cancel = true;
    // Either page refills this bar, so Item must not be used after this point.
    if (properties) {
        ShowPropertiesPage();
    } else {
        ShowEditPage();
        // The hint depends on the kind of the selection and is left out when nothing is selected.
        if (Album.SelectedCount > 0)
            ShowStateBubbles(Album_SelectionItemType == 0 ? 7 : 12, false, false);
    }
}

void frmMain::dbEditBottom_ItmClick(int32_t Item, const QString& Action)
{
    // The tabs are missing here because they act on mouse down. For "edit" the menu has already
    // been shown, and only the button is left to draw.
    const QString key = Action.toLower();
    if (key == QLatin1String("preview"))
        PhotoPreview();
    else if (key == QLatin1String("remove"))
        PhotoRemove();
    else if (key == QLatin1String("edit"))
        dbEditBottom.DrawObj(Item);
}

// ------------------------------------------------------------------ photos page: left bar

void frmMain::dbEditLeft_BeforeItmClick(int32_t Item, const QString& Action, bool& NoDraw, bool&)
{
    // Both menu buttons of this bar open their menu before the click and suppress the drawing,
    // which dbEditLeft_ItmClick does afterwards.
    const QString key = Action.toLower();
    if (key == QLatin1String("rectime")) {
        dbEditLeft.noHideWhenOut();
        frmEmpty& menus = forms::Instance<frmEmpty>();
        // Under the button.
        const QRect button = BarObjectRect(dbEditLeft, Item);
        // The record menu hangs directly below its button, whereas the photo menu opens at the
        // bottom bar even when it is called from here.
        menus.Popup(*this, menus.mnuRecord, button.left() + 6, button.top() + button.height());
        NoDraw = true;
    } else if (key == QLatin1String("edit")) {
        dbEditLeft.noHideWhenOut();
        ShowPhotoMenu();
        NoDraw = true;
    }
}

// Carries out the commands of the left bar. The bar offers only what suits the selection, but the
// view commands still check picView, which does not exist while a video is shown.
void frmMain::dbEditLeft_ItmClick(int32_t Item, const QString& Action)
{
    const QString key = Action.toLower();
    if (key == QLatin1String("rotate")) {
        PhotoRotate();
    } else if (key == QLatin1String("bright")) {
        PhotoBright();
    } else if (key == QLatin1String("multibright")) {
        MultiplePhotosBright();
    } else if (key == QLatin1String("multicut")) {
        MultiplePhotosCut();
    } else if (key == QLatin1String("multirotate")) {
        MultiplePhotosRotate();
    } else if (key == QLatin1String("preview")) {
        PhotoPreview();
    } else if (key == QLatin1String("remove")) {
        PhotoRemove();
    } else if (key == QLatin1String("edit") || key == QLatin1String("rectime")) {
        // The menu was opened in dbEditLeft_BeforeItmClick; what remains is to draw the button
        // again.
        dbEditLeft.DrawObj(Item);
    } else if (key == QLatin1String("zoom1:1")) {
        if (picView) {
            picView->FitToWindow = false;
            picView->Zoom(1.0, -1000, -1000, -1000, -1000);
        }
    } else if (key == QLatin1String("zoomwindsize")) {
        if (picView)
            picView->ZoomToAdjust();
    } else if (key == QLatin1String("sound")) {
        frmSound dialog;
        dialog.ShowModal(this);
    } else if (key == QLatin1String("cutmode")) {
        // Leaves cut mode only if it is on and the edit tab is open. In any other state, also from
        // the properties tab, PhotoCut opens the edit tab if needed and turns the mode on.
        if (Album_EditPhotoMode && picView && picView->SizeMode != 0) {
            picView->SetSizeMode(false, true, true);
            SetEditBarItems(false, true);
        } else {
            PhotoCut();
            ShowStateBubbles(8, false, false);
        }
    } else if (key == QLatin1String("cutall")) {
        if (picView) {
            // Margins of 0 on all four sides put the frame around the whole picture.
            // picView_RedBorderChanged takes the frame and its angle from the view, so both are
            // set before that call.
            picView->CalcRedBorderFromCut(0, 0, 0, 0);
            if (const auto marked = Album.PhotoAt(Album.Album_MarkedPhoto))
                marked->CutArc = 0;
            picView->RedBorderArc = 0;
            picView_RedBorderChanged();
            picView->Redraw();
        }
    } else if (key == QLatin1String("cutscreen")) {
        CutToScreenRatio();
    } else if (key == QLatin1String("rectime2")) {
        // The recording button shown without a current item: it starts at once, with no menu.
        RecordTimesFromBegin();
    }
}

// ------------------------------------------------------------------ list-style bar

void frmMain::dbList_BeforeItmClick(int32_t, const QString&, bool&, bool&) {}

// Switches the photo list between its simple and extended style; other actions do nothing.
void frmMain::dbList_ItmClick(int32_t, const QString& Action)
{
    const QString key = Action.toLower();
    if (key == QLatin1String("simple"))
        SetSimplePhotoList(true);
    else if (key == QLatin1String("extended"))
        SetSimplePhotoList(false);
}

// ------------------------------------------------------------------ photo menu, cut mode, show times

void frmMain::ShowPhotoMenu()
{
    // Entries and captions depend on the selection, so they are set right before each opening.
    InitPhotoMenu();
    frmEmpty& menus = forms::Instance<frmEmpty>();
    // The menu's bottom edge at Y: it opens upwards from the bottom bar.
    menus.Popup(*this, menus.PhotoMenu, dbEditBottom.hwnd().Left() + 28,
                dbEditBottom.hwnd().Top() + picPage[1].Top() + picRegisterPage[1].Top() + 14, nullptr, 32);
}

// Fits the photo menu to the kind K and the number N of selected items. It relies on
// LayoutPropertyPanel having settled the kind, which happens whenever MarkPhoto runs.
void frmMain::InitPhotoMenu()
{
    const int32_t K = Album_SelectionItemType;
    const int32_t N = Album.SelectedCount;
    frmEmpty& menus = forms::Instance<frmEmpty>();
    // Opening a file makes sense for one item only, so the entry and its separator vanish
    // otherwise.
    menus.mnuOpenPhoto.SetVisible(N == 1);
    menus.s20.SetVisible(N == 1);
    // Videos have no edits to write back into their file; for a mixed selection the entry stays.
    menus.mnuPhotoStore.SetVisible(K != 1);
    // A mixed selection needs no caption here, because it has at least two items and the entry is
    // hidden.
    if (K == 0)
        menus.mnuOpenPhoto.SetCaption(QStringLiteral("Photodatei ö&ffnen"));
    else if (K == 1)
        menus.mnuOpenPhoto.SetCaption(QStringLiteral("Videodatei ö&ffnen"));
    // Everything but exactly one item takes the plural, including an empty selection.
    if (N != 1) {
        if (K == 0)
            menus.mnuPhotoExport.SetCaption(QStringLiteral("Photos in Dateien exportieren..."));
        else if (K == 1)
            menus.mnuPhotoExport.SetCaption(QStringLiteral("Videos in Dateien exportieren..."));
        else
            menus.mnuPhotoExport.SetCaption(QStringLiteral("In Dateien exportieren..."));
        menus.mnuPhotoStore.SetCaption(QStringLiteral("Bearbeitungen in Dateien übernehmen..."));
    } else {
        if (K == 0)
            menus.mnuPhotoExport.SetCaption(QStringLiteral("Photo in Datei exportieren..."));
        else if (K == 1)
            menus.mnuPhotoExport.SetCaption(QStringLiteral("Video in Datei exportieren..."));
        menus.mnuPhotoStore.SetCaption(QStringLiteral("Bearbeitungen in Datei übernehmen..."));
    }
    // The verbs belong to the one file the entry opens, so they are loaded only while the entry is
    // visible.
    if (menus.mnuOpenPhoto.Visible())
        menus.LoadVerbs();
}

// Turns cut mode on for the current photo, opening the edit tab if necessary. A missing item and a
// missing file end in the same message, before any tab or mode has changed.
void frmMain::PhotoCut()
{
    const auto marked = Album.PhotoAt(Album.Album_MarkedPhoto);
    // The path stays empty without a current item, so the existence test below can be written for
    // both cases.
    const QString file = marked ? Album.CompletePath(marked->FileName()) : QString();
    if (!marked || !FileExists(file)) {
        forms::MsgBox(
            file + QStringLiteral("\r\nDie Datei konnte nicht geladen werden. Das Zuschneiden ist daher "
                                  "nicht möglich."),
            forms::vbExclamation | forms::vbOKOnly, QStringLiteral("Tesmo Korvi"), Widget());
        return;
    }
    // Comes before the view is touched, because ShowEditPage creates and loads picView for a
    // photo.
    if (!Album_EditPhotoMode)
        ShowEditPage();
    // For a video picView is null and nothing happens; a cut mode that is already on is left as it
    // is.
    if (picView && picView->SizeMode == 0) {
        picView->SetSizeMode(true, true, true);
        // After SetSizeMode, because the left bar reads the mode from the view to decide on the
        // cut commands.
        SetEditBarItems(false, true);
    }
}

namespace {

// Starts the show in recording mode at item Index.
void RecordTimesFrom(frmMain& form, int32_t Index)
{
    // With every item hidden in the show there is nothing to record, so no window is opened.
    if (form.AllHiddenInShow())
        return;
    forms::Screen.SetMousePointer(forms::vbArrowHourglass);
    form.PrepareShow();
    frmPresentation& show = forms::Instance<frmPresentation>();
    // Recording is switched on before the first item appears, so that item is already shown in
    // this mode.
    show.DoRecord();
    show.ShowPhoto(Index, false, false, true, false);
    show.ShowRecordForm();
    // Modeless, so the call returns while the show runs. The pointer can therefore be reset right
    // after it.
    show.Show(forms::vbModeless, &form);
    forms::Screen.SetMousePointer(forms::vbDefault);
}

} // namespace

void frmMain::RecordTimesFromBegin()
{
    // Items count from 1, so this is the first one in the album.
    RecordTimesFrom(*this, 1);
}

void frmMain::RecordTimesFromCurrent()
{
    // Needs a current item, since the index is passed on as it stands; the left bar lists the
    // button with the record menu only when there is one.
    RecordTimesFrom(*this, Album.Album_MarkedPhoto);
}
