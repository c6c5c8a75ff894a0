/*
 * Keeps menus, their click handlers and shared artwork together in one form object. The menu items
 * are members linked by parent pointers: the form is the parent of the top menus, a top menu that
 * of its entries, and an entry that of its submenu. Choosing an entry runs its Click callback,
 * which ConnectMenus points at the handler named after the item. A new command therefore takes a
 * menu member, a handler declaration and a row in that table. Construction makes the tree, and
 * loading adds the pictures and key texts.
 */
#pragma once
// The hidden menu window. It holds every popup menu of the editor, whose
// Click handlers forward to the window each command belongs to, and the
// pictures that other windows copy their artwork from (picButtons for the
// own button, the picture view's arrows and crop frame, the list's dotted
// drag frame). It is never shown.
// Reach it through forms::Instance<frmEmpty>(): referring to it loads it.

#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "platform/forms/PictureBox.h"

#include <functional>
#include <memory>
#include <vector>

// Member order matters here. An item receives the address of its parent, so the parent has to be
// declared first; destruction runs in reverse, so items go before the parents they point to. Those
// addresses also tie the tree to this one object.
class frmEmpty : public forms::Form {
public:
    // Leaves the pictures undrawn; they are made in Form_Load.
    frmEmpty();
    ~frmEmpty() override;

    // ------------------------------------------------------------ pictures
    forms::PictureBox Picture2;     // 102 x 102, two-colour dot pattern (list's drag frame)
    // Four cells of 28 x 28 side by side, so cell n starts at x = 28 * n.
    forms::PictureBox picArrows;    // 112 x 28 (picture view's arrows)
    // Made 80 x 80 like picRedBrdSrc, but given no picture of its own: loading just clears it.
    forms::PictureBox picRedBrd;    // white drawing surface (picture view's crop frame)
    // A red frame two pixels wide with 8 x 8 corner handles on white, drawn in code by
    // DrawPictures.
    forms::PictureBox picRedBrdSrc; // 80 x 80 (picture view's crop frame)
    // The own button's skin: five cells of 80 x 34 stacked at x = 0
    // (hover, down, focus, normal, pressed), 80 x 170 pixels.
    forms::PictureBox picButtons;

    // ------------------------------------------------------------ menus
    // The menu bar's ten menus, in this order (the add menu is the first).
    using Menu = forms::Menu;

    // A top menu, recognisable by having the form itself as parent. The constructor hides each of
    // these by name in a list, so a further top menu must be added there as well. Its caption is
    // an internal name, since the menu bar is not seen.
    Menu NewAddMenu{this, QStringLiteral("NewAddMenu")};
    Menu mnuAddFromCam{&NewAddMenu, QStringLiteral("Von Digitalkamera")};
    Menu mnuAddFromFolder{&NewAddMenu, QStringLiteral("Aus Ordner")};
    Menu mnuAddPhotos{&NewAddMenu, QStringLiteral("Einzelne Dateien")};
    // Hidden by the constructor, so the popup starts out without this entry.
    Menu mnuAddFromAlbum{&NewAddMenu, QStringLiteral("Aus Album")};
    // A caption of a single dash makes a separator line. Separators carry no handler.
    Menu mnuAddS1{&NewAddMenu, QStringLiteral("-")};
    // A submenu: it opens the entries below that name it as parent and has no Click of its own.
    Menu AddMenu{&NewAddMenu, QStringLiteral("Mehr")};
    Menu mnuAddVideos{&AddMenu, QStringLiteral("&Video(s) hinzufügen...")};
    Menu mnuAddEmpty{&AddMenu, QStringLiteral("&Leere Seite einfügen")};
    Menu mnuAddSubtitle{&AddMenu, QStringLiteral("&Zwischentitelseite einfügen")};
    Menu mnuDuplicatePhoto{&AddMenu, QStringLiteral("&Aktuelles Photo duplizieren")};

    // The fullest of the menus, for a running presentation. Many of its entries get a key name
    // appended on loading, so their captions at run time are longer than the ones written here.
    Menu mnuPresContext{this, QStringLiteral("PresentationContextMenu")};
    Menu mnuEndFunimation{&mnuPresContext, QStringLiteral("Da&ueranimation beenden")};
    Menu mnuPresNext{&mnuPresContext, QStringLiteral("[next]")};
    Menu mnuPresPrev{&mnuPresContext, QStringLiteral("&Vorheriges Bild")};
    Menu s3{&mnuPresContext, QStringLiteral("-")};
    // The choice of three display modes appears in four menus, each with its own set of items,
    // because an item has exactly one parent. A change to a caption or check mark has to be
    // repeated in the other sets.
    Menu mnuShowPresMode{&mnuPresContext, QStringLiteral("Präsentationsmodus")};
    // Starts out checked, as set in the constructor; the matching items in the other three menus
    // do not.
    Menu mnuShowPresModeShow{&mnuShowPresMode, QStringLiteral("Album-Show")};
    Menu mnuShowPresMode2Pages{&mnuShowPresMode, QStringLiteral("Seitenansicht (Zwei Seiten)")};
    Menu mnuShowPresMode1Page{&mnuShowPresMode, QStringLiteral("Seitenansicht (Eine Seite)")};
    Menu s11{&mnuPresContext, QStringLiteral("-")};
    Menu mnuAutoShow{&mnuPresContext, QStringLiteral("&AutoShow")};
    // Shows the same key, S, as mnuAutoShow.
    Menu mnuRecSkip{&mnuPresContext, QStringLiteral("&Bisherige AutoShow-Zeit verwenden")};
    Menu mnuRecNoTime{&mnuPresContext, QStringLiteral("&Keine AutoShow-Zeit verwenden")};
    Menu s7{&mnuPresContext, QStringLiteral("-")};
    Menu mnuTurn{&mnuPresContext, QStringLiteral("&Drehung")};
    Menu left90{&mnuTurn, QStringLiteral("90 Grad nach &links drehen")};
    Menu turn180{&mnuTurn, QStringLiteral("180 &Grad drehen")};
    Menu right90{&mnuTurn, QStringLiteral("90 Grad nach &rechts drehen")};
    Menu mnuBrightness{&mnuPresContext, QStringLiteral("&Helligkeit/Kontrast")};
    Menu darker{&mnuBrightness, QStringLiteral("&Dunkler")};
    Menu brighter{&mnuBrightness, QStringLiteral("&Heller")};
    Menu mnuPhotoBrightS1{&mnuBrightness, QStringLiteral("-")};
    Menu mnuPhotoContrastLess{&mnuBrightness, QStringLiteral("Kontrast &verringern")};
    Menu mnuPhotoContrastMore{&mnuBrightness, QStringLiteral("Kontrast &erhöhen")};
    Menu mnuPhotoBrightS2{&mnuBrightness, QStringLiteral("-")};
    // Resets brightness and contrast together, according to its caption, and shows the key 0.
    Menu normalbright{&mnuBrightness, QStringLiteral("Helligkeit und Kontrast &zurücksetzen")};
    Menu mnuVolume{&mnuPresContext, QStringLiteral("&Lautstärke")};
    Menu mnuVolUp{&mnuVolume, QStringLiteral("&Lauter")};
    Menu mnuVolDown{&mnuVolume, QStringLiteral("L&eiser")};
    Menu s1{&mnuPresContext, QStringLiteral("-")};
    Menu ZoomIn{&mnuPresContext, QStringLiteral("Hin&einzoomen")};
    // Disabled from the start, unlike ZoomIn.
    Menu ZoomOut{&mnuPresContext, QStringLiteral("He&rauszoomen")};
    Menu s10{&mnuPresContext, QStringLiteral("-")};
    Menu mnuMoveBack{&mnuPresContext, QStringLiteral("Zurückschieben")};
    Menu mnuMoveForward{&mnuPresContext, QStringLiteral("Vorschieben")};
    Menu s5{&mnuPresContext, QStringLiteral("-")};
    Menu CutPhoto{&mnuPresContext, QStringLiteral("&Zuschneiden")};
    Menu mnuEditTitle{&mnuPresContext, QStringLiteral("Beschrif&tung bearbeiten")};
    Menu mnuHide{&mnuPresContext, QStringLiteral("&Aus Präsentation entfernen")};
    Menu s6{&mnuPresContext, QStringLiteral("-")};
    Menu mnuPresHelp{&mnuPresContext, QStringLiteral("H&ilfe anzeigen")};
    Menu mnuPresClose{&mnuPresContext, QStringLiteral("Album-Show &beenden")};

    // The captions of this menu carry their key names themselves, after a tab. It has no rows in
    // AppendKeyTexts, where a row would append a second key name.
    Menu mnuHelp{this, QStringLiteral("MainMenu")};
    Menu mnuSettings{&mnuHelp, QStringLiteral("&Einstellungen...")};
    Menu mnuVisual{&mnuHelp, QStringLiteral("&Visuelle Effekte...")};
    Menu s4a{&mnuHelp, QStringLiteral("-")};
    // The shortcut column shows F1 and Ctrl+F1 (display only).
    Menu mnuShowHelp{&mnuHelp, QStringLiteral("&Hilfe anzeigen\tF1")};
    Menu mnuHelpTopics{&mnuHelp, QStringLiteral("&Hilfethemen\tStrg+F1")};
    Menu mnuHelpIntro{&mnuHelp, QStringLiteral("Ei&nführung")};
    Menu s2a{&mnuHelp, QStringLiteral("-")};
    Menu mnuAbout{&mnuHelp, QStringLiteral("&Info...")};

    // Its first entry is a submenu, PhotoMenu, which in turn holds mnuOpenPhoto with the verbs.
    // The verbs therefore sit three levels below this menu.
    Menu mnuPhotoContext{this, QStringLiteral("PhotoContextMenu")};
    Menu PhotoMenu{&mnuPhotoContext, QStringLiteral("&Aktionen")};
    // Parent of the items in mnuVerbs, and declared before that vector so that it outlives them.
    Menu mnuOpenPhoto{&PhotoMenu, QStringLiteral("[open]")};
    // Control array of the open-with verbs under mnuOpenPhoto; element 0
    // always exists. Each element's Tag holds its verb.
    std::vector<std::unique_ptr<Menu>> mnuVerbs;
    // Follows the verbs' parent within PhotoMenu and separates opening from exporting and storing.
    Menu s20{&PhotoMenu, QStringLiteral("-")};
    Menu mnuPhotoExport{&PhotoMenu, QStringLiteral("[export]")};
    Menu mnuPhotoStore{&PhotoMenu, QStringLiteral("[store]")};
    Menu mnuPhotoDelete{&mnuPhotoContext, QStringLiteral("&Entfernen")};
    Menu mnuPhotoPreview{&mnuPhotoContext, QStringLiteral("&Vorschau")};
    Menu mnuPhotoS1{&mnuPhotoContext, QStringLiteral("-")};
    Menu mnuPhotoSound{&mnuPhotoContext, QStringLiteral("S&ound...")};
    Menu mnuPhotoRotate{&mnuPhotoContext, QStringLiteral("&Drehen...")};
    Menu mnuPhotoBright{&mnuPhotoContext, QStringLiteral("&Helligkeit/Kontrast...")};
    Menu mnuPhotoCut{&mnuPhotoContext, QStringLiteral("&Zuschneiden...")};
    Menu mnuPhotoS2{&mnuPhotoContext, QStringLiteral("-")};
    Menu mnuSetToBegin{&mnuPhotoContext, QStringLiteral("An den &Anfang setzen")};
    Menu mnuSetToEnd{&mnuPhotoContext, QStringLiteral("An den &Schluss setzen")};
    Menu mnuPhotoS6{&mnuPhotoContext, QStringLiteral("-")};
    Menu mnuPhotoReloadPreview{&mnuPhotoContext, QStringLiteral("&Vorschaubild neu laden")};
    Menu mnuPhotoS3{&mnuPhotoContext, QStringLiteral("-")};
    // Together with the next entry this assigns the photo a special role, as title page or on the
    // welcome page, going by the captions.
    Menu mnuPhotoUseAsTitle{&mnuPhotoContext, QStringLiteral("Als De&ckblatt verwenden")};
    Menu mnuPhotoUseWelcome{&mnuPhotoContext, QStringLiteral("Auf &Willkommensseite verwenden")};
    Menu mnuPhotoS4{&mnuPhotoContext, QStringLiteral("-")};
    Menu mnuSelAll{&mnuPhotoContext, QStringLiteral("Alle &markieren")};

    // Two starting points for the same action: from the current photo or from the beginning.
    Menu mnuRecord{this, QStringLiteral("RecordMenu")};
    Menu mnuRecCurr{&mnuRecord, QStringLiteral("Von &diesem Photo an")};
    Menu mnuRecAll{&mnuRecord, QStringLiteral("Von &Anfang an")};

    // Entries for one album. The shelf menu after it offers renaming and deleting too, but has no
    // entry for opening.
    Menu AlbumContextMenu{this, QStringLiteral("AlbumContextMenu")};
    Menu mnuAlbumOpen{&AlbumContextMenu, QStringLiteral("[mnuAlbumOpen]")};
    Menu mnuAlbumS1{&AlbumContextMenu, QStringLiteral("-")};
    Menu mnuAlbumRename{&AlbumContextMenu, QStringLiteral("Album &umbenennen...")};
    Menu mnuAlbumDelete{&AlbumContextMenu, QStringLiteral("Album &löschen...")};

    Menu ShelveContextMenu{this, QStringLiteral("ShelveContextMenu")};
    Menu mnuRenameShelve{&ShelveContextMenu, QStringLiteral("Regal &umbenennen...")};
    Menu mnuDeleteShelve{&ShelveContextMenu, QStringLiteral("Regal &löschen...")};

    // Page view menu without any photo commands. Its paging and closing entries end in 1, and
    // their twins in PageViewPhotoMenu end in 2.
    Menu PageViewMenu{this, QStringLiteral("PageViewMenu")};
    Menu mnuNextPage1{&PageViewMenu, QStringLiteral("&Nächste Seite")};
    Menu mnuPrevPage1{&PageViewMenu, QStringLiteral("&Vorherige Seite")};
    Menu mnuPageViewS1{&PageViewMenu, QStringLiteral("-")};
    Menu mnuPageViewPresentationMode{&PageViewMenu, QStringLiteral("Präsentationsmodus")};
    Menu mnuPageViewPresModeShow{&mnuPageViewPresentationMode, QStringLiteral("Album-Show")};
    Menu mnuPageViewPresMode2Pages{&mnuPageViewPresentationMode,
                                   QStringLiteral("Seitenansicht (Zwei Seiten)")};
    Menu mnuPageViewPresMode1Page{&mnuPageViewPresentationMode, QStringLiteral("Seitenansicht (Eine Seite)")};
    Menu mnuPageViewS2{&PageViewMenu, QStringLiteral("-")};
    Menu mnuPageViewClose1{&PageViewMenu, QStringLiteral("&Schließen")};

    // Page view menu with photo commands. It repeats the paging, mode and closing entries of
    // PageViewMenu as separate items, so a state set on one twin, such as enabled or checked, does
    // not reach the other.
    Menu PageViewPhotoMenu{this, QStringLiteral("PageViewPhotoMenu")};
    Menu mnuNextPage2{&PageViewPhotoMenu, QStringLiteral("&Nächste Seite")};
    Menu mnuPrevPage2{&PageViewPhotoMenu, QStringLiteral("&Vorherige Seite")};
    Menu mnuPageViewPhotoS1{&PageViewPhotoMenu, QStringLiteral("-")};
    Menu mnuPageViewPhotoPresMode{&PageViewPhotoMenu, QStringLiteral("Präsentationsmodus")};
    Menu mnuPageViewPhotoPresModeShow{&mnuPageViewPhotoPresMode, QStringLiteral("Album-Show")};
    Menu mnuPageViewPhotoPresMode2Pages{&mnuPageViewPhotoPresMode,
                                        QStringLiteral("Seitenansicht (Zwei Seiten)")};
    Menu mnuPageViewPhotoPresMode1Page{&mnuPageViewPhotoPresMode,
                                       QStringLiteral("Seitenansicht (Eine Seite)")};
    Menu mnuPageViewPhotoS12{&PageViewPhotoMenu, QStringLiteral("-")};
    // From here on the entries largely mirror the photo commands of mnuPresContext. They are
    // separate items with handlers of their own, and AppendKeyTexts adds no key names to them.
    Menu mnuPageViewTurn{&PageViewPhotoMenu, QStringLiteral("&Drehung")};
    Menu mnuPageViewTurnLeft{&mnuPageViewTurn, QStringLiteral("90 Grad nach &links drehen")};
    Menu mnuPageViewTurn180{&mnuPageViewTurn, QStringLiteral("180 &Grad drehen")};
    Menu mnuPageViewTurnRight{&mnuPageViewTurn, QStringLiteral("90 Grad nach &rechts drehen")};
    Menu mnuPageViewBrightness{&PageViewPhotoMenu, QStringLiteral("&Helligkeit/Kontrast")};
    Menu mnuPageViewDarker{&mnuPageViewBrightness, QStringLiteral("&Dunkler")};
    Menu mnuPageViewBrighter{&mnuPageViewBrightness, QStringLiteral("&Heller")};
    Menu mnuPageViewBrightS1{&mnuPageViewBrightness, QStringLiteral("-")};
    Menu mnuPageViewContrastLess{&mnuPageViewBrightness, QStringLiteral("Kontrast &verringern")};
    Menu mnuPageViewContrastMore{&mnuPageViewBrightness, QStringLiteral("Kontrast &erhöhen")};
    Menu mnuPageViewBrightS2{&mnuPageViewBrightness, QStringLiteral("-")};
    Menu mnuPageViewBrightStandard{&mnuPageViewBrightness,
                                   QStringLiteral("Helligkeit und Kontrast &zurücksetzen")};
    Menu mnuPageViewPhotoS2{&PageViewPhotoMenu, QStringLiteral("-")};
    Menu mnuPageViewZoomIn{&PageViewPhotoMenu, QStringLiteral("Hin&einzoomen")};
    // Disabled from the start, like ZoomOut in the presentation menu.
    Menu mnuPageViewZoomOut{&PageViewPhotoMenu, QStringLiteral("Herauszoomen")};
    Menu mnuPageViewPhotoS5{&PageViewPhotoMenu, QStringLiteral("-")};
    Menu mnuPageViewMoveBack{&PageViewPhotoMenu, QStringLiteral("Zurückschieben")};
    Menu mnuPageViewMoveForward{&PageViewPhotoMenu, QStringLiteral("Vorschieben")};
    Menu mnuPageViewPhotoS3{&PageViewPhotoMenu, QStringLiteral("-")};
    Menu mnuPageViewCut{&PageViewPhotoMenu, QStringLiteral("&Zuschneiden")};
    Menu mnuPageViewEditText{&PageViewPhotoMenu, QStringLiteral("&Beschriftung bearbeiten")};
    Menu mnuPageViewRemoveFromShow{&PageViewPhotoMenu, QStringLiteral("&Aus Präsentation entfernen")};
    // Has no counterpart in mnuPresContext, as page breaks concern the page view alone.
    Menu mnuPageViewPageBreak{&PageViewPhotoMenu, QStringLiteral("&Seitenumbruch nach Photo erzwingen")};
    Menu mnuPageViewPhotoS4{&PageViewPhotoMenu, QStringLiteral("-")};
    // Shows Esc after loading, the same as mnuPageViewClose1.
    Menu mnuPageViewClose2{&PageViewPhotoMenu, QStringLiteral("&Schließen")};

    // Offers moves to the first and last page and the display modes. Unlike the two page view
    // menus it has no entry for closing.
    Menu mnuCover{this, QStringLiteral("CoverMenu")};
    Menu mnuCoverFirst{&mnuCover, QStringLiteral("[first]")};
    Menu mnuCoverLast{&mnuCover, QStringLiteral("[last]")};
    Menu mnuCoverS1{&mnuCover, QStringLiteral("-")};
    Menu mnuCoverPresentationMode{&mnuCover, QStringLiteral("Präsentationsmodus")};
    Menu mnuCoverPresModeShow{&mnuCoverPresentationMode, QStringLiteral("Album-Show")};
    Menu mnuCoverPresMode2Pages{&mnuCoverPresentationMode, QStringLiteral("Seitenansicht (Zwei Seiten)")};
    Menu mnuCoverPresMode1Page{&mnuCoverPresentationMode, QStringLiteral("Seitenansicht (Eine Seite)")};

    // ------------------------------------------------------------ popping menus up
    // Pops menu (one of this form's menus) up over the host window at (x, y)
    // of the host's inner area, with defaultItem drawn bold; returns when the
    // menu closed, after the chosen item's Click ran.
    void Popup(forms::Form& host, Menu& menu, int x, int y, Menu* defaultItem = nullptr, int flags = 0);
    // The same at the mouse position.
    void PopupAtMouse(forms::Form& host, Menu& menu, Menu* defaultItem = nullptr);
    // Tests set this to answer popups without showing them: it is called
    // with the menu, its default item, the point (x, y) of the host's inner
    // area and the placement flags instead of the popup (at the mouse: the
    // mouse position and 0), and may run an item (item.Click()) as a chosen
    // entry would.
    static inline std::function<void(Menu& menu, Menu* defaultItem, int x, int y, int flags)> PopupScript;

    // Rebuilds mnuVerbs for the main window's marked album item.
    void LoadVerbs();

    // Loads the button skin if there is one, draws the other pictures and then extends the
    // captions. It is meant to run once per object, because the captions grow with each run.
    void Form_Load() override;

    // ------------------------------------------------------------ Click handlers
    void mnuAddFromCam_Click();
    // Apart from mnuVerbs_Click the handlers take no arguments, which the table in ConnectMenus
    // relies on. A handler with another signature needs its own lambda, as the verbs have.
    void mnuAddFromFolder_Click();
    void mnuAddPhotos_Click();
    void mnuAddVideos_Click();
    void mnuAddEmpty_Click();
    void mnuAddSubtitle_Click();
    void mnuDuplicatePhoto_Click();

    // Handlers of the presentation menu, in the order of its entries.
    void mnuEndFunimation_Click();
    void mnuPresNext_Click();
    void mnuPresPrev_Click();
    void mnuShowPresMode2Pages_Click();
    void mnuShowPresMode1Page_Click();
    void mnuAutoShow_Click();
    void mnuRecSkip_Click();
    void mnuRecNoTime_Click();
    void left90_Click();
    void turn180_Click();
    void right90_Click();
    void darker_Click();
    void brighter_Click();
    void mnuPhotoContrastLess_Click();
    void mnuPhotoContrastMore_Click();
    void normalbright_Click();
    void mnuVolUp_Click();
    void mnuVolDown_Click();
    // The presentation menu's zoom-in has a handler, while zooming out has none here.
    void ZoomIn_Click();
    void mnuMoveBack_Click();
    void mnuMoveForward_Click();
    void CutPhoto_Click();
    void mnuEditTitle_Click();
    void mnuHide_Click();
    void mnuPresHelp_Click();
    void mnuPresClose_Click();

    // Handlers of the settings and help menu.
    void mnuSettings_Click();
    void mnuVisual_Click();
    void mnuShowHelp_Click();
    void mnuHelpTopics_Click();
    void mnuHelpIntro_Click();
    void mnuAbout_Click();

    // Index is the position in mnuVerbs, counted from 0. The callback of an element captures that
    // number when it is made, so it must match the place the element takes in the vector.
    void mnuVerbs_Click(int Index);
    void mnuPhotoExport_Click();
    void mnuPhotoStore_Click();
    void mnuPhotoDelete_Click();
    void mnuPhotoPreview_Click();
    void mnuPhotoSound_Click();
    void mnuPhotoRotate_Click();
    void mnuPhotoBright_Click();
    void mnuPhotoCut_Click();
    void mnuSetToBegin_Click();
    void mnuSetToEnd_Click();
    void mnuPhotoReloadPreview_Click();
    void mnuPhotoUseAsTitle_Click();
    void mnuPhotoUseWelcome_Click();
    void mnuSelAll_Click();

    // Handlers of the recording menu.
    void mnuRecCurr_Click();
    void mnuRecAll_Click();

    void mnuAlbumOpen_Click();
    void mnuAlbumRename_Click();
    void mnuAlbumDelete_Click();

    void mnuRenameShelve_Click();
    void mnuDeleteShelve_Click();

    // The handlers ending in 1 belong to PageViewMenu, those ending in 2 to PageViewPhotoMenu.
    // Both sets are wired separately, so twin commands must be kept in step by hand.
    void mnuNextPage1_Click();
    void mnuPrevPage1_Click();
    void mnuPageViewPresModeShow_Click();
    void mnuPageViewPresMode2Pages_Click();
    void mnuPageViewPresMode1Page_Click();
    void mnuPageViewClose1_Click();

    void mnuNextPage2_Click();
    void mnuPrevPage2_Click();
    void mnuPageViewPhotoPresModeShow_Click();
    void mnuPageViewPhotoPresMode2Pages_Click();
    void mnuPageViewPhotoPresMode1Page_Click();
    // These belong to the page view's copies of the photo commands. They are distinct from
    // left90_Click, turn180_Click and the like, which serve the presentation menu.
    void mnuPageViewTurnLeft_Click();
    void mnuPageViewTurn180_Click();
    void mnuPageViewTurnRight_Click();
    void mnuPageViewDarker_Click();
    void mnuPageViewBrighter_Click();
    void mnuPageViewContrastLess_Click();
    void mnuPageViewContrastMore_Click();
    void mnuPageViewBrightStandard_Click();
    void mnuPageViewZoomIn_Click();
    void mnuPageViewMoveBack_Click();
    void mnuPageViewMoveForward_Click();
    void mnuPageViewCut_Click();
    void mnuPageViewEditText_Click();
    void mnuPageViewRemoveFromShow_Click();
    void mnuPageViewPageBreak_Click();
    void mnuPageViewClose2_Click();

    // Handlers of the cover menu. Here the Album-Show mode has a handler, as in both page view
    // menus.
    void mnuCoverFirst_Click();
    void mnuCoverLast_Click();
    void mnuCoverPresModeShow_Click();
    void mnuCoverPresMode2Pages_Click();
    void mnuCoverPresMode1Page_Click();

private:
    // Called at the end of the constructor, so items respond even before the window is loaded.
    // Calling it again would merely assign the same callbacks anew.
    void ConnectMenus();
    // Called from Form_Load and not repeatable, since it adds to captions that may already hold a
    // key name.
    void AppendKeyTexts();
    // Fills Picture2, picArrows and picRedBrdSrc from computed pixels and clears picRedBrd. It
    // needs no artwork file and does not touch picButtons.
    void DrawPictures();
};
