#include "show/frmPresentation.h"

#include "platform/sys/ScreenSaver.h"

#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"

frmPresentation::frmPresentation()
{
    SetCaption(QStringLiteral("Album-Show"));
    SetBackColor(gdi::RGB(0, 0, 0));
}

void frmPresentation::ShowPhoto(int32_t Index, bool SearchBackward, bool IsPreload, bool NoCheck,
                                bool AnimateBackward)
{
    LastShowPhoto = {Index, SearchBackward, IsPreload, NoCheck, AnimateBackward};
    if (!IsPreload)
        CurrentPhoto = Index;
    Calls.append(QStringLiteral("ShowPhoto(%1,%2,%3,%4,%5)")
                     .arg(Index)
                     .arg(int(SearchBackward))
                     .arg(int(IsPreload))
                     .arg(int(NoCheck))
                     .arg(int(AnimateBackward)));
}

void frmPresentation::DoRecord()
{
    Recording = true;
    Calls.append(QStringLiteral("DoRecord"));
}

void frmPresentation::ShowRecordForm()
{
    Calls.append(QStringLiteral("ShowRecordForm"));
}

void frmPresentation::ShowNext(bool ForceNextPhoto)
{
    Calls.append(QStringLiteral("ShowNext(%1)").arg(int(ForceNextPhoto)));
}

void frmPresentation::ShowPrevious()
{
    Calls.append(QStringLiteral("ShowPrevious"));
}

void frmPresentation::SetPresMode(int32_t NewMode)
{
    Calls.append(QStringLiteral("SetPresMode(%1)").arg(NewMode));
    if (NewMode != 2 && NewMode != 3)
        return;
    // The page view takes over at the photo shown; the show closes after it
    // opened, so the screen saver stays held throughout.
    const int32_t photo = CurrentPhoto;
    frmMain& main = forms::Instance<frmMain>();
    if (NewMode == main.Album_ShowMode)
        return;
    main.ChangeShowMode(NewMode);
    main.StartPresentation(photo, false, true, false);
    Unload();
}

void frmPresentation::StartStopAutoShow()
{
    Calls.append(QStringLiteral("StartStopAutoShow"));
}

void frmPresentation::RecSkip()
{
    Calls.append(QStringLiteral("RecSkip"));
}

void frmPresentation::RecNoTime()
{
    Calls.append(QStringLiteral("RecNoTime"));
}

void frmPresentation::DoTurn(bool ToTheRight, bool turn180)
{
    Calls.append(QStringLiteral("DoTurn(%1,%2)").arg(int(ToTheRight)).arg(int(turn180)));
    ChangedPhoto();
}

void frmPresentation::DoBright(int32_t Amount)
{
    Calls.append(QStringLiteral("DoBright(%1)").arg(Amount));
    ChangedPhoto();
}

void frmPresentation::ChangeContrast(int32_t Amount)
{
    Calls.append(QStringLiteral("ChangeContrast(%1)").arg(Amount));
    ChangedPhoto();
}

void frmPresentation::VolUp()
{
    Calls.append(QStringLiteral("VolUp"));
}

void frmPresentation::VolDown()
{
    Calls.append(QStringLiteral("VolDown"));
}

void frmPresentation::ZoomIn()
{
    Calls.append(QStringLiteral("ZoomIn"));
}

void frmPresentation::DoMove(bool ToTheRight)
{
    Calls.append(QStringLiteral("DoMove(%1)").arg(int(ToTheRight)));
}

void frmPresentation::CutPhoto()
{
    Calls.append(QStringLiteral("CutPhoto"));
}

void frmPresentation::EditText()
{
    Calls.append(QStringLiteral("EditText"));
}

void frmPresentation::HidePhoto()
{
    Calls.append(QStringLiteral("HidePhoto"));
}

void frmPresentation::ContextHelp()
{
    Calls.append(QStringLiteral("ContextHelp"));
    modKorvi::ShowHelpTopic(QStringLiteral("usage_show"), true);
}

void frmPresentation::CancelShow()
{
    Calls.append(QStringLiteral("CancelShow"));
    Unload();
}

void frmPresentation::ChangedPhoto()
{
    if (forms::IsLoaded<frmMain>())
        forms::Instance<frmMain>().ChangedDuringShow = true;
}

void frmPresentation::Form_Load()
{
    // The screen saver stays away while the show is open (one hold of
    // several: a switch to the page view keeps it held).
    sys::InhibitScreenSaver(QStringLiteral("Album-Show"));
    holdsScreenSaver_ = true;
}

void frmPresentation::Form_Unload(int&)
{
    tmrHideMouse.SetEnabled(false);
    if (std::exchange(holdsScreenSaver_, false))
        sys::ReleaseScreenSaver();
    if (!forms::IsLoaded<frmMain>())
        return;
    frmMain& main = forms::Instance<frmMain>();
    main.SelAfterShow = CurrentPhoto;
    if (main.EditMode)
        main.ApplyShowChanges();
}
