// The property panel of the photos page as the selection fills it: the
// current item, one item's values or the common values of several, the
// panel's captions for the kind of the selection, the small active-photo
// box, and the switch between the properties tab and the edit tab.
#include "shell/frmMain.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modKorviPaths.h"
#include "editing/PhotoListPage.h"
#include "editing/modThumbnails.h"
#include "platform/forms/Application.h"
#include "platform/forms/Constants.h"
#include "platform/sys/Convert.h"

namespace {

// A stored comment keeps its line breaks as "|".
QString CommentToText(const QString& Comment)
{
    // Works on a copy, because replace changes the string in place and the stored comment must
    // keep its bars. "Meer|Strand" comes out as two lines; an empty comment stays empty.
    QString text = Comment;
    return text.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
}

} // namespace

// Makes Index the current item, or no item if none lies there, then refits panel, bars and view.
// AfterSel true means the caller has already set the Selected flags and SelectedCount; false makes
// Index the whole selection. Draw false leaves the photo list undrawn, as SetRegisterPage wants
// right after building it.
void frmMain::MarkPhoto(int32_t& Index, bool AfterSel, bool Draw)
{
    PhotoList().NewUndoStepPending = true;
    // Has to run while Album_MarkedPhoto still names the old item, since the call passes no index.
    if (Draw && Index != Album.Album_MarkedPhoto && Album_PhotosPageLoaded)
        PhotoList().UnmarkCurrentCell();
    if (!AfterSel) {
        // The single selected item is released first, so the sweep below finds its flag clear and
        // does not redraw its cell.
        if (Album.SelectedCount == 1) {
            if (auto p = Album.PhotoAt(Album.Album_MarkedPhoto))
                p->Selected = false;
        }
        if (Album.SelectedCount > 1 || Album.SelectedCount == 1) {
            // Clears every flag: also one set without a current item.
            for (size_t i = 1; i < Album.Photos().size(); ++i) {
                if (!Album.Photos()[i])
                    continue; // a slot opened for an item that is being inserted
                // The old flag is read before it is cleared, so only cells that lose their
                // selection are redrawn. With 2, 4 and 5 selected and Index 4, cells 2 and 5 are
                // redrawn; 4 is skipped, as it is selected again below.
                const bool was = Album.Photos()[i]->Selected;
                Album.Photos()[i]->Selected = false;
                if (was && Draw && Album_PhotosPageLoaded && int32_t(i) != Index)
                    PhotoList().DrawPhotoToReal(int32_t(i), true, true);
            }
        }
        // The count is set outright, since the sweep leaves no other flag. An Index without an
        // item ends with an empty selection.
        if (auto p = Album.PhotoAt(Index)) {
            p->Selected = true;
            Album.SelectedCount = 1;
        } else {
            Album.SelectedCount = 0;
        }
    }
    // On the properties tab this stays false until ShowEditPage reads it and loads the view; on
    // the edit tab ShowCurrentInView at the end sets it again.
    PhotoList().ViewUpToDate = false;

    if (auto p = Album.PhotoAt(Index)) {
        // One item: its values.
        const bool hadCurrent = Album.Album_MarkedPhoto != 0;
        // Set before the next two calls: LayoutPropertyPanel takes the kind from the current item,
        // and SetEditBarItems chooses its buttons by it.
        Album.Album_MarkedPhoto = Index;
        LayoutPropertyPanel();
        // Going from one item to another keeps the top bar, whose items do not depend on which
        // item is current.
        SetEditBarItems(hadCurrent, true);
        if (Draw && Album_PhotosPageLoaded) {
            PhotoList().DrawMarkedFrame(false);
            PhotoList().DrawActivePhotoBox();
            PhotoList().picPhotoList.Refresh();
        }
        picActivePhoto.SetVisible(true);
        // FillingPanel brackets the writes to the controls, and Album_Changed is saved and put
        // back after them, so merely showing an item cannot leave the album marked as changed.
        FillingPanel = true;
        const bool changed = Album.Album_Changed;
        txtPhotoTitle.SetText(p->Caption);
        txtPhotoFile.SetText(p->FileName());
        txtPhotoComment.SetText(CommentToText(p->Comment));
        // Enabled one by one because ClearPropertyPanel may have disabled them for an earlier
        // selection.
        for (forms::TextBox* box : {&txtPhotoTitle, &txtPhotoFile, &txtPhotoComment})
            box->SetEnabled(true);
        btnPhotoFile.SetEnabled(true);
        SetAnimationCombo(p->Animation);
        SetTitleFmtCombo(p->TitleFormat);
        SetFunimationCombo(p->Funimation);
        cmbVideoSize.SetEnabled(true);
        SetVideoSizeCombo(p->VideoSize);
        cmbAnimation.SetEnabled(true);
        cmbTitleFmt.SetEnabled(true);
        cmbFunimation.SetEnabled(true);
        btnFunimationSettings.SetEnabled(p->Funimation != 0);
        btnCptFont.SetEnabled(true);
        chkAutoShowNext.SetEnabled(true);
        // AutoShowNext is switch and time in one number: 0 unticks the box and empties and
        // disables the time field, while 5 ticks it and shows the 5.
        chkAutoShowNext.SetValue(p->AutoShowNext != 0 ? forms::vbChecked : forms::vbUnchecked);
        txtShowNextAt.SetEnabled(p->AutoShowNext != 0);
        txtShowNextAt.SetText(p->AutoShowNext == 0 ? QString() : sys::NumberToText(p->AutoShowNext));
        txtShowNextAt.SetForeColor(0);
        // The box says the opposite of the stored flag: HideInShow set means not ticked.
        chkShowInShow.SetValue(p->HideInShow ? forms::vbUnchecked : forms::vbChecked);
        chkShowInShow.SetEnabled(true);
        FillingPanel = false;
        Album.Album_Changed = changed;
    } else {
        // No item, or several: nothing current.
        Album.Album_MarkedPhoto = 0;
        // With no current item the kind comes from the selected items, so flags and SelectedCount
        // must be right by now.
        LayoutPropertyPanel();
        SetEditBarItems(false, true);
        if (Draw && Album_PhotosPageLoaded)
            PhotoList().DrawMarkedFrame(false);
        // Empties and disables everything, so the code below only has to enable what applies. A
        // text on which the items differ simply stays empty.
        ClearPropertyPanel();
        if (picView)
            picView->Clear();
        if (VidView)
            VidView->Clear();
        // Set again, because ClearPropertyPanel ends by resetting it.
        FillingPanel = true;
        // Fewer than two selected without a current item: the fields stay disabled and only the
        // notice is written.
        if (Album.SelectedCount < 2) {
            txtPhotoFile.SetText(QStringLiteral("(Kein Photo/Video ausgewählt)"));
            FillingPanel = false;
            picActivePhoto.SetVisible(false);
        } else {
            auto asInt = [](const PropValue& v, int32_t& out) { return PropToInt(v, out); };
            int32_t n = 0;
            // Each list shows the common value or, where the items differ, no entry. Two items
            // with Animation 3 select entry 4 through SetAnimationCombo; 3 and 5 give an empty
            // PropValue and index -1.
            cmbAnimation.SetEnabled(true);
            if (asInt(MarkSameProp(QStringLiteral("Animation")), n))
                SetAnimationCombo(n);
            else
                cmbAnimation.SetListIndex(-1);
            cmbTitleFmt.SetEnabled(true);
            if (asInt(MarkSameProp(QStringLiteral("TitleFormat")), n))
                SetTitleFmtCombo(n);
            else
                cmbTitleFmt.SetListIndex(-1);
            btnCptFont.SetEnabled(true);
            // The effect list applies to photos only, so videos (1) and a mixed selection (-1)
            // disable it together with its button.
            if (Album_SelectionItemType != 0) {
                cmbFunimation.SetEnabled(false);
                cmbFunimation.SetListIndex(-1);
                btnFunimationSettings.SetEnabled(false);
            } else {
                cmbFunimation.SetEnabled(true);
                // A common 0 disables the settings button; a common effect, or effects that
                // differ, leave it usable.
                if (asInt(MarkSameProp(QStringLiteral("Funimation")), n)) {
                    SetFunimationCombo(n);
                    btnFunimationSettings.SetEnabled(n > 0);
                } else {
                    cmbFunimation.SetListIndex(-1);
                    btnFunimationSettings.SetEnabled(true);
                }
            }
            // Photos go on after a time and videos at their end, so a mixed selection has no
            // common meaning for this option.
            if (Album_SelectionItemType == -1) {
                chkAutoShowNext.SetEnabled(false);
                txtShowNextAt.SetEnabled(false);
            } else {
                chkAutoShowNext.SetEnabled(true);
                double seconds = 0;
                // Three outcomes: 5 and 5 tick the box and show 5; 0 and 0 untick it and disable
                // the field; 5 and 0 grey the box and leave the field empty but open for input.
                if (!PropToDouble(MarkSameProp(QStringLiteral("AutoShowNext")), seconds)) {
                    chkAutoShowNext.SetValue(forms::vbGrayed);
                    txtShowNextAt.SetEnabled(true);
                    txtShowNextAt.SetText(QString());
                } else {
                    chkAutoShowNext.SetValue(seconds > 0 ? forms::vbChecked : forms::vbUnchecked);
                    txtShowNextAt.SetEnabled(chkAutoShowNext.Value() == forms::vbChecked);
                    if (seconds > 0)
                        txtShowNextAt.SetText(sys::NumberToText(seconds));
                }
            }
            chkShowInShow.SetEnabled(true);
            bool hidden = false;
            if (PropToBool(MarkSameProp(QStringLiteral("HideInShow")), hidden))
                chkShowInShow.SetValue(hidden ? forms::vbUnchecked : forms::vbChecked);
            else
                chkShowInShow.SetValue(forms::vbGrayed);
            QString text;
            if (PropToText(MarkSameProp(QStringLiteral("Caption")), text))
                txtPhotoTitle.SetText(text);
            if (PropToText(MarkSameProp(QStringLiteral("Comment")), text))
                txtPhotoComment.SetText(CommentToText(text));
            cmbVideoSize.SetEnabled(true);
            if (asInt(MarkSameProp(QStringLiteral("VideoSize")), n))
                SetVideoSizeCombo(n);
            else
                cmbVideoSize.SetListIndex(-1);
            FillingPanel = false;
            PhotoList().DrawActivePhotoBox();
            picActivePhoto.SetVisible(true);
            txtPhotoTitle.SetEnabled(true);
            txtPhotoComment.SetEnabled(true);
            // Three videos read "(3 Videos ausgewählt)"; photos and videos together count as
            // "Objekte".
            const QString kind = Album_SelectionItemType == 0   ? QStringLiteral("Photos")
                                 : Album_SelectionItemType == 1 ? QStringLiteral("Videos")
                                                                : QStringLiteral("Objekte");
            FillingPanel = true;
            txtPhotoFile.SetText(QStringLiteral("(%1 %2 ausgewählt)").arg(Album.SelectedCount).arg(kind));
            FillingPanel = false;
        }
    }

    // The edit tab shows the new current item; the properties tab lets the view go.
    if (!Album_EditPhotoMode) {
        if (picView) {
            if (!picView->PicFile().isEmpty())
                picView->Clear();
        } else if (VidView && !VidView->VidFile().isEmpty()) {
            VidView->Clear();
        }
    } else {
        // Comes last, because loading a photo processes waiting events: by then the current item,
        // the kind and the panel already agree.
        ShowCurrentInView();
    }
}

// Gives the value of Prop that all selected items share, or an empty PropValue if nothing is
// selected or two items differ. Captions "Meer" and "Meer" return "Meer"; "Meer" and "Berg" return
// the empty value, which callers notice when the conversion fails.
PropValue frmMain::MarkSameProp(const QString& Prop) const
{
    if (Album.SelectedCount <= 0)
        return {};
    PropValue first;
    bool found = false;
    // Items count from 1, and a slot may be empty while an item is being inserted.
    for (int32_t i = 1; i <= Album.PhotosUpperBound(); ++i) {
        const auto& p = Album.Photos()[size_t(i)];
        if (!p || !p->Selected)
            continue;
        PropValue value = PhotoProperties::Get(*p, Prop);
        if (!found) {
            first = std::move(value);
            found = true;
        } else if (value != first) {
            // One difference settles the answer, so the remaining items are not read.
            return {};
        }
    }
    return first;
}

// Settles Album_SelectionItemType (0 photo, 1 video, -1 mixed) and fits the panel to it. The
// current item decides first, then the selection. Album_MarkedPhoto, SelectedCount and the
// Selected flags must be up to date before the call.
void frmMain::LayoutPropertyPanel()
{
    if (auto p = Album.PhotoAt(Album.Album_MarkedPhoto)) {
        Album_SelectionItemType = p->ItemType;
    } else if (Album.SelectedCount != 0) {
        int32_t kind = -1;
        // Items of different kinds yield an empty value, the conversion fails, and the kind
        // becomes -1.
        Album_SelectionItemType = PropToInt(MarkSameProp(QStringLiteral("ItemType")), kind) ? kind : -1;
    } else if (Album_SelectionItemType == -1) {
        // With nothing selected the last kind stays, so the panel keeps its look; only "mixed"
        // makes no sense then and falls back to photos.
        Album_SelectionItemType = 0;
    }
    const int32_t kind = Album_SelectionItemType;

    // On the edit tab the property fields are hidden, so only the view for the kind is needed. A
    // mixed selection creates neither view.
    if (Album_EditPhotoMode) {
        if (kind == 0)
            CreatePicView();
        else if (kind == 1)
            CreateVidView();
        return;
    }
    const QString kindText = kind == 0   ? QStringLiteral("Photos")
                             : kind == 1 ? QStringLiteral("Videos")
                                         : QStringLiteral("Objekte");
    if (Album.SelectedCount < 2)
        lblProps.SetCaption(kind == 1 ? QStringLiteral("Eigenschaften des gewählten Videos:")
                                      : QStringLiteral("Eigenschaften des gewählten Photos:"));
    else
        lblProps.SetCaption(QStringLiteral("Eigenschaften der gewählten ") + kindText + QLatin1Char(':'));
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &txtPhotoTitle, &txtPhotoFile, &btnPhotoFile.Face(), &chkShowInShow, &chkAutoShowNext,
             &cmbAnimation, &cmbTitleFmt, &btnCptFont.Face()})
        c->SetVisible(true);
    // Left alone while the cover is up: AlbEditBar_ItmMouseDown hides the comment box for the tab
    // change and shows it again itself.
    if (!fraFlickerFree.Visible())
        txtPhotoComment.SetVisible(true);
    const bool videos = kind == 1;
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&txtShowNextAt, &shpShowNextAt, &lblShowNext})
        c->SetVisible(!videos);
    chkAutoShowNext.SetCaption(videos ? QStringLiteral("Nach Ende des Videos automatisch nächstes anzeigen")
                                      : QStringLiteral("Nächstes automatisch anzeigen nach:"));
    // The effect list and the video size list share this label, so exactly one of them is visible.
    Label3.SetCaption(videos ? QStringLiteral("Videogröße:") : QStringLiteral("Daueranimation:"));
    cmbFunimation.SetVisible(!videos);
    btnFunimationSettings.Face().SetVisible(!videos);
    cmbVideoSize.SetVisible(videos);
    // With several items the file field holds their number, not a file, so its label is emptied.
    if (Album.SelectedCount >= 2) {
        Label8.SetCaption(QString());
        chkShowInShow.SetCaption(QStringLiteral("In Präsentation verwenden"));
    } else if (kind != 0) {
        Label8.SetCaption(QStringLiteral("Videodatei:"));
        chkShowInShow.SetCaption(QStringLiteral("Video in Präsentation verwenden"));
    } else {
        Label8.SetCaption(QStringLiteral("Photodatei:"));
        chkShowInShow.SetCaption(QStringLiteral("Photo in Präsentation verwenden"));
    }
}

void frmMain::ClearPropertyPanel()
{
    // Reset at the end whatever it was before; a caller that goes on filling has to set it again,
    // as MarkPhoto does.
    FillingPanel = true;
    for (forms::TextBox* box : {&txtPhotoTitle, &txtPhotoFile, &txtPhotoComment, &txtShowNextAt}) {
        box->SetText(QString());
        box->SetEnabled(false);
    }
    for (ctlButton* button : {&btnPhotoFile, &btnFunimationSettings, &btnCptFont})
        button->SetEnabled(false);
    chkShowInShow.SetValue(forms::vbChecked);
    chkShowInShow.SetEnabled(false);
    chkAutoShowNext.SetEnabled(false);
    chkAutoShowNext.SetValue(forms::vbUnchecked);
    for (forms::ComboBox* list : {&cmbAnimation, &cmbTitleFmt, &cmbFunimation, &cmbVideoSize}) {
        // An empty list has no entry 0 to select.
        if (list->ListCount() > 0)
            list->SetListIndex(0);
        list->SetEnabled(false);
    }
    FillingPanel = false;
}

// The list setters: a value the list does not hold leaves the animation,
// caption style and animated-effect lists unchanged; an unknown video size
// shows no entry.
void frmMain::SetAnimationCombo(int32_t Value)
{
    // Entry 0 stands for the value -1, so each value sits one entry further down. A list of 10
    // entries takes -1 to 8; 9 would need entry 10 and is ignored.
    if (Value >= -1 && Value + 1 < cmbAnimation.ListCount())
        cmbAnimation.SetListIndex(Value + 1);
}

void frmMain::SetTitleFmtCombo(int32_t Value)
{
    // Shifted by one like the animations: -1 is entry 0.
    if (Value >= -1 && Value + 1 < cmbTitleFmt.ListCount())
        cmbTitleFmt.SetListIndex(Value + 1);
}

void frmMain::SetFunimationCombo(int32_t Value)
{
    // No shift here: the value is the entry itself, and -1 is refused.
    if (Value >= 0 && Value < cmbFunimation.ListCount())
        cmbFunimation.SetListIndex(Value);
}

void frmMain::SetVideoSizeCombo(int32_t Value)
{
    // Sizes are found by their item data, not by position, so the order of the entries is free.
    for (int i = 0; i < cmbVideoSize.ListCount(); ++i)
        if (cmbVideoSize.ItemData(i) == Value) {
            cmbVideoSize.SetListIndex(i);
            return;
        }
    cmbVideoSize.SetListIndex(-1);
}

// ------------------------------------------------------------------ tabs of the photos page

void frmMain::ShowPropertiesPage()
{
    // Has to change first: LayoutPropertyPanel returns early while edit mode is on, and
    // SetEditBarItems picks the buttons by it.
    Album_EditPhotoMode = false;
    LayoutPropertyPanel();
    FocusHelpKey = QStringLiteral("alb_photos_props");
    picRegisterPage_Resize(1);
    SetEditBarItems(false, true);
    // The view is hidden, not destroyed, so going back to the edit tab can show it again without
    // loading if it is still up to date.
    if (PicViewCtl)
        PicViewCtl->SetVisible(false);
}

void frmMain::ShowEditPage()
{
    Album_EditPhotoMode = true;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &txtPhotoTitle, &txtPhotoFile, &btnPhotoFile.Face(), &txtPhotoComment, &chkShowInShow,
             &txtShowNextAt, &chkAutoShowNext, &cmbAnimation, &cmbTitleFmt, &cmbFunimation,
             &btnFunimationSettings.Face(), &btnCptFont.Face(), &cmbVideoSize})
        c->SetVisible(false);
    // An outdated view is emptied before it becomes visible, so the previous item does not flash
    // up.
    if (!PhotoList().ViewUpToDate) {
        if (picView)
            picView->Clear();
        if (VidView)
            VidView->Clear();
    }
    FocusHelpKey = QStringLiteral("alb_photos_edit");
    if (Album_SelectionItemType == 0)
        CreatePicView();
    else if (Album_SelectionItemType == 1)
        CreateVidView();
    // After the view exists, because the left bar asks picView whether cut mode is on.
    SetEditBarItems(false, true);
    picRegisterPage_Resize(1);
    if (PicViewCtl)
        PicViewCtl->SetVisible(true);
    // Lets the page paint before a load that may take a while. The flag is read afresh afterwards,
    // since an event handled here may already have loaded the view.
    forms::DoEvents();
    if (!PhotoList().ViewUpToDate)
        ShowCurrentInView();
}

// ------------------------------------------------------------------ undo and redo state

// The undo and redo items of the album edit bar (12 and 13) look pressed
// while there is nothing to undo or redo.
void frmMain::ChangeUndoState()
{
    // A change the user can undo may have renewed thumbnails.
    PhotoList().WakeThumbnailLoader();
    UndoEnabled = Album.CanUndo();
    // The bar may hold fewer items than this until SetEditBarItems has filled it. Objects count
    // from 1 and "Undo" is the twelfth in that list, so an item inserted before it there shifts
    // this number and the one for redo.
    if (AlbEditBar.ObjCount() >= 12) {
        AlbEditBar.SetObjPressed(12, !UndoEnabled);
        AlbEditBar.DrawObj(12);
    }
}

void frmMain::ChangeRedoState()
{
    RedoEnabled = Album.CanRedo();
    // "Redo" follows "Undo" in the list as item 13, so the bar needs one item more than for undo.
    if (AlbEditBar.ObjCount() >= 13) {
        AlbEditBar.SetObjPressed(13, !RedoEnabled);
        AlbEditBar.DrawObj(13);
    }
}
