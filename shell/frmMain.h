#pragma once
// The editor's main window. It holds the open album's document
// (core/AlbumDocument.h) and is its view. It is one class; its members are
// written beside the part of the program they belong to:
//   shell/frmMain.cpp          the window, its pages and the view/edit mode
//   shell/frmMainAlbum*.cpp    the open album's opening, saving, closing and
//                              export, as the window asks and shows them
//   editing/frmMainEdit.cpp    the property panel, cover and edit bar
// The library page, the photo list and the album view page are classes of
// their own that the window holds (library/LibraryPage.h, Library();
// editing/PhotoListPage.h, PhotoList(); shell/AlbumViewPage.h, ViewPage());
// the window is their host (library/LibraryHost.h, editing/PhotoListHost.h,
// shell/AlbumViewHost.h).
// Reach the single window through forms::Instance<frmMain>().

#include "controls/DesignBar.h"
#include "controls/ctlButton.h"
#include "core/AlbumDocument.h"
#include "core/AlbumFileFormat.h"
#include "core/CStringStack.h"
#include "core/GetIconModule.h"
#include "core/PhotoProperties.h"
#include "display/QzPicView.h"
#include "editing/PhotoListHost.h"
#include "editing/QzVidView.h"
#include "editing/VidViewHost.h"
#include "gfx/COffScreenDC.h"
#include "library/LibraryHost.h"
#include "photoedit/EditorWindow.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/SysInfo.h"
#include "platform/forms/TreeView.h"
#include "platform/shell/FileOps.h"
#include "shell/AlbumViewHost.h"
#include "shell/modKorviHelp.h"
#include "show/CCover.h"
#include "show/CShowOSD.h"
#include "showedit/ShowEditorWindow.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace forms {
class ScreenOverlay;
}

class AlbumViewPage;
class LibraryPage;
class PhotoListPage;

namespace modThumbnails {
struct ThumbSource;
}

class frmMain : public forms::Form,
                public AlbumView,
                public LibraryHost,
                public PhotoListHost,
                public AlbumViewHost,
                public EditorWindow,
                public ShowEditorWindow,
                public VidViewHost {
public:
    frmMain();
    ~frmMain() override;

    // ------------------------------------------------------------ the open album
    // The album document: its header and state, its items and undo history,
    // its file and side files. The window is its view.
    AlbumDocument Album;

    // ------------------------------------------------------------ album file
    // Makes an album the open album: a new one named in the new-album dialog
    // (IsNew) or the album file FileName. True when an album is open afterwards.
    bool OpenAlbum(const QString& FileName, bool IsNew) override;
    // An album's open or close lets the window's events run between its
    // steps: meanwhile no command opens or closes an album (OpenAlbum and
    // CloseAlbum do nothing), and a close of the window asked for meanwhile
    // follows once the open or close is done.
    bool AlbumOpenOrCloseUnderWay() const override { return AlbumRoads_ != 0; }
    // The document's questions and messages as message boxes, its busy state
    // as the wait cursor, the thumbnail strip from the window's picture.
    bool AskYesNo(const QString& Question) override;
    Answer AskYesNoCancel(const QString& Question, bool OkCancel) override;
    void ShowMessage(const QString& Message) override;
    bool SaveAlbumElsewhere(const QString& Why) override;
    std::shared_ptr<void> ShowBusy() override;
    void RunAside(const std::function<void()>& Work) override;
    bool SaveThumbnailStrip(const QString& File, QString* Error) override;
    void SetAlbumCaption();
    QString AlbumDisplayName; // the album's name inside the library, else its full path
    // The album file the window's captions name: the open album's since the
    // last SetAlbumCaption (an export writes its copy first and names it once
    // the copy is the open album).
    QString AlbumCaptionFile;
    bool Album_PhotosPageLoaded = false;
    bool ChangedDuringShow = false;
    int32_t SelAfterShow = 0;
    std::vector<QString> CoverDesignNames{QString()}; // 1-based; lstDesign's item data indexes it

    // ------------------------------------------------------------ window and pages
    bool EditMode = false;
    // The page shown: 0 library, 1 album edit page, 2 album view page, 3 welcome
    // page; written only by ShowPage (shell/frmMainPages.cpp).
    int32_t SelPage = 0;
    void ChangeEditModeState(bool NewState);
    // Shows page PageIndex (0 to 3); DoRefresh brings its picture to the screen at once.
    void ShowPage(int32_t PageIndex, bool DoRefresh = false);
    // Layout of page Index (resize handler of picPage, also called directly).
    void picPage_Resize(int32_t Index) override;
    // The flicker-free overlay: keeps the page area's last picture on the
    // screen while a page is laid out anew underneath.
    void ShowFlickerFree() override;
    // Takes the overlay away; the keep windows (and with CutScrollBar the first
    // one without the shelf scroll bar's width) show through first.
    void HideFlickerFree(forms::Control* KeepWindow1 = nullptr, forms::Control* KeepWindow2 = nullptr,
                         bool CutScrollBar = false) override;
    // Takes the overlay away without repainting (another window follows at once).
    void HideFlickerFree2() override;
    void ShowCurStateBubbles(bool Force);

    // ------------------------------------------------------------ design bars (shell/frmMainDesignBars.cpp)
    // The design objects of designs/default.dgn in file order, found by name
    // without regard to case.
    class DesignObjectCollection {
    public:
        int32_t Count() const { return int32_t(objects_.size()); }
        // The object of this name; null when the design file has none.
        std::shared_ptr<DesignObjectSrc> Item(const QString& Name) const;
        bool Exists(const QString& Name) const { return Item(Name) != nullptr; }
        // Adds an object; false (and the first one kept) when the name is taken.
        bool Add(const QString& Name, std::shared_ptr<DesignObjectSrc> Object);
        // The names in file order, as the file writes them.
        QStringList Names() const;

    private:
        std::vector<std::pair<QString, std::shared_ptr<DesignObjectSrc>>> objects_;
    };
    DesignObjectCollection DesignObjects;
    // The design picture every design bar draws from.
    std::unique_ptr<COffScreenDC> DesignSrc = std::make_unique<COffScreenDC>();
    // Reads the design description, gives the bars their backgrounds and
    // skin, and fills the welcome bar and the list bar.
    void LoadDesignBars();
    void SetWelcomeBarItems();
    // The title bar for SelPage and EditMode.
    void SetTitleBarItems();
    // The list-style bar for UseSimplePhotoList.
    void SetListBarItems();
    // The library edit bar for RegalRenMode and RegalDelMode.
    void SetLibraryBarItems() override;
    // Resize handlers of the seven bars: each lays its bar out and draws it.
    void TitleBar_Resize();
    void WelcomeBar_Resize();
    void EditBar_Resize();
    void AlbEditBar_Resize();
    void dbEditLeft_Resize();
    void dbEditBottom_Resize();
    void dbList_Resize();

    // ------------------------------------------------------------ album editing
    forms::PictureBox picActivePhoto;
    forms::Image imgMulti;
    forms::ListBox lstDesign;
    void MarkPhoto(int32_t& Index, bool AfterSel, bool Draw) override;
    void ClearPropertyPanel();
    void ChangeUndoState() override;
    void ChangeRedoState() override;
    // What the album document tells its view: the photo list and the title
    // page follow, the list of moved files is kept beside the album.
    void PhotosChanged() override;
    void PhotoMoved(int32_t FromIndex, int32_t ToIndex) override;
    void HeaderChanged() override;
    void MovedFilesChanged() override;
    sys::FileOpsUi* FileOps() const override { return &fileOps_; }
    // Asked alike by the photo dialogs, the show and the photo list: the open
    // album, whether its photo list is loaded, the picture shown for several
    // selected photos.
    AlbumDocument& EditorAlbum() override { return Album; }
    bool PhotoListLoaded() const override { return Album_PhotosPageLoaded; }
    const forms::Image& SeveralPhotosImage() const override { return imgMulti; }
    // The window as the photo dialogs see it (photoedit/EditorWindow.h, editing/frmMainEditorWindow.cpp).
    PhotoListPage& EditedPhotoList() override { return PhotoList(); }
    gdi::HDC ActivePhotoDC() override;
    void RedrawThumbnail(int32_t Photo, const modThumbnails::ThumbSource* Pic) override;
    void RedrawCover() override;
    PropValue SharedItemProperty(const QString& Prop) const override;
    WindowLook Look() const override;
    void SetLook(const WindowLook& Look) override;
    void ExportEditedAlbum(const QString& Path, const QString& FileName, bool CopyAll, bool DontCopyHidden,
                           bool WithViewer, bool CreateAutoPlay, bool OvertakeSettings) override;
    // undo history: whether the edit bar's undo and redo commands are enabled
    bool UndoEnabled = false;
    bool RedoEnabled = false;
    void SetEditBarItems(bool First, bool Second);
    void SetRegisterPage(int32_t Page);
    void LoadCover();
    // Gives the labels the cover's colour and fonts and draws the cover.
    void ShowCover();
    void ReloadTitlePage();
    void SetAlbumLabels();
    void CheckFilePaths(bool AlsoIfOnCD);
    // Makes NP the album's default photo folder ("<AlbumPhotosPath>", a folder or
    // "") and moves the items' files and sounds from the old folder to it where
    // the move is plausible; one undo step (editing/frmMainItemCommands.cpp).
    void ChangeDefPath(const QString& NP);
    // Puts a copy of item Source at Dest (the items from Dest on move one place
    // up); with MoveSelection the copy takes over the source's selection.
    void InsertPhotoCopy(int32_t Source, int32_t Dest, bool MoveSelection);

    // ------------------------------------------------------------ the property panel of the photos page
    // (editing/frmMainEdit.cpp: filling it for the selection;
    //  editing/frmMainPanelEdits.cpp: the edits of its lists, boxes, buttons and text fields)
    // Set while code fills the panel: the controls' handlers then do nothing.
    bool FillingPanel = false;
    // The value of item property Prop when every selected item holds the same, else missing.
    PropValue MarkSameProp(const QString& Prop) const;
    void SetAnimationCombo(int32_t Value);
    void SetTitleFmtCombo(int32_t Value);
    void SetFunimationCombo(int32_t Value);
    void SetVideoSizeCombo(int32_t Value);
    // Connects the panel's handlers (constructor).
    void ConnectPropertyPanel();
    void cmbAnimation_Click();
    void cmbTitleFmt_Click();
    void cmbFunimation_Click();
    void cmbVideoSize_Click();
    void chkShowInShow_Click();
    void chkAutoShowNext_Click();
    void btnCptFont_Click();
    void btnCoverTitleFont_Click();
    void btnCoverSubtitleFont_Click();
    void btnFunimationSettings_Click();
    void btnPhotoFile_Click();
    void picActivePhoto_MouseDown(int Button, int Shift, float X, float Y);
    void txtPhotoTitle_Change();
    void txtPhotoComment_Change();
    void txtPhotoComment_KeyPress(int& KeyAscii);
    void txtPhotoFile_Change();
    void txtShowNextAt_Change();
    // Plays transition Effect (of item Index when Index > 0) once in a small preview window.
    void PreviewTransition(int32_t Index, int32_t Effect, bool AtListCell) override;
    // The show or the page view changed an item's hiding or its caption.
    void ChangedHideInShow(int32_t Index);
    void ChangedTextInShow(int32_t Index);
    // What the album show, the page view and the sound dialog ask of the
    // window (showedit/ShowEditorWindow.h; shell/frmMainShow.cpp).
    bool EditorInEditMode() const override { return EditMode; }
    QRect BookScreenRect() const override;
    std::shared_ptr<gdi::Picture> BookPicture() const override;
    std::shared_ptr<gdi::Picture> WindowPicture(QPoint& ScreenOrigin) const override;
    void SwitchShowMode(int32_t NewMode) override { ChangeShowMode(NewMode); }
    void OpenPresentation(int32_t ShowPhoto, bool Backwards, bool NoCheck, bool OnStartPage) override
    {
        StartPresentation(ShowPhoto, Backwards, NoCheck, OnStartPage);
    }
    void FreeDiskSpace() override { FreeTheSpace(); }
    void ShowCancelledAt(int32_t ActivePhoto) override { SelAfterShow = ActivePhoto; }
    void ShowClosed(bool TimesRecorded) override;
    void TakeTheKeys() override;
    void EditedDuringShow() override { ChangedDuringShow = true; }
    void ItemLooksChanged(int32_t Index) override;
    void ItemTurned(int32_t Index, int32_t By) override;
    void ItemHiddenInShow(int32_t Index) override { ChangedHideInShow(Index); }
    void ItemCaptionChanged(int32_t Index) override { ChangedTextInShow(Index); }
    void ItemShowTimeRecorded(int32_t Index) override;
    // The current-photo view (editing/frmMainCurrentView.cpp).
    forms::Image imgLoading{this}; // shown while a picture loads into the view
    void ShowCurrentInView();
    // Renders item Photo's thumbnail cell again from Pic (null: ThumbLoadSurface), with the item's cut.
    void RefreshThumbnail(int32_t Photo, const modThumbnails::ThumbSource* Pic);
    // The video view's frame becomes the current video's thumbnail.
    void DrawThumbFromVid(bool OnlyWhenEmpty);
    void VidView_StartChanged();
    void PicViewCtl_GotFocus();

    // ------------------------------------------------------------ the photo list
    // The photo list of the photos page (editing/PhotoListPage.h); the window is its host.
    PhotoListPage& PhotoList() const { return *PhotoList_; }
    // What the photo list asks of its window.
    // (HostWindow, DesignPicture and ShowStateBubbles answer both pages.)
    bool SimplePhotoListChosen() const override { return UseSimplePhotoList; }
    bool BarAnimationsOn() const override { return BarAnimations; }
    bool PhotosPageShown() const override { return SelPage == 1 && CurrentRegisterPage == 1; }
    bool EditPageShown() const override { return Album_EditPhotoMode; }
    int32_t SelectionItemType() const override { return Album_SelectionItemType; }
    forms::PictureBox& ActivePhotoBox() override { return picActivePhoto; }
    // Adding files.
    bool AddPhotosFromFiles(QStringList& Paths, bool OnlyVideos, int32_t InsertBefore) override;
    // A file the album takes as a video, by its extension.
    static bool IsVideoFile(const QString& Path);

    // ------------------------------------------------------------ album lifecycle and export
    // (shell/frmMainAlbumLifecycle.cpp, shell/frmMainAlbumExport.cpp)
    // Closes the open album: asks to save a changed one, offers to move moved
    // files back and to tidy the photos folder. True when it stays open.
    // AtQuit: the library page is not shown again; AfterExport: no question,
    // no view settings, no tidying.
    bool CloseAlbum(bool AtQuit, bool AfterExport);
    // Saves the album under a name chosen in the save-as dialog (whose export
    // pages export it instead); True when it now lives in the new file.
    bool SaveAlbumAs();
    // Copies an album file chosen by the user, with its photos folder and
    // thumbnail strip, into the shown shelf.
    void ImportAlbum() override;
    // Offers to delete the files of the photos folder that neither List (the
    // stored paths of the saved album) nor, without it, the items refer to;
    // False when the user cancelled.
    bool FindOrphanFiles(bool Discarded, const CStringStack* List);
    // Writes a copy of the open album as Path/FileName.kvb: the files as
    // they are, or rebuilt with every file in its own photos folder, and
    // optionally as a viewer album.
    void ExportAlbumTo(const QString& Path, const QString& FileName, bool CopyAll, bool DontCopyHidden,
                       bool WithViewer, bool CreateAutoPlay, bool OvertakeSettings);
    // What exports of this editor that were killed on the way set aside
    // comes back, in the folders they had noted.
    void BringBackKilledExports();

    // ------------------------------------------------------------ start and end, program settings
    // (shell/frmMainStart.cpp, shell/modKorviSettings.cpp)
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_Resize() override;
    void Form_Activate() override;
    // Hands BarAnimations to the seven design bars.
    void InitBarAnimations();
    // Reads every program setting from the registry (once, at start-up) and
    // writes them back (once, when the window unloads).
    void LoadSettings();
    void SaveSettings();
    // Registers the album file type .kvb for this program (first start only).
    void RegisterFileExt();
    // Settings held by the window.
    bool ExtendedWelcomePage = true;
    bool BarAnimations = true;
    bool AnimateEditMode = true;
    bool UseSimplePhotoList = false;
    QString StartFolder; // the shelf the library page shows first
    forms::CheckBox chkShowAgain{this, QStringLiteral("Diese Seite beim Start immer anzeigen")};
    // Skins and surfaces made at start-up.
    std::unique_ptr<COffScreenDC> WelcomeParts;
    std::unique_ptr<COffScreenDC> WelcomeBackground;
    GetIconModule::HICON AppIcon = nullptr;
    // The design bars (filled from the design description).
    DesignBar WelcomeBar{this};
    DesignBar EditBar{this};
    DesignBar AlbEditBar{this};
    DesignBar dbEditLeft{this};
    DesignBar dbEditBottom{this};
    DesignBar TitleBar{this};
    DesignBar dbList{this};
    // Choosers of the property panel.
    forms::ComboBox cmbAnimation{this, forms::vbComboDropdownList};
    forms::ComboBox cmbTitleFmt{this, forms::vbComboDropdownList};
    forms::ComboBox cmbFunimation{this, forms::vbComboDropdownList};
    forms::Label lblCoverTitle{this};
    forms::Label lblCoverComment{this};
    // Starts the introduction shortly after the first run's choice asked for it.
    forms::Timer tmrShowIntro{this, 200, false};
    // Called by the start-up; written with the start-up lists, the tip of the
    // day and the window placement.
    void FillVideoSizes();
    void FillFolderObjectList();
    void FillCoverList();
    void ChooseTipOfTheDay();
    void SetMyPosition();

    // ------------------------------------------------------------ start-up lists and tip of the day
    forms::ComboBox cmbVideoSize{this, forms::vbComboDropdownList}; // item data: video size in percent
    QString TipOfTheDay;
    // (FillVideoSizes, FillFolderObjectList, FillCoverList, ChooseTipOfTheDay: above.)

    // ------------------------------------------------------------ window placement
    forms::SysInfo SysInfo1{this}; // work area, scroll-bar width, display changes
    forms::Timer tmrSmallScreenMove{this, 100, false};
    QPoint LastCursorPos;
    // (SetMyPosition: above.)
    void tmrSmallScreenMove_Timer();
    void SysInfo1_DisplayChanged();
    void SysInfo1_SettingChanged(int Item);

    // ------------------------------------------------------------ web link
    static inline const QString MakerWebAddress = QStringLiteral("https://www.tesmo.example/");
    // Asks before it opens the address in the desktop's web browser.
    void GoToWWW(const QString& Page);

    // ------------------------------------------------------------ pages, page layouts, register pages
    // (shell/frmMainPages.cpp: pages, library page, album edit page, overlay;
    //  editing/frmMainEditLayout.cpp: cover page, photos page, property panel)
    // The pages below the title bar, indexed as SelPage.
    std::array<forms::PictureBox, 4> picPage{
        {forms::PictureBox(this), forms::PictureBox(this), forms::PictureBox(this), forms::PictureBox(this)}};
    QString FocusHelpKey;             // context-help key of the control that has the focus
    int16_t CurrentRegisterPage = 0;  // 0 cover page, 1 photos page
    bool Album_EditPhotoMode = false; // the photos page shows the edit page (large view)
    // The outer frame of the photos page's current-photo view; null until one is made.
    forms::Control* PicViewCtl = nullptr;
    // Fits page PageIndex (-1: the page shown) below the title bar and lays it out.
    void PlacePage(int32_t PageIndex) override;
    // Places the register page shown below the album edit bar and lays it out.
    void PlaceRegisterPage();
    // Layout of register page Index (0 cover page, any other the photos page).
    void picRegisterPage_Resize(int32_t Index);
    // The photo list's style: simple (True) or extended.
    void SetSimplePhotoList(bool Value);
    // The overlay's shape while HideFlickerFree takes it away: its rectangle
    // with the keep windows cut out (in the overlay's own pixels).
    gdi::RegionPtr FlickerFreeRegion(forms::Control* KeepWindow1, forms::Control* KeepWindow2,
                                     bool CutScrollBar) const;

    // The library page, page 0: the shelf view, the shelves panel and their state.
    LibraryPage& Library() const { return *Library_; }
    // What the library page asks of the window besides the members above.
    forms::Form& HostWindow() override { return *this; }
    forms::PictureBox& LibraryArea() override { return picPage[0]; }
    AlbumDocument& Document() override { return Album; }
    bool InEditMode() const override { return EditMode; }
    bool LibraryShown() const override { return SelPage == 0; }
    forms::PictureBox& Overlay() override { return fraFlickerFree; }
    const COffScreenDC* DesignPicture() const override { return DesignSrc.get(); }
    std::shared_ptr<DesignObjectSrc> DesignObject(const QString& Name) const override
    {
        return DesignObjects.Item(Name);
    }

private:
    std::unique_ptr<LibraryPage> Library_;
    // The album's opens and closes under way, and whether the window is to
    // close once they are done.
    int32_t AlbumRoads_ = 0;
    bool CloseAfterAlbumRoad_ = false;
    // Marks an open or close as under way while it lives.
    class AlbumRoad {
    public:
        explicit AlbumRoad(frmMain& Window);
        ~AlbumRoad();
        AlbumRoad(const AlbumRoad&) = delete;
        AlbumRoad& operator=(const AlbumRoad&) = delete;

    private:
        frmMain& window_;
    };

public:
    // The overlay over the page area.
    forms::PictureBox fraFlickerFree{this};

    // Album edit page: the register pages.
    std::array<forms::PictureBox, 2> picRegisterPage{
        {forms::PictureBox(&picPage[1]), forms::PictureBox(&picPage[1])}};
    // Cover page.
    forms::Label lblCoverDesign{&picRegisterPage[0], QStringLiteral("Design:")};
    ctlButton btnCoverTitleFont{&picRegisterPage[0], QStringLiteral("Titelschriftart...")};
    ctlButton btnCoverSubtitleFont{&picRegisterPage[0], QStringLiteral("Untertitelschriftart...")};
    forms::Label AlbumTip{&picRegisterPage[0]};
    forms::PictureBox picCoverPreview{&picRegisterPage[0]};
    // Photos page: the photo list column.
    std::unique_ptr<PhotoListPage> PhotoList_;
    // Photos page: the property panel, as it reads while nothing is selected.
    forms::Label lblProps{&picRegisterPage[1], QStringLiteral("Eigenschaften des gewählten Photos:")};
    forms::Label Label7{&picRegisterPage[1], QStringLiteral("Beschriftung:")};
    forms::TextBox txtPhotoTitle{&picRegisterPage[1]};
    forms::Label Label8{&picRegisterPage[1], QStringLiteral("Photodatei:")};
    forms::TextBox txtPhotoFile{&picRegisterPage[1]};
    ctlButton btnPhotoFile{&picRegisterPage[1], QString()};
    forms::Label Label9{&picRegisterPage[1], QStringLiteral("Kommentar:")};
    forms::TextBox txtPhotoComment{&picRegisterPage[1], true};
    forms::CheckBox chkShowInShow{&picRegisterPage[1], QStringLiteral("Photo in Präsentation verwenden")};
    forms::CheckBox chkAutoShowNext{&picRegisterPage[1],
                                    QStringLiteral("Nächstes automatisch anzeigen nach:")};
    forms::TextBox txtShowNextAt{&picRegisterPage[1]};
    forms::Label lblShowNext{&picRegisterPage[1], QStringLiteral("Sekunden")};
    forms::Label Label1{&picRegisterPage[1], QStringLiteral("Animationseffekt:")};
    forms::Label Label3{&picRegisterPage[1], QStringLiteral("Daueranimation:")};
    ctlButton btnFunimationSettings{&picRegisterPage[1], QStringLiteral("Einstellungen...")};
    forms::Label Label2{&picRegisterPage[1], QStringLiteral("Beschriftungsstil:")};
    ctlButton btnCptFont{&picRegisterPage[1], QStringLiteral("Schriftart...")};
    forms::Shape shpPhotoTitle{&picRegisterPage[1]};
    forms::Shape shpPhotoFile{&picRegisterPage[1]};
    forms::Shape shpPhotoComment{&picRegisterPage[1]};
    forms::Shape shpShowNextAt{&picRegisterPage[1]};

private:
    // File operations show their progress and questions over this window.
    mutable shell::WindowFileOps fileOps_{Widget()};
    // Puts the pages' controls on their pages with their design geometry (constructor).
    void InitPages();
    void InitRegisterPages();
    void LayoutLibraryPage();
    void LayoutAlbumEditPage();
    void LayoutCoverPage();
    void LayoutPhotosPage();
    // The panel's places on the photos page; LayoutPropertyPanel decides what it shows.
    void PlacePropertyPanel();
    void LayoutPropertyPanel();
    void PlaceEditLeftBar();
    void CreatePicView();
    void CreateVidView();
    // The steps of Form_Load, in their order (shell/frmMainStart.cpp).
    void StartProgramState();
    bool ChooseLibraryAtFirstRun();
    void ShowSplash();
    void FirstStartOfUser();
    void LoadLibraryAndWelcomeLook();
    void PrepareControls();
    void PrepareLibraryPage();
    void ShowFirstPage(const QString& commandLineAlbum);
    void SetSmallWindowIcon();
    void OpenCommandLineAlbum(const QString& commandLineAlbum);

public:
    // ------------------------------------------------------------ settings dialog (shell/frmSettings.cpp)
    // Opens the settings dialog modeless; the window stays disabled until it unloads.
    void ShowSettings();

    // ------------------------------------------------------------ title bar, welcome bar, view and edit mode
    // (shell/frmMainTitleBar.cpp, shell/frmMainEditMode.cpp)
    // Handlers of the title bar and the welcome bar.
    void TitleBar_BeforeItmClick(int32_t Item, const QString& Action, bool& NoDraw, bool& Cancel);
    void TitleBar_ItmClick(int32_t Item, const QString& Action);
    void TitleBar_ItmMouseDown(int32_t Item, const QString& Action, int16_t Button, bool& Cancel);
    void TitleBar_Draw();
    void WelcomeBar_Draw();
    void WelcomeBar_ItmClick(int32_t Item, const QString& Action);
    // Connects the handlers above and the shelves panel's switches (constructor).
    void ConnectModeHandlers();
    // The transition animations of the mode switch, drawn onto the overlay.
    void AnimateEnterEditMode(bool SlideInShelves);
    void AnimateLeaveEditMode();
    // Opens the shelf management window over the library page.
    void EditShelvesNow() override;
    // The shelf management window, at Closing on the screen, closes: the
    // window comes back with the shelves anew.
    void EditShelvesEnded(const QRect& Closing);
    // Brings the photos page up to date after the show or the page view.
    void ApplyShowChanges();
    // Called after each frame of a mode-switch animation is on the overlay (1 to 14 or 13).
    std::function<void(int32_t Frame)> EditModeFrameShown;
    bool EditModeSwitching = false;   // ChangeEditModeState runs
    int8_t PendingEditModeState = -1; // a switch asked for meanwhile: 0 view, 1 edit, -1 none

public:
    // ------------------------------------------------------------ welcome page, splash, album view page
    // (shell/frmMainWelcomePage.cpp, shell/frmIntro.cpp, editing/frmMainEditCover.cpp)
    int32_t WelcomeWidth = 0; // the welcome page's size at its last layout
    int32_t WelcomeHeight = 0;
    // The layout of the welcome page (picPage_Resize 3).
    void LayoutWelcomePage();
    // The open album's cover design; null when none is loaded.
    std::unique_ptr<CCover> AlbumCover;
    // The album view page, page 2: the cover with the album's texts and its icon bar.
    AlbumViewPage& ViewPage() const { return *ViewPage_; }
    // What the album view page asks of the window besides the members above.
    int32_t AlbumShowMode() const override { return Album.Album_ShowMode; }
    const CCover* AlbumCoverDesign() const override { return AlbumCover.get(); }
    void ShowCoverMenu(int32_t X, int32_t Y) override;

private:
    std::unique_ptr<AlbumViewPage> ViewPage_;

public:
    // The icon bar of the edit mode's cover preview.
    std::unique_ptr<CShowOSD> EditOSD;
    forms::PictureBox picEditOSD{&picCoverPreview};
    forms::Timer tmrEditOSD{this, 30, false};
    // Sets up the icon bars of the view page and of the cover preview (start-up).
    void InitOSDs();
    // The cover page of the edit mode (editing/frmMainEditCover.cpp): the
    // preview with the click areas of title and subtitle, editing them in
    // place, the design list and the preview's icon bar.
    forms::TextBox txtCover{&picCoverPreview, true};
    forms::Timer tmrCoverTurningLine{this, 50, false};
    bool CoverEditsComment = false; // txtCover edits the subtitle (else the title)
    int32_t CoverLinePhase = 0;     // phase of the running outline around txtCover
    // Connects the cover page's handlers and the icon bar carriers (constructor).
    void ConnectCoverPage();
    // Selects the design list's entry of Album_CoverName (none when no entry
    // matches); true when one was found. The list's Click does nothing meanwhile.
    bool SelectCoverDesign();
    void EditCoverText(forms::Label& Lbl);
    void lstDesign_Click();
    void txtCover_Change();
    void txtCover_KeyPress(int& KeyAscii);
    void txtCover_LostFocus();
    void tmrCoverTurningLine_Timer();
    void picCoverPreview_MouseDown(int Button, int Shift, float X, float Y);
    void picCoverPreview_MouseMove(int Button, int Shift, float X, float Y);

    // ------------------------------------------------------------ help launcher, context help and help
    // bubbles (shell/frmMainContextHelp.cpp, shell/frmMainBubbles.cpp; ShowCurStateBubbles above) Opens the
    // manual at the topic of what the window shows now (F1, "Hilfe anzeigen").
    void ContextHelp();
    // That topic; empty when the page has none.
    QString ContextHelpTopic() const;
    // Opens the introduction once, shortly after start-up.
    void tmrShowIntro_Timer();
    // Shows the help bubbles of State (1 to 17) unless they were shown on their
    // own before; Force shows them again and writes no mark; DoWait waits 0.1 s first.
    void ShowStateBubbles(int32_t State, bool Force, bool DoWait) override;
    bool ShowStateBubblesBusy = false; // a bubble sequence runs
    // The bubbles of State for the window's current layout, in showing order.
    std::vector<modKorvi::HelpBubble> StateBubbleList(int32_t State);
    // The rectangle of object Item of Bar, or of the object Bar shows from the
    // design object Name, in the window's inner pixels; empty when the bar
    // has no such object or does not lie in this window.
    QRect BarObjectRect(DesignBar& Bar, int32_t Item);
    QRect DesignObjectRect(DesignBar& Bar, const QString& Name);
    // The rectangle of Control in the window's inner pixels (empty when it
    // does not lie in this window).
    QRect ControlRect(const forms::Control& Control);
    // A new bubble pointing at (XPos, YPos) of this window.
    void ShowBubble(int32_t Align, int32_t XPos, int32_t YPos, const QString& Title, const QString& Text,
                    int32_t ArrowPos);
    // Connects the context-help keys of the controls and tmrShowIntro (constructor).
    void InitContextHelp();

public:
    // ------------------------------------------------------------ menus, add menu, open-with, photo
    // commands, import (shell/modKorviAddMenu.cpp, shell/frmMainVerbs.cpp and the files named below)
    // The add menu's prepared skin; empty until InitAddMenu first runs.
    std::unique_ptr<COffScreenDC> AddMenuParts;
    // Prepares the add menu's picture entries (the first call only).
    void InitAddMenu();
    // Opens the marked item's file with the open-with action Action ("" = the default program).
    void PhotoEdit(const QString& Action);
    // Commands of the menus. Pages and copies put into the album, the current
    // photo as the welcome page's background or the cover (editing/frmMainItemCommands.cpp):
    void Album_AddEmptyPage();
    void Album_AddSubtitle();
    void Album_DuplicatePhoto();
    void UsePhotoAsWelcomeBG();
    void UsePhotoAsTitle();
    // The selected items' files copied into a folder, and the album's edits
    // stored into picture files (editing/frmMainPhotoFiles.cpp).
    void ExportSelPhotos();
    void PhotoSave();
    // Adding from a camera, a folder or files (import/frmMainAddPhotos.cpp).
    void AddFromCam();
    void AddFromFld();
    void AddPhotos(bool OnlyVideos);

public:
    // ------------------------------------------------------------ edit bars, starting the show, keys, photo
    // commands (editing/frmMainEditBars.cpp, shell/frmMainShow.cpp, shell/frmMainKeys.cpp,
    //  editing/frmMainPhotoCommands.cpp)
    // Connects the handlers of the album, photos-page, list and library edit
    // bars, the album view page's mouse and the keys (constructor).
    void ConnectEditBars();
    // Album edit bar.
    void AlbEditBar_BeforeItmClick(int32_t Item, const QString& Action, bool& NoDraw, bool& Cancel);
    void AlbEditBar_ItmClick(int32_t Item, const QString& Action);
    void AlbEditBar_ItmMouseDown(int32_t Item, const QString& Action, int16_t Button, bool& Cancel);
    void AlbEditBar_Draw();
    // The album name as the album edit bar writes it.
    QString AlbEditBarCaption() const;
    // Photos page bars.
    void dbEditBottom_BeforeItmClick(int32_t Item, const QString& Action, bool& NoDraw, bool& Cancel);
    void dbEditBottom_ItmMouseDown(int32_t Item, const QString& Action, int16_t Button, bool& Cancel);
    void dbEditBottom_ItmClick(int32_t Item, const QString& Action);
    void dbEditLeft_BeforeItmClick(int32_t Item, const QString& Action, bool& NoDraw, bool& Cancel);
    void dbEditLeft_ItmClick(int32_t Item, const QString& Action);
    void dbList_BeforeItmClick(int32_t Item, const QString& Action, bool& NoDraw, bool& Cancel);
    void dbList_ItmClick(int32_t Item, const QString& Action);
    // Starting the show and the page view.
    void StartPresentation(int32_t ShowPhoto, bool Backwards, bool NoCheck, bool OnStartPage);
    void StartShow(int32_t ShowPhoto, bool Backwards, bool NoCheck);
    void StartPageView(int32_t WithPhoto, bool OnStartPage, int32_t Sides, bool NoCheck);
    void PhotoPreview();
    void StartPresFirst() override;
    void StartPresLast() override;
    void ChangeShowMode(int32_t NewMode) override;
    bool CheckPhotoMedium();
    bool AllHiddenInShow() const;
    void PrepareShow();
    // Keys of the main window.
    void Form_KeyDown(int& KeyCode, int Shift) override;
    // Photo menu, cut mode, recording of show times.
    void ShowPhotoMenu();
    void InitPhotoMenu() override;
    void PhotoCut();
    void RecordTimesFromBegin();
    void RecordTimesFromCurrent();
    // The current-photo view of the photos page: a picture view for a photo,
    // a video view for a video; PicViewCtl holds the frame of the one that exists.
    std::unique_ptr<QzPicView> picView;
    std::unique_ptr<QzVidView> VidView;
    // Kind of the selection: 0 photos, 1 videos, -1 mixed.
    int32_t Album_SelectionItemType = 0;
    // Photo commands of the edit page (editing/frmMainPhotoCommands.cpp).
    void PhotoRotate();
    void PhotoBright();
    void MultiplePhotosRotate();
    void MultiplePhotosBright();
    void MultiplePhotosCut();
    void PhotoRemove() override;
    void CutToScreenRatio();
    void CurrentPhotoChanged();
    void FreeTheSpace();
    void ShowEditPage();
    void ShowPropertiesPage() override;
    void picCoverPreview_Resize();
    void picView_RedBorderChanged();
    int32_t GetAlbumsCount() const;
};
