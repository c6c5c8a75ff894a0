/*
 * Lets the user pick photos and videos from a removable drive. A timer polls the drives and
 * ApplyDrives keeps the drive box in step; a new drive, file type or grouping leads to ReloadList,
 * which starts a scan on a worker thread, and FillFileList puts the result into the list.
 * CurrentDrive is the drive wanted and listedDrive_ the one last read, while scanCancel_ stands
 * for the running scan. OK stores the chosen paths in SelectedFiles and just hides the form, so
 * the caller has to read them before unloading it, which discards them.
 */
#include "import/frmAddFromCam.h"

#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "import/modFileScan.h"
#include "platform/forms/ImageListDraw.h"
#include "platform/forms/SystemIcons.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/shell/FileTypes.h"
#include "platform/sys/Background.h"
#include "platform/sys/Convert.h"
#include "shell/modKorviHelp.h"

#include <QLocale>
#include <algorithm>

namespace {

const QString HelpTopic = QStringLiteral("usage_addfromcam");
const QString NotFoundTopic = QStringLiteral("usage_camnotfound");
const gdi::COLORREF LinkColor = gdi::RGB(0, 0, 204);

// A link-style label: blue, the hand pointer, and a line under its text.
void MakeLink(forms::Label& label, forms::Line& line)
{
    // The underline is drawn from the label's Width and Height, so the label has to fit its text
    // closely.
    label.SetAutoSize(true);
    label.SetForeColor(LinkColor);
    label.SetMousePointer(forms::vbHandPointer);
    line.SetBorderColor(LinkColor);
}

// The line does not follow the label, so this has to be called again after each move. A label at
// top 240 with height 17 gets its line at 240 + 17 - 2 = 255.
void PlaceUnderline(const forms::Label& label, forms::Line& line)
{
    const int y = label.Top() + label.Height() - 2;
    line.SetPoints(label.Left(), y, label.Left() + label.Width(), y);
}

void SetPanelIcon(forms::Image& image, forms::SystemIcon icon)
{
    image.SetStretch(true);
    image.SetPicture(forms::SystemIconImage(icon, 16));
}

} // namespace

// Builds the controls and connects the events; the contents come in Form_Load. Part of the
// positions are starting values that Layout replaces, but others are read there as fixed measures,
// as noted below.
frmAddFromCam::frmAddFromCam()
{
    SetCaption(QStringLiteral("Photos/Videos von Digitalkamera/Speicherkarte hinzufügen"));
    SetBorderStyle(forms::vbSizable);
    SetStartUpPosition(forms::vbStartUpOwner);
    // The form sees keys before the focused control does, so Form_KeyDown can offer help while the
    // list or a box has the focus.
    KeyPreview = true;
    Move(0, 0, 760, 504);

    Label7.Move(16, 19, 97, 17);
    lstDrives.Move(120, 16, 385, 21);
    Label12.Move(520, 16, 201, 17);
    MakeLink(Label12, linLabel12);
    lblStatus.Move(520, 48, 201, 17);
    // The left edge of 16 is the margin for the whole of Layout, and the top of 48 is kept there;
    // changing them here shifts the other controls too.
    List.Move(16, 48, 489, 377);
    fraInfos.SetBorderStyle(1);
    // Layout changes the left edge and the height, but keeps this width of 201 and this top of 74
    // and works out the list's width from them.
    fraInfos.Move(520, 74, 201, 351);
    Label6.Move(8, 16, 145, 41);
    Label6.SetWordWrap(true);
    View.Frame.Move(8, 16, 145, 345);
    View.Frame.SetVisible(false);

    fraLoading.SetBorderStyle(0);
    fraLoading.Move(16, 48, 353, 57);
    Image1.Move(0, 0, 16, 16);
    SetPanelIcon(Image1, forms::SystemIcon::Information);
    Label3.Move(24, 0, 257, 17);
    fraLoading.SetVisible(false);

    fraNoFound.SetBorderStyle(1);
    fraNoFound.Move(16, 136, 553, 273);
    imgNoFound1.Move(16, 24, 16, 16);
    SetPanelIcon(imgNoFound1, forms::SystemIcon::Information);
    lblNoFound1.Move(40, 24, 497, 17);
    lblNoFound1.SetFontBold(true);
    lblNoFound2.Move(16, 56, 521, 33);
    lblNoFound2.SetWordWrap(true);
    lblNoFound2.SetCaption(QStringLiteral(
        "Es wurde leider kein angeschlossenes Wechsellaufwerk gefunden, also weder eine angeschlossene "
        "Digitalkamera, noch eine eingesteckte Speicherkarte oder ein angeschlossener USB-Stick."));
    imgNoFound2.Move(16, 104, 16, 16);
    SetPanelIcon(imgNoFound2, forms::SystemIcon::Exclamation);
    lblNoFound3.Move(40, 104, 497, 33);
    lblNoFound3.SetWordWrap(true);
    lblNoFound3.SetFontBold(true);
    lblNoFound3.SetCaption(QStringLiteral(
        "Bitte schließen Sie jetzt Ihre Digitalkamera an den Rechner an oder stecken Sie die Speicherkarte "
        "in ein an Ihren Rechner angeschlossenes Speicherkartenlesegerät."));
    lblNoFound4.Move(40, 136, 497, 17);
    lblNoFound4.SetCaption(QStringLiteral(
        "Wenn anschließend ein anderes Dialogfeld angezeigt wird, klicken Sie dort bitte auf \"Abbrechen\"."));
    lblNoFound5.Move(16, 168, 521, 33);
    lblNoFound5.SetWordWrap(true);
    lblNoFound5.SetCaption(QStringLiteral(
        "Wenn Sie Ihre Digitalkamera angeschlossen oder eine Speicherkarte eingesteckt haben und dennoch auch "
        "nach einiger Zeit hier nicht deren Inhalt angezeigt wird, wurde sie vielleicht nicht erkannt."));
    // Cameras that only speak the photo-device protocols are not mounted as drives.
    lblNoFound6.Move(16, 200, 521, 33);
    lblNoFound6.SetWordWrap(true);
    lblNoFound6.SetCaption(QStringLiteral(
        "Kameras, die sich nur als Fotogerät (PTP/MTP) anmelden, werden nicht erkannt. Stellen Sie Ihre Kamera "
        "auf \"Massenspeicher\" um oder stecken Sie die Speicherkarte in ein Speicherkartenlesegerät."));
    Label11.Move(16, 240, 521, 17);
    MakeLink(Label11, linLabel11);
    // Placed once, because the label keeps its place inside its frame when the window is resized.
    // The line under Label12 is placed by Layout instead, since that label moves.
    PlaceUnderline(Label11, linLabel11);
    for (forms::Label* label : {&lblNoFound1, &lblNoFound2, &lblNoFound3, &lblNoFound4, &lblNoFound5,
                                 &lblNoFound6, &Label11})
        label->SetBackStyle(forms::vbTransparent);
    fraNoFound.SetVisible(false);

    fraBottom.SetBorderStyle(0);
    fraBottom.Move(16, 432, 617, 73);
    Label1.Move(0, 3, 110, 17);
    cmbGroup.Move(112, 0, 449, 21);
    Label2.Move(0, 39, 110, 17);
    cmbTypes.Move(112, 36, 449, 21);

    fraButtons.SetBorderStyle(0);
    // Width and height of 121 are kept; Layout pins the frame to the lower right corner and ends
    // fraInfos and fraBottom at its edges.
    fraButtons.Move(616, 384, 121, 121);
    btnOK.SetCaption(QStringLiteral("OK"));
    btnCancel.SetCaption(QStringLiteral("Abbrechen"));
    btnHelp.SetCaption(QStringLiteral("Hilfe"));
    btnOK.Move(16, 16, 89, 25);
    btnCancel.Move(16, 48, 89, 25);
    btnHelp.Move(16, 80, 89, 25);
    btnOK.SetDefault(true);
    btnCancel.SetCancel(true);

    btnOK.Click = [this] { btnOK_Click(); };
    btnCancel.Click = [this] { btnCancel_Click(); };
    btnHelp.Click = [this] { btnHelp_Click(); };
    cmbTypes.Click = [this] { cmbTypes_Click(); };
    cmbGroup.Click = [this] { cmbGroup_Click(); };
    lstDrives.Click = [this] { lstDrives_Click(); };
    Label11.MouseDown = [this](int b, int s, float x, float y) { Label11_MouseDown(b, s, x, y); };
    Label12.MouseDown = [this](int b, int s, float x, float y) { Label12_MouseDown(b, s, x, y); };
    tmrAutoReload.OnTimer = [this] { tmrAutoReload_Timer(); };
    List.GetIcon = [this](int32_t item, const QString& caption, const QString& key, int16_t column,
                          const QString& tag2, int32_t& icon, bool& link, int32_t& imageList) {
        List_GetIcon(item, caption, key, column, tag2, icon, link, imageList);
    };
    List.GetSimpleIcon = [this](int32_t item, const QString& caption, const QString& key, int16_t column,
                                const QString& tag2, int32_t& icon, bool& link, int32_t& imageList) {
        List_GetSimpleIcon(item, caption, key, column, tag2, icon, link, imageList);
    };
    List.SelectionChange = [this] { List_SelectionChange(); };
    // A change in the number of items uses the same handler, because the status line shows both
    // the selected and the total count.
    List.ItemsCountChanged = [this] { List_SelectionChange(); };
}

frmAddFromCam::~frmAddFromCam()
{
    // The form can go away while a scan is running; the flag set here tells the worker that its
    // result is no longer wanted.
    CancelScan();
}

// ---------------------------------------------------------------- loading and layout

void frmAddFromCam::Form_Load()
{
    // While this is false ReloadList returns at once, so filling the boxes below starts no scan.
    // The first Form_Resize turns it on.
    FormShown = false;
    SelectedFiles.reset();
    PreviewFile.clear();
    // Until the first answer arrives the form shows the loading panel and not the message that no
    // drive was found.
    drivesKnown_ = false;

    List.AdjustColumns = 3;
    List.AllowAdjustColumns = true;
    List.FastScroll = false;
    List.SingleSelect = false;
    FileTypes.clear();
    List.SetCHFlat(true);
    SetupColumns();

    View.AniZoom = modKorvi::CfgAnimateZoom;
    View.SetBgColor(int32_t(gdi::GetSysColor(gdi::COLOR_BTNFACE)));

    // The position of each text matters: cmbTypes_Click passes the list index to TypesOfChoice, so
    // the entries must stay in the order delivered here.
    for (const QString& text : modFileScan::TypeChoiceTexts(
             QStringLiteral("Bild- und Videodateien (%1, %2)"), QStringLiteral("Bilddateien (%1)"),
             QStringLiteral("Videodateien (%1)"), QStringLiteral("Alle Dateien")))
        cmbTypes.AddItem(text);
    cmbTypes.SetListIndex(0);
    // The list index is handed on as the grouping mode and later compared with the modFileScan
    // constants, so these three texts must keep the order of those modes. The conversion from
    // UTF-8 is needed for the umlaut.
    for (const char* text : {"Überhaupt nicht", "Nach Ordner", "Nach Erstellungstag"})
        cmbGroup.AddItem(QString::fromUtf8(text));
    cmbGroup.SetListIndex(1);

    // Asks at once instead of waiting for the first tick of the timer; the answer arrives later in
    // ApplyDrives.
    RefreshDrives();
    List.ListClear(true);
    tmrAutoReload.SetEnabled(true);
}

void frmAddFromCam::Form_Resize()
{
    // The first resize does the first real load. FormShown has to be set before ReloadList, which
    // would otherwise return without doing anything.
    if (!FormShown) {
        FormShown = true;
        Layout();
        ReloadList();
    }
    Layout();
}

void frmAddFromCam::Layout()
{
    // A window smaller than the least size clips the dialog.
    const int W = std::max(ScaleWidth(), 570);
    const int H = std::max(ScaleHeight(), 370);
    // Example with W = 760 and H = 504: the list is 760 - 48 - 201 = 511 wide and runs from 16 to
    // 527, fraInfos from 543 to 744, which leaves 16 at the right.
    const int margin = List.UserControl.Left();
    // Ends flush with the list: 760 - 120 - 32 - 201 = 407, and 120 + 407 = 527.
    lstDrives.SetWidth(W - lstDrives.Left() - 2 * margin - fraInfos.Width());
    const int listWidth = W - 3 * margin - fraInfos.Width();
    fraButtons.Move(W - fraButtons.Width(), H - fraButtons.Height());
    fraInfos.SetLeft(listWidth + 2 * margin);
    lblStatus.SetLeft(fraInfos.Left());
    Label12.SetLeft(fraInfos.Left());
    // Has to follow the move of Label12, whose left edge it reads.
    PlaceUnderline(Label12, linLabel12);
    fraInfos.SetHeight(H - fraInfos.Top() - fraButtons.Height());
    // Fills the space left of the buttons: with W = 760 the width is 760 - 16 - 121 = 623, so it
    // ends at 639, where fraButtons begins. The list's height below is taken from the new top, so
    // this line must come first.
    fraBottom.Move(fraBottom.Left(), H - fraBottom.Height(), W - fraBottom.Left() - fraButtons.Width(),
                   fraBottom.Height());
    cmbGroup.SetWidth(fraBottom.Width() - cmbGroup.Left());
    cmbTypes.SetWidth(cmbGroup.Width());
    List.Move(margin, List.UserControl.Top(), listWidth, fraBottom.Top() - List.UserControl.Top() - margin);
    // Centered across the window and, in height, in the area above the buttons. The size stays as
    // it was set in the constructor.
    fraNoFound.Move(W / 2 - fraNoFound.Width() / 2, fraButtons.Top() / 2 - fraNoFound.Height() / 2);
    // Uses the width and height of fraInfos, so it must come after they are set; 2 pixels stay
    // free at the sides and the bottom for the border.
    View.Frame.Move(2, View.Frame.Top(), fraInfos.Width() - 4, fraInfos.Height() - 2 - View.Frame.Top());
}

void frmAddFromCam::SetupColumns()
{
    // A named vector is needed because SetColumns takes this argument by non-const reference, to
    // which a temporary does not bind. The first value in every array is the filler for the unused
    // column 0, so the icon belongs to column 1.
    std::vector<bool> hasIcon{false, true, false, false};
    List.SetColumns({QString(), QStringLiteral("Dateiname"), QStringLiteral("Erstellt am"), QStringLiteral("In Ordner")},
                    {0, 0, 0, 0}, {0, 200, 100, 150}, hasIcon, {0, 2, 4, 2}, {0, 1, 2, 3}, false, false, false);
}

// ---------------------------------------------------------------- drives

QString frmAddFromCam::DriveEntryText(const shell::Drive& Drive)
{
    // A drive that is not ready or has no label is listed by its root alone. Otherwise a volume
    // CARD at E:/ reads "CARD (E:/)".
    if (!Drive.ready || Drive.volumeName.isEmpty())
        return Drive.root;
    return Drive.volumeName + QStringLiteral(" (") + Drive.root + QLatin1Char(')');
}

void frmAddFromCam::tmrAutoReload_Timer()
{
    RefreshDrives();
}

void frmAddFromCam::RefreshDrives()
{
    // The volumes are asked on a worker thread, so a slow or hung mount never
    // holds the window; while an answer is outstanding no new question goes out.
    shell::RequestRemovableDrives(alive_, [this](const QList<shell::Drive>& found) { ApplyDrives(found); });
}

void frmAddFromCam::ApplyDrives(const QList<shell::Drive>& Found)
{
    drivesKnown_ = true;
    // A drive new since the previous poll becomes the one shown.
    QSet<QString> present;
    for (const shell::Drive& d : Found) {
        // If several drives are new at once the last one wins, because each overwrites
        // CurrentDrive. The same holds for the first poll, when all drives are new.
        if (!DrivePresent.contains(d.root))
            CurrentDrive = d.root;
        present.insert(d.root);
    }
    // The set is replaced, not added to, so a drive that is pulled out and plugged in again counts
    // as new and is shown again.
    DrivePresent = present;

    // The box is rebuilt when the drives changed (not only their number, so
    // that a drive swapped for another within one poll is not shown under
    // the old one's name).
    bool same = Found.size() == drives_.size();
    // Compares place by place, so the same drives in another order also cause a rebuild. The size
    // test in front keeps the index within both lists.
    for (qsizetype i = 0; same && i < Found.size(); ++i)
        same = Found[i].root == drives_[i].root && Found[i].volumeName == drives_[i].volumeName;
    if (!same) {
        // While this is set lstDrives_Click ignores the box; otherwise filling it could start a
        // scan for a half-built list.
        fillingDrives_ = true;
        lstDrives.Clear();
        drives_ = Found;
        for (qsizetype i = 0; i < drives_.size(); ++i) {
            lstDrives.AddItem(DriveEntryText(drives_[i]));
            // The entry carries its index in drives_, and every later lookup goes through this
            // number and not through the row in the box.
            lstDrives.SetItemData(lstDrives.NewIndex(), int32_t(i));
        }
        fillingDrives_ = false;
    }

    if (drives_.isEmpty()) {
        fillingDrives_ = true;
        lstDrives.SetListIndex(-1);
        fillingDrives_ = false;
        // Must happen before ReloadList, which decides by an empty CurrentDrive to show the panel
        // for no drive.
        CurrentDrive.clear();
        ReloadList();
        return;
    }
    // Stays 0 when CurrentDrive is no longer there, so the first entry is chosen in its place.
    int index = 0;
    for (int i = 0; i < lstDrives.ListCount(); ++i)
        if (drives_.value(lstDrives.ItemData(i)).root == CurrentDrive)
            index = i;
    // Choosing the entry works as the user's choice; the list is read again
    // only when it shows another drive than before.
    fillingDrives_ = true;
    lstDrives.SetListIndex(index);
    fillingDrives_ = false;
    const shell::Drive chosen = drives_.value(lstDrives.ItemData(index));
    // The volume name is compared as well: another card in the same reader keeps the root, yet its
    // files have to be read anew. If both match, the poll leaves the list and its selection alone.
    if (chosen.root != listedDrive_ || chosen.volumeName != listedVolume_) {
        CurrentDrive = chosen.root;
        ReloadList();
    }
}

void frmAddFromCam::lstDrives_Click()
{
    if (fillingDrives_)
        return;
    const int index = lstDrives.ListIndex();
    // Without a chosen row the root is empty, which ReloadList treats as no drive.
    CurrentDrive = index >= 0 ? drives_.value(lstDrives.ItemData(index)).root : QString();
    ReloadList();
}

void frmAddFromCam::cmbTypes_Click()
{
    FileTypes = modFileScan::TypesOfChoice(cmbTypes.ListIndex());
    ReloadList();
}

void frmAddFromCam::cmbGroup_Click()
{
    // The group numbers of the files are produced by the scan for one mode, so another grouping
    // needs a new scan and not just a new sorting.
    ReloadList();
}

// ---------------------------------------------------------------- the file list

void frmAddFromCam::ReloadList()
{
    // Returns before listedDrive_ is recorded, so an early call does not make the drive pass for
    // already read.
    if (!FormShown)
        return;
    // Comes first because it also resets the mouse pointer; later it would wipe out the hourglass
    // set below.
    CancelScan();
    List.Hide();
    fraInfos.SetVisible(false);
    lblStatus.SetCaption(QString());
    // Recorded at the start and not after the scan, so that the polls arriving meanwhile see no
    // difference and do not start the scan over.
    listedDrive_ = CurrentDrive;
    listedVolume_.clear();
    for (const shell::Drive& d : drives_)
        if (d.root == CurrentDrive)
            listedVolume_ = d.volumeName;
    if (CurrentDrive.isEmpty()) {
        // Until the first poll has answered there is nothing to say yet.
        fraNoFound.SetVisible(drivesKnown_);
        fraLoading.SetVisible(!drivesKnown_);
        lstDrives.SetVisible(false);
        Label7.SetVisible(false);
        Label12.SetVisible(false);
        linLabel12.SetVisible(false);
        btnOK.SetEnabled(false);
        return;
    }
    lstDrives.SetVisible(true);
    Label7.SetVisible(true);
    Label12.SetVisible(true);
    linLabel12.SetVisible(true);
    fraNoFound.SetVisible(false);
    fraLoading.SetVisible(true);
    // The old list and its selection go now: nothing of it can be chosen
    // while the new one is made.
    List.ListClear(false);
    Refresh();
    SetMousePointer(forms::vbArrowHourglass);
    ScanFiles(CurrentDrive, cmbGroup.ListIndex());
}

void frmAddFromCam::ScanFiles(const QString& Root, int Mode)
{
    // The walk runs on a worker thread and can be given up (another choice,
    // Abbrechen, closing the window); the list is filled here afterwards.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    // The pointer is also the scan's identity: a newer scan puts its own here, by which the older
    // one knows that it has been replaced.
    scanCancel_ = cancel;
    auto result = std::make_shared<modFileScan::ScanResult>();
    // The worker gets copies of everything it needs: [=] copies Root too, although it is a
    // reference, and no member of the form is read on that thread.
    const QStringList types = FileTypes;
    const QDate today = QDate::currentDate();
    sys::RunInBackground(
        [=] { *result = modFileScan::ScanFiles(Root, Mode, types, today, cancel.get()); }, alive_,
        [this, cancel, result, Mode] {
            // The flag is tested first and belongs to the lambda itself, so for a cancelled scan
            // no member is touched. The second test drops a result whose scan is not the current
            // one.
            if (cancel->load() || scanCancel_ != cancel)
                return;
            scanCancel_.reset();
            FillFileList(*result, Mode);
            SetMousePointer(forms::vbDefault);
            fraLoading.SetVisible(false);
            List.Show();
            fraInfos.SetVisible(true);
        });
}

// Does not wait for the worker, which holds its own reference to the flag and finds it set later.
// With no scan running it merely restores the pointer.
void frmAddFromCam::CancelScan()
{
    if (scanCancel_)
        scanCancel_->store(true);
    scanCancel_.reset();
    SetMousePointer(forms::vbDefault);
}

void frmAddFromCam::FillFileList(const modFileScan::ScanResult& Result, int Mode)
{
    // Grouped by folder the group line names the folder, so its column goes.
    List.SetColOrd(Mode == modFileScan::ByFolder ? std::vector<int16_t>{0, 1, 2} : std::vector<int16_t>{0, 1, 2, 3},
                   false);
    List.ListClear(false);
    List.GroupModeOff();
    const size_t n = Result.Files.size();
    // Every array gets n + 1 elements, because the list counts from 1 and ignores element 0.
    QzNewListStore::MultipleItems a;
    a.Caption.assign(n + 1, QString());
    a.TagKey.assign(n + 1, QString());
    a.Icon.assign(n + 1, -1);
    a.fColor.assign(n + 1, -1);
    a.bgColor.assign(n + 1, -1);
    a.brdColor.assign(n + 1, -1);
    a.Tag.assign(n + 1, QVariant());
    a.ItemType.assign(n + 1, 0);
    a.ItemFlags.assign(n + 1, 0);
    a.Indentation.assign(n + 1, 0);
    a.UnSortable.assign(n + 1, false);
    a.Tag2.assign(n + 1, QString());
    // Two extra columns make two blocks of n values. With n = 3 there are 7 elements, and file 2
    // has its date at index 2 and its folder at index 3 + 2 = 5.
    a.OtherColumnsCapt.assign(2 * n + 1, QString());
    a.OtherColumnsData.assign(2 * n + 1, QVariant());
    a.OtherColumnsIcon.assign(2 * n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        const modFileScan::ScannedFile& f = Result.Files[i - 1];
        a.Caption[i] = modKorvi::GetFilePart(f.Path);
        a.TagKey[i] = f.Path;
        a.OtherColumnsCapt[i] = sys::DateText(f.Created.date()) + QLatin1Char(' ') +
                                f.Created.time().toString(QStringLiteral("hh:mm"));
        // The full time goes along as data, because the caption is cut to minutes: files taken at
        // 10:15:02 and 10:15:40 show the same text.
        a.OtherColumnsData[i] = f.Created;
        a.OtherColumnsCapt[n + i] = f.Folder;
    }
    if (n == 0)
        List.ListClear(false);
    else
        List.AddMultipleItems(a, false, false, false);
    // Relies on file i having real number i, which holds because the list was emptied and the
    // items were added in this order without sorting.
    for (size_t i = 1; i <= n; ++i)
        List.SetItemGroup(int32_t(i), Result.Files[i - 1].Group);
    // GroupModeOn receives nothing but the names, so the items must already carry their group
    // numbers. Without groups the sorting, left out when adding, is made up for here.
    if (Mode != modFileScan::NoGroups)
        List.GroupModeOn(Result.GroupNames);
    else
        List.Sort(true, true, true);
}

// ---------------------------------------------------------------- icons

int32_t frmAddFromCam::GetShellIcon(const QString& Name, bool byExtension, bool large)
{
    // The sign of the result tells the kind of icon: positive for the file's own, negative for the
    // one of its extension, 0 if none was found. The size is part of the key, so a 16 and a 32
    // pixel picture do not replace each other.
    const int size = large ? 32 : 16;
    QString key;
    gdi::AlphaImage picture;
    if (byExtension) {
        // "IMG_1.JPG" gives the key "ext:16:jpg", shared by all files with that ending in whatever
        // case. A name without a dot uses the empty extension.
        const qsizetype dot = Name.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot >= 0 ? Name.mid(dot + 1).toLower() : QString();
        key = QStringLiteral("ext:%1:").arg(size) + extension;
        if (const int known = shellIcons_.IndexOf(key); known > 0)
            return -known;
        picture = shell::ExtensionIcon(extension, size);
    } else {
        key = QStringLiteral("file:%1:").arg(size) + Name;
        if (const int known = shellIcons_.IndexOf(key); known > 0)
            return known;
        picture = shell::FileIcon(Name, size);
    }
    // A failed lookup is not stored, so the next call for the same name asks the system again.
    if (picture.IsNull())
        return 0;
    const int index = shellIcons_.Add(picture, key);
    return byExtension ? -index : index;
}

void frmAddFromCam::List_GetSimpleIcon(int32_t Item, const QString&, const QString& TagKey, int16_t,
                                       const QString&, int32_t& NewIcon, bool&, int32_t& Out_ImList)
{
    // Group lines and items without a key leave the output arguments as the caller set them.
    if (List.ItemIsGroupHeader(Item) || TagKey.isEmpty())
        return;
    // Items marked as always up get the icon of the file itself; the others share one per
    // extension, which needs one lookup for each kind and not for each file.
    NewIcon = List.ItemAlwaysUp(Item) ? GetShellIcon(TagKey, false, false) : GetShellIcon(TagKey, true, false);
    Out_ImList = forms::ImageListHandle(&shellIcons_);
}

// The thorough counterpart of List_GetSimpleIcon: it asks for the file's own icon and falls back
// on the extension.
void frmAddFromCam::List_GetIcon(int32_t Item, const QString&, const QString& TagKey, int16_t, const QString&,
                                 int32_t& NewIcon, bool&, int32_t& Out_ImList)
{
    if (List.ItemIsGroupHeader(Item) || TagKey.isEmpty())
        return;
    NewIcon = GetShellIcon(TagKey, false, false);
    // The extension icon comes back negative; here its plain index is wanted. If that lookup fails
    // too the result stays 0.
    if (NewIcon == 0)
        NewIcon = std::abs(GetShellIcon(TagKey, true, false));
    Out_ImList = forms::ImageListHandle(&shellIcons_);
}

// ---------------------------------------------------------------- selection and preview

void frmAddFromCam::List_SelectionChange()
{
    const int32_t count = List.ItemCount();
    const int32_t selected = List.SelectedItems.Count();
    if (count == 1)
        lblStatus.SetCaption(selected == 1 ? QStringLiteral("Die einzige Datei ausgewählt")
                                           : QStringLiteral("Die einzige Datei nicht ausgewählt"));
    else
        lblStatus.SetCaption(QStringLiteral("%1 von %2 Dateien ausgewählt").arg(selected).arg(count));

    // Remembered so that the preview is loaded again only when the file really changes, not when
    // further items join the selection.
    const QString before = PreviewFile;
    // With no current item, or on a group line, the previous file stays in the preview.
    if (List.SelectedItem != 0 && !List.ItemIsGroupHeader(List.SelectedItem))
        PreviewFile = List.ItemTagKey(List.SelectedItem);
    // Has to come before the early return below, since the number of selected items can change
    // while the previewed file stays the same.
    btnOK.SetEnabled(selected >= 1);
    if (PreviewFile == before)
        return;
    fraInfos.SetCaption(modKorvi::GetFilePart(PreviewFile));
    SetMousePointer(forms::vbArrowHourglass);
    if (!PreviewFile.isEmpty())
        View.SetFile(PreviewFile, true);
    else
        View.Clear();
    View.Frame.SetVisible(!PreviewFile.isEmpty());
    // A scan may still be running, in which case the hourglass must remain.
    SetMousePointer(Scanning() ? forms::vbArrowHourglass : forms::vbDefault);
}

// ---------------------------------------------------------------- buttons and keys

void frmAddFromCam::btnOK_Click()
{
    const int32_t count = List.SelectedItems.Count();
    SelectedFiles = std::make_unique<CStringStack>();
    // At least 1, so that an empty selection does not give a step of 0; 40 selected files give a
    // step of 40.
    SelectedFiles->SizeStep = std::max(count, 1);
    // Item delivers a display position, so it is first turned into the real number that ItemTagKey
    // expects; the key is the full path. The files are stored in selection order.
    for (int32_t k = 1; k <= count; ++k)
        SelectedFiles->AddItem(List.ItemTagKey(List.RealItemFromOrder(List.SelectedItems.Item(k))));
    // Hidden and not unloaded, because Form_Unload would throw away the stack just filled.
    Hide();
}

void frmAddFromCam::btnCancel_Click()
{
    // Unloading leaves SelectedFiles null, which tells a cancelled dialog from one closed with OK,
    // where the stack exists.
    Unload();
}

void frmAddFromCam::Form_Unload(int&)
{
    SelectedFiles.reset();
    // Stops the polling, so that no new drive question is sent for a closed form.
    tmrAutoReload.SetEnabled(false);
    CancelScan();
}

void frmAddFromCam::btnHelp_Click()
{
    modKorvi::ShowHelpTopic(HelpTopic, false);
}

void frmAddFromCam::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, HelpTopic, false);
}

// Both link labels, this one in the panel for no drive and Label12 beside the drive box, open the
// same help topic.
void frmAddFromCam::Label11_MouseDown(int, int, float, float)
{
    modKorvi::ShowHelpTopic(NotFoundTopic, false);
}

void frmAddFromCam::Label12_MouseDown(int, int, float, float)
{
    modKorvi::ShowHelpTopic(NotFoundTopic, false);
}
