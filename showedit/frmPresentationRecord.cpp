// Recording show times: while the show runs in this mode, the time each
// photo stays on screen becomes its show time, one undo step a photo. The
// recording window beside the show tells what is being measured.
#include "show/frmPresentation.h"

#include "core/AlbumDocument.h"
#include "core/CPhoto.h"
#include "core/CUndoStep.h"
#include "core/modAlsoInViewer.h"
#include "core/modKorviGlobals.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Convert.h"
#include "shell/frmEmpty.h"
#include "showedit/ShowEditorWindow.h"
#include "showedit/frmRecording.h"

namespace {

// Seconds to three decimals, halves to even.
double RoundToMilliseconds(double seconds)
{
    return sys::RoundHalfEven(seconds * 1000.0) / 1000.0;
}

// One undo step holding the item's present show time.
void PushShowTimeUndo(AlbumDocument& Album, int32_t Index, double OldValue)
{
    auto step = std::make_shared<CUndoStep>();
    step->AddItem(CUndoStep::PropertyChanged, Index, QStringLiteral("AutoShowNext"), OldValue);
    Album.PushUndoStep(step);
}

} // namespace

void frmPresentation::DoRecord()
{
    Recording = true;
    tmrRecord.OnTimer = [this] { tmrRecord_Timer(); };
    if (forms::IsLoaded<frmEmpty>()) {
        frmEmpty& menus = forms::Instance<frmEmpty>();
        menus.mnuAutoShow.SetChecked(false);
        menus.mnuAutoShow.SetEnabled(false);
    }
    frmRecording& window = forms::Instance<frmRecording>();
    window.Move(27, 27); // 400 twips from the screen's corner
}

void frmPresentation::ShowRecordForm()
{
    if (Recording && !Unloading)
        forms::Instance<frmRecording>().Show(forms::vbModeless, this);
}

void frmPresentation::PhotoStartRecord(int32_t Index)
{
    if (!Recording || Unloading)
        return;
    const std::shared_ptr<CPhoto> photo = Album().PhotoAt(Index);
    frmRecording& window = forms::Instance<frmRecording>();
    window.lblRecording.SetCaption(photo && photo->ItemType == 1 ? QStringLiteral("Video läuft")
                                                                 : QStringLiteral("Ich nehme auf..."));
    RecordStartTime = sys::GetClock();
    tmrRecord.SetEnabled(true);
    // The first tick still shows the time kept for the item just left.
    tmrRecord_Timer();
    RecordDontStore = false;
}

void frmPresentation::tmrRecord_Timer()
{
    if (Unloading || !forms::IsLoaded<frmRecording>())
        return;
    frmRecording& window = forms::Instance<frmRecording>();
    if (RecordDontStore) {
        const std::shared_ptr<CPhoto> photo = Album().PhotoAt(ActivePhoto);
        const double kept = photo ? photo->AutoShowNext : 0;
        if (kept != 0) {
            window.lblTime.SetCaption(sys::NumberToText(kept));
        } else {
            window.lblTime.SetCaption(QStringLiteral("Keine"));
            window.Label1.SetVisible(false);
        }
    } else {
        window.lblTime.SetCaption(sys::NumberToText(RoundToMilliseconds(sys::GetClock() - RecordStartTime)));
        if (!window.Label1.Visible())
            window.Label1.SetVisible(true);
    }
}

void frmPresentation::PhotoStopRecord()
{
    if (!Recording || Unloading)
        return;
    tmrRecord.SetEnabled(false);
    const std::shared_ptr<CPhoto> photo = Album().PhotoAt(ActivePhoto);
    // A video's time is never measured.
    if (!photo || photo->ItemType == 1)
        return;
    if (!RecordDontStore) {
        PushShowTimeUndo(Album(), ActivePhoto, photo->AutoShowNext);
        photo->AutoShowNext = RoundToMilliseconds(sys::GetClock() - RecordStartTime);
    }
    Album().Album_Changed = true;
    ShowEditor().ItemShowTimeRecorded(ActivePhoto);
    if (forms::IsLoaded<frmRecording>()) {
        forms::Instance<frmRecording>().lblRecording.SetCaption(QStringLiteral("Zeit für vorheriges Photo:"));
        tmrRecord_Timer();
    }
}

void frmPresentation::RecSkip()
{
    if (Unloading)
        return;
    RecordDontStore = true;
    StepNext(false);
}

// Outside a recording W changes nothing: the show time of a photo is only
// dropped while times are being recorded.
void frmPresentation::RecNoTime()
{
    const std::shared_ptr<CPhoto> photo = Album().PhotoAt(ActivePhoto);
    if (!Recording || Unloading || !photo)
        return;
    PushShowTimeUndo(Album(), ActivePhoto, photo->AutoShowNext);
    photo->AutoShowNext = 0;
    Album().Album_Changed = true;
    RecordDontStore = true;
    StepNext(false);
}

// While recording, an item that has a show time says how to keep it.
void frmPresentation::ShowRecordingPrompt(int32_t Index)
{
    const std::shared_ptr<CPhoto> photo = Album().PhotoAt(Index);
    if (!Recording || !photo || photo->ItemType == 1 || photo->AutoShowNext <= 0 ||
        !modKorvi::CfgStatusMessages)
        return;
    Viewer.DisplayWarning(QStringLiteral("Um bisher eingestellte AutoShow-Zeit (") +
                              sys::NumberToText(photo->AutoShowNext) +
                              QStringLiteral(" Sek.) zu verwenden, bitte S drücken."),
                          nullptr, true, false, false, false, 27);
}

void frmPresentation::UnloadRecording()
{
    tmrRecord.SetEnabled(false);
    if (forms::IsLoaded<frmRecording>())
        forms::Unload<frmRecording>();
}
