// The viewer's main window: start, keys and mouse on the title page, and
// starting the album show or the page view.
#include "viewer/frmMain.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "gfx/IconCollection.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/AlphaImage.h"
#include "show/frmPageView.h"
#include "show/frmPresentation.h"
#include "viewer/frmCommercial.h"
#include "viewer/frmEmpty.h"
#include "viewer/modViewer.h"

#include <utility>

namespace viewer {

frmMain::frmMain()
{
    SetCaption(QStringLiteral("Tesmo Korvi Viewer"));
    SetBorderStyle(forms::vbBSNone);
    SetIconSizes(IconCollection::ProductIconSizes());
    SetShowInTaskbar(false);
    SetBackColor(gdi::RGB(0, 0, 0));
    // The window sees key presses before the control that has the focus, so Form_KeyDown works
    // wherever the focus is.
    KeyPreview = true;
    picTitle.SetBackColor(gdi::RGB(0, 0, 0));
    picTitle.SetAutoRedraw(true);
    // picTitle covers the whole window, so presses on the background land on it. It sits at 0, 0,
    // hence the coordinates pass on unchanged.
    picTitle.MouseDown = [this](int Button, int Shift, float X, float Y) {
        Form_MouseDown(Button, Shift, X, Y);
    };

    lblAlbumCaption.SetCaption(QStringLiteral("[Keine Bezeichnung]"));
    lblAlbumCaption.SetFont(QStringLiteral("Times New Roman"), 30, false, true);
    lblAlbumComment.SetCaption(QStringLiteral("[Kein Kommentar]"));
    lblAlbumComment.SetFont(QStringLiteral("Times New Roman"), 24, false, true);
    for (forms::Label* label : {&lblAlbumCaption, &lblAlbumComment}) {
        label->SetVisible(false);
        label->SetAlignment(forms::vbCenter);
        label->SetWordWrap(true);
        label->SetBackStyle(forms::vbTransparent);
        label->SetForeColor(gdi::RGB(255, 255, 255));
    }
    lblAlbumCaption.MouseDown = [this](int Button, int Shift, float X, float Y) {
        lblAlbumCaption_MouseDown(Button, Shift, X, Y);
    };
    lblAlbumComment.MouseDown = [this](int Button, int Shift, float X, float Y) {
        lblAlbumComment_MouseDown(Button, Shift, X, Y);
    };
    imgVideoThumb.SetVisible(false);
    imgVideoThumb.Move(0, 0, 90, 90);
}

// Defaulted here and not in the header, where ShowHost and PageViewHost are only declared by name:
// the unique_ptr members need the complete types to delete them.
frmMain::~frmMain() = default;

// ------------------------------------------------------------------ start and end

void frmMain::Form_Load()
{
    // Called just to load the hidden menus; Form_Unload takes them away again.
    forms::Instance<frmEmpty>();
    // Over the whole screen, with the hand pointer everywhere.
    SetFullScreen(true);
    // Comes after SetFullScreen because it copies the window's size, which is final only then.
    picTitle.Move(0, 0, ScaleWidth(), ScaleHeight());
    const gdi::AlphaImage hand =
        gdi::AlphaImage::FromFile(modKorvi::ProgramDataFile(QStringLiteral("hand.cur")));
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&picTitle, &lblAlbumCaption, &lblAlbumComment}) {
        // When the cursor file gives no image, the system's hand pointer stands in.
        if (hand.IsNull()) {
            c->SetMousePointer(forms::vbHandPointer);
        } else {
            c->SetMouseIcon(hand, 5, 0);
            c->SetMousePointer(forms::vbCustom);
        }
    }
    // The show's host is set once for the class, before a show can start. The page view gets its
    // own in StartPageView.
    frmPresentation::Host = &ShowHostOfViewer();
    // Shown before the album is read, so that the black window already covers the screen while
    // OpenAlbum works.
    Show();
    // The program settings an album of -1 defers to.
    modAlsoInViewer::CfgDefaultEffect = 1;
    modAlsoInViewer::CfgStretchSmallPhotos = false;
    modAlsoInViewer::CfgBlackBackground = false;
    modAlsoInViewer::CfgDefaultTitleFormat = 0;
    modKorvi::AppPath = modViewer::ProgramFolder();
    // The parts are joined without a separator, so ProgramFolder has to end with one: a program
    // "Holiday" in "C:/Show/" opens "C:/Show/Holiday.kvb".
    OpenAlbum(modKorvi::AppPath + modViewer::ProgramBaseName() + QStringLiteral(".kvb"));
    // The keys of the title page come to the window.
    SetFocus();
}

void frmMain::Form_Unload(int&)
{
    // The full-screen window leaves first, so that it does not cover the goodbye window. InitEnd
    // must come before Show, as it fills the texts and sets what closing that window does.
    Hide();
    forms::Unload<frmEmpty>();
    frmCommercial& goodbye = forms::Instance<frmCommercial>();
    goodbye.InitEnd();
    goodbye.Show();
}

// Back in front after the show or the page view, the title page covers the
// screen above the window manager's panels again.
void frmMain::Form_Activate()
{
    // Reading and clearing the flag in one step means that full screen is entered again once per
    // presentation, not at each activation.
    if (std::exchange(presentedAbove_, false))
        EnterFullScreenAgain();
}

// ------------------------------------------------------------------ keys and mouse

void frmMain::Form_KeyDown(int& KeyCode, int Shift)
{
    switch (KeyCode) {
    case forms::vbKeyEscape:
        Unload();
        break;
    case forms::vbKeyF4:
        // Shift must equal the Alt mask exactly, so F4 with Ctrl and Alt together does nothing.
        if (Shift == forms::vbAltMask)
            Unload();
        break;
    case forms::vbKeyReturn:
        ShowFirstPhoto();
        // A code of 0 swallows the key, so that Enter has no further effect after it opened the
        // presentation.
        KeyCode = 0;
        break;
    case forms::vbKeySpace:
    case forms::vbKeyPageDown:
    case forms::vbKeyHome:
    case forms::vbKeyRight:
    case forms::vbKeyDown:
    case forms::vbKeyAdd:
    case 187:
        // Keys that step forward begin at the first photo, those in the next group, which step
        // back, at the last. Home and End fit the same pattern.
        ShowFirstPhoto();
        break;
    case forms::vbKeyBack:
    case forms::vbKeyPageUp:
    case forms::vbKeyEnd:
    case forms::vbKeyLeft:
    case forms::vbKeyUp:
    case forms::vbKeySubtract:
    case 189:
        ShowLastPhoto();
        break;
    default:
        break;
    }
}

void frmMain::Form_MouseDown(int Button, int, float X, float Y)
{
    if (Button == forms::vbRightButton) {
        frmEmpty& menus = forms::Instance<frmEmpty>();
        // X and Y place the menu at the pointer, which is why the label handlers convert their
        // coordinates before they call this.
        PopupMenu(menus.mnuTitleContext, forms::vbPopupMenuRightButton, int(X), int(Y), &menus.mnuFirstPic);
    } else if (Button == forms::vbMiddleButton) {
        StartPresentation(Album.PhotosUpperBound(), true, false, true);
    } else {
        StartPresentation(1, false, false, true);
    }
}

// A press on a label acts as a press on the window at that point.
void frmMain::lblAlbumCaption_MouseDown(int Button, int Shift, float X, float Y)
{
    // Label coordinates count from the label's own corner: a press at 10, 5 on a label at 200, 300
    // becomes 210, 305 in the window.
    Form_MouseDown(Button, Shift, X + float(lblAlbumCaption.Left()), Y + float(lblAlbumCaption.Top()));
}

void frmMain::lblAlbumComment_MouseDown(int Button, int Shift, float X, float Y)
{
    Form_MouseDown(Button, Shift, X + float(lblAlbumComment.Left()), Y + float(lblAlbumComment.Top()));
}

// ------------------------------------------------------------------ starting the presentation

void frmMain::ShowFirstPhoto()
{
    // Photos count from 1, so PhotosUpperBound is the number of the last one and 0 for an empty
    // album.
    StartPresentation(1, false, false, true);
}

void frmMain::ShowLastPhoto()
{
    StartPresentation(Album.PhotosUpperBound(), true, false, true);
}

void frmMain::ChangeShowMode(int32_t NewMode)
{
    // Starts nothing: the new mode takes effect at the next StartPresentation. The value is taken
    // unchecked, so callers must pass 1, 2 or 3, as the menus do.
    PresentationMode = NewMode;
    DrawTitlePage();
    Refresh();
}

void frmMain::StartPresentation(int32_t ShowPhoto, bool Backwards, bool NoCheck, bool OnStartPage)
{
    if (PresentationMode != 1)
        StartPageView(ShowPhoto, OnStartPage, 4 - PresentationMode);
    else
        StartShow(ShowPhoto, Backwards, NoCheck);
}

void frmMain::StartShow(int32_t ShowPhoto, bool Backwards, bool)
{
    // Leaves before the hourglass is set, since the line that restores the pointer would not be
    // reached.
    if (Album.PhotosUpperBound() == 0)
        return;
    forms::Screen.SetMousePointer(forms::vbArrowHourglass);
    OpenPresentationForm();
    frmPresentation& show = forms::Instance<frmPresentation>();
    show.ShowPhoto(ShowPhoto, Backwards, false, false, false);
    forms::Screen.SetMousePointer(forms::vbDefault);
    // The show may already have closed during ShowPhoto, and then the reference must not be used
    // any more. The pointer is restored before this test, so it comes back in either case.
    if (forms::IsLoaded<frmPresentation>())
        show.tmrHideMouse.SetEnabled(true);
}

void frmMain::OpenPresentationForm()
{
    // Tells Form_Activate that something lay over the title page, so that it takes the full screen
    // again on return.
    presentedAbove_ = true;
    frmPresentation& show = forms::Instance<frmPresentation>();
    // Set before Show, so that the show has its photos folder from the start. AlbumFile must
    // therefore already be filled by OpenAlbum.
    show.AlbumPhotosPath = GetAlbumPhotosPath(AlbumFile);
    show.Show(forms::vbModeless, this);
}

// An album without items, and a mode that gives neither one nor two pages,
// open an empty book that the first step closes again.
void frmMain::StartPageView(int32_t WithPhoto, bool OnStartPage, int32_t Sides)
{
    frmPageView& view = forms::Instance<frmPageView>();
    // Host and Sides have to be in place before the window appears, and Start follows once it is
    // open. Unlike StartShow, this does not turn away an empty album: WithPhoto is then 1 from
    // ShowFirstPhoto or 0 from ShowLastPhoto.
    view.Host = &PageViewHostOfViewer();
    view.Sides = Sides;
    presentedAbove_ = true;
    view.Show(forms::vbModeless, this);
    view.Start(WithPhoto, OnStartPage);
}

} // namespace viewer
