/*
 * Lets the user play a sound file and mark the part of it to use. Init starts opening the file and
 * returns; the player later reports through MM_Opened, which fits the part to the real length and
 * enables the controls, or through CannotOpen, which closes the dialog. During play a timer polls
 * the player, moves the slider along and switches the buttons. The buttons change CutStart_ and
 * CutEnd_, where an end of 0 stands for the end of the file, and OK copies both into the static
 * members of frmSound.
 */
#include "showedit/frmSoundCut.h"

#include "core/modKorviPaths.h"
#include "platform/forms/Constants.h"
#include "platform/forms/Dialogs.h"
#include "platform/sys/Convert.h"
#include "shell/modKorviHelp.h"
#include "showedit/frmSound.h"

#include <algorithm>

namespace {

QString Ms(int32_t Value)
{
    return QString::number(Value) + QStringLiteral(" ms");
}

// The track of the slider begins and ends this far inside its ends.
constexpr int32_t TrackInset = 13;

} // namespace

frmSoundCut::frmSoundCut()
    : Label3(this, QStringLiteral(
                       "Hier können Sie den gewünschten Ausschnitt aus der Sounddatei festlegen. Bewegen "
                       "Sie den Schieberegler oder lassen Sie den Sound bis zur gewünschten Position "
                       "abspielen und klicken Sie dann auf die Schaltfläche \"Start setzen\" bzw. \"Ende "
                       "setzen\", um den Anfang bzw. das Ende des Ausschnitts festzulegen.")),
      Slide(this), lblTimePos(this, QStringLiteral("0 ms")), cmdPlay(this, QStringLiteral("Abspielen")),
      cmdPlayPart(this, QStringLiteral("Ausschnitt abspielen")), cmdStop(this, QStringLiteral("Anhalten")),
      Label1(this, QStringLiteral("Ausschnitt-Start:")), lblStartTime(this),
      cmdSetStart(this, QStringLiteral("Start setzen")), cmdDelStart(this, QStringLiteral("Start löschen")),
      Label2(this, QStringLiteral("Ausschnitt-Ende:")), lblEndTime(this),
      cmdSetEnd(this, QStringLiteral("Ende setzen")), cmdDelEnd(this, QStringLiteral("Ende löschen")),
      cmdOK(this, QStringLiteral("OK")), cmdCancel(this, QStringLiteral("Abbrechen")),
      btnHelp(this, QStringLiteral("Hilfe"))
{
    SetCaption(QStringLiteral("Ausschnitt bearbeiten"));
    SetBorderStyle(forms::vbFixedDialog);
    KeyPreview = true;
    Move(0, 0, 480, 330);
    Label3.SetWordWrap(true);
    Label3.Move(12, 12, 456, 68);
    Slide.Move(12, 88, 456, 36);
    Slide.SetSelectRange(true);
    Slide.SetLargeChange(0); // a click on the track places the slider there, nothing else
    Slide.SetTickStyle(forms::sldNoTicks);
    lblTimePos.Move(12, 128, 200, 18);
    cmdPlay.Move(12, 152, 120, 28);
    cmdPlayPart.Move(140, 152, 160, 28);
    cmdStop.Move(308, 152, 100, 28);
    Label1.Move(12, 196, 120, 18);
    lblStartTime.Move(136, 196, 110, 18);
    cmdSetStart.Move(250, 191, 106, 28);
    cmdDelStart.Move(362, 191, 106, 28);
    Label2.Move(12, 232, 120, 18);
    lblEndTime.Move(136, 232, 110, 18);
    cmdSetEnd.Move(250, 227, 106, 28);
    cmdDelEnd.Move(362, 227, 106, 28);
    cmdOK.Move(188, 288, 88, 30);
    cmdCancel.Move(284, 288, 88, 30);
    btnHelp.Move(380, 288, 88, 30);
    cmdOK.SetDefault(true);
    cmdCancel.SetCancel(true);
    // MM_StatusUpdate enables it once the player is found playing.
    cmdStop.SetEnabled(false);

    Slide.Change = [this] { UpdateTimeLabel(); };
    Slide.Scroll = [this] { UpdateTimeLabel(); };
    Slide.MouseDown = [this](int Button, int, float X, float) { Slide_MouseDown(Button, X); };
    Slide.MouseUp = [this](int Button, int, float, float) { Slide_MouseUp(Button); };
    tmrStatus.OnTimer = [this] { MM_StatusUpdate(); };
    cmdPlay.Click = [this] { PlayFrom(true, 0); };
    cmdPlayPart.Click = [this] {
        if (!MM)
            return;
        // The end is kept in PlayTo_ so that a click on the slider during play can go on to the
        // same point. With a start of 2000 and no end, a file of 10000 ms plays from 2000 to
        // 10000.
        PlayTo_ = CutEnd_ != 0 ? CutEnd_ : MM->Length();
        MM->PlayTo(CutStart_, PlayTo_);
    };
    cmdStop.Click = [this] {
        if (MM)
            MM->Stop();
    };
    cmdSetStart.Click = [this] {
        const int32_t p = Slide.Value();
        CutStart_ = p;
        // A start at or behind the end drops the end: with the part 1000 to 5000 and the slider at
        // 6000, the part becomes 6000 to the end of the file.
        if (p >= CutEnd_)
            CutEnd_ = 0;
        UpdateSelection();
    };
    cmdSetEnd.Click = [this] {
        const int32_t p = Slide.Value();
        CutEnd_ = p;
        // The reverse case drops the start: with the part 4000 to 9000 and the slider at 3000, the
        // part becomes 0 to 3000. With the slider at 0 both values become 0, which is the whole
        // file.
        if (CutStart_ >= p)
            CutStart_ = 0;
        UpdateSelection();
    };
    cmdDelStart.Click = [this] {
        CutStart_ = 0;
        UpdateSelection();
    };
    cmdDelEnd.Click = [this] {
        CutEnd_ = 0;
        UpdateSelection();
    };
    cmdOK.Click = [this] {
        // frmSound keeps these until its own OK stores them in the item; Abbrechen here leaves
        // them as they were.
        frmSound::SoundCutStart = CutStart_;
        frmSound::SoundCutEnd = CutEnd_;
        Unload();
    };
    cmdCancel.Click = [this] { Unload(); };
    btnHelp.Click = [] { modKorvi::ShowHelpTopic(QStringLiteral("usage_edit_sound_cut")); };
}

frmSoundCut::~frmSoundCut() = default;

void frmSoundCut::Form_Load()
{
    tmrStatus.SetEnabled(true);
}

bool frmSoundCut::Init(int32_t ST, int32_t ET, const QString& FName)
{
    Load();
    MM = MakeSoundDevice();
    CutStart_ = ST;
    CutEnd_ = ET;
    FileOpen = false;
    SetPlayable(false);
    // Both handlers are set before BeginOpen, since the result of the opening is reported through
    // them.
    MM->Opened = [this] { MM_Opened(); };
    MM->OpenFailed = [this] { CannotOpen(); };
    // The file opens while the dialog shows: nothing waits for the player.
    // A second try, as a file may be busy for a moment.
    if (!MM->BeginOpen(FName) && !MM->BeginOpen(FName)) {
        CannotOpen();
        return false;
    }
    return true;
}

void frmSoundCut::MM_Opened()
{
    // The slider's range has to be set before UpdateSelection, which measures a part without an
    // end against Slide.Max().
    const int32_t length = std::max(MM->Length(), 0);
    Slide.SetMax(length);
    FileOpen = true;
    // The stored part may not fit this file. With a length of 8000, a part of 3000 to 9000 loses
    // its end and runs from 3000 to the end of the file.
    if (CutEnd_ > length || CutEnd_ < 0)
        CutEnd_ = 0;
    if (CutStart_ > length || CutStart_ < 0)
        CutStart_ = 0;
    // A start behind a set end is dropped, so 5000 to 2000 becomes 0 to 2000.
    if (CutStart_ > CutEnd_ && CutEnd_ > 0)
        CutStart_ = 0;
    UpdateSelection();
    UpdateTimeLabel();
    SetPlayable(true);
}

// The file cannot be played: a message that says why, and the dialog goes.
void frmSoundCut::CannotOpen()
{
    // Asked before the player is released, because the choice of message depends on it.
    const bool busy = MM && MM->Busy();
    MM.reset();
    forms::MsgBox(busy ? QStringLiteral("Die Datei ist bereits geöffnet.")
                       : QStringLiteral("Die Datei konnte nicht geladen werden."),
                  forms::vbExclamation, QString(), Widget());
    Unload();
}

// What needs the file's length waits until it is open.
void frmSoundCut::SetPlayable(bool Playable)
{
    for (ctlButton* button : {&cmdPlay, &cmdPlayPart, &cmdSetStart, &cmdSetEnd})
        button->SetEnabled(Playable);
    Slide.SetEnabled(Playable);
}

void frmSoundCut::UpdateSelection()
{
    lblStartTime.SetCaption(Ms(CutStart_));
    Slide.SetSelStart(CutStart_);
    if (CutEnd_ < 1) {
        lblEndTime.SetCaption(QStringLiteral("(Nicht gesetzt)"));
        // Without an end the marked range reaches the end of the track: a start of 2000 on a
        // maximum of 10000 marks 8000.
        Slide.SetSelLength(Slide.Max() - CutStart_);
    } else {
        lblEndTime.SetCaption(Ms(CutEnd_));
        Slide.SetSelLength(CutEnd_ - CutStart_);
    }
}

void frmSoundCut::UpdateTimeLabel()
{
    lblTimePos.SetCaption(Ms(Slide.Value()));
}

// Plays from the slider (from the beginning again when it stands at the
// end) to EndAt, or to the end of the file.
void frmSoundCut::PlayFrom(bool FromSlider, int32_t EndAt)
{
    if (!MM || !FromSlider)
        return;
    if (Slide.Value() >= Slide.Max())
        Slide.SetValue(0);
    const int32_t from = Slide.Value();
    // An end of 0, or one not behind the starting point, means the end of the file: from 7000 with
    // EndAt 5000 the play runs to the full length.
    PlayTo_ = EndAt != 0 && EndAt > from ? EndAt : MM->Length();
    MM->PlayTo(from, PlayTo_);
}

void frmSoundCut::MM_StatusUpdate()
{
    if (!MM)
        return;
    if (MM->Playing()) {
        cmdStop.SetEnabled(true);
        cmdPlay.SetEnabled(false);
        cmdPlayPart.SetEnabled(false);
        SyncSlider();
        WasPlaying = true;
    } else if (WasPlaying) {
        // This branch runs once after each play, on the first tick that finds the player stopped.
        // It moves the slider to the last position; later ticks leave the slider to the user.
        SyncSlider();
        WasPlaying = false;
        cmdStop.SetEnabled(false);
        cmdPlay.SetEnabled(true);
        cmdPlayPart.SetEnabled(true);
    }
}

void frmSoundCut::SyncSlider()
{
    // While the mouse button is down the slider belongs to the user, and the timer must not pull
    // it away.
    if (SliderHeld || !MM)
        return;
    SyncingSlider = true;
    Slide.SetValue(MM->Position());
    SyncingSlider = false;
}

// The slider jumps to the point clicked on its track.
void frmSoundCut::Slide_MouseDown(int Button, float X)
{
    if (Button != forms::vbLeftButton)
        return;
    const int32_t span = Slide.Width() - 2 * TrackInset;
    if (span > 0) {
        // X is turned into a share of the track between the insets. With a width of 456 the track
        // is 430 long, so X = 228 gives 215 / 430, half of the maximum. Points beyond the track
        // are cut off before the conversion, and the result is held to 0..Max: X = 0 gives 0.
        const double value = (double(X) - TrackInset) / span * Slide.Max();
        Slide.SetValue(
            std::clamp(sys::CLng(std::clamp(value, -1.0, double(Slide.Max()) + 1.0)), 0, Slide.Max()));
    }
    SliderHeld = true;
}

void frmSoundCut::Slide_MouseUp(int Button)
{
    if (Button != forms::vbLeftButton)
        return;
    // Released before Slide_Click, so the timer follows the player again from the new position.
    SliderHeld = false;
    Slide_Click();
}

// A click while the sound plays goes on playing from there, to the same end.
void frmSoundCut::Slide_Click()
{
    if (SyncingSlider || !MM || !MM->Playing())
        return;
    // If a part up to 5000 is playing, a click at 3000 plays on to 5000. A click at 6000 lies
    // behind that end, so PlayFrom goes on to the end of the file.
    const int32_t to = PlayTo_;
    MM->Stop();
    PlayFrom(true, to);
}

void frmSoundCut::Form_KeyDown(int& KeyCode, int Shift)
{
    modKorvi::HelpKeyDown(KeyCode, Shift, QStringLiteral("usage_edit_sound_cut"));
}

void frmSoundCut::Form_Unload(int&)
{
    // The timer stops first, so no tick asks a player that is being closed.
    tmrStatus.SetEnabled(false);
    // After a failed opening MM is already empty, and a file still being opened has not set
    // FileOpen; Stop and Close are skipped in both cases.
    if (FileOpen && MM) {
        MM->Stop();
        MM->Close();
    }
    FileOpen = false;
    MM.reset();
}
