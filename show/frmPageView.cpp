#include "show/frmPageView.h"

#include "shell/frmMain.h"
#include "shell/modKorviHelp.h"

frmPageView::frmPageView()
{
    SetCaption(QStringLiteral("Seitenansicht"));
}

void frmPageView::Start(int32_t WithPhoto, bool FromStartPage)
{
    StartPhoto = WithPhoto;
    StartFromStartPage = FromStartPage;
    Calls.append(QStringLiteral("Start(%1,%2)").arg(WithPhoto).arg(int(FromStartPage)));
}

void frmPageView::GoToNextPage()
{
    Calls.append(QStringLiteral("GoToNextPage"));
}

void frmPageView::GoToPrevPage()
{
    Calls.append(QStringLiteral("GoToPrevPage"));
}

void frmPageView::ChangePresMode(int32_t NewMode, int32_t forPhotoIndex)
{
    Calls.append(QStringLiteral("ChangePresMode(%1,%2)").arg(NewMode).arg(forPhotoIndex));
}

void frmPageView::DoTurn(int32_t PhotoIndexOnPage, int32_t Arc)
{
    Calls.append(QStringLiteral("DoTurn(%1,%2)").arg(PhotoIndexOnPage).arg(Arc));
    ChangedPhoto();
}

void frmPageView::DoBright(int32_t PhotoIndexOnPage, int32_t Amount)
{
    Calls.append(QStringLiteral("DoBright(%1,%2)").arg(PhotoIndexOnPage).arg(Amount));
    ChangedPhoto();
}

void frmPageView::ChangeContrast(int32_t PhotoIndexOnPage, int32_t Amount)
{
    Calls.append(QStringLiteral("ChangeContrast(%1,%2)").arg(PhotoIndexOnPage).arg(Amount));
    ChangedPhoto();
}

void frmPageView::ZoomIn(int32_t PhotoIndexOnPage)
{
    Calls.append(QStringLiteral("ZoomIn(%1)").arg(PhotoIndexOnPage));
}

void frmPageView::MovePhoto(int32_t PhotoIndexOnPage, bool Back)
{
    Calls.append(QStringLiteral("MovePhoto(%1,%2)").arg(PhotoIndexOnPage).arg(int(Back)));
}

void frmPageView::DoCut(int32_t PhotoIndexOnPage)
{
    Calls.append(QStringLiteral("DoCut(%1)").arg(PhotoIndexOnPage));
}

void frmPageView::DoEditText(int32_t PhotoIndexOnPage)
{
    Calls.append(QStringLiteral("DoEditText(%1)").arg(PhotoIndexOnPage));
}

void frmPageView::HideFromShow(int32_t PhotoIndexOnPage)
{
    Calls.append(QStringLiteral("HideFromShow(%1)").arg(PhotoIndexOnPage));
}

void frmPageView::TogglePageBreakAfter(int32_t PhotoIndexOnPage)
{
    Calls.append(QStringLiteral("TogglePageBreakAfter(%1)").arg(PhotoIndexOnPage));
}

void frmPageView::CloseMe(bool Animation)
{
    Calls.append(QStringLiteral("CloseMe(%1)").arg(int(Animation)));
    Unload();
}

void frmPageView::ContextHelp()
{
    Calls.append(QStringLiteral("ContextHelp"));
    modKorvi::ShowHelpTopic(QStringLiteral("usage_pageview"), true);
}

void frmPageView::ChangedPhoto()
{
    if (forms::IsLoaded<frmMain>())
        forms::Instance<frmMain>().ChangedDuringShow = true;
}

void frmPageView::Form_Unload(int&)
{
    if (!forms::IsLoaded<frmMain>())
        return;
    frmMain& main = forms::Instance<frmMain>();
    if (main.EditMode)
        main.ApplyShowChanges();
}
