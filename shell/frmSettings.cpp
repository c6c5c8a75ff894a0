/*
 * Runs the settings dialog, from locking the main window to handing the choices back. Form_Load
 * copies the running settings and the stored welcome picture into the controls, and the handlers
 * then change only the controls and WelcomeBGFile until OK is pressed. Command1_Click first tries
 * to move the library, which can be refused, and only then takes over the other values. The
 * library's location lives in cmbWhere: a selected entry is told by its item data, while no
 * selection means that the text itself is the path. OK and Cancel both end in Unload, and
 * Form_Unload gives the main window back.
 */
#include "shell/frmSettings.h"

#include "core/modAlsoInViewer.h"
#include "core/modKorviEffects.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "core/modRegTools.h"
#include "gfx/IconCollection.h"
#include "gfx/modKorviDialogs.h"
#include "gfx/modKorviIcons.h"
#include "library/LibraryPage.h"
#include "library/modKorviLibraryFolder.h"
#include "photoedit/frmRandomEffects.h"
#include "platform/forms/AccessKey.h"
#include "platform/forms/Application.h"
#include "platform/forms/Dialogs.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/gdi/Gdi.h"
#include "platform/sys/PathInfo.h"
#include "shell/frmBubble.h"
#include "shell/frmMain.h"
#include "shell/frmWelcome.h"
#include "shell/modKorviHelp.h"
#include "shell/modKorviSettings.h"
#include "shell/modKorviStart.h"

namespace {

// Form_Load reads the welcome picture under this key and Command1_Click saves it there, so both
// have to use the same one.
const QString kMainKey = modKorvi::SettingsKey + QStringLiteral("Main");
const QString kHelpTopic = QStringLiteral("usage_settings");
const QString kNextStart =
    QStringLiteral("Diese Änderung wird erst beim nächsten Start von Tesmo Korvi wirksam.");

// Paths as the dialog compares them: blanks around them trimmed, letter by letter.
bool SameLocation(const QString& a, const QString& b)
{
    return sys::SamePath(a.trimmed(), b.trimmed());
}

// Check boxes hold a state number and not a bool. Command1_Click goes the other way by comparing
// with vbChecked.
int CheckValue(bool on)
{
    return on ? forms::vbChecked : forms::vbUnchecked;
}

} // namespace

// ---------------------------------------------------------------- opening from the main window

void frmMain::ShowSettings()
{
    // The dialog is modeless and would not block its owner by itself, so the main window is
    // disabled by hand. Form_Unload has to enable it again.
    SetEnabled(false);
    forms::Instance<frmSettings>().Show(forms::vbModeless, this);
}

// ---------------------------------------------------------------- the dialog

frmSettings::frmSettings()
    : Frame1(this, QStringLiteral("Albenbibliothek")), Picture2(&Frame1),
      Label6(&Frame1, QStringLiteral("Speicherort für Albenbibliothek:")),
      cmbWhere(&Frame1, forms::vbComboDropdown), btnFld(&Frame1, QString()), imgPathDeactivated(&Frame1),
      lblSharedNote(&Frame1,
                    QStringLiteral("Gemeinsame Bibliothek nicht verfügbar (Ordner nicht beschreibbar).")),
      Label4(&Frame1, QStringLiteral("Position der Albenbeschriftungen:")),
      cmbLibraryAlignment(&Frame1, forms::vbComboDropdownList), Frame2(this, QStringLiteral("Show")),
      Picture1(&Frame2), Label1(&Frame2, QStringLiteral("Standard-&Animationseffekt:")),
      cmbEffects(&Frame2, forms::vbComboDropdownList),
      Label3(&Frame2, QStringLiteral("Standard-&Beschriftungsstil:")),
      cmbTitleFmt(&Frame2, forms::vbComboDropdownList), Label2(&Frame2, QStringLiteral("Hintergrundfarbe:")),
      optBlack(&Frame2, QStringLiteral("&Schwarz")), optWhite(&Frame2, QStringLiteral("&Weiß")),
      Check3(&Frame2, QStringLiteral("Kl&eine Bilder vergrößern")),
      chkStatus(&Frame2, QStringLiteral("St&atusmeldungen beim Bearbeiten anzeigen")),
      chkOSDOnlyInCorner(&Frame2,
                         QStringLiteral("On-Screen-Menü nur anzeigen, wenn Maus in rechter oberer Ecke")),
      btnRandom(&Frame2, QStringLiteral("Animationseffekt \"Zufällig\"...")),
      Frame3(this, QStringLiteral("Willkommensseite")), Picture3(&Frame3),
      chkShowAtStartup(&Frame3, QStringLiteral("Bei je&dem Start anzeigen")),
      Label7(&Frame3, QStringLiteral("Hintergrundbild:")),
      ctlWelcBGPic(&Frame3, QStringLiteral("Auswählen...")),
      btnWelcBGReset(&Frame3, QStringLiteral("Zurücksetzen")),
      Label5(this, QStringLiteral("Diese Einstellungen betreffen nur den aktuellen Benutzer*.")),
      Command1(this, QStringLiteral("OK")), Command2(this, QStringLiteral("Abbrechen")),
      btnHelp(this, QStringLiteral("Hilfe")), tmrSearchIn(this, 1, false)
{
    SetCaption(QStringLiteral("Einstellungen"));
    SetBorderStyle(forms::vbFixedDialog);
    Move(0, 0, 500, 526);
    // The form sees keys before the focused control does; Form_KeyDown needs this to offer the
    // help key from every field.
    KeyPreview = true;

    // Left column of every group: its icon; the controls from x = 64.
    Frame1.Move(10, 8, 480, 110);
    // Positions inside a group count from the frame's corner and not from the dialog's.
    Picture2.Move(12, 24, 40, 40);
    Label6.Move(64, 22, 400, 18);
    cmbWhere.Move(64, 41, 362, 24);
    btnFld.Move(432, 40, 32, 26);
    imgPathDeactivated.SetStretch(true);
    // The veil spans x 64 to 464 and y 40 to 66, which covers both the location box (64 to 426)
    // and the folder button (432 to 464). Moving either of them means moving the veil too.
    imgPathDeactivated.Move(64, 40, 400, 26);
    lblSharedNote.Move(64, 66, 400, 14);
    lblSharedNote.SetVisible(false);
    Label4.Move(64, 86, 220, 18);
    cmbLibraryAlignment.Move(290, 81, 136, 24);

    Frame2.Move(10, 126, 480, 234);
    Picture1.Move(12, 24, 40, 40);
    Label1.Move(64, 27, 190, 18);
    // A label cannot take the focus, so the access key marked in its caption is tied to the list
    // beside it.
    forms::SetAccessKeyFor(Label1, &cmbEffects);
    cmbEffects.Move(260, 22, 204, 24);
    Label3.Move(64, 57, 190, 18);
    forms::SetAccessKeyFor(Label3, &cmbTitleFmt);
    cmbTitleFmt.Move(260, 52, 204, 24);
    Label2.Move(64, 86, 190, 18);
    optBlack.Move(260, 82, 96, 22);
    optWhite.Move(360, 82, 96, 22);
    Check3.Move(64, 112, 400, 22);
    chkStatus.Move(64, 138, 400, 22);
    chkOSDOnlyInCorner.Move(64, 164, 400, 22);
    btnRandom.Move(64, 194, 240, 28);

    Frame3.Move(10, 368, 480, 98);
    Picture3.Move(12, 24, 40, 40);
    chkShowAtStartup.Move(64, 24, 400, 22);
    Label7.Move(64, 64, 130, 18);
    ctlWelcBGPic.Move(256, 56, 104, 28);
    btnWelcBGReset.Move(366, 56, 104, 28);

    Label5.Move(12, 478, 476, 18);
    Command1.Move(206, 492, 90, 28);
    Command2.Move(302, 492, 90, 28);
    btnHelp.Move(398, 492, 90, 28);
    // Enter acts as OK and Escape as Cancel.
    Command1.SetDefault(true);
    Command2.SetCancel(true);

    // Back style 0 is transparent: the frame or the form shows through behind the text.
    for (forms::Label* label :
         {&Label6, &lblSharedNote, &Label4, &Label1, &Label3, &Label2, &Label7, &Label5})
        label->SetBackStyle(0);
    for (forms::PictureBox* box : {&Picture1, &Picture2, &Picture3}) {
        box->SetBorderStyle(0);
        // The icons are drawn just once, in Form_Load; with AutoRedraw the box keeps the drawing
        // and restores it after being covered.
        box->SetAutoRedraw(true);
    }

    // Click comes from choosing an entry, Change from editing the text; the two lead to the two
    // kinds of location, entry or free path.
    cmbWhere.Click = [this] { cmbWhere_Click(); };
    cmbWhere.Change = [this] { cmbWhere_Change(); };
    tmrSearchIn.OnTimer = [this] { tmrSearchIn_Timer(); };
    btnFld.Click = [this] { btnFld_Click(); };
    imgPathDeactivated.MouseDown = [this](int Button, int Shift, float X, float Y) {
        imgPathDeactivated_MouseDown(Button, Shift, X, Y);
    };
    ctlWelcBGPic.Click = [this] { ctlWelcBGPic_Click(); };
    btnWelcBGReset.Click = [this] { btnWelcBGReset_Click(); };
    btnRandom.Click = [this] { btnRandom_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
}

// The back colour is set before Cls, because Cls fills the box with it; the icon then goes on top
// and Refresh brings the finished drawing to the screen.
void frmSettings::DrawGroupIcon(forms::PictureBox& Box, int32_t Icon)
{
    Box.Move(Box.Left(), Box.Top(), 40, 40);
    Box.SetBackColor(BackColor());
    Box.Cls();
    modKorvi::DrawStripIcon(Icon, Box.hDC(), 0, 0, 40, 255);
    Box.Refresh();
}

// Order matters in here: UserName is read before FillWhereList, which puts it into the first
// entry, and WelcomeBGFile before the reset button takes its state from it.
void frmSettings::Form_Load()
{
    frmMain& main = forms::Instance<frmMain>();

    // The veil over the library location while it cannot be changed.
    imgPathDeactivated.SetPicture(
        gdi::AlphaImage::FromFile(modKorvi::AppPath + QStringLiteral("panel/path-deactivated.png")));

    // The library folder's own icon on the folder button.
    if (modKorvi::SmallIconCache) {
        if (GetIconModule::HICON icon = modKorvi::SmallIconCache->GetIcon(modKorvi::CfgLibraryPath))
            btnFld.SetIcon(GetIconModule::IconImage(icon));
    }
    btnFld.Face().SetToolTipText(QStringLiteral(" Ordner auswählen... "));
    btnRandom.Face().SetToolTipText(
        QStringLiteral(" Einstellungen für den Animationseffekt \"Zufällig\" vornehmen "));

    UserName = modKorvi::CurrentUserName();
    // The asterisk in the caption is a placeholder. With the user name "xy" the text ends in
    // "Benutzer (xy)."; without a name the asterisk just disappears.
    Label5.SetCaption(Label5.Caption().replace(
        u'*', UserName.isEmpty() ? QString() : QStringLiteral(" (") + UserName + u')'));

    WelcomeBGFile = modRegTools::GetString(kMainKey, QStringLiteral("WelcomePageBG"), QString(),
                                           registry::HKEY_CURRENT_USER);
    // An empty path stands for the standard picture. There is nothing to reset then, so the button
    // starts out pressed.
    btnWelcBGReset.Pressed = WelcomeBGFile.isEmpty();
    btnWelcBGReset.Draw();

    FillWhereList();

    cmbEffects.Clear();
    modKorvi::FillEffects(cmbEffects, modAlsoInViewer::CfgDefaultEffect);
    cmbTitleFmt.Clear();
    modKorvi::FillTitleFormats(cmbTitleFmt, modAlsoInViewer::CfgDefaultTitleFormat);

    // Both buttons are set from one flag, and Command1_Click reads back optBlack alone.
    if (modAlsoInViewer::CfgBlackBackground)
        optBlack.SetValue(true);
    else
        optWhite.SetValue(true);
    Check3.SetValue(CheckValue(modAlsoInViewer::CfgStretchSmallPhotos));
    // The value comes from the box on the welcome page itself, and OK writes it back there, so the
    // two boxes agree after OK.
    chkShowAtStartup.SetValue(main.chkShowAgain.Value());
    chkStatus.SetValue(CheckValue(modKorvi::CfgStatusMessages));
    chkOSDOnlyInCorner.SetValue(CheckValue(modKorvi::CfgOSDOnlyInCorner));

    DrawGroupIcon(Picture1, 16);
    DrawGroupIcon(Picture2, 17);
    DrawGroupIcon(Picture3, 24);

    // The library can move only while no album is open.
    const bool canMove = main.SelPage == 0 || main.SelPage == 3;
    // Command1_Click reads this enabled state again to decide whether the library may move.
    // Disabling the box for another reason would also stop the move.
    cmbWhere.SetEnabled(canMove);
    btnFld.SetEnabled(canMove);
    Label6.SetEnabled(canMove);
    cmbWhere.SetBackColor(gdi::GetSysColor(canMove ? gdi::COLOR_WINDOW : gdi::COLOR_BTNFACE));
    imgPathDeactivated.SetVisible(!canMove);
    // In front of the box and the button, the veil receives the clicks meant for them and answers
    // with the bubble that explains the lock.
    imgPathDeactivated.ZOrder(0);

    // The position in the list is the stored value: 0 top, 1 middle, 2 bottom. New entries may
    // only be added at the end.
    cmbLibraryAlignment.Clear();
    cmbLibraryAlignment.AddItem(QStringLiteral("Oben"));
    cmbLibraryAlignment.AddItem(QStringLiteral("Mitte"));
    cmbLibraryAlignment.AddItem(QStringLiteral("Unten"));
    // A stored value outside the list selects nothing, and Command1_Click then keeps the setting
    // unchanged.
    if (modKorvi::CfgLibraryAlignment >= 0 && modKorvi::CfgLibraryAlignment < cmbLibraryAlignment.ListCount())
        cmbLibraryAlignment.SetListIndex(modKorvi::CfgLibraryAlignment);
}

// Item data marks the entries: 1 personal, 2 shared, 3 another folder. The last one sits at index
// 2 with the shared entry and at index 1 without it, so the handlers must ask for the data and not
// the index.
void frmSettings::FillWhereList()
{
    cmbWhere.Clear();
    cmbWhere.AddItem(QStringLiteral("Persönliche Bibliothek für ") +
                     (UserName.isEmpty() ? QStringLiteral("den aktuellen Benutzer") : UserName));
    cmbWhere.SetItemData(cmbWhere.NewIndex(), 1);
    PersonalLibraryPath = frmWelcome::PersonalLibraryFolder();
    SharedLibraryPath = frmWelcome::SharedLibraryFolder();
    // The shared library only where this user can create and fill it.
    const bool sharedUsable = sys::CanCreateFolder(SharedLibraryPath);
    if (sharedUsable) {
        cmbWhere.AddItem(QStringLiteral("Gemeinsame Bibliothek mit anderen Benutzern dieses Computers"));
        cmbWhere.SetItemData(cmbWhere.NewIndex(), 2);
    }
    lblSharedNote.SetCaption(frmWelcome::SharedLibraryNote(SharedLibraryPath));
    lblSharedNote.SetVisible(!sharedUsable);
    cmbWhere.AddItem(QStringLiteral("Anderer..."));
    cmbWhere.SetItemData(cmbWhere.NewIndex(), 3);

    // Index 1 is the shared library only when its entry was added, hence the second test of
    // sharedUsable. A path matching neither entry is shown as free text without a selection.
    if (SameLocation(modKorvi::CfgLibraryPath, PersonalLibraryPath)) {
        cmbWhere.SetListIndex(0);
    } else if (sharedUsable && SameLocation(modKorvi::CfgLibraryPath, SharedLibraryPath)) {
        cmbWhere.SetListIndex(1);
    } else {
        cmbWhere.SetListIndex(-1);
        cmbWhere.SetText(modKorvi::CfgLibraryPath);
    }
}

void frmSettings::Form_Unload(int&)
{
    // A tick still pending would otherwise open the folder picker for a dialog that is closing.
    tmrSearchIn.SetEnabled(false);
    if (!forms::IsLoaded<frmMain>())
        return;
    frmMain& main = forms::Instance<frmMain>();
    // Enabled first, since a disabled window cannot take the focus.
    main.SetEnabled(true);
    if (main.Visible()) {
        main.ZOrder(0);
        main.SetFocus();
    }
}

void frmSettings::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, kHelpTopic);
}

// ---------------------------------------------------------------- the library's location

void frmSettings::cmbWhere_Click()
{
    const int index = cmbWhere.ListIndex();
    // The picker is not opened here: the timer starts it after this handler has returned and the
    // list is done with the click.
    if (index >= 0 && cmbWhere.ItemData(index) == 3)
        tmrSearchIn.SetEnabled(true);
}

void frmSettings::cmbWhere_Change()
{
    // Typing a path leaves the entries: the text is the location.
    const int index = cmbWhere.ListIndex();
    // Text equal to the selected entry was not typed. With no selection there is nothing to undo,
    // which also ends the nested call that the lines below may cause by changing the box
    // themselves.
    if (index < 0 || cmbWhere.Text() == cmbWhere.List(index))
        return;
    // Kept aside because dropping the selection can change the text of the box.
    const QString typed = cmbWhere.Text();
    cmbWhere.SetListIndex(-1);
    cmbWhere.SetText(typed);
}

void frmSettings::tmrSearchIn_Timer()
{
    // Stopped before the picker opens, so the timer fires once per choice and cannot open a second
    // picker while the first is waiting.
    tmrSearchIn.SetEnabled(false);
    btnFld_Click();
    // A cancelled picker leaves the personal library chosen.
    if (cmbWhere.ListIndex() >= 0)
        cmbWhere.SetListIndex(0);
}

// Serves the folder button and the timer. A chosen folder clears the selection and a cancelled
// picker leaves the box as it was; the timer tells the two apart by that.
void frmSettings::btnFld_Click()
{
    const QString folder = modKorvi::BrowseForFolder(
        Widget(), QStringLiteral("Bitte wählen Sie den Ordner für die Albenbibliothek aus."));
    if (folder.isEmpty())
        return;
    cmbWhere.SetListIndex(-1);
    cmbWhere.SetText(folder);
}

void frmSettings::imgPathDeactivated_MouseDown(int, int, float, float)
{
    ShowStateBubbles(16, true, true);
}

// ---------------------------------------------------------------- welcome background

void frmSettings::ctlWelcBGPic_Click()
{
    // LayoutWelcomePage draws the photo only on the extended page, so a picture chosen without it
    // would never be seen.
    if (!forms::Instance<frmMain>().ExtendedWelcomePage) {
        forms::MsgBox(
            QStringLiteral("Um ein Hintergrundbild für die Willkommensseite zu verwenden, müssen Sie die "
                           "erweiterte Willkommensseite aktivieren. Klicken Sie dazu im Menü auf \"Visuelle "
                           "Effekte\" und anschließend auf \"Erweiterte Willkommensseite\"."),
            forms::vbExclamation, QStringLiteral("Tesmo Korvi 3"), Widget());
        return;
    }
    const QString standard = modKorvi::AppPath + QStringLiteral("startup.jpg");
    forms::OpenFileRequest request;
    request.title = QStringLiteral("Hintergrundbild auswählen");
    request.filter = QStringLiteral("Unterstützte Bilddateien (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg|"
                                    "Windows Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                    "Alle Dateien (*.*)|*.*");
    request.owner = Widget();
    // Without a picture of the user's own, the search starts in the standard picture's folder, or
    // at the root if that path has no folder part.
    if (WelcomeBGFile.isEmpty()) {
        request.initialFolder = modKorvi::GetFolderPart(standard);
        if (request.initialFolder.isEmpty())
            request.initialFolder = QStringLiteral("/");
    }
    const forms::OpenFileResult result = forms::OpenFileDialog(request);
    if (result.cancelled || result.files.isEmpty())
        return;
    WelcomeBGFile = modKorvi::TrimAtNull(result.files.first());
    // Picking the standard picture itself counts as having none of one's own. The choice stays in
    // this field until OK stores it.
    if (SameLocation(WelcomeBGFile, standard))
        WelcomeBGFile.clear();
    btnWelcBGReset.Pressed = false;
    btnWelcBGReset.Draw();
    ShowBubble(132, Frame3, ctlWelcBGPic.Face().Top(), kNextStart);
}

void frmSettings::btnWelcBGReset_Click()
{
    // Already on the standard picture: nothing changes and no bubble appears.
    if (WelcomeBGFile.isEmpty())
        return;
    WelcomeBGFile.clear();
    btnWelcBGReset.Pressed = true;
    btnWelcBGReset.Draw();
    ShowBubble(32, Frame3, btnWelcBGReset.Face().Top(), kNextStart);
}

// ---------------------------------------------------------------- bubbles

void frmSettings::ShowBubble(int32_t XOffset, const forms::Frame& Holder, int32_t ControlTop,
                             const QString& Text)
{
    // The offset counts from the right edge, and the control's top is relative to its frame, so
    // the frame's top is added. For the location box with a client width of 500 and offset 40, x
    // is 460 and y is 8 + 41 + 8 = 57.
    const int32_t x = ScaleWidth() - XOffset;
    const int32_t y = Holder.Top() + ControlTop + 8;
    frmBubble::Create().Init(this, 4, x, y, QString(), Text, 0);
}

void frmSettings::ShowStateBubbles(int32_t State, bool Force, bool DoWait)
{
    if (BubbleShowing)
        return;
    const modKorvi::BubbleTurn turn(State, Force);
    if (!turn.Due())
        return;
    // Set before the pause, so that a further click arriving meanwhile returns at the top instead
    // of starting a second bubble.
    BubbleShowing = true;
    modKorvi::PauseBeforeBubbles(DoWait);
    // From here the method must run through to its end: a return in between would leave the dialog
    // disabled and BubbleShowing set.
    SetEnabled(false);
    if (State == 16)
        ShowBubble(
            40, Frame1, cmbWhere.Top(),
            QStringLiteral("Eine Änderung des Pfads für die Albenbibliothek ist nicht möglich, während ein "
                           "Album geöffnet ist.\r\n\r\nUm den Bibliotheksspeicherort ändern zu können, "
                           "müssen Sie zuerst das zur Zeit geöffnete Album schließen."));
    BubbleShowing = false;
    SetEnabled(true);
}

// ---------------------------------------------------------------- buttons

void frmSettings::btnRandom_Click()
{
    forms::Instance<frmRandomEffects>().ShowModal(this);
}

// The library comes first because its move is the one step that can be refused; until it succeeds
// no other setting has been touched, and the user can correct the input or cancel.
void frmSettings::Command1_Click()
{
    // The new location of the library.
    const bool canMove = cmbWhere.Enabled();
    QString location;
    bool shared = false, offered = false;
    if (canMove) {
        // Three results are possible: typed text goes out as it stands with offered false; entry 1
        // or 2 gives its known folder with offered true, and entry 2 also sets shared; entry 3
        // leaves the location empty.
        const int index = cmbWhere.ListIndex();
        const int32_t kind = index >= 0 ? cmbWhere.ItemData(index) : 0;
        if (index < 0) {
            location = cmbWhere.Text();
        } else if (kind == 1 || kind == 2) {
            shared = kind == 2;
            location = shared ? SharedLibraryPath : PersonalLibraryPath;
            offered = true;
        }
    }
    // A copy from before the move. Both later comparisons need it, because CfgLibraryPath may hold
    // the new folder by then.
    const QString oldLibrary = modKorvi::CfgLibraryPath;
    if (canMove &&
        !modKorvi::ChangeLibraryPath(Widget(), modKorvi::CfgLibraryPath, location, shared, offered))
        return; // refused: the dialog stays open with its inputs
    // A moved library is stored at once: the old folder may be in the trash.
    if (!SameLocation(modKorvi::CfgLibraryPath, oldLibrary))
        modKorvi::SaveLibraryPath();

    Hide();
    frmMain& main = forms::Instance<frmMain>();
    // A list without a selection keeps the setting it could not show.
    if (cmbEffects.ListIndex() >= 0)
        modAlsoInViewer::CfgDefaultEffect = cmbEffects.ListIndex();
    if (cmbTitleFmt.ListIndex() >= 0)
        modAlsoInViewer::CfgDefaultTitleFormat = cmbTitleFmt.ListIndex();
    modAlsoInViewer::CfgStretchSmallPhotos = Check3.Value() == forms::vbChecked;
    main.chkShowAgain.SetValue(chkShowAtStartup.Value());

    modRegTools::SaveString(kMainKey, QStringLiteral("WelcomePageBG"), WelcomeBGFile,
                            registry::HKEY_CURRENT_USER);

    modKorvi::CfgStatusMessages = chkStatus.Value() == forms::vbChecked;
    modKorvi::CfgOSDOnlyInCorner = chkOSDOnlyInCorner.Value() == forms::vbChecked;
    modAlsoInViewer::CfgBlackBackground = optBlack.Value();

    const int alignment = cmbLibraryAlignment.ListIndex();
    // The shelf is redrawn only for a real change, and after the variable has its new value.
    if (alignment >= 0 && alignment != modKorvi::CfgLibraryAlignment) {
        modKorvi::CfgLibraryAlignment = alignment;
        main.Library().DrawRegal(true, false);
    }
    // The folder tree still shows the old place and is rebuilt only if the library has really
    // moved.
    if (!SameLocation(modKorvi::CfgLibraryPath, oldLibrary))
        main.Library().InitFolderTree(modKorvi::CfgLibraryPath);

    Unload();
}

void frmSettings::Command2_Click()
{
    // WelcomeBGFile and the controls' values are dropped unsaved; Form_Unload still releases the
    // main window.
    Unload();
}

void frmSettings::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(kHelpTopic);
}
