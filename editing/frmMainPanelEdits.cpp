// The edits of the property panel: its lists and check boxes write one
// property into every selected item, its text fields write what the user
// types, each as one undo step per control and selection; the buttons
// replace the current item's file and open the font and animated-effect
// dialogs; the show and the page view report their changes here.
#include "shell/frmMain.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "editing/PhotoListPage.h"
#include "editing/frmAddPhotos.h"
#include "editing/modThumbnails.h"
#include "photoedit/frmAniPreview.h"
#include "photoedit/frmCoverFont.h"
#include "photoedit/frmCptFont.h"
#include "photoedit/frmFunimationSettings.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/Picture.h"
#include "platform/sys/Convert.h"
#include "platform/sys/FileOps.h"

#include <QPoint>
#include <cmath>

using namespace modKorvi;

namespace {

// Control events reach the handlers through ConnectPropertyPanel; an edit records the old value
// for undo, writes the new one into the album's items and redraws what shows it. FillingPanel is
// the shared guard: code that sets a control itself raises it, so the handler that fires returns
// at once. NewUndoStepPending, kept by the photo list, goes to AddUndoProp and is cleared straight
// after, so later items join the step of the first. PreviewTransition plays an effect between two
// thumbnails in a small window, and the two Changed methods bring changes made in the show back
// into panel and list.
constexpr gdi::COLORREF Black = 0;
// A COLORREF holds red in its lowest byte, so this value is red, not the blue it would be in
// RRGGBB order.
constexpr gdi::COLORREF Red = 0x0000FF;

// The longest show time that still counts in whole milliseconds in 32 bits.
constexpr double MaxShowSeconds = 2147483.0;

// A show time as the user types it: "2,5" and "2.5" are both two and a
// half seconds. False for anything else, and for times not above 0.
bool ReadShowTime(const QString& text, double& seconds)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // A thousands separator does not get through: "1.234,5" has become "1.234.5" by now, and its
    // two points refuse it.
    if (t.isEmpty() || t.count(QLatin1Char('.')) > 1)
        return false;
    for (QChar c : t)
        if (!c.isDigit() && c != QLatin1Char('.'))
            return false;
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value) || value <= 0 || value > MaxShowSeconds)
        return false;
    // Written only on success, so the caller's variable keeps its value when the text is refused.
    seconds = value;
    return true;
}

} // namespace

void frmMain::ConnectPropertyPanel()
{
    // Pictures only lent to other controls.
    for (forms::Image* picture : {&PhotoList().imgNoPreview, &imgLoading, &PhotoList().imgVideoThumb})
        picture->SetVisible(false);
    cmbAnimation.Click = [this] { cmbAnimation_Click(); };
    cmbTitleFmt.Click = [this] { cmbTitleFmt_Click(); };
    cmbFunimation.Click = [this] { cmbFunimation_Click(); };
    cmbVideoSize.Click = [this] { cmbVideoSize_Click(); };
    chkShowInShow.Click = [this] { chkShowInShow_Click(); };
    chkAutoShowNext.Click = [this] { chkAutoShowNext_Click(); };
    btnCptFont.Click = [this] { btnCptFont_Click(); };
    btnCoverTitleFont.Click = [this] { btnCoverTitleFont_Click(); };
    btnCoverSubtitleFont.Click = [this] { btnCoverSubtitleFont_Click(); };
    // Lets a press on the disabled button reach btnFunimationSettings_Click, whose first branch
    // depends on it.
    btnFunimationSettings.HelpIfDisabled = true;
    btnFunimationSettings.Click = [this] { btnFunimationSettings_Click(); };
    btnPhotoFile.Click = [this] { btnPhotoFile_Click(); };
    picActivePhoto.MouseDown = [this](int b, int s, float x, float y) {
        picActivePhoto_MouseDown(b, s, x, y);
    };
    txtPhotoTitle.Change = [this] { txtPhotoTitle_Change(); };
    txtPhotoComment.Change = [this] { txtPhotoComment_Change(); };
    txtPhotoComment.KeyPress = [this](int& k) { txtPhotoComment_KeyPress(k); };
    txtPhotoFile.Change = [this] { txtPhotoFile_Change(); };
    txtShowNextAt.Change = [this] { txtShowNextAt_Change(); };
}

// ------------------------------------------------------------------ lists and check boxes

namespace {

// Records the old value of Prop of every selected item (one undo step per
// selection and property), writes Value and redraws the item's cell.
void EditSelected(frmMain& form, const QString& Prop, const PropValue& Value, bool RedrawCell)
{
    // Items are numbered from 1, and the upper bound is itself a valid index.
    for (int32_t i = 1; i <= form.Album.PhotosUpperBound(); ++i) {
        const auto& p = form.Album.Photos()[size_t(i)];
        if (!p || !p->Selected)
            continue;
        // The undo entry comes before the write below; afterwards the item would no longer hold
        // its old value.
        form.Album.AddUndoProp(i, Prop, form.PhotoList().NewUndoStepPending, false, false);
        // Cleared inside the loop, not after it: with items 2, 5 and 7 selected and the flag
        // raised, item 2 opens the step and items 5 and 7 are added to it.
        form.PhotoList().NewUndoStepPending = false;
        PhotoProperties::Set(*p, Prop, Value);
        if (RedrawCell)
            form.PhotoList().RedrawPhotoCell(i);
    }
    // The cells are redrawn one by one in the loop, but the list is refreshed once, which matters
    // with a large selection.
    if (RedrawCell && form.Album_PhotosPageLoaded)
        form.PhotoList().picPhotoList.Refresh();
}

} // namespace

void frmMain::cmbAnimation_Click()
{
    if (FillingPanel || Album.SelectedCount < 1 || cmbAnimation.ListIndex() < 0)
        return;
    Album.Album_Changed = true;
    // The list sits one above the stored value: entry 0 gives -1, which PreviewTransition resolves
    // to the album's own animation, and entry 1 gives effect 0.
    const int32_t effect = cmbAnimation.ListIndex() - 1;
    EditSelected(*this, QStringLiteral("Animation"), effect, true);
    // With one item selected, the preview reads the effect back from the marked item, so the edit
    // has to be written first. With several, index 0 stands for no item and the effect is passed
    // directly.
    if (Album.SelectedCount == 1)
        PreviewTransition(Album.Album_MarkedPhoto, 0, false);
    else
        PreviewTransition(0, effect, false);
}

void frmMain::cmbTitleFmt_Click()
{
    if (FillingPanel || Album.SelectedCount < 1 || cmbTitleFmt.ListIndex() < 0)
        return;
    Album.Album_Changed = true;
    // Shifted by one like the animation list: entry 0 stores -1 and entry 5 stores 4, the format
    // Album_AddSubtitle gives its pages.
    EditSelected(*this, QStringLiteral("TitleFormat"), int32_t(cmbTitleFmt.ListIndex() - 1), true);
}

void frmMain::cmbFunimation_Click()
{
    if (FillingPanel || Album.SelectedCount < 1 || cmbFunimation.ListIndex() < 0)
        return;
    Album.Album_Changed = true;
    // Stored without a shift, unlike the two lists above. Entry 0 means no effect, so the settings
    // button is switched off for it below.
    EditSelected(*this, QStringLiteral("Funimation"), int32_t(cmbFunimation.ListIndex()), true);
    btnFunimationSettings.SetEnabled(cmbFunimation.ListIndex() != 0);
}

void frmMain::cmbVideoSize_Click()
{
    if (FillingPanel || Album.SelectedCount < 1 || cmbVideoSize.ListIndex() < 0)
        return;
    Album.Album_Changed = true;
    // The value comes from the entry's ItemData, not from its position, so the entries can be
    // reordered without changing what albums store. The cells are not redrawn.
    EditSelected(*this, QStringLiteral("VideoSize"), cmbVideoSize.ItemData(cmbVideoSize.ListIndex()), false);
}

void frmMain::chkShowInShow_Click()
{
    if (FillingPanel || Album.SelectedCount < 1)
        return;
    Album.Album_Changed = true;
    // The box asks whether to show the item while the property says whether to hide it, so an
    // unchecked box writes true.
    EditSelected(*this, QStringLiteral("HideInShow"), chkShowInShow.Value() == forms::vbUnchecked, true);
}

void frmMain::chkAutoShowNext_Click()
{
    // Goes on with either a marked item or a selection, but the writes below reach selected items
    // only.
    if (FillingPanel || (Album.Album_MarkedPhoto < 1 && Album.SelectedCount < 1))
        return;
    if (chkAutoShowNext.Value() == forms::vbChecked) {
        // An empty time box starts at five seconds; putting the text in runs the box's handling once.
        if (txtShowNextAt.Text().isEmpty())
            txtShowNextAt.SetText(QStringLiteral("5"));
        // Needed when the box already held a time: its text has not changed then, so nothing else
        // would write that time into the selected items.
        txtShowNextAt_Change();
        txtShowNextAt.SetEnabled(true);
    } else {
        txtShowNextAt.SetEnabled(false);
        // A time of 0 stands for not going on by itself. ReadShowTime refuses 0, so a typed time
        // cannot be mistaken for it.
        EditSelected(*this, QStringLiteral("AutoShowNext"), 0.0, false);
    }
    // Neither branch has redrawn the cells: EditSelected was told not to, and txtShowNextAt_Change
    // leaves them alone.
    for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i)
        if (Album.Photos()[size_t(i)]->Selected)
            PhotoList().RedrawPhotoCell(i);
    if (Album_PhotosPageLoaded)
        PhotoList().picPhotoList.Refresh();
    Album.Album_Changed = true;
}

// ------------------------------------------------------------------ text fields

void frmMain::txtPhotoTitle_Change()
{
    // Without the FillingPanel test, showing another item's title in the box would write that
    // title into the selection as if it had been typed.
    if (FillingPanel || Album.SelectedCount < 1)
        return;
    Album.Album_Changed = true;
    const QString text = txtPhotoTitle.Text();
    for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i) {
        const auto& p = Album.Photos()[size_t(i)];
        if (!p->Selected)
            continue;
        Album.AddUndoProp(i, QStringLiteral("Caption"), PhotoList().NewUndoStepPending, false, false);
        PhotoList().NewUndoStepPending = false;
        p->Caption = text;
        // Only the caption is drawn anew and brought to the list, not the whole cell, as this runs
        // with each change of the text.
        if (Album_PhotosPageLoaded) {
            int32_t X, Y;
            PhotoList().GetPhotoPos(i, X, Y);
            PhotoList().DrawPhotoCaption(i, X, Y, true);
            PhotoList().DrawPhotoToReal(i, false, false);
        }
    }
    if (Album_PhotosPageLoaded)
        PhotoList().picPhotoList.Refresh();
}

void frmMain::txtPhotoComment_Change()
{
    if (FillingPanel || Album.SelectedCount < 1)
        return;
    Album.Album_Changed = true;
    QString text = txtPhotoComment.Text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i) {
        const auto& p = Album.Photos()[size_t(i)];
        if (!p->Selected)
            continue;
        Album.AddUndoProp(i, QStringLiteral("Comment"), PhotoList().NewUndoStepPending, false, false);
        PhotoList().NewUndoStepPending = false;
        p->Comment = text;
    }
}

// The stored comment keeps its line breaks as "|": the character itself cannot be typed.
void frmMain::txtPhotoComment_KeyPress(int& KeyAscii)
{
    // KeyAscii is a reference, and setting it to 0 swallows the key before it reaches the text.
    if (KeyAscii == '|')
        KeyAscii = 0;
}

void frmMain::txtPhotoFile_Change()
{
    // The file belongs to the marked item alone; unlike title and comment, it is not written into
    // the rest of the selection.
    const auto p = Album.PhotoAt(Album.Album_MarkedPhoto);
    if (FillingPanel || !p)
        return;
    Album.AddUndoProp(Album.Album_MarkedPhoto, QStringLiteral("FileName"), PhotoList().NewUndoStepPending,
                      true, false);
    PhotoList().NewUndoStepPending = false;
    Album.Album_Changed = true;
    PhotoList().ViewUpToDate = false;
    p->SetFileName(txtPhotoFile.Text());
    // Index 0 lets go of the old file's thumbnail, since PreviewTransition copies only from index
    // 1 up. It is set before the loader is woken, so the loader finds the item waiting for a new
    // one.
    p->ThumbNailIndex = 0;
    PhotoList().WakeThumbnailLoader();
    if (p->Caption.isEmpty() && Album_PhotosPageLoaded) {
        // The cell's caption line shows the file name.
        int32_t X, Y;
        PhotoList().GetPhotoPos(Album.Album_MarkedPhoto, X, Y);
        PhotoList().DrawPhotoCaption(Album.Album_MarkedPhoto, X, Y, true);
        PhotoList().DrawPhotoToReal(Album.Album_MarkedPhoto, false, false);
        PhotoList().picPhotoList.Refresh();
    }
}

void frmMain::txtShowNextAt_Change()
{
    if (FillingPanel || (Album.Album_MarkedPhoto < 1 && Album.SelectedCount < 1))
        return;
    // Checking the box would otherwise run chkAutoShowNext_Click, which calls this method again.
    FillingPanel = true;
    chkAutoShowNext.SetValue(forms::vbChecked);
    FillingPanel = false;
    double seconds = 0;
    // Text that is no time turns red and leaves the items at their last valid time, with no undo
    // entry. This also happens midway through typing: "0" is refused, and "0,5" is then taken as
    // half a second.
    if (!ReadShowTime(txtShowNextAt.Text(), seconds)) {
        txtShowNextAt.SetForeColor(Red);
        return;
    }
    for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i) {
        const auto& p = Album.Photos()[size_t(i)];
        if (!p->Selected)
            continue;
        Album.AddUndoProp(i, QStringLiteral("AutoShowNext"), PhotoList().NewUndoStepPending, false, false);
        PhotoList().NewUndoStepPending = false;
        // A video always goes on when it has ended.
        p->AutoShowNext = p->ItemType == 0 ? seconds : 1;
    }
    txtShowNextAt.SetForeColor(Black);
    Album.Album_Changed = true;
}

// ------------------------------------------------------------------ buttons

void frmMain::btnCptFont_Click()
{
    frmCptFont& dialog = forms::Instance<frmCptFont>();
    dialog.Init();
    dialog.ShowModal(this);
}

void frmMain::btnCoverTitleFont_Click()
{
    frmCoverFont& dialog = forms::Instance<frmCoverFont>();
    // Title and subtitle share one dialog form; this argument tells it which of the two is edited,
    // false for the title and true for the subtitle.
    dialog.Init(false);
    dialog.ShowModal(this);
}

void frmMain::btnCoverSubtitleFont_Click()
{
    frmCoverFont& dialog = forms::Instance<frmCoverFont>();
    dialog.Init(true);
    dialog.ShowModal(this);
}

void frmMain::btnFunimationSettings_Click()
{
    if (!btnFunimationSettings.Enabled()) {
        // A press on the disabled button explains what is missing.
        if (Album.SelectedCount > 0)
            ShowStateBubbles(17, true, false);
        return;
    }
    {
        frmFunimationSettings& dialog = forms::Instance<frmFunimationSettings>();
        const auto current = Album.PhotoAt(Album.Album_MarkedPhoto);
        // Several items may hold different settings, so the dialog starts from one item's values
        // only when no more than one is selected and a current item exists.
        if (Album.SelectedCount > 1 || !current)
            dialog.Init(false, 0, true);
        else
            dialog.Init(current->FunimationStopAtClick, current->FunimationStopAfter, false);
        dialog.ShowModal(this);
    }
    // The answer comes back in static members of the dialog class, so it can still be read after
    // the dialog variable has gone out of scope.
    if (!frmFunimationSettings::DlgBack_OKClicked)
        return;
    // One step of its own; only values that change are recorded, and a step without any is not kept.
    auto step = std::make_shared<CUndoStep>();
    for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i) {
        const auto& p = Album.Photos()[size_t(i)];
        // Items without an animated effect are passed over, even when they are selected.
        if (!p->Selected || p->Funimation == 0)
            continue;
        // Each of the two settings has its own NDef flag, and a raised flag leaves that setting
        // alone. With only this one raised, the items keep their differing stop times while the
        // click setting is still written.
        if (!frmFunimationSettings::DlgBack_NDefStopAfter &&
            p->FunimationStopAfter != frmFunimationSettings::DlgBack_StopAfter) {
            step->AddItem(CUndoStep::PropertyChanged, i, QStringLiteral("FunimationStopAfter"),
                          p->FunimationStopAfter);
            p->FunimationStopAfter = frmFunimationSettings::DlgBack_StopAfter;
        }
        if (!frmFunimationSettings::DlgBack_NDefStopAtClick &&
            p->FunimationStopAtClick != frmFunimationSettings::DlgBack_StopAtClick) {
            step->AddItem(CUndoStep::PropertyChanged, i, QStringLiteral("FunimationStopAtClick"),
                          p->FunimationStopAtClick);
            p->FunimationStopAtClick = frmFunimationSettings::DlgBack_StopAtClick;
        }
    }
    if (step->Count() > 0) {
        Album.Album_Changed = true;
        Album.PushUndoStep(step);
    }
    PhotoList().RedrawPhotoList(true);
}

void frmMain::btnPhotoFile_Click()
{
    const auto current = Album.PhotoAt(Album.Album_MarkedPhoto);
    if (!current)
        return;
    forms::OpenFileRequest request;
    // CompletePath comes first, because the box holds the path in the form the album stores, which
    // need not be a full path.
    request.initialFolder = GetFolderPart(Album.CompletePath(txtPhotoFile.Text()));
    const bool video = current->ItemType == 1;
    if (!video) {
        request.title = QStringLiteral("Photo ersetzen");
        request.filter = QStringLiteral("Unterstützte Bilddateien (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg|"
                                        "Windows Bitmaps (*.bmp)|*.bmp|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
                                        "Alle Dateien (*.*)|*.*");
    } else {
        request.title = QStringLiteral("Video ersetzen");
        request.filter = QStringLiteral("Videodateien (*.avi;*.mpg;*.mpeg;*.wmv)|*.avi;*.mpg;*.mpeg;*.wmv|"
                                        "Alle Dateien (*.*)|*.*");
    }
    request.owner = Widget();
    const forms::OpenFileResult chosen = forms::OpenFileDialog(request);
    if (chosen.cancelled || chosen.files.isEmpty())
        return;
    QString file = chosen.files.first();
    {
        frmAddPhotos& dialog = forms::Instance<frmAddPhotos>();
        // The replaced item keeps its place in the album, so there is no position to choose.
        dialog.SetPosSelectionVis(false);
        if (video)
            dialog.ReplaceVideo();
        else
            dialog.ReplacePhoto();
        dialog.InitSetting(file);
        dialog.ShowModal(this);
    }
    // On false the method ends before the text box is touched, so the item keeps its old file.
    if (!TakeChosenFile(file, Album.GetAlbumPhotosPath(Album.Album_FileName), *this))
        return;
    // This is the actual replacement: the new text fires txtPhotoFile_Change, which records the
    // undo entry, stores the file name and asks for a new thumbnail. It works only while
    // FillingPanel is down.
    txtPhotoFile.SetText(file);
}

void frmMain::picActivePhoto_MouseDown(int, int, float, float)
{
    if (Album.Album_MarkedPhoto > 0)
        PreviewTransition(Album.Album_MarkedPhoto, 0, false);
}

// ------------------------------------------------------------------ transition preview

void frmMain::PreviewTransition(int32_t Index, int32_t Effect, bool AtListCell)
{
    const int32_t s = modThumbnails::CellSize;
    // Index 0 finds no item, and then the Effect passed in decides what is played.
    const auto item = Album.PhotoAt(Index);
    frmAniPreview& preview = forms::Instance<frmAniPreview>();
    preview.Init(s, s);
    preview.Viewer.SetBackColor(0xFFFFFF);
    // Over the item's thumbnail in the list, or exactly over the active-photo box.
    QPoint at = picActivePhoto.ScreenRect().topLeft();
    if (AtListCell) {
        int32_t X = 0, Y = 0;
        PhotoList().GetPhotoPos(Index, X, Y);
        // The cell position is counted from the top of the whole list, so the scroll value is
        // taken off: with Y at 900 and the list scrolled by 600, the preview sits 303 below the
        // list's top edge.
        at = PhotoList().picPhotoList.ScreenRect().topLeft() +
             QPoint(X + 20, Y - PhotoList().PhotosScroll.Value() + 3);
    }
    preview.Move(at.x(), at.y(), s, s);
    // The new picture: the item's thumbnail, or what the active-photo box shows.
    gdi::HDC next = preview.Viewer.NextPic().hDC();
    // Painted white first, so an item without a thumbnail shows a white picture and not leftover
    // pixels.
    gdi::PatBlt(next, 0, 0, s, s, gdi::WHITENESS);
    int32_t tx = 0, ty = 0;
    if (!AtListCell) {
        gdi::BitBlt(next, 0, 0, s, s, picActivePhoto.hDC(), 0, 0, gdi::SRCCOPY);
    } else if (item && item->ThumbNailIndex >= 1) {
        // Fills tx and ty with the thumbnail's place in the shared thumbnail picture; the same
        // pair then selects the device context to read and the spot to copy from.
        PhotoList().GetThumbNailPos(Index, tx, ty);
        gdi::BitBlt(next, 0, 0, s, s, PhotoList().picThumbnails.Read(tx, ty), tx, ty, gdi::SRCCOPY);
    }
    // The old picture: the thumbnail of the item before, else white or the no-preview picture.
    DisplayPicture& prev = preview.Viewer.PrevPic();
    gdi::PatBlt(prev.hDC(), 0, 0, s, s, gdi::WHITENESS);
    const auto before = Album.PhotoAt(Index - 1);
    // The item before decides the old picture: an index from 1 up is copied, a negative one leaves
    // the white. With index 0, or for the first item, the no-preview picture is used, but only
    // over the active-photo box.
    if (Index >= 2 && before && before->ThumbNailIndex != 0) {
        if (before->ThumbNailIndex >= 1) {
            PhotoList().GetThumbNailPos(Index - 1, tx, ty);
            gdi::BitBlt(prev.hDC(), 0, 0, s, s, PhotoList().picThumbnails.Read(tx, ty), tx, ty, gdi::SRCCOPY);
        }
    } else if (!AtListCell && !PhotoList().imgNoPreview.Picture().isNull()) {
        // The scaled picture has to outlive the device context made from its handle, so it is held
        // here until DeleteDC has run.
        auto picture = gdi::Picture::FromImage(PhotoList().imgNoPreview.Picture().scaled(s, s));
        gdi::HDC dc = gdi::CreateBitmapDC(picture->Handle());
        gdi::BitBlt(prev.hDC(), 0, 0, s, s, dc, 0, 0, gdi::SRCCOPY);
        gdi::DeleteDC(dc);
    }
    // Shown modeless, so that control returns here and the animation can be started; a modal
    // window would hold the code at this line.
    preview.Show(forms::vbModeless, this);
    preview.SetTopMost(true);
    // The item's own effect replaces the one passed in. This must come before the test for -1,
    // because the item itself may hold -1 and then takes the album's animation.
    if (item)
        Effect = item->Animation;
    if (Effect == -1)
        Effect = modAlsoInViewer::AlbumAnimation(Album.Album_Header_Animation);
    // Lets pending paint messages through, so the window is on screen before the animation begins.
    forms::DoEvents();
    // When PlayScript is set, it plays the effect in place of the viewer's own demo.
    if (frmAniPreview::PlayScript)
        frmAniPreview::PlayScript(preview, Effect);
    else
        preview.Viewer.AnimationDemo(Effect);
    // Ends the form behind the preview reference, which must not be used after this.
    forms::Unload<frmAniPreview>();
}

// ------------------------------------------------------------------ changes made during the show

void frmMain::ChangedHideInShow(int32_t Index)
{
    // Without the photos page there is no list to redraw, and the item already holds its new
    // value.
    if (!Album_PhotosPageLoaded)
        return;
    const auto p = Album.PhotoAt(Index);
    if (!p)
        return;
    // The panel shows the marked item, so its box changes only when that item is the one
    // concerned; other items just get their cell redrawn.
    if (Index == Album.Album_MarkedPhoto) {
        FillingPanel = true;
        // Reversed as in chkShowInShow_Click. The guard around it keeps that handler from writing
        // this value into the whole selection.
        chkShowInShow.SetValue(p->HideInShow ? forms::vbUnchecked : forms::vbChecked);
        FillingPanel = false;
    }
    PhotoList().RedrawPhotoCell(Index);
    PhotoList().picPhotoList.Refresh();
}

void frmMain::ChangedTextInShow(int32_t Index)
{
    if (!Album_PhotosPageLoaded)
        return;
    const auto p = Album.PhotoAt(Index);
    if (!p)
        return;
    if (Index == Album.Album_MarkedPhoto) {
        // One guard covers both controls, as title and title format each have a handler that would
        // record an edit.
        FillingPanel = true;
        txtPhotoTitle.SetText(p->Caption);
        SetTitleFmtCombo(p->TitleFormat);
        FillingPanel = false;
    }
    PhotoList().RedrawPhotoCell(Index);
    PhotoList().picPhotoList.Refresh();
}
