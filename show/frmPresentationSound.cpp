// The album show's background sound: an item's sound starts when the item
// goes on screen and plays on over the following items until its end
// position, its item count, a step back before its item, or another item's
// sound; it may repeat, fade in and fade out. The fades and the volume keys
// change the program's own volume.
#include "core/AlbumDocument.h"
#include "show/frmPresentation.h"

#include "core/CPhoto.h"
#include "core/modAlsoInViewer.h"
#include "platform/sys/Convert.h"

#include <algorithm>

namespace {

// A fade of this many milliseconds takes this many steps of the fade timers.
int32_t FadeStepsOf(int32_t Milliseconds, const forms::Timer& timer)
{
    return std::max(0, sys::CLng(double(Milliseconds) / double(std::max(1, timer.Interval()))));
}

} // namespace

void frmPresentation::StartSound(int32_t Index)
{
    const std::shared_ptr<CPhoto> photo = Album().PhotoAt(Index);
    if (!photo || !MM || photo->SoundFile.isEmpty())
        return;
    const QString path = ExpandPhotosPath(photo->SoundFile);
    if (SoundItem == Index)
        return;
    if (SoundItem != 0)
        StopSound();
    // The file opens while the show goes on: nothing waits for it inside a
    // step. A second try: the backend may give up on a file it takes too
    // long to open.
    if (!MM->BeginOpen(path) && !MM->BeginOpen(path)) {
        SoundNotLoaded();
        return;
    }
    SoundItem = Index;
    SoundRepeat = photo->SoundRepeat;
    if (photo->SoundEndPhotos > 0)
        SoundEndIndex = int64_t(Index) + photo->SoundEndPhotos;
    SoundEnd = photo->SoundEnd;
    if (photo->SoundFadeIn > 0)
        StartFadeIn(FadeStepsOf(photo->SoundFadeIn, tmrFadeIn));
    // A length not known yet (0) lets the player itself start a start
    // beyond the file at its beginning.
    const int32_t length = MM->Length();
    SoundFrom = (photo->SoundStart < 0 || (length > 0 && photo->SoundStart >= length)) ? 0 : photo->SoundStart;
    MM->Play(SoundFrom);
}

void frmPresentation::SoundNotLoaded()
{
    if (MM && MM->CanPlay())
        Viewer.DisplayWarning(QStringLiteral("Die Klangdatei konnte nicht geladen werden."));
}

// The sound's file turned out unplayable once the show had gone on: the
// item has no sound, as if it had failed at once.
void frmPresentation::MM_OpenFailed()
{
    if (Unloading || SoundItem < 1)
        return;
    StopSound();
    SoundNotLoaded();
}

void frmPresentation::MM_StatusUpdate()
{
    if (Unloading || !MM || !MM->Playing() || SoundItem < 1)
        return;
    const int32_t length = MM->Length();
    const int32_t position = MM->Position();
    const int32_t end = SoundEnd != 0 ? SoundEnd : length;
    const bool ended = position >= length || position >= end;
    if (!ended) {
        const std::shared_ptr<CPhoto> photo = Album().PhotoAt(SoundItem);
        const int32_t fadeOut = photo ? photo->SoundFadeOut : 0;
        if (fadeOut > 0 && int64_t(position) >= int64_t(end) - fadeOut && !SoundRepeat)
            StartFadeOut(FadeStepsOf(fadeOut, tmrFadeOut));
    } else if (SoundRepeat) {
        MM->Play(SoundFrom);
    } else {
        StopSound();
    }
}

// The file ended by itself between two status calls: a repeating sound
// starts again, any other is over, so that its item starts it anew.
void frmPresentation::MM_Ended()
{
    if (Unloading || !MM || SoundItem < 1)
        return;
    if (SoundRepeat)
        MM->Play(SoundFrom);
    else
        StopSound();
}

void frmPresentation::CheckSoundEnd(int32_t Index)
{
    if (SoundEndIndex != 0 && SoundEndIndex <= Index)
        EndSoundByCount();
    else if (SoundItem > Index)
        StopSound();
}

void frmPresentation::StopSound()
{
    if (SoundItem < 1)
        return;
    if (MM) {
        MM->Stop();
        MM->Close();
    }
    SoundEndIndex = 0;
    SoundEnd = 0;
    SoundItem = 0;
    // After a fade the volume comes back half a second later, once the
    // sound has died away; nothing waits for it meanwhile.
    if (FadingOut) {
        tmrFadeOut.SetEnabled(false);
        FadingOut = false;
        tmrRestoreVolume.SetEnabled(true);
    }
    if (FadingIn) {
        tmrFadeIn.SetEnabled(false);
        FadingIn = false;
        tmrRestoreVolume.SetEnabled(true);
    }
}

void frmPresentation::EndSoundByCount()
{
    if (Unloading)
        return;
    const std::shared_ptr<CPhoto> photo = Album().PhotoAt(SoundItem);
    const int32_t fadeOut = photo ? photo->SoundFadeOut : 0;
    if (fadeOut <= 0)
        StopSound();
    else
        StartFadeOut(FadeStepsOf(fadeOut, tmrFadeOut));
}

void frmPresentation::ReadVolume()
{
    FinishVolumeRestore();
    if (FadingIn || FadingOut || !hMixer || !MM)
        return;
    int32_t value = 0, lo = 0, hi = 0;
    if (MM->ReadVolume(value, lo, hi) && hi > lo) {
        SavedVolume = value;
        VolumeMin = lo;
        VolumeMax = hi;
    } else {
        hMixer = false;
    }
}

void frmPresentation::RestoreVolume()
{
    SetVolume(SavedVolume);
}

void frmPresentation::SetVolume(int32_t Value)
{
    if (hMixer && MM)
        MM->SetVolume(Value);
}

void frmPresentation::FinishVolumeRestore()
{
    if (!tmrRestoreVolume.Enabled())
        return;
    tmrRestoreVolume.SetEnabled(false);
    RestoreVolume();
}

void frmPresentation::StartFadeIn(int32_t Steps)
{
    if (FadingIn)
        return;
    if (FadingOut) {
        tmrFadeOut.SetEnabled(false);
        FadingOut = false;
        RestoreVolume();
    }
    FadeSteps = Steps;
    FadeStep = 0;
    ReadVolume();
    SetVolume(VolumeMin);
    tmrFadeIn.SetEnabled(true);
    FadingIn = true;
}

void frmPresentation::StartFadeOut(int32_t Steps)
{
    if (FadingOut)
        return;
    if (FadingIn) {
        tmrFadeIn.SetEnabled(false);
        FadingIn = false;
        RestoreVolume();
    }
    FadeSteps = Steps;
    FadeStep = 0;
    ReadVolume();
    tmrFadeOut.SetEnabled(true);
    FadingOut = true;
}

void frmPresentation::tmrFadeIn_Timer()
{
    ++FadeStep;
    if (Unloading)
        return;
    if (FadeStep < FadeSteps) {
        SetVolume(sys::CLng(double(FadeStep) / FadeSteps * (double(SavedVolume) - VolumeMin) + VolumeMin));
    } else {
        tmrFadeIn.SetEnabled(false);
        FadingIn = false;
        RestoreVolume();
    }
}

void frmPresentation::tmrFadeOut_Timer()
{
    ++FadeStep;
    if (Unloading)
        return;
    if (FadeStep < FadeSteps) {
        SetVolume(sys::CLng(double(FadeSteps - FadeStep) / FadeSteps * (double(SavedVolume) - VolumeMin) +
                            VolumeMin));
    } else {
        SetVolume(VolumeMin);
        tmrFadeOut.SetEnabled(false);
        StopSound();
    }
}

void frmPresentation::VolUp()
{
    ChangeVolume(+1);
}

void frmPresentation::VolDown()
{
    ChangeVolume(-1);
}

// One fiftieth of the whole range up or down.
void frmPresentation::ChangeVolume(int32_t Direction)
{
    if (FadingIn || FadingOut)
        return;
    ReadVolume();
    if (!hMixer)
        return;
    const int32_t changed =
        sys::CLng(double(SavedVolume) + Direction * (double(VolumeMax) - VolumeMin) / 50.0);
    SavedVolume = std::clamp(changed, VolumeMin, VolumeMax);
    SetVolume(SavedVolume);
}

// The sound part of loading the form: a player, its volume control, both fades off.
void frmPresentation::LoadSound()
{
    tmrFadeIn.SetEnabled(false);
    tmrFadeOut.SetEnabled(false);
    MM = MakeSoundDevice();
    MM->StatusUpdate = [this] { MM_StatusUpdate(); };
    MM->Ended = [this] { MM_Ended(); };
    MM->OpenFailed = [this] { MM_OpenFailed(); };
    hMixer = true;
}

// The sound part of unloading: the sound ends and the volume is the user's again.
void frmPresentation::UnloadSound()
{
    StopSound();
    FinishVolumeRestore();
    if (FadingIn || FadingOut) {
        tmrFadeIn.SetEnabled(false);
        tmrFadeOut.SetEnabled(false);
        FadingIn = FadingOut = false;
        RestoreVolume();
    }
    MM.reset();
}
