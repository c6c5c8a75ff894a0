// The main window's start-up and end: its load handler starts the whole
// editor in one fixed order; closing it closes the album, releases what the
// start made and writes the settings back.

#include "core/AlbumDocument.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviEffects.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "editing/PhotoListPage.h"
#include "gfx/IconCollection.h"
#include "gfx/modKorviIcons.h"
#include "gfx/modWindowIcon.h"
#include "library/LibraryPage.h"
#include "photoedit/frmVisual.h"
#include "platform/forms/Application.h"
#include "platform/forms/Overlay.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Picture.h"
#include "platform/shell/FileOps.h"
#include "platform/sys/Convert.h"
#include "platform/sys/Folders.h"
#include "platform/sys/PathInfo.h"
#include "platform/sys/System.h"
#include "shell/AlbumViewPage.h"
#include "shell/frmEmpty.h"
#include "shell/frmIntro.h"
#include "shell/frmMain.h"
#include "shell/frmWelcome.h"
#include "shell/modKorviHelp.h"
#include "shell/modKorviSettings.h"
#include "shell/modKorviStart.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace modKorvi;

void frmMain::Form_Load()
{
    // The album named on the command line, if any; a relative path counts
    // from the folder the program was started in.
    QString commandLineAlbum = ParseCommandLine(CommandLine);
    if (!commandLineAlbum.isEmpty())
        commandLineAlbum = sys::AbsolutePath(commandLineAlbum);

    // From here on a step that fails is skipped and the next one runs: every
    // procedure called below reports nothing and leaves a missing file's
    // surface or list empty.
    StartProgramState();
    const bool showIntro = ChooseLibraryAtFirstRun();
    ShowSplash();
    FirstStartOfUser();
    forms::Screen.SetMousePointer(forms::vbHourglass);
    LoadLibraryAndWelcomeLook();
    PrepareControls();
    PrepareLibraryPage();
    ShowFirstPage(commandLineAlbum);
    SetSmallWindowIcon();
    if (showIntro)
        tmrShowIntro.SetEnabled(true);

    forms::Unload<frmIntro>();
    forms::Screen.SetMousePointer(forms::vbDefault);

    // The on-screen icon bars of the view page and of the cover preview.
    InitOSDs();

    Album.Album_ShowMode = 1;
    OpenCommandLineAlbum(commandLineAlbum);
}

// The program folder, the settings, the undo lists, the icon caches and
// strip, and the folder for temporary files.
void frmMain::StartProgramState()
{
    // The program folder; ExeFileName is fixed.
    AppPath = StartProgramFolder();

    LoadSettings();
    BringBackKilledExports();

    Album.ClearUndoHistory();
    WelcomeBackground = std::make_unique<COffScreenDC>();

    LargeIconCache = std::make_unique<IconCollection>();
    LargeIconCache->Large = true;
    SmallIconCache = std::make_unique<IconCollection>();

    IconStrip.LoadPicture(AnyForm(), AppPath + QStringLiteral("icons.kxg"));

    // Temporary files go to the user's cache, not into the program folder.
    TempPath = TempFolder();
    MakeFolderPath(TempPath);
}

// On the first run the user chooses the library (an empty one gets the
// sample albums); true when the introduction is to follow.
bool frmMain::ChooseLibraryAtFirstRun()
{
    bool showIntro = false;
    if (CfgLibraryPath.isEmpty()) {
        const QString programLibrary = AppPath + QStringLiteral("Meine Alben");
        if (DirExists(programLibrary) && !sys::IsFolderEmpty(programLibrary))
            CfgLibraryPath = programLibrary;
        forms::Instance<frmWelcome>().Show(forms::vbModal, this);
        showIntro = frmWelcome::ShowIntro;
        // An empty library gets the sample albums.
        if (!CfgLibraryPath.isEmpty() && sys::IsFolderEmpty(CfgLibraryPath)) {
            MakeFolderPath(CfgLibraryPath);
            shell::CopyFiles({AppPath + QStringLiteral("Samples/*")}, CfgLibraryPath,
                             sys::FOF_NOCONFIRMATION | sys::FOF_SILENT | sys::FOF_NOERRORUI, Widget());
        }
        StartFolder = CfgLibraryPath;
        CfgLibraryPath = WithoutTrailingSeparator(CfgLibraryPath);
        // Stored at once: a logout or a kill before the window closes must
        // not ask the user again.
        if (!CfgLibraryPath.isEmpty())
            modKorvi::SaveLibraryPath();
        forms::DoEvents();
    }

    CfgLibraryPath = WithoutTrailingSeparator(CfgLibraryPath);
    return showIntro;
}

// The welcome pictures, the tip of the day and the splash window, blended
// over the screen.
void frmMain::ShowSplash()
{
    WelcomeParts = std::make_unique<COffScreenDC>();
    WelcomeParts->LoadPicture(AnyForm(), AppPath + QStringLiteral("welcome.kxg"));

    ChooseTipOfTheDay();

    // The splash window, blended over the screen, with one round of events so it paints.
    {
        frmIntro& intro = forms::Instance<frmIntro>();
        intro.Compose(WelcomeParts.get(), gdi::Picture::FromImage(forms::ScreenPicture()).get());
        intro.Show(forms::vbModeless, this);
    }
    forms::DoEvents();
}

// On this user's first start the visual effects are chosen for this
// computer, and the album files are registered.
void frmMain::FirstStartOfUser()
{
    const QString mainKey = SettingsKey + QStringLiteral("Main");
    if (modRegTools::GetLong(mainKey, QStringLiteral("FirstStart2"), 1, registry::HKEY_CURRENT_USER) == 1) {
        // The visual effects are chosen for this computer, and the user sees the choice.
        frmVisual& visual = forms::Instance<frmVisual>();
        visual.Load();
        visual.Analyse();
        visual.ShowModal(this);
        modRegTools::SaveLong(mainKey, QStringLiteral("FirstStart2"), 0, registry::HKEY_CURRENT_USER);
        RegisterFileExt();
    }
}

// The library's skin and the look of the welcome page.
void frmMain::LoadLibraryAndWelcomeLook()
{
    Library().LoadSkins(AppPath);

    Library().SetCaptionFade(100);

    // Look of the welcome page.
    const QString mainKey = SettingsKey + QStringLiteral("Main");
    if (ExtendedWelcomePage && chkShowAgain.Value() == forms::vbChecked) {
        chkShowAgain.SetFontName(QStringLiteral("Tahoma"));
        if (chkShowAgain.FontName().toLower() != QStringLiteral("tahoma"))
            chkShowAgain.SetFontName(QStringLiteral("MS Sans Serif"));
        QString background = modRegTools::GetString(mainKey, QStringLiteral("WelcomePageBG"), QString(),
                                                    registry::HKEY_CURRENT_USER);
        if (background.isEmpty()) {
            const int n = sys::Random(2) + 1;
            background = AppPath + QStringLiteral("startup") + QString::number(n) + QStringLiteral(".jpg");
        }
        WelcomeBackground->LoadPicture(AnyForm(), background);
    }
}

// Fonts, pictures, choosers and sizes of the window's own controls.
void frmMain::PrepareControls()
{
    AlbEditBar.SetForeColor(0xFFFFFF);
    AlbEditBar.SetFont(QStringLiteral("Tahoma"), 11, true, false);

    // The photo-file button shows a strip picture.
    btnPhotoFile.UseKoIcon = true;
    btnPhotoFile.SetIcon(32);

    SetCaption(QStringLiteral("Tesmo Korvi"));

    // Referring to the menu form loads it.
    forms::Instance<frmEmpty>();

    AlbEditBar.hwnd().SetHeight(134);

    // Choosers of the property panel.
    cmbAnimation.AddItem(QStringLiteral("(Standard-Animationseffekt)"));
    FillEffects(cmbAnimation, 0);
    cmbTitleFmt.AddItem(QStringLiteral("(Standard)"));
    FillTitleFormats(cmbTitleFmt, 0);
    FillFunimations(cmbFunimation, 0);
    FillVideoSizes();

    lblCoverTitle.SetCaption(QString());
    lblCoverComment.SetCaption(QString());
    picActivePhoto.SetWidth(90);
    picActivePhoto.SetHeight(90);

    // The scroll bars of the shelf view and the photo list: as wide as the system's.
    {
        const int width = sys::CLng(SysInfo1.ScrollBarSize() / forms::Screen.TwipsPerPixelX);
        Library().ShelfScroll().SetWidth(width);
        PhotoList().PhotosScroll.Move(PhotoList().PhotosScroll.Face().Left(),
                                      PhotoList().PhotosScroll.Face().Top(), width,
                                      PhotoList().PhotosScroll.Face().Height());
    }
}

// The empty shelf, the design bars, the cover list, the window's place and
// the shelves panel with its folder-object chooser.
void frmMain::PrepareLibraryPage()
{
    // The shelf shows no albums yet.
    Library().SetBooks({}, {});

    if (!CfgLibraryPath.isEmpty())
        MakeFolderPath(CfgLibraryPath);

    LoadDesignBars();

    FillCoverList();
    SetMyPosition();

    // The photos page's pictures for several items, an item without preview, a picture on its
    // way and the frame around the current item's small picture (alone where nothing is chosen).
    const std::pair<forms::Image*, const char*> photoPictures[] = {{&imgMulti, "multi"},
                                                                   {&PhotoList().imgNoPreview, "no-preview"},
                                                                   {&imgLoading, "loading"},
                                                                   {&PhotoList().imgPrvBrd, "preview-frame"}};
    for (const auto& [image, name] : photoPictures)
        image->SetPicture(
            gdi::AlphaImage::FromFile(AppPath + QStringLiteral("panel/%1.png").arg(QLatin1String(name))));

    // The shelves panel in the main window's look; the folder-object chooser starts closed.
    Library().PreparePanel(AppPath);
    FillFolderObjectList();
}

// The welcome page, or the library when it is not wanted or an album is
// to open.
void frmMain::ShowFirstPage(const QString& commandLineAlbum)
{
    if (chkShowAgain.Value() == forms::vbChecked && commandLineAlbum.isEmpty()) {
        ShowPage(3, false);
    } else {
        WelcomeParts.reset();
        ShowPage(0, false);
    }
}

// The window's small icon: a copy of the program's own icon.
void frmMain::SetSmallWindowIcon()
{
    SetIconSizes(IconCollection::ProductIconSizes());
    IconCollection icons;
    if (GetIconModule::HICON icon = icons.GetIcon(QStringLiteral("|0"))) {
        if (AppIcon == nullptr)
            AppIcon = GetIconModule::CreateIcon(GetIconModule::IconImage(icon));
        if (AppIcon != nullptr)
            modWindowIcon::SetWindowIcons(*this, AppIcon, nullptr);
    }
}

// The album of the command line opens last, after the window shows.
void frmMain::OpenCommandLineAlbum(const QString& commandLineAlbum)
{
    if (!commandLineAlbum.isEmpty()) {
        SetEnabled(false);
        picPage[0].SetVisible(false);
        Show();
        forms::DoEvents();
        SetEnabled(true);
        // An album that does not open leaves the library shown.
        if (!OpenAlbum(commandLineAlbum, false))
            picPage[0].SetVisible(true);
    }
}

void frmMain::Form_QueryUnload(int& Cancel, int /*UnloadMode*/)
{
    // An album being opened or closed (or its book still moving out of the
    // shelf for it) is done first; the window closes right after.
    if (AlbumOpenOrCloseUnderWay() || Library().OpeningAnimates()) {
        Cancel = 1;
        CloseAfterAlbumRoad_ = true;
        return;
    }
    // A show or page view that plays ends first, as Esc ends it: the
    // questions of the album's closing then come in front, with the keys.
    if (forms::IsLoaded<frmPresentation>())
        forms::Instance<frmPresentation>().CancelShow();
    if (forms::IsLoaded<frmPageView>())
        forms::Instance<frmPageView>().CloseMe(false);
    // An open album is closed first; it stays open (and so does the window)
    // when the user cancels its save question.
    if (SelPage == 1 || SelPage == 2)
        Cancel = CloseAlbum(true, false) ? 1 : 0;
}

void frmMain::Form_Unload(int& /*Cancel*/)
{
    // Every other window of the program closes with this one (the album
    // show's among them), so that the process ends.
    std::vector<forms::Form*> tried{this};
    for (;;) {
        forms::Form* other = nullptr;
        for (forms::Form* form : forms::LoadedForms())
            if (std::find(tried.begin(), tried.end(), form) == tried.end()) {
                other = form;
                break;
            }
        if (!other)
            break;
        tried.push_back(other);
        other->Unload();
    }

    modKorvi::BubbleSkin.reset();
    Album.ClearUndoHistory();

    DesignObjects = DesignObjectCollection();
    DesignSrc.reset();
    FontList.reset();
    ViewPage().ReleaseIconBar();
    EditOSD.reset();

    modAlsoInViewer::ScreenSaverRestore();

    SaveSettings();

    if (AppIcon != nullptr) {
        GetIconModule::DestroyIcon(AppIcon);
        AppIcon = nullptr;
    }

    forms::Unload<frmEmpty>();

    WelcomeBackground.reset();
}

void frmMain::Form_Resize()
{
    // The page shown is fitted into the window again (not while minimised).
    if (WindowState() != forms::vbMinimized)
        PlacePage(-1);
}

void frmMain::Form_Activate()
{
    // Another editor moved the library while this one ran: the old folder
    // may be empty or in the trash, so this one follows.
    const QString moved = modKorvi::LibraryMovedByAnother();
    if (!moved.isEmpty()) {
        CfgLibraryPath = moved;
        Library().InitFolderTree(CfgLibraryPath);
    }
}

void frmMain::InitBarAnimations()
{
    for (DesignBar* bar :
         {&WelcomeBar, &EditBar, &AlbEditBar, &dbEditLeft, &dbEditBottom, &TitleBar, &dbList})
        bar->DoAnimate = BarAnimations;
}
