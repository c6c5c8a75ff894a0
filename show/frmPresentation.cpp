#include "show/frmPresentation.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "core/modKorviPaths.h"
#include "gfx/modMixBlt.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Keys.h"
#include "platform/forms/OnScreen.h"
#include "platform/forms/Screen.h"
#include "platform/gdi/AlphaImage.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "platform/sys/ScreenSaver.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace {

// Show times count on the monotonic clock: a show running past midnight
// or across a change of the system time never stalls.
// The keys of the show without its photo commands: stepping, the volume
// and AutoShow.
bool IsPlainShowKey(int16_t KeyCode)
{
    static constexpr int16_t keys[] = {8, 13, 27, 32, 35, 36, 37, 38, 39, 40, 65, 81, 83};
    return std::find(std::begin(keys), std::end(keys), KeyCode) != std::end(keys);
}

double Now()
{
    return sys::GetClock();
}

// Waits on the clock without letting any event run meanwhile.
void WaitSeconds(double seconds)
{
    const double until = modMixBlt::PreciseTimer() + seconds;
    while (modMixBlt::PreciseTimer() < until) {
    }
}

} // namespace

frmPresentation::frmPresentation() : Viewer(this), picCtrl(this, QString(QChar(0x25B2)))
{
    SetCaption(QStringLiteral("Album-Show"));
    SetBorderStyle(forms::vbBSNone);
    SetFullScreen(true);
    SetBackColor(gdi::RGB(0, 0, 0));
    tmrShowNext.OnTimer = [this] { tmrShowNext_Timer(); };
    // A key or click during a transition ends it and then acts.
    Viewer.InputEndsTransitions = true;
    Viewer.VideoFinished = [this] { Viewer_VideoFinished(); };
    Viewer.FreeSpace = [this] { host().FreeSpace(); };
    Viewer.KeyDown = [this](int16_t KeyCode, int16_t Shift) { Viewer_KeyDown(KeyCode, Shift); };
    Viewer.KeyUp = [this](int16_t KeyCode, int16_t Shift) { Viewer_KeyUp(KeyCode, Shift); };
    Viewer.MouseDown = [this](int Button, int Shift, float X, float Y) { Viewer_MouseDown(Button, Shift, X, Y); };
    Viewer.MouseMove = [this](int Button, int Shift, float X, float Y) { Viewer_MouseMove(Button, Shift, X, Y); };
    Viewer.ActiveFilePictureChanged = [this] { Viewer_ActiveFilePictureChanged(); };
    Viewer.PictureArrived = [this] { Viewer_PictureArrived(); };
    tmrHideMouse.OnTimer = [this] { tmrHideMouse_Timer(); };
    tmrOSD.OnTimer = [this] {
        // The icon bar draws onto the display: not into a transition's frames.
        if (OSD && !Viewer.TransitionHoldsInput())
            OSD->OSDTimer_Timer();
    };
    tmrFadeIn.OnTimer = [this] { tmrFadeIn_Timer(); };
    tmrFadeOut.OnTimer = [this] { tmrFadeOut_Timer(); };
    tmrRestoreVolume.OnTimer = [this] { FinishVolumeRestore(); };
    picCtrl.Move(0, 0, 20, 20);
    GradDia.Face().SetVisible(false);
    lblHeight.SetVisible(false);
    lblHeight.SetAutoSize(true);
    picEdit.SetVisible(false);
    picEdit.SetAutoRedraw(true);
    txtEdit.SetVisible(false);
    txtEdit.SetBorderStyle(0);
    txtEdit.SetWantTab(true);
    txtEdit.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == 112)
            ContextHelp();
    };
    picCtrl.MouseDown = [this](int Button, int Shift, float X, float Y) { picCtrl_MouseDown(Button, Shift, X, Y); };
    picCtrl.GotFocus = [this] { Viewer.UserControl.SetFocus(); }; // keys belong to the display
}

ShowHost& frmPresentation::host() const
{
    return *Host;
}

AlbumDocument& frmPresentation::Album() const
{
    return host().Album();
}

// ------------------------------------------------------------------ finding and showing items

bool frmPresentation::FindPhotoToUse(int32_t& InOut_Index, bool SearchBackward, bool DontCheckIfVisible) const
{
    const int64_t upper = Album().PhotosUpperBound();
    const bool loops = host().AlbumLoops();
    for (int64_t counter = 0; counter <= upper + 3; ++counter) {
        if (InOut_Index < 1 || InOut_Index > upper) {
            if (upper < 1 || !loops || Recording)
                return false;
            InOut_Index = SearchBackward ? int32_t(upper) : 1;
        }
        if (DontCheckIfVisible)
            return true;
        if (!Album().PhotoAt(InOut_Index)->HideInShow)
            return true;
        InOut_Index += SearchBackward ? -1 : 1;
    }
    return false;
}

void frmPresentation::ShowPhoto(int32_t Index, bool SearchBackward, bool IsPreload, bool NoCheck,
                                bool AnimateBackward)
{
    ShowItem(Index, SearchBackward, IsPreload, NoCheck, AnimateBackward);
}

// No event is processed while an item changes: keys, clicks and timers wait
// until it is on screen and the next one is preloaded, so that nothing runs
// inside a step, and the form cannot unload in the middle of one. A photo
// decoded on a worker ends its step when it arrives: keys act meanwhile.
void frmPresentation::ShowItem(int32_t Index, bool SearchBackward, bool IsPreload, bool NoCheck,
                               bool AnimateBackward)
{
    if (Unloading)
        return;
    // The first item comes with its transition once the show is on the screen.
    if (!IsPreload && !onScreen_) {
        onScreen_ = true;
        forms::WhenOnScreen(*this, [=, this] { ShowItem(Index, SearchBackward, false, NoCheck, AnimateBackward); });
        return;
    }
    if (!IsPreload) {
        tmrShowNext.SetEnabled(false);
        // The item on screen was left already when the step to a photo still
        // arriving began; that step is superseded.
        if (ActivePhoto != 0 && arrivingItem_ == 0)
            host().ItemLeaving(*this);
        arrivingItem_ = 0;
        afterArrival_ = nullptr;
    }
    AtAlbumEnd_ = false;
    if (!FindPhotoToUse(Index, SearchBackward, NoCheck)) {
        if (IsPreload)
            AtAlbumEnd_ = true;
        else
            Unload();
        return;
    }
    if (!IsPreload)
        CheckSoundEnd(Index);
    const std::shared_ptr<CPhoto> photo = Album().PhotoAt(Index);
    ApplyPhotoProperties(Index);
    Viewer.MyEffect = photo->EffectiveAnimation(host().AlbumAnimation());
    if (IsPreload) {
        Preloading = true;
        const std::shared_ptr<CPhoto> shown = Album().PhotoAt(ActivePhoto);
        if (shown && shown->ItemType == 0 && !Viewer.IsVideo) {
            if (photo->ItemType == 0)
                Viewer.PreLoadPicture(ExpandPhotosPath(photo->FileName()), photo->Caption);
            else
                Viewer.PreLoadVideo(ExpandPhotosPath(photo->FileName()), photo->Caption, photo->VideoCutStart,
                                    photo->VideoSize);
        }
        NextPhoto = Index;
        Preloading = false;
        ChangingPhoto = false;
    } else {
        ChangingPhoto = true;
        videoEndedInStep_ = false;
        Viewer.StopVideo();
        PreparePlayback(Index);
        CatchUp();
        LoadItem(Index, AnimateBackward);
        if (Unloading)
            return;
        ChangingPhoto = false;
        AfterLoad(Index, [this, Index] { ItemOnScreen(Index); });
    }
    if (!Unloading) {
        if (!tmrHideMouse.Enabled())
            tmrHideMouse.SetEnabled(true);
        FirstPhoto = false;
    }
}

void frmPresentation::ItemOnScreen(int32_t Index)
{
    ChangingPhoto = true;
    StartSound(Index);
    ArmAutoShow(Index);
    host().ItemShown(*this, Index);
    ActivePhoto = Index;
    ChangingPhoto = false;
    ShowItem(Index + 1, false, true, false, false);
    stepEndedAt_ = Now();
}

void frmPresentation::AfterLoad(int32_t Item, std::function<void()> Then)
{
    if (!Viewer.LoadPending()) {
        Then();
        return;
    }
    arrivingItem_ = Item;
    afterArrival_ = std::move(Then);
}

void frmPresentation::Viewer_PictureArrived()
{
    arrivingItem_ = 0;
    const std::function<void()> then = std::exchange(afterArrival_, nullptr);
    if (then && !Unloading)
        then();
}

int32_t frmPresentation::StepBase() const
{
    return arrivingItem_ != 0 ? arrivingItem_ : ActivePhoto;
}

void frmPresentation::LoadItem(int32_t Index, bool Backward)
{
    const std::shared_ptr<CPhoto> photo = Album().PhotoAt(Index);
    Viewer.DoLoadPicture(ExpandPhotosPath(photo->FileName()), photo->Caption, Backward, false, false,
                         photo->ItemType);
}

// Shows the item on screen again after its fields changed: without a
// transition, on the old picture, its animated effect going on only when
// one was running.
void frmPresentation::ReloadCurrentPhoto()
{
    const std::shared_ptr<CPhoto> item = Album().PhotoAt(ActivePhoto);
    // The item on screen is being replaced by one whose photo is still arriving.
    if (Unloading || !item || arrivingItem_ != 0)
        return;
    // An earlier showing of it still arriving is superseded: what that one
    // put aside comes back first.
    if (const std::function<void()> earlier = std::exchange(afterArrival_, nullptr))
        earlier();
    Viewer.StopFunimation(true, false);
    ApplyPhotoProperties(ActivePhoto);
    const int32_t effect = Viewer.MyEffect;
    Viewer.MyEffect = 0;
    const int32_t funimation = Viewer.CurrFunimation;
    Viewer.StopVideo();
    Viewer.DoLoadPicture(ExpandPhotosPath(item->FileName()), item->Caption, false, true, funimation == 0,
                         item->ItemType);
    AfterLoad(0, [this, funimation, effect] {
        Viewer.CurrFunimation = funimation;
        Viewer.MyEffect = effect;
        if (!AtAlbumEnd_)
            ApplyPhotoProperties(NextPhoto);
    });
}

void frmPresentation::ShowNext(bool ForceNextPhoto)
{
    StepNext(ForceNextPhoto);
}

void frmPresentation::StepNext(bool ForceNextPhoto)
{
    // A step goes on from the item on screen, or the one whose photo is
    // arriving; before the first one there is none.
    if (Unloading || StepBase() == 0)
        return;
    // No photo is preloaded while one arrives: the item after it is loaded.
    if (PhotoArriving()) {
        ShowItem(StepBase() + 1, false, false, false, false);
        return;
    }
    if (EndFunimationFirst && !ForceNextPhoto) {
        Viewer.EndFunimation();
        EndFunimationFirst = false;
        return;
    }
    host().ItemLeaving(*this);
    if (AtAlbumEnd_) {
        Unload();
        return;
    }
    const std::shared_ptr<CPhoto> next = Album().PhotoAt(NextPhoto);
    if (!next) {
        // The album lost items meanwhile: search again from there.
        ShowItem(NextPhoto, false, false, false, false);
        return;
    }
    ChangingPhoto = true;
    videoEndedInStep_ = false;
    CheckSoundEnd(NextPhoto);
    tmrShowNext.SetEnabled(false);
    PreparePlayback(NextPhoto);
    Viewer.StopVideo();
    const std::shared_ptr<CPhoto> shown = Album().PhotoAt(ActivePhoto);
    CatchUp();
    if (Viewer.PicLoadFailed || next->ItemType == 1 || (shown && shown->ItemType == 1)) {
        ApplyPhotoProperties(NextPhoto);
        LoadItem(NextPhoto, false);
    } else {
        // A preloaded photo still being decoded comes when it has arrived.
        Viewer.ShowPreLoadedPicture();
    }
    if (Unloading)
        return;
    ChangingPhoto = false;
    AfterLoad(NextPhoto, [this, Index = NextPhoto] { ItemOnScreen(Index); });
}

// A step the user asked for while the step before it was still running
// goes without its transition: the show keeps up with keys pressed faster
// than transitions run, and stops where the user stopped.
void frmPresentation::CatchUp()
{
    if (std::exchange(catchUp_, false))
        Viewer.MyEffect = 0;
}

void frmPresentation::ShowPrevious()
{
    if (Unloading || StepBase() == 0)
        return;
    ShowItem(StepBase() - 1, true, false, false, true);
}

QString frmPresentation::ExpandPhotosPath(const QString& Path) const
{
    return modKorvi::ExpandPhotosPath(Path, AlbumPhotosPath);
}

void frmPresentation::ApplyPhotoProperties(int32_t Index)
{
    const std::shared_ptr<CPhoto> photo = Album().PhotoAt(Index);
    if (!photo)
        return;
    Viewer.Gradation = photo->Gradation;
    Viewer.Arc = photo->Arc;
    Viewer.CutArc = modAlsoInViewer::DegToRad(photo->CutArc);
    Viewer.LeftCut = photo->LeftCut;
    Viewer.TopCut = photo->TopCut;
    Viewer.RightCut = photo->RightCut;
    Viewer.BottomCut = photo->BottomCut;
    Viewer.TitleFormat = photo->EffectiveTitleFormat(host().AlbumTitleFormat());
    Viewer.Funimation = photo->Funimation;
    Viewer.FontName = photo->EffectiveCaptionFontName();
    Viewer.FontSize = photo->EffectiveCaptionFontSize();
    Viewer.FontStyle = photo->EffectiveCaptionFontStyle();
}

void frmPresentation::PreparePlayback(int32_t Index)
{
    const std::shared_ptr<CPhoto> photo = Album().PhotoAt(Index);
    if (Unloading || !photo)
        return;
    EndFunimationFirst = photo->Funimation != 0 && photo->FunimationStopAtClick;
    Viewer.VidZoom = photo->VideoSize;
    Viewer.VidCutStart = photo->VideoCutStart;
    Viewer.VidCutEnd = photo->VideoCutEnd;
}

// Runs once the item's transition has ended: its show time counts from there.
void frmPresentation::ArmAutoShow(int32_t Index)
{
    const std::shared_ptr<CPhoto> photo = Album().PhotoAt(Index);
    NextShowTime_ = -1.0;
    FunimationEndTime = -1.0;
    if (!photo)
        return;
    if (!AutoShowOff_ && !Recording && photo->ItemType != 1 && photo->AutoShowNext > 0) {
        NextShowTime_ = Now() + photo->AutoShowNext;
        tmrShowNext.SetEnabled(true);
    }
    if (photo->Funimation != 0 && photo->FunimationStopAfter > 0) {
        FunimationEndTime = Now() + photo->FunimationStopAfter;
        tmrShowNext.SetEnabled(true);
    }
    // A video that ended during its step goes on at the next tick, as its
    // end would have made it go on.
    if (std::exchange(videoEndedInStep_, false) && photo->ItemType == 1 && photo->AutoShowNext > 0) {
        NextShowTime_ = Now();
        tmrShowNext.SetEnabled(true);
    }
    host().ItemArmed(*this, Index);
}

void frmPresentation::tmrShowNext_Timer()
{
    // The show time of an item whose photo is arriving starts when it is on screen.
    if (Unloading || ChangingPhoto || PhotoArriving() || Viewer.VidPlayer.Preparing() ||
        Viewer.TransitionHoldsInput())
        return;
    const double now = Now();
    if (NextShowTime_ != -1.0 && NextShowTime_ <= now) {
        EndFunimationFirst = false;
        StepNext(false);
    } else if (FunimationEndTime != -1.0 && FunimationEndTime <= now) {
        // Repeats each tick until the next item is armed; ending an ended
        // effect changes nothing.
        EndFunimationFirst = false;
        Viewer.EndFunimation();
    }
}

void frmPresentation::Viewer_VideoFinished()
{
    // A video that ends while it is being loaded, or while the next item
    // arrives, ends before it is the item on screen: it counts as shown once
    // its step is over.
    if (ChangingPhoto || PhotoArriving() || Viewer.TransitionHoldsInput()) {
        videoEndedInStep_ = true;
        return;
    }
    const std::shared_ptr<CPhoto> shown = Album().PhotoAt(ActivePhoto);
    if (!Unloading && shown && shown->AutoShowNext > 0)
        StepNext(false);
}

// ------------------------------------------------------------------ automatic advance

void frmPresentation::StopAutoShow()
{
    tmrShowNext.SetEnabled(false);
    AutoShowOff_ = true;
    host().AutoShowChanged(false);
    if (OSD) {
        OSD->SetIcon(1, 28);
        OSD->SetToolTip(1, QStringLiteral("AutoShow aktivieren"));
    }
}

void frmPresentation::StartAutoShow()
{
    AutoShowOff_ = false;
    ArmAutoShow(ActivePhoto);
    host().AutoShowChanged(true);
    if (OSD) {
        OSD->SetIcon(1, 29);
        OSD->SetToolTip(1, QStringLiteral("AutoShow deaktivieren"));
    }
}

void frmPresentation::StartStopAutoShow()
{
    if (Unloading)
        return;
    if (AutoShowOff_)
        StartAutoShow();
    else
        StopAutoShow();
    if (host().ShowsStatusMessages() && ActivePhoto != 0) {
        Viewer.DisplayWarning(AutoShowOff_ ? QStringLiteral("AutoShow deaktiviert") : QStringLiteral("AutoShow aktiviert"),
                              nullptr, true, false, false, true, AutoShowOff_ ? 29 : 28);
        WaitSeconds(0.5);
        Viewer.Redraw();
    }
}

// ------------------------------------------------------------------ keys and mouse

void frmPresentation::Viewer_KeyDown(int16_t KeyCode, int16_t Shift)
{
    if (Unloading || ChangingPhoto)
        return;
    if (Preloading)
        ChangingPhoto = true;
    // A key pressed while the last step was still running.
    catchUp_ = forms::InputMadeAt() < stepEndedAt_;
    HandleKey(KeyCode, Shift);
    catchUp_ = false;
}

void frmPresentation::Form_KeyDown(int& KeyCode, int Shift)
{
    // Keys typed into the caption's edit box are its own.
    if (Unloading || txtEdit.Visible())
        return;
    Viewer_KeyDown(int16_t(KeyCode), int16_t(Shift));
    KeyCode = 0;
}

void frmPresentation::Form_KeyUp(int& KeyCode, int Shift)
{
    if (Unloading || txtEdit.Visible())
        return;
    Viewer_KeyUp(int16_t(KeyCode), int16_t(Shift));
    KeyCode = 0;
}

void frmPresentation::HandleKey(int16_t KeyCode, int16_t Shift)
{
    // Without editing, and while a photo arrives, only the keys that step,
    // change the volume and switch AutoShow act; Shift with an arrow is the
    // plain arrow.
    const bool edits = host().CanEdit() && !PhotoArriving();
    if (!edits && !IsPlainShowKey(KeyCode))
        return;
    // Shift with an arrow moves the photo in the album, and S skips an item
    // while show times are recorded: both are the program's edits.
    if ((Shift & forms::vbShiftMask) && (KeyCode == 37 || KeyCode == 39) && edits) {
        host().EditKey(*this, KeyCode, Shift);
        return;
    }
    switch (KeyCode) {
    case 8:
    case 37:
    case 38:
        ShowPrevious();
        break;
    case 13:
    case 32:
    case 39:
    case 40:
        ShowNext(false);
        break;
    case 27:
        CancelShow();
        break;
    case 35:
        ShowPhoto(Album().PhotosUpperBound(), true, false, false, false);
        break;
    case 36:
        ShowPhoto(1, false, false, false, true);
        break;
    case 65:
        VolDown();
        break;
    case 68:
        ShowFileInfo(true);
        break;
    case 70:
        ShowFileInfo(false);
        break;
    case 81:
        VolUp();
        break;
    case 83:
        if (Recording)
            host().EditKey(*this, KeyCode, Shift);
        else
            StartStopAutoShow();
        break;
    case 112: ContextHelp(); break;
    default: host().EditKey(*this, KeyCode, Shift); break;
    }
}

void frmPresentation::Viewer_KeyUp(int16_t KeyCode, int16_t)
{
    if (KeyCode != 68 && KeyCode != 70)
        return;
    WaitSeconds(0.1);
    Viewer.Redraw();
    InfoShown = false;
}

void frmPresentation::ShowFileInfo(bool WholePath)
{
    const std::shared_ptr<CPhoto> shown = Album().PhotoAt(ActivePhoto);
    if (InfoShown || !shown)
        return;
    InfoShown = true;
    const QString text =
        WholePath ? ExpandPhotosPath(shown->FileName()) : modKorvi::GetFilePart(shown->FileName());
    Viewer.DisplayWarning(text, nullptr, true, false, false, true, 10);
}

void frmPresentation::Viewer_MouseDown(int Button, int Shift, float X, float Y)
{
    if (Unloading || ChangingPhoto)
        return;
    if (Preloading)
        ChangingPhoto = true;
    // A click made while the last step was still running.
    catchUp_ = forms::InputMadeAt() < stepEndedAt_;
    HandleClick(Button, Shift, X, Y);
    catchUp_ = false;
}

void frmPresentation::HandleClick(int Button, int, float X, float Y)
{
    if (Button == forms::vbLeftButton) {
        const int32_t position = OSD ? OSD->MouseDown(sys::CLng(X), sys::CLng(Y)) : 0;
        if (position >= 7) {
            SetPresMode(position - 6);
            return;
        }
        IconBarClick(position, X, Y);
        if (OSD && !Unloading)
            OSD->HideOSD();
    } else if (Button == forms::vbMiddleButton) {
        ShowPrevious();
    } else if (Button == forms::vbRightButton && !PhotoArriving()) {
        // The menu's edits wait for the photo arriving, as its keys do.
        host().PopupMenu(*this, EndFunimationFirst, int32_t(X), int32_t(Y));
    }
}

void frmPresentation::IconBarClick(int32_t Position, float X, float Y)
{
    if (Position == 0) {
        ShowNext(false);
        return;
    }
    if (Position == 1) {
        StartStopAutoShow();
        return;
    }
    // The photo tools act on a photo only, and not while the next one arrives.
    const std::shared_ptr<CPhoto> shown = Album().PhotoAt(ActivePhoto);
    if (!shown || shown->FileName().isEmpty() || shown->ItemType == 1 || PhotoArriving())
        return;
    if (Position >= 2 && Position <= 5)
        host().PhotoTool(*this, Position, int32_t(X), int32_t(Y));
}

void frmPresentation::Viewer_MouseMove(int, int, float X, float Y)
{
    if (Unloading)
        return;
    const int32_t x = sys::CLng(X), y = sys::CLng(Y);
    if (MouseNotYetMoved) {
        LastMouseX = x;
        LastMouseY = y;
        MouseNotYetMoved = false;
    } else if (std::abs(LastMouseY - y) + std::abs(LastMouseX - x) > 20) {
        tmrHideMouse.SetEnabled(false);
        ShowMouseCursor();
        LastMouseX = x;
        LastMouseY = y;
        tmrHideMouse.SetEnabled(true);
    }
    if (!OSD)
        return;
    OSD->BGSrcDC = Viewer.PicDC();
    const std::shared_ptr<CPhoto> shown = Album().PhotoAt(ActivePhoto);
    if (shown && shown->ItemType == 0 && !Viewer.FunimationRunning)
        OSD->MouseMoved(x, y);
}

void frmPresentation::Viewer_ActiveFilePictureChanged()
{
    if (!OSD)
        return;
    OSD->HideOSD();
    OSD->BGSrcDC = Viewer.PicDC();
}

void frmPresentation::tmrHideMouse_Timer()
{
    if (Unloading)
        return;
    // The hourglass of an item on its way stays until it has come; the pointer goes after.
    if (Viewer.UserControl.MousePointer() == forms::vbHourglass)
        return;
    HideMouseCursor();
    tmrHideMouse.SetEnabled(false);
}

void frmPresentation::HideMouseCursor()
{
    if (MouseHidden)
        return;
    Viewer.UserControl.SetMouseIcon(gdi::AlphaImage::Clear(32, 32), 0, 0);
    Viewer.UserControl.SetMousePointer(forms::vbCustom);
    MouseHidden = true;
}

void frmPresentation::ShowMouseCursor()
{
    if (!MouseHidden)
        return;
    Viewer.UserControl.SetMousePointer(forms::vbArrow);
    MouseHidden = false;
}

// ------------------------------------------------------------------ commands of the menus

void frmPresentation::SetPresMode(int32_t NewMode)
{
    if (NewMode != 2 && NewMode != 3)
        return;
    // The page view takes over at the photo shown; the show closes after it
    // opened, so the screen saver stays held throughout.
    const int32_t photo = ActivePhoto;
    ShowHost& h = host();
    if (NewMode == h.ShowMode())
        return;
    h.ChangeShowMode(NewMode);
    h.StartPresentation(photo, false, true, false);
    Unload();
}

void frmPresentation::ContextHelp()
{
    host().ShowHelp(txtEdit.Visible() ? QStringLiteral("usage_show_edittext") : QStringLiteral("usage_show"));
}

void frmPresentation::CancelShow()
{
    host().ShowCancelled(ActivePhoto);
    Unload();
}

// ------------------------------------------------------------------ the form's life

// The icon bar at the top right corner: AutoShow, the photo tools and the
// presentation modes.
void frmPresentation::CreateIconBar()
{
    OSD = std::make_unique<CShowOSD>();
    OSD->Height = 50;
    OSD->LeftOnSrc = 0;
    OSD->DestDC = Viewer.hdc();
    // The display keeps its own picture: the bar drawn on it shows once the
    // display is refreshed.
    OSD->SeperateControl = &Viewer.UserControl;
    OSD->NeedRefresh = true;
    // Its clean background, the picture shown, is taken when the pointer
    // moves or the picture changes, before the bar can show: no hidden
    // picture of the display is made for it before the first photo.
    OSD->OSDTimer = &tmrOSD;
    OSD->ToolTipControl = &Viewer.UserControl;
    struct IconEntry {
        int32_t icon;
        const char* tip;
    };
    static const IconEntry icons[] = {
        {29, "AutoShow deaktivieren"}, {7, "Photo drehen"}, {6, "Helligkeit/Kontrast"},
        {30, "Zuschneiden"},           {9, "Hineinzoomen"}, {0, ""},
        {37, "Album-Show"},            {35, "Seitenansicht (Zwei Seiten)"}, {36, "Seitenansicht (Eine Seite)"},
    };
    OSD->SetIconCount(9);
    OSD->Width = OSD->IconCount() * OSD->IconSpace + 60;
    OSD->LeftOnDest = ScaleWidth() - OSD->Width;
    for (int32_t i = 1; i <= 9; ++i) {
        OSD->SetIcon(i, icons[i - 1].icon);
        OSD->SetToolTip(i, QString::fromUtf8(icons[i - 1].tip));
    }
    OSD->SelectedIcon = 7;
}

void frmPresentation::Form_Load()
{
    // The screen saver stays away while the show is open (one hold of
    // several: a switch to the page view keeps it held).
    sys::InhibitScreenSaver(QStringLiteral("Album-Show"));
    holdsScreenSaver_ = true;
    Unloading = false;
    FirstPhoto = true;
    onScreen_ = false;
    ActivePhoto = 0;
    arrivingItem_ = 0;
    afterArrival_ = nullptr;
    Loaded = true;
    const int32_t background = modAlsoInViewer::AlbumBgColor(host().AlbumBgColor());
    Viewer.SetBackColor(background);
    // The first transition starts from what the window shows: the album's
    // background, never the surface's light grey of a new control.
    Viewer.UserControl.SetBackColor(gdi::COLORREF(background));
    Viewer.StretchSmall = modAlsoInViewer::AlbumStretchSmall(host().AlbumStretchSmall());
    AtAlbumEnd_ = false;
    Viewer.UserControl.Move(0, 0, ScaleWidth(), ScaleHeight());
    AutoShowOff_ = false;
    host().AutoShowChanged(true);
    // The pointer is hidden from the start; a movement brings it back.
    MouseHidden = false;
    HideMouseCursor();
    MouseNotYetMoved = true;
    if (host().HasIconBar())
        CreateIconBar();
    LoadSound();
    Recording = false;
    SetTopMost(true);
}

void frmPresentation::Form_Unload(int&)
{
    tmrOSD.SetEnabled(false);
    OSD.reset();
    if (std::exchange(holdsScreenSaver_, false))
        sys::ReleaseScreenSaver();
    if (Unloading)
        return;
    Unloading = true;
    Loaded = false;
    UnloadSound();
    tmrShowNext.SetEnabled(false);
    tmrHideMouse.SetEnabled(false);
    host().ShowUnloading(*this);
    host().ShowUnloaded(Recording);
    Viewer.Unload();
}

void frmPresentation::Form_Activate()
{
    host().ShowActivated(*this);
    tmrHideMouse.SetEnabled(true);
}

void frmPresentation::Form_Resize()
{
    if (!Unloading)
        picCtrl.Move(0, ScaleHeight() - picCtrl.Height(), picCtrl.Width(), picCtrl.Height());
}

// The menu, prepared as for a right click, at the form's left edge.
void frmPresentation::picCtrl_MouseDown(int, int, float, float)
{
    if (Unloading || PhotoArriving())
        return;
    host().PopupMenuButton(*this, EndFunimationFirst, 0, picCtrl.Top());
}
