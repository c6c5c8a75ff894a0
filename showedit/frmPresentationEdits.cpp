// Edits of the item on screen during the album show: turning, brightness
// and contrast, hiding, moving it in the album, and the zoom and cut view.
// Each edit is announced on the photo when the program says so, files one
// undo step and shows the item again at once.
#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviEffects.h"
#include "gfx/modTurningLine.h"
#include "photoedit/frmShowZoom.h"
#include "platform/forms/Application.h"
#include "platform/forms/Beep.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Screen.h"
#include "platform/sys/Clock.h"
#include "show/frmPresentation.h"
#include "showedit/modShowEdits.h"

namespace {

// Waits on the clock; with Events, letting pending events run meanwhile.
void Wait(double Seconds, bool Events)
{
    const double until = sys::GetClock() + Seconds;
    if (Events)
        forms::DoEventsUntil(until);
    else
        sys::WaitUntil(until);
}

} // namespace

// The item on screen when it has a picture; otherwise a beep and null.
std::shared_ptr<CPhoto> frmPresentation::EditablePhoto()
{
    std::shared_ptr<CPhoto> item = Album().PhotoAt(ActivePhoto);
    if (modShowEdits::HasPicture(item.get()))
        return item;
    forms::Beep();
    return nullptr;
}

void frmPresentation::EditKey(int16_t KeyCode, int16_t Shift)
{
    if ((Shift & forms::vbShiftMask) && (KeyCode == 37 || KeyCode == 39)) {
        const std::shared_ptr<CPhoto> shown = Album().PhotoAt(ActivePhoto);
        if (!(shown && shown->ItemType == 1) && !Recording)
            DoMove(KeyCode == 39);
        return;
    }
    switch (KeyCode) {
    case 33: ZoomIn(); break;
    case 48: case 96: DoBright(0); break;
    case 67: CutPhoto(); break;
    case 69: EditText(); break;
    case 72: HidePhoto(); break;
    case 74: ChangeContrast(-20); break;
    case 75: ChangeContrast(20); break;
    case 76: DoTurn(false, false); break;
    case 82: DoTurn(true, false); break;
    case 83:
        if (Recording)
            RecSkip();
        break;
    case 84: DoTurn(false, true); break;
    case 87: RecNoTime(); break;
    case 107: case 187: DoBright(10); break;
    case 109: case 189: case 191: DoBright(-10); break;
    default: break;
    }
}

// An edit about to happen, on the photo, when status messages are on.
void frmPresentation::AnnounceEdit(const QString& Text, int32_t Icon)
{
    if (host().ShowsStatusMessages())
        Viewer.DisplayWarning(Text, nullptr, true, false, false, true, Icon);
}

void frmPresentation::DoTurn(bool ToTheRight, bool turn180)
{
    if (Unloading || !EditablePhoto())
        return;
    AnnounceEdit(QStringLiteral("Das Photo wird gedreht..."), ToTheRight ? 20 : turn180 ? 19 : 18);
    modShowEdits::Turn(Album(), ActivePhoto, turn180 ? 180 : ToTheRight ? 90 : 270);
    ReloadCurrentPhoto();
}

void frmPresentation::DoBright(int32_t Amount)
{
    if (Unloading || !EditablePhoto())
        return;
    if (Amount == 0)
        AnnounceEdit(QStringLiteral("Helligkeit und Kontrast werden zurückgesetzt..."), 6);
    else
        AnnounceEdit(QStringLiteral("Die Helligkeit wird geändert..."), Amount > 0 ? 14 : 15);
    modShowEdits::ChangeBrightness(Album(), ActivePhoto, Amount);
    ReloadCurrentPhoto();
}

void frmPresentation::ChangeContrast(int32_t Amount)
{
    if (Unloading || !EditablePhoto())
        return;
    AnnounceEdit(QStringLiteral("Der Kontrast wird geändert..."), Amount >= 0 ? 38 : 39);
    modShowEdits::ChangeContrast(Album(), ActivePhoto, Amount, GradDia);
    ReloadCurrentPhoto();
}

void frmPresentation::HidePhoto()
{
    if (Unloading || !Album().PhotoAt(ActivePhoto))
        return;
    Viewer.StopVideo();
    if (host().ShowsStatusMessages()) {
        Viewer.DisplayWarning(QStringLiteral("Photo wird ausgeblendet."), nullptr, true, true);
        Wait(0.2, false);
    }
    modShowEdits::Hide(Album(), ActivePhoto);
    ShowNext(false);
}

// Moves the item on screen one visible place forward or back in the album.
// At either end of the album (also of a looping one, where the neighbour
// lies round the corner) the move is refused.
void frmPresentation::DoMove(bool ToTheRight)
{
    if (Unloading || Album().PhotosUpperBound() < 2 || !Album().PhotoAt(ActivePhoto))
        return;
    int32_t target = ToTheRight ? NextPhoto : ActivePhoto - 1;
    const bool found = ToTheRight ? !AtAlbumEnd_ && target > ActivePhoto
                                  : FindPhotoToUse(target, true, false) && target < ActivePhoto;
    if (!found) {
        Viewer.DisplayWarning(ToTheRight ? QStringLiteral("Ist letztes Photo. Vorschieben nicht möglich.")
                                         : QStringLiteral("Ist erstes Photo. Zurückschieben nicht möglich."),
                              nullptr, true, false, true, true);
        forms::DoEvents();
        Wait(2.0, false);
        if (!Unloading)
            Viewer.Redraw();
        return;
    }
    ChangingPhoto = true;
    tmrShowNext.SetEnabled(false);
    if (host().ShowsStatusMessages())
        Viewer.DisplayWarning(ToTheRight ? QStringLiteral("Vorschieben") : QStringLiteral("Zurückschieben"), nullptr,
                              true, true, false, true);
    ApplyPhotoProperties(ActivePhoto);
    auto step = std::make_shared<CUndoStep>();
    modShowEdits::MoveItem(Album(), ActivePhoto, target);
    step->AddItem(CUndoStep::ItemMoved, ActivePhoto, QString(), target);
    ActivePhoto = target;
    if (ToTheRight) {
        Viewer.AnimateMoveOrder(true);
        ShowPhoto(ActivePhoto + 1, false, true, false, false);
    } else {
        ShowPhoto(ActivePhoto + 1, false, true, false, false);
        Viewer.AnimateMoveOrder(false);
    }
    Album().PushUndoStep(step);
    ChangingPhoto = false;
}

// The zoom view over the item on screen, opened at 1.5 times the size the
// show gives the photo; zooming out below that closes it.
void frmPresentation::ZoomIn()
{
    if (Unloading || Recording || !EditablePhoto())
        return;
    OpenZoomView(false);
}

void frmPresentation::CutPhoto()
{
    if (Unloading || Recording || !EditablePhoto())
        return;
    OpenZoomView(true);
}

void frmPresentation::OpenZoomView(bool ToCut)
{
    // A photo that could not be loaded has nothing to zoom or cut.
    if (!modShowEdits::HasReadablePicture(Album(), Album().PhotoAt(ActivePhoto).get())) {
        forms::Beep();
        return;
    }
    tmrShowNext.SetEnabled(false);
    Viewer.StopFunimation(true, false);
    if (ToCut)
        AnnounceEdit(QStringLiteral("Das Zuschneiden wird vorbereitet..."), 30);
    else
        AnnounceEdit(QStringLiteral("Der Zoom wird vorbereitet..."), 9);
    frmShowZoom& zoom = forms::Instance<frmShowZoom>();
    forms::Screen.SetMousePointer(forms::vbHourglass);
    if (ToCut) {
        zoom.InitToCut(Album(), ActivePhoto);
        zoom.StartZoom = 0;
    } else {
        zoom.Init(Album(), ActivePhoto);
        QzPicView& view = *zoom.picView;
        view.AdjSize = false;
        const double factor = double(Viewer.CurrPhotoHeight) / double(std::max(view.PicHeight, 1)) * 1.5;
        view.ZoomFactor = factor;
        zoom.StartZoom = factor;
    }
    zoom.InPageView = false;
    zoom.Show(forms::vbModeless);
    if (!ToCut)
        zoom.picView->InitialZoom(Viewer.CurrPhotoLeft, Viewer.CurrPhotoTop, Viewer.CurrPhotoWidth,
                                  Viewer.CurrPhotoHeight, &zoom, nullptr);
    forms::Screen.SetMousePointer(forms::vbDefault);
    SetVisible(false);
}

// ------------------------------------------------------------------ the caption, edited in place

// A box where the caption is drawn, in the caption's font and colours, with
// a running dashed frame; Tab steps through the caption styles, Enter
// stores, Esc drops the text.
void frmPresentation::EditText()
{
    const std::shared_ptr<CPhoto> item = Album().PhotoAt(ActivePhoto);
    if (Unloading || !item)
        return;
    tmrShowNext.SetEnabled(false);
    Viewer.StopFunimation(true, false);
    txtEdit.SetBackColor(Viewer.BackColor());
    txtEdit.SetForeColor(Viewer.ForeColor());
    picEdit.SetBackColor(Viewer.BackColor());
    EditTitleFormat = item->EffectiveTitleFormat(host().AlbumTitleFormat());
    PlaceEditBox();
    txtEdit.SetText(item->Caption);
    tmrEdit.OnTimer = [this] { tmrEdit_Timer(); };
    txtEdit.GotFocus = [this] { SelectAllOfEditBox(); };
    txtEdit.KeyPress = [this](int& KeyAscii) { txtEdit_KeyPress(KeyAscii); };
    txtEdit.Validate = [this](bool& Cancel) { txtEdit_Validate(Cancel); };
    picEdit.SetVisible(true);
    txtEdit.SetVisible(true);
    txtEdit.ZOrder(0);
    tmrEdit.SetEnabled(true);
    tmrEdit_Timer();
    txtEdit.SetFocus();
    SelectAllOfEditBox();
}

// Typing replaces the whole caption.
void frmPresentation::SelectAllOfEditBox()
{
    txtEdit.SetSelStart(0);
    txtEdit.SetSelLength(int(txtEdit.Text().size()));
}

void frmPresentation::PlaceEditBox()
{
    const std::shared_ptr<CPhoto> item = Album().PhotoAt(ActivePhoto);
    if (!item)
        return;
    const int32_t style = item->EffectiveCaptionFontStyle();
    for (forms::Control* c : {static_cast<forms::Control*>(&lblHeight), static_cast<forms::Control*>(&txtEdit)}) {
        c->SetFont(item->EffectiveCaptionFontName(), float(item->EffectiveCaptionFontSize()), (style & 1) != 0,
                   (style & 2) != 0);
        c->SetFontUnderline((style & 4) != 0);
        c->SetFontStrikethru((style & 8) != 0);
    }
    const int32_t H = lblHeight.Height();
    const int32_t SW = ScaleWidth(), SH = ScaleHeight();
    switch (EditTitleFormat) {
    case 0:
    case 2: txtEdit.Move(5, SH - H - 10, SW - 10, H); break;
    case 1:
    case 3: txtEdit.Move(5, 10, SW - 10, H); break;
    case 4: txtEdit.Move(5, SH / 2 - H / 2, SW - 10, H); break;
    default: break;
    }
    picEdit.Move(0, txtEdit.Top() - 10, SW, txtEdit.Height() + 20);
}

void frmPresentation::tmrEdit_Timer()
{
    if (Unloading)
        return;
    if (EditFramePhase == 0)
        EditFramePhase = 6;
    --EditFramePhase;
    modTurningLine::DrawTurningLine(picEdit, EditFramePhase, 4, 9, txtEdit.Width() + 2, txtEdit.Height() + 2,
                                    0xFFFFFF, 0);
    picEdit.Refresh();
}

void frmPresentation::txtEdit_KeyPress(int& KeyAscii)
{
    switch (KeyAscii) {
    case 27:
        KeyAscii = 0;
        HideEditBox();
        Viewer.StartFunimation();
        break;
    case 13: {
        KeyAscii = 0;
        bool cancel = false;
        txtEdit_Validate(cancel);
        break;
    }
    case 9:
        KeyAscii = 0;
        EditTitleFormat = EditTitleFormat + 1 > modKorvi::MaxTitleFormat ? 0 : EditTitleFormat + 1;
        PlaceEditBox();
        tmrEdit_Timer();
        if (host().ShowsStatusMessages()) {
            Refresh();
            Viewer.Redraw();
            Viewer.DisplayWarning(QStringLiteral("Beschriftungsstil: ") +
                                      modKorvi::TitleFormatNames().value(EditTitleFormat),
                                  nullptr, true, true, false, true);
            Wait(1.0, true);
            if (!Unloading)
                Viewer.Redraw();
        }
        break;
    default: break;
    }
}

void frmPresentation::HideEditBox()
{
    txtEdit.SetVisible(false);
    picEdit.SetVisible(false);
    tmrEdit.SetEnabled(false);
    Viewer.UserControl.SetFocus();
}

// Stores the caption and its style when either changed; runs on Enter and
// when the focus leaves the box.
void frmPresentation::txtEdit_Validate(bool&)
{
    if (!txtEdit.Visible())
        return;
    HideEditBox();
    const std::shared_ptr<CPhoto> item = Album().PhotoAt(ActivePhoto);
    if (Unloading || !item)
        return;
    const QString text = txtEdit.Text();
    if (text == item->Caption && item->EffectiveTitleFormat(host().AlbumTitleFormat()) == EditTitleFormat) {
        Viewer.StartFunimation();
        return;
    }
    modShowEdits::StoreCaption(Album(), ActivePhoto, text, true, EditTitleFormat);
    ReloadCurrentPhoto();
}
